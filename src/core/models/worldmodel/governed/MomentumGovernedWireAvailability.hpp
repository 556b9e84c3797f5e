#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/models/momentum/MomentumWorldModelAvailability.hpp"
#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The availability of the governed momentum signal as the wire form writes it: the cases
// of the world-model availability, in the same order and under the same names.
enum class MomentumGovernedWireAvailability : std::uint8_t {
    ready,
    partial,
    computing,
    missing,
    stale,
    denied,
    suppressed,
    privacyLimited,
    notApplicable,
    error,
};

template <>
struct EnumTraits<MomentumGovernedWireAvailability> {
    using A = MomentumGovernedWireAvailability;
    static constexpr std::string_view typeName = "MomentumGovernedWireAvailability";
    static constexpr std::array cases{
        EnumCase<A>{A::ready, "ready"},           EnumCase<A>{A::partial, "partial"},
        EnumCase<A>{A::computing, "computing"},   EnumCase<A>{A::missing, "missing"},
        EnumCase<A>{A::stale, "stale"},           EnumCase<A>{A::denied, "denied"},
        EnumCase<A>{A::suppressed, "suppressed"}, EnumCase<A>{A::privacyLimited, "privacyLimited"},
        EnumCase<A>{A::notApplicable, "notApplicable"}, EnumCase<A>{A::error, "error"},
    };
};

// The wire case of the same name (the two enumerations list the same cases in order).
constexpr MomentumGovernedWireAvailability wireAvailability(MomentumWorldModelAvailability availability) {
    return static_cast<MomentumGovernedWireAvailability>(static_cast<std::uint8_t>(availability));
}

}  // namespace dovede

template <>
struct std::hash<dovede::MomentumGovernedWireAvailability> {
    std::size_t operator()(dovede::MomentumGovernedWireAvailability value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
