/*
 * Pairs each momentum effect of a meeting with a text value, and hashes an effect by that text
 * rather than by its number.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The effect a meeting has on the momentum of its tasks.
enum class MeetingMomentumEffect : std::uint8_t {
    resolvingBlocker,
    causingDrag,
    neutral,
};

template <>
struct EnumTraits<MeetingMomentumEffect> {
    static constexpr std::string_view typeName = "MeetingMomentumEffect";
    static constexpr std::array cases{
        EnumCase<MeetingMomentumEffect>{MeetingMomentumEffect::resolvingBlocker, "resolvingBlocker"},
        EnumCase<MeetingMomentumEffect>{MeetingMomentumEffect::causingDrag, "causingDrag"},
        EnumCase<MeetingMomentumEffect>{MeetingMomentumEffect::neutral, "neutral"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::MeetingMomentumEffect> {
    std::size_t operator()(dovede::MeetingMomentumEffect value) const noexcept {
        // The text does not depend on the order of the enumerators, so reordering them leaves the
        // hashes as they are, while renaming a text value changes its hash.
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
