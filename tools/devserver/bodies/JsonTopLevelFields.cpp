#include "devserver/bodies/JsonTopLevelFields.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace dovede::devserver::JsonTopLevelFields {
namespace {

// The top-level names, their bytes packed in blocks (a long name in a block of its own) and
// each found by a small entry: no block is ever copied to grow, so what is held never
// passes the names' bytes plus an entry each, and a little of the last block.
class PackedNames {
public:
    void add(std::string_view name) {
        if (name.size() > longName) {
            blocks_.push_back(std::make_unique<char[]>(name.size()));
            std::memcpy(blocks_.back().get(), name.data(), name.size());
            heldBytes_ += name.size();
            entries_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1), 0, static_cast<std::uint32_t>(name.size())});
            return;
        }
        if (blocks_.empty() || used_ + name.size() > blockBytes) {
            blocks_.push_back(std::make_unique<char[]>(blockBytes));
            heldBytes_ += blockBytes;
            shared_ = blocks_.size() - 1;
            used_ = 0;
        }
        std::memcpy(blocks_[shared_].get() + used_, name.data(), name.size());
        entries_.push_back({static_cast<std::uint32_t>(shared_), static_cast<std::uint32_t>(used_),
                            static_cast<std::uint32_t>(name.size())});
        used_ += name.size();
    }

    // Whether two names are the same: sorted, then each beside the next.
    bool anyTwice(NameWork* work) {
        std::size_t comparisons = 0;
        const auto view = [this](const Entry& entry) {
            return std::string_view(blocks_[entry.block].get() + entry.at, entry.length);
        };
        std::ranges::sort(entries_, [&](const Entry& one, const Entry& other) {
            ++comparisons;
            return view(one) < view(other);
        });
        bool twice = false;
        for (std::size_t index = 1; index < entries_.size() && !twice; ++index) {
            ++comparisons;
            twice = view(entries_[index - 1]) == view(entries_[index]);
        }
        if (work) {
            work->names = entries_.size();
            work->comparisons = comparisons;
            work->heldBytes = heldBytes_ + entries_.size() * sizeof(Entry) + blocks_.capacity() * sizeof(blocks_[0]);
        }
        return twice;
    }

private:
    static constexpr std::size_t blockBytes = 64 * 1024;
    static constexpr std::size_t longName = 4 * 1024;
    // A request body is bounded far below 4 GiB, so its names' places fit in 32 bits.
    struct Entry {
        std::uint32_t block;
        std::uint32_t at;
        std::uint32_t length;
    };
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t shared_ = 0;
    std::size_t used_ = 0;
    std::size_t heldBytes_ = 0;
    std::deque<Entry> entries_;
};

// Reads the top-level object's field names and the text of one of them; keeps nothing
// else.
class TopLevelReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit TopLevelReader(std::string_view wanted) : wanted_(wanted) {}

    std::optional<std::string> value;
    bool failed = false;
    PackedNames names;

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return scalar(); }
    bool string(string_t& text) override {
        if (depth_ == 1 && takes_) value = std::move(text);
        return scalar();
    }
    bool start_object(std::size_t) override { return open(); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        if (depth_ != 1) return true;
        takes_ = !wanted_.empty() && name == wanted_;
        names.add(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        failed = true;
        return false;
    }

private:
    bool scalar() {
        takes_ = false;
        return true;
    }
    bool open() {
        // A field whose value is an object or a list is not text.
        takes_ = false;
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    std::string_view wanted_;
    std::size_t depth_ = 0;
    bool takes_ = false;
};

TopLevelReader read(std::string_view body, std::string_view wanted) {
    TopLevelReader reader(wanted);
    nlohmann::json::sax_parse(body.begin(), body.end(), &reader, nlohmann::json::input_format_t::json, false);
    return reader;
}

}  // namespace

bool namesAFieldTwice(std::string_view body, NameWork* work) { return read(body, {}).names.anyTwice(work); }

std::optional<std::string> text(std::string_view body, std::string_view name) {
    TopLevelReader reader = read(body, name);
    if (reader.failed || reader.names.anyTwice(nullptr)) return std::nullopt;
    return std::move(reader.value);
}

}  // namespace dovede::devserver::JsonTopLevelFields
