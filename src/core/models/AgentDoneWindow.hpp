#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/support/RawValueEnum.hpp"

namespace dovede {

// How long finished agent tasks stay on the agents board: 24 hours, 48 hours or 7 days.
enum class AgentDoneWindow : std::uint8_t {
    day,
    twoDays,
    week,
};

template <>
struct EnumTraits<AgentDoneWindow> {
    static constexpr std::string_view typeName = "AgentDoneWindow";
    static constexpr std::array cases{
        EnumCase<AgentDoneWindow>{AgentDoneWindow::day, "day"},
        EnumCase<AgentDoneWindow>{AgentDoneWindow::twoDays, "twoDays"},
        EnumCase<AgentDoneWindow>{AgentDoneWindow::week, "week"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::AgentDoneWindow> {
    std::size_t operator()(dovede::AgentDoneWindow value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
