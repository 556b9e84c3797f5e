#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Which kind of outside AI application a connection or a consent request is about. On
// its own a kind reads strictly; inside a connection record it reads leniently (see
// `AgentConnection`).
enum class AgentConnectionClientKind : std::uint8_t {
    claude,
    chatgpt,
    codex,
    other,
};

template <>
struct EnumTraits<AgentConnectionClientKind> {
    static constexpr std::string_view typeName = "AgentConnectionClientKind";
    static constexpr std::array cases{
        EnumCase<AgentConnectionClientKind>{AgentConnectionClientKind::claude, "claude"},
        EnumCase<AgentConnectionClientKind>{AgentConnectionClientKind::chatgpt, "chatgpt"},
        EnumCase<AgentConnectionClientKind>{AgentConnectionClientKind::codex, "codex"},
        EnumCase<AgentConnectionClientKind>{AgentConnectionClientKind::other, "other"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::AgentConnectionClientKind> {
    std::size_t operator()(dovede::AgentConnectionClientKind value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
