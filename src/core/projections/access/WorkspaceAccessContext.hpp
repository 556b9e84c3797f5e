#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/auth/AuthSession.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/sharing/UnlistedWorkspaceMembers.hpp"
#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/projects/WorkspaceProject.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

namespace dovede {

// What the access rules read, as the store holds it at one moment: the active project and
// its history, the signed-in account, the shared bindings and workspaces, and who holds
// each task of a collective board. A view: it refers to values that must outlive it.
struct WorkspaceAccessContext {
    const WorkspaceSnapshot& snapshot;
    const std::vector<WorkspaceProject>& projects;
    const ProjectID& activeProjectID;
    const std::optional<AuthSession>& session;
    // The signed-in account's address, trimmed and lower-cased.
    const std::optional<std::string>& accountEmail;
    // The ICU locale identifier names and addresses are ordered in.
    const std::string& locale;
    const std::vector<SharedWorkspaceProjectBinding>& bindings;
    const std::vector<SharedWorkspace>& workspaces;
    const TaskResponsibilityState& responsibility;
    // Agent-reported tasks are shown on their own surface and cannot be selected as tasks.
    bool separatesAgentTasks = false;
    // The accounts the workspaces' events named after their listing was read; they count as
    // members until a newer listing says otherwise. None: the listing alone counts.
    const UnlistedWorkspaceMembers* unlistedMembers = nullptr;
};

}  // namespace dovede
