#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace dovede {

// Numbers the distinct texts it is given 0, 1, 2… in the order it first meets them. The
// keys are views: the texts must outlive the table. Open addressing over one flat table
// keeps a look-up to one probe of memory in the common case, for the builds that ask
// tens of thousands of times.
class TextSlots {
public:
    using Slot = std::uint32_t;
    static constexpr Slot none = UINT32_MAX;

    void reserve(std::size_t count);
    // The slot of the text, numbering it when it is new.
    Slot slotOf(std::string_view key);
    // The slot of the text, or `none` when it was never numbered.
    Slot find(std::string_view key) const;
    std::size_t size() const { return size_; }

private:
    struct Entry {
        std::size_t hash = 0;
        std::string_view key;
        Slot slot = none;
    };
    void grow(std::size_t capacity);

    std::vector<Entry> entries_;
    std::size_t size_ = 0;
};

}  // namespace dovede
