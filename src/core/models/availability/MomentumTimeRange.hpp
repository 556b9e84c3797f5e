/*
 * Defines the two momentum ranges with their text names, titles and bucket counts, and hashes a
 * range by its raw text.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The period a momentum view covers, in daily buckets.
enum class MomentumTimeRange : std::uint8_t { sevenDays, oneMonth };

template <>
struct EnumTraits<MomentumTimeRange> {
    static constexpr std::string_view typeName = "MomentumTimeRange";
    // Each enumerator needs an entry here, because the hash below goes through the raw text.
    static constexpr std::array cases{
        EnumCase<MomentumTimeRange>{MomentumTimeRange::sevenDays, "sevenDays"},
        EnumCase<MomentumTimeRange>{MomentumTimeRange::oneMonth, "oneMonth"},
    };
};

constexpr std::string_view title(MomentumTimeRange range) {
    return range == MomentumTimeRange::sevenDays ? "7 days" : "1 month";
}

// The number of daily buckets: 7 or 30.
constexpr int bucketCount(MomentumTimeRange range) { return range == MomentumTimeRange::sevenDays ? 7 : 30; }

}  // namespace dovede

template <>
struct std::hash<dovede::MomentumTimeRange> {
    // Hashing the text instead of the number means that reordering the enumerators leaves the hash
    // input unchanged.
    std::size_t operator()(dovede::MomentumTimeRange value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
