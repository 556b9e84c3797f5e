#pragma once

#include <vector>

#include "core/models/SharedWorkspace.hpp"
#include "core/models/SharedWorkspaceMemberProjection.hpp"
#include "core/models/SharedWorkspaceProjectBinding.hpp"
#include "core/support/ProjectID.hpp"
#include "core/support/Uuid.hpp"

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
