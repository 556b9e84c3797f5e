#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// A shared project whose creation on the server was requested but not yet confirmed, kept
// so that an interrupted creation can be finished instead of repeated.
struct PendingSharedProjectCreation {
    // The requested name as the creating operation normalised it.
    std::string normalizedName;
    ProjectBoardMode boardMode = ProjectBoardMode::personal;
    // Sent as "client_creation_id" with the creating request.
    UUID clientCreationID;
    std::optional<UUID> serverWorkspaceID;
    std::optional<UUID> serverProjectID;
    // The team chosen as owner; absent for a personal owner.
    std::optional<UUID> ownerTeamID;
    static constexpr auto members = std::tuple{
        &PendingSharedProjectCreation::normalizedName, &PendingSharedProjectCreation::boardMode,
        &PendingSharedProjectCreation::clientCreationID, &PendingSharedProjectCreation::serverWorkspaceID,
        &PendingSharedProjectCreation::serverProjectID, &PendingSharedProjectCreation::ownerTeamID};

    friend bool operator==(const PendingSharedProjectCreation&, const PendingSharedProjectCreation&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::PendingSharedProjectCreation);
