#pragma once

#include <variant>

#include "core/models/sharing/SharedWorkspaceOwnerTeam.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Who owns a server workspace: a team the server describes, a team it only names, or the
// owning account alone.
struct WorkspaceOwnership {
    struct Team {
        SharedWorkspaceOwnerTeam team;
        friend bool operator==(const Team&, const Team&) = default;
    };
    struct OpaqueTeam {
        UUID id;
        friend bool operator==(const OpaqueTeam&, const OpaqueTeam&) = default;
    };
    struct Personal {
        friend bool operator==(const Personal&, const Personal&) = default;
    };

    std::variant<Team, OpaqueTeam, Personal> value = Personal{};

    bool isTeamOwned() const { return !std::holds_alternative<Personal>(value); }
    // The team record of the described-team case; null otherwise.
    const SharedWorkspaceOwnerTeam* visibleTeam() const {
        const auto* described = std::get_if<Team>(&value);
        return described ? &described->team : nullptr;
    }

    friend bool operator==(const WorkspaceOwnership&, const WorkspaceOwnership&) = default;
};

}  // namespace dovede
