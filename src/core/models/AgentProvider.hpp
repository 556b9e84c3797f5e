#pragma once

#include <array>
#include <string_view>

#include "core/support/RawValueEnum.hpp"

namespace dovede {

// The kinds of agent the agents board filters by.
enum class AgentProvider { codex, claude, other, unknown };

template <>
struct EnumTraits<AgentProvider> {
    static constexpr std::string_view typeName = "AgentProvider";
    static constexpr std::array cases{
        EnumCase<AgentProvider>{AgentProvider::codex, "codex"},
        EnumCase<AgentProvider>{AgentProvider::claude, "claude"},
        EnumCase<AgentProvider>{AgentProvider::other, "other"},
        EnumCase<AgentProvider>{AgentProvider::unknown, "unknown"},
    };
};

}  // namespace dovede
