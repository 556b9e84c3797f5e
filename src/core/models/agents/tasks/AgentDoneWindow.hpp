#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// How long finished agent tasks stay on the agents board: 24 hours, 48 hours or 7 days.
// Its raw value is the text kept in the user defaults.
enum class AgentDoneWindow : std::uint8_t {
    day,
    twoDays,
    week,
};

template <>
struct EnumTraits<AgentDoneWindow> {
    static constexpr std::string_view typeName = "AgentDoneWindow";
    static constexpr std::array cases{
        EnumCase<AgentDoneWindow>{AgentDoneWindow::day, "24h"},
        EnumCase<AgentDoneWindow>{AgentDoneWindow::twoDays, "48h"},
        EnumCase<AgentDoneWindow>{AgentDoneWindow::week, "7d"},
    };
};

namespace agent_done_window {

inline constexpr AgentDoneWindow defaultWindow = AgentDoneWindow::day;
// The user-defaults key the chosen window is kept under.
inline constexpr std::string_view defaultsKey = "dovede.agentDoneWindow";

// The window's length in seconds.
constexpr double interval(AgentDoneWindow window) {
    switch (window) {
        case AgentDoneWindow::day: return 86400;
        case AgentDoneWindow::twoDays: return 172800;
        case AgentDoneWindow::week: return 604800;
    }
    return 86400;
}

constexpr std::string_view title(AgentDoneWindow window) {
    switch (window) {
        case AgentDoneWindow::day: return "Last 24 hours";
        case AgentDoneWindow::twoDays: return "Last 2 days";
        case AgentDoneWindow::week: return "Last 7 days";
    }
    return "Last 24 hours";
}

// What the Done lane says when it holds done tasks but all are older than the window.
constexpr std::string_view emptyNote(AgentDoneWindow window) {
    switch (window) {
        case AgentDoneWindow::day: return "Nothing finished in the last 24 hours";
        case AgentDoneWindow::twoDays: return "Nothing finished in the last 2 days";
        case AgentDoneWindow::week: return "Nothing finished in the last 7 days";
    }
    return "Nothing finished in the last 24 hours";
}

// A stored text read leniently: "48h" and "7d" name their windows; nothing stored, and
// any other text, reads as the 24-hour window.
constexpr AgentDoneWindow fromStored(const std::optional<std::string_view>& stored) {
    if (!stored) return defaultWindow;
    return fromRawValue<AgentDoneWindow>(*stored).value_or(defaultWindow);
}

}  // namespace agent_done_window

}  // namespace dovede

template <>
struct std::hash<dovede::AgentDoneWindow> {
    std::size_t operator()(dovede::AgentDoneWindow value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
