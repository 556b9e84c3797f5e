#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace dovede {

// Values grouped by a dense slot number as one flat list: slot k's values are
// `values[offsets[k] .. offsets[k + 1])`, in the order they were given. One allocation
// per list however many slots there are.
template <typename Value>
struct GroupedBySlot {
    std::vector<std::uint32_t> offsets;
    std::vector<Value> values;

    // Empty for a slot past the groups (`UINT32_MAX` included).
    std::span<const Value> of(std::uint32_t slot) const {
        if (slot == UINT32_MAX || std::size_t{slot} + 1 >= offsets.size()) return {};
        return {values.data() + offsets[slot], values.data() + offsets[slot + 1]};
    }

    // A counting sort of (slot, value) pairs by slot, stable, so each slot keeps its
    // values in the order given. Every slot is below `slotCount`.
    static GroupedBySlot make(std::size_t slotCount, const std::vector<std::pair<std::uint32_t, Value>>& pairs) {
        GroupedBySlot result;
        result.offsets.assign(slotCount + 1, 0);
        for (const auto& [slot, value] : pairs) ++result.offsets[slot + 1];
        for (std::size_t slot = 0; slot < slotCount; ++slot) result.offsets[slot + 1] += result.offsets[slot];
        result.values.resize(pairs.size());
        std::vector<std::uint32_t> next(result.offsets.begin(), result.offsets.end() - 1);
        for (const auto& [slot, value] : pairs) result.values[next[slot]++] = value;
        return result;
    }
};

}  // namespace dovede
