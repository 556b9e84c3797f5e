#pragma once

#include <optional>
#include <string>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The body of creating a server workspace with its first project.
struct WorkspaceCreateRequest {
    std::string name;
    ProjectBoardMode boardMode;
    // Minted once per creation, so a repeated request names the same creation.
    UUID clientCreationID;
    // The owning team; none means the signed-in user owns it.
    std::optional<UUID> ownerTeamID;

    friend bool operator==(const WorkspaceCreateRequest&, const WorkspaceCreateRequest&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(name, boardMode, clientCreationID, ownerTeamID).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceCreateRequest);
