#pragma once

#include <string>

#include "core/models/sharing/SharedWorkspaceRole.hpp"
#include "core/models/sharing/TeamCreationPolicy.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The team that owns a server workspace, as the workspace record embeds it.
struct SharedWorkspaceOwnerTeam {
    UUID id;
    std::string name;
    TeamCreationPolicy projectCreationPolicy = TeamCreationPolicy::owners;
    // The signed-in user's role in the team.
    SharedWorkspaceRole role = SharedWorkspaceRole::member;

    bool viewerMayCreateProjects() const { return mayCreateProjectsForTeam(projectCreationPolicy, role); }

    friend bool operator==(const SharedWorkspaceOwnerTeam&, const SharedWorkspaceOwnerTeam&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(id, name, projectCreationPolicy, role).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedWorkspaceOwnerTeam);
