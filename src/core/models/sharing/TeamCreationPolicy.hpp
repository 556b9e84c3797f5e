#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/json/Codec.hpp"
#include "core/models/sharing/SharedWorkspaceRole.hpp"
#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Who may create projects in a team.
enum class TeamCreationPolicy : std::uint8_t {
    everyone,
    owners,
};

template <>
struct EnumTraits<TeamCreationPolicy> {
    static constexpr std::string_view typeName = "TeamCreationPolicy";
    static constexpr std::array cases{
        EnumCase<TeamCreationPolicy>{TeamCreationPolicy::everyone, "everyone"},
        EnumCase<TeamCreationPolicy>{TeamCreationPolicy::owners, "owners"},
    };
};

// An owner always may; a member only in a team open to everyone.
constexpr bool mayCreateProjectsForTeam(TeamCreationPolicy policy, SharedWorkspaceRole role) {
    return role == SharedWorkspaceRole::owner || policy == TeamCreationPolicy::everyone;
}

}  // namespace dovede

template <>
struct std::hash<dovede::TeamCreationPolicy> {
    std::size_t operator()(dovede::TeamCreationPolicy value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};

// Declared here, beside the type, so that no reader can fall back on the strict reading
// of other vocabularies: "everyone" reads as everyone and every other text as owners, the
// narrower rule; only a value that is not text fails. A record reads a missing or null
// policy as owners (readOr with TeamCreationPolicy::owners).
DOVEDE_JSON_CODEC(dovede::TeamCreationPolicy);
