/*
 * Names the follow-up step a connection can ask for, gives its button text and lets the value be a
 * hash key.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace dovede {

// The follow-up a connection's status asks for.
enum class AgentConnectionAction : std::uint8_t { none, checkStatus, reconnect, connectAgain };

// The action's button title; none for `none`.
inline std::optional<std::string_view> title(AgentConnectionAction action) {
    switch (action) {
    case AgentConnectionAction::checkStatus: return "Check status";
    case AgentConnectionAction::reconnect: return "Reconnect";
    case AgentConnectionAction::connectAgain: return "Connect again";
    // `none` leaves the switch, so a caller gets no title rather than an empty one.
    case AgentConnectionAction::none: break;
    }
    return std::nullopt;
}

}  // namespace dovede

template <>
struct std::hash<dovede::AgentConnectionAction> {
    // Hashes the enum's number, whereas the client kind and status hash their raw text.
    std::size_t operator()(dovede::AgentConnectionAction value) const noexcept {
        return std::hash<std::uint8_t>{}(static_cast<std::uint8_t>(value));
    }
};
