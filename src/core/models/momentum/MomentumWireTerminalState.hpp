/*
 * Defines the three ways a wire row can end, with a text for each and a hash built on that text.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// How a flow row ends, in the wire document.
enum class MomentumWireTerminalState : std::uint8_t { moving, stalled, complete };

// Ties each case to its text; a new enumerator needs an entry here too, because the hash below
// asks for its raw value.
template <>
struct EnumTraits<MomentumWireTerminalState> {
    static constexpr std::string_view typeName = "MomentumWireTerminalState";
    static constexpr std::array cases{
        EnumCase<MomentumWireTerminalState>{MomentumWireTerminalState::moving, "moving"},
        EnumCase<MomentumWireTerminalState>{MomentumWireTerminalState::stalled, "stalled"},
        EnumCase<MomentumWireTerminalState>{MomentumWireTerminalState::complete, "complete"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::MomentumWireTerminalState> {
    std::size_t operator()(dovede::MomentumWireTerminalState value) const noexcept {
        // Hashing the text keeps the result independent of the enumerators' numeric order.
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
