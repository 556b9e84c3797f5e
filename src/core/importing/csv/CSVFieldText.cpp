#include "core/importing/csv/CSVFieldText.hpp"

#include <algorithm>
#include <cstring>

namespace dovede {

CSVFieldText::CSVFieldText(std::size_t capacity)
    : bytes_(std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(capacity, 1))),
      capacity_(std::max<std::size_t>(capacity, 1)) {
    strideStarts_.reserve(capacity / stride + 2);
    strideStarts_.push_back(0);
}

void CSVFieldText::append(const char* bytes, std::size_t count) {
    if (count > capacity_ - size_) {
        // Never for a parse, whose fields and terminators fit in its text and one byte more.
        const std::size_t grown = std::max(capacity_ * 2, size_ + count);
        auto larger = std::make_unique_for_overwrite<char[]>(grown);
        std::memcpy(larger.get(), bytes_.get(), size_);
        bytes_ = std::move(larger);
        capacity_ = grown;
    }
    std::memcpy(bytes_.get() + size_, bytes, count);
    size_ += count;
}

void CSVFieldText::endField() {
    append('\0');
    ++fields_;
    openStart_ = size_;
    if (fields_ % stride == 0) strideStarts_.push_back(static_cast<std::uint32_t>(size_));
}

const char* CSVFieldText::start(std::size_t index) const {
    const char* at = bytes_.get() + strideStarts_[index / stride];
    for (std::size_t skip = index % stride; skip > 0; --skip) at += std::strlen(at) + 1;
    return at;
}

std::string_view CSVFieldText::fieldAt(const char* start) { return {start, std::strlen(start)}; }

}  // namespace dovede
