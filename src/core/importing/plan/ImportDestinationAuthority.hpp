#pragma once

#include <optional>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Who will own a destination project and how its board works.
struct ImportDestinationAuthority {
    ProjectBoardMode boardMode = ProjectBoardMode::personal;
    std::optional<UUID> ownerTeamID;

    // The user's own personal project.
    static ImportDestinationAuthority personal() { return {}; }
    // A personal board always; a collective board only with an owning team.
    bool isValid() const { return boardMode == ProjectBoardMode::personal || ownerTeamID.has_value(); }

    friend bool operator==(const ImportDestinationAuthority&, const ImportDestinationAuthority&) = default;
};

}  // namespace dovede
