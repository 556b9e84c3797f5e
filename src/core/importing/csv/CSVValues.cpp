/*
 * Reads a row's fields straight out of one shared text in which each field is followed by a
 * terminator byte. Values given directly are first packed into a text of their own; otherwise the
 * row is a window onto its table's text. Indexing looks up a field's start, while iteration steps
 * from one field to the next.
 */
#include "core/importing/csv/CSVValues.hpp"

#include <algorithm>

namespace dovede {
namespace {

template <typename Range>
std::shared_ptr<const CSVFieldText> textOf(const Range& values) {
    std::size_t bytes = 0;
    // The extra byte is the terminator: "ab" and "" need 2 + 1 + 0 + 1 = 4 bytes.
    for (std::string_view value : values) bytes += value.size() + 1;
    auto text = std::make_shared<CSVFieldText>(bytes);
    for (std::string_view value : values) {
        text->append(value.data(), value.size());
        text->endField();
    }
    return text;
}

}  // namespace

CSVValues::CSVValues(std::initializer_list<std::string_view> values)
    : text_(textOf(values)), stored_(values.size()), width_(values.size()) {}

CSVValues::CSVValues(const std::vector<std::string>& values)
    : text_(textOf(values)), stored_(values.size()), width_(values.size()) {}

// With a width of 3, a record of 5 fields shows its first 3, and one of 2 fields reads empty at
// index 2.
CSVValues::CSVValues(std::shared_ptr<const CSVFieldText> text, std::size_t firstField, std::size_t storedCount,
                     std::size_t width)
    : text_(std::move(text)), first_(firstField), stored_(std::min(storedCount, width)), width_(width) {}

std::string_view CSVValues::operator[](std::size_t index) const {
    if (index >= stored_) return {};
    return CSVFieldText::fieldAt(text_->start(first_ + index));
}

CSVValues::Iterator CSVValues::begin() const {
    // A row without stored fields may have no text at all, so it must not be asked for a start.
    return Iterator(this, 0, stored_ > 0 ? text_->start(first_) : nullptr);
}

CSVValues::Iterator::Iterator(const CSVValues* owner, std::size_t index, const char* at)
    : owner_(owner), index_(index), at_(at) {
    load();
}

void CSVValues::Iterator::load() {
    current_ = index_ < owner_->stored_ ? CSVFieldText::fieldAt(at_) : std::string_view();
}

CSVValues::Iterator& CSVValues::Iterator::operator++() {
    // Skips the terminator. Past the stored fields the pointer stays put and is not read.
    if (index_ < owner_->stored_) at_ = current_.data() + current_.size() + 1;
    ++index_;
    load();
    return *this;
}

bool operator==(const CSVValues& a, const CSVValues& b) {
    if (a.width_ != b.width_) return false;
    // Copies of one table's row share their text: nothing to read.
    if (a.text_ == b.text_ && a.first_ == b.first_ && a.stored_ == b.stored_) return true;
    // Compared by content, so a padded position equals a stored empty field.
    return std::ranges::equal(a, b);
}

bool operator==(const CSVValues& a, const std::vector<std::string>& b) {
    return a.size() == b.size() && std::ranges::equal(a, b, {}, {}, [](const std::string& s) {
               return std::string_view(s);
           });
}

}  // namespace dovede
