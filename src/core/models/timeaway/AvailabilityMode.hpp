/*
 * Defines the two degrees of reachability during time away, with their raw strings and display
 * titles.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// How reachable a person stays while away.
enum class AvailabilityMode : std::uint8_t { unavailable, limited };

template <>
struct EnumTraits<AvailabilityMode> {
    static constexpr std::string_view typeName = "AvailabilityMode";
    static constexpr std::array cases{
        EnumCase<AvailabilityMode>{AvailabilityMode::unavailable, "unavailable"},
        EnumCase<AvailabilityMode>{AvailabilityMode::limited, "limited"},
    };
};

// Whatever is not limited reads "Unavailable", so a further mode would need its own branch here.
constexpr std::string_view title(AvailabilityMode mode) {
    return mode == AvailabilityMode::limited ? "Limited availability" : "Unavailable";
}

}  // namespace dovede
