#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// A connection's state as the server reports it. A status this client does not know
// reads as `unknown` (written back as "unknown"), so a newer server never breaks the list.
enum class AgentConnectionStatus : std::uint8_t {
    connected,
    awaitingVerification,
    reconnectRequired,
    projectAccessRemoved,
    disconnected,
    unknown,
};

template <>
struct EnumTraits<AgentConnectionStatus> {
    static constexpr std::string_view typeName = "AgentConnectionStatus";
    static constexpr std::array cases{
        EnumCase<AgentConnectionStatus>{AgentConnectionStatus::connected, "connected"},
        EnumCase<AgentConnectionStatus>{AgentConnectionStatus::awaitingVerification, "awaiting_verification"},
        EnumCase<AgentConnectionStatus>{AgentConnectionStatus::reconnectRequired, "reconnect_required"},
        EnumCase<AgentConnectionStatus>{AgentConnectionStatus::projectAccessRemoved, "project_access_removed"},
        EnumCase<AgentConnectionStatus>{AgentConnectionStatus::disconnected, "disconnected"},
        EnumCase<AgentConnectionStatus>{AgentConnectionStatus::unknown, "unknown"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::AgentConnectionStatus> {
    std::size_t operator()(dovede::AgentConnectionStatus value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
