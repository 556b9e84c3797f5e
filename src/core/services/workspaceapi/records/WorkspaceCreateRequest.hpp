#pragma once

#include <optional>
#include <string>
#include <tuple>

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

    static constexpr auto members = std::tuple{
        &WorkspaceCreateRequest::name, &WorkspaceCreateRequest::boardMode, &WorkspaceCreateRequest::clientCreationID,
        &WorkspaceCreateRequest::ownerTeamID
    };

    friend bool operator==(const WorkspaceCreateRequest&, const WorkspaceCreateRequest&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceCreateRequest);
