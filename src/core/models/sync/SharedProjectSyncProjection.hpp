#pragma once

#include <optional>
#include <string>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/sharing/SharedWorkspaceRole.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One bound shared project in the sync picture.
struct SharedProjectSyncProjection {
    // The binding's local project.
    ProjectID id;
    UUID workspaceID;
    UUID serverProjectID;
    std::string workspaceName;
    std::string projectName;
    ProjectBoardMode boardMode = ProjectBoardMode::personal;
    SharedWorkspaceRole role = SharedWorkspaceRole::member;
    // Absent until a workspace listing has been accepted.
    std::optional<bool> isSwitchable;

    friend bool operator==(const SharedProjectSyncProjection&, const SharedProjectSyncProjection&) = default;
};

}  // namespace dovede
