/*
 * Gives each new text the next number through a hash table with linear probing. Look-up and
 * insertion both walk from the hash's home entry until they meet the text or an empty entry, so
 * the table's size must be a power of two and some entry must stay empty.
 */
#include "core/support/text/TextSlots.hpp"

#include <algorithm>
#include <bit>
#include <functional>
#include <utility>

namespace dovede {

void TextSlots::reserve(std::size_t count) {
    // At most half full, so probes stay short.
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, count * 2));
    if (capacity > entries_.size()) grow(capacity);
}

void TextSlots::grow(std::size_t capacity) {
    std::vector<Entry> old = std::exchange(entries_, std::vector<Entry>(capacity));
    const std::size_t mask = capacity - 1;
    for (const Entry& entry : old) {
        if (entry.slot == none) continue;
        // The stored hash gives the new home entry, so no key is read again.
        std::size_t at = entry.hash & mask;
        while (entries_[at].slot != none) at = (at + 1) & mask;
        entries_[at] = entry;
    }
}

TextSlots::Slot TextSlots::slotOf(std::string_view key) {
    // Growing before the probe guarantees an empty entry to stop at: with 16 entries, the ninth
    // text asks 18 > 16 and doubles the table.
    if ((size_ + 1) * 2 > entries_.size()) grow(std::max<std::size_t>(16, entries_.size() * 2));
    const std::size_t hash = std::hash<std::string_view>{}(key);
    const std::size_t mask = entries_.size() - 1;
    std::size_t at = hash & mask;
    while (entries_[at].slot != none) {
        if (entries_[at].hash == hash && entries_[at].key == key) return entries_[at].slot;
        at = (at + 1) & mask;
    }
    entries_[at] = Entry{hash, key, static_cast<Slot>(size_)};
    return static_cast<Slot>(size_++);
}

TextSlots::Slot TextSlots::find(std::string_view key) const {
    // Without entries the mask would wrap round and the probe would read past the end.
    if (entries_.empty()) return none;
    const std::size_t hash = std::hash<std::string_view>{}(key);
    const std::size_t mask = entries_.size() - 1;
    for (std::size_t at = hash & mask; entries_[at].slot != none; at = (at + 1) & mask) {
        if (entries_[at].hash == hash && entries_[at].key == key) return entries_[at].slot;
    }
    return none;
}

}  // namespace dovede
