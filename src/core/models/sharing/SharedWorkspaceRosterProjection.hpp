#pragma once

#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceMemberProjection.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The members of a bound project's workspace, by e-mail (case-insensitively, under the
// user's locale) and then by membership id.
struct SharedWorkspaceRosterProjection {
    UUID workspaceID;
    // The binding's local project.
    ProjectID projectID;
    std::vector<SharedWorkspaceMemberProjection> members;

    SharedWorkspaceRosterProjection() = default;
    SharedWorkspaceRosterProjection(const SharedWorkspaceProjectBinding& binding,
                                    const std::vector<SharedWorkspace>& workspaces);

    friend bool operator==(const SharedWorkspaceRosterProjection&, const SharedWorkspaceRosterProjection&) = default;
};

}  // namespace dovede
