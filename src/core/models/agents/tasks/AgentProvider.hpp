#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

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

// The provider's name on cards and links: "Codex", "Claude", "Other", and "Agent" for an
// agent that named no provider.
constexpr std::string_view title(AgentProvider provider) {
    switch (provider) {
        case AgentProvider::codex: return "Codex";
        case AgentProvider::claude: return "Claude";
        case AgentProvider::other: return "Other";
        case AgentProvider::unknown: return "Agent";
    }
    return "Agent";
}

// The provider's name in the board's filter, where "Agent" would say nothing.
constexpr std::string_view filterTitle(AgentProvider provider) {
    return provider == AgentProvider::unknown ? std::string_view("Unspecified") : title(provider);
}

}  // namespace dovede

template <>
struct std::hash<dovede::AgentProvider> {
    std::size_t operator()(dovede::AgentProvider value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
