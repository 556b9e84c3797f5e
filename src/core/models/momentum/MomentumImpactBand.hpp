/*
 * Sorts an impact score into three bands and gives each band a raw name, a display title and a
 * hash. The raw names in the traits table are lowercase, apart from the capitalised titles shown
 * to people.
 */
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The band of a blocker's estimated impact (0 to 1).
enum class MomentumImpactBand : std::uint8_t { low, medium, high };

template <>
struct EnumTraits<MomentumImpactBand> {
    static constexpr std::string_view typeName = "MomentumImpactBand";
    static constexpr std::array cases{
        EnumCase<MomentumImpactBand>{MomentumImpactBand::low, "low"},
        EnumCase<MomentumImpactBand>{MomentumImpactBand::medium, "medium"},
        EnumCase<MomentumImpactBand>{MomentumImpactBand::high, "high"},
    };
};

constexpr std::string_view title(MomentumImpactBand band) {
    switch (band) {
    case MomentumImpactBand::low: return "Low";
    case MomentumImpactBand::medium: return "Medium";
    case MomentumImpactBand::high: return "High";
    }
    // Reached only by a value outside the three enumerators, which then reads as low.
    return "Low";
}

// High from 0.7, medium from 0.35 (both inclusive), else low; a score that is not a
// number is low.
inline MomentumImpactBand impactBand(double score) {
    if (std::isnan(score)) return MomentumImpactBand::low;
    // Tested from the top down, so the first match wins: 0.7 is high, 0.69 and 0.35 are medium,
    // 0.34 is low. Scores are not clamped: 1.5 is high and -1 is low.
    if (score >= 0.7) return MomentumImpactBand::high;
    if (score >= 0.35) return MomentumImpactBand::medium;
    return MomentumImpactBand::low;
}

}  // namespace dovede

template <>
struct std::hash<dovede::MomentumImpactBand> {
    // Hashes the raw name, not the enumerator's number.
    std::size_t operator()(dovede::MomentumImpactBand value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
