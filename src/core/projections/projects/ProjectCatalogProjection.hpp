#pragma once

#include <optional>
#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/projects/WorkspaceLifecycle.hpp"
#include "core/models/projects/WorkspaceProject.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/identity/Uuid.hpp"

// What the account's projects answer, read from the values the workspace store publishes:
// the open project, the one to go back to, which local project stands for a server
// workspace, whether a shared project is in its deleted window, and whether the store may
// already decide that a workspace is gone. Pure.
namespace dovede::ProjectCatalogProjection {

// The project of `activeProjectID` among `projects`; none when it is not listed.
std::optional<WorkspaceProject> activeProject(const std::vector<WorkspaceProject>& projects,
                                              const ProjectID& activeProjectID);

// The first of the switchable projects that is not the open one.
std::optional<WorkspaceProject> previousProject(const std::vector<WorkspaceProject>& switchable,
                                                const ProjectID& activeProjectID);

// The local project of the first binding to the workspace.
std::optional<ProjectID> localProjectID(const std::vector<SharedWorkspaceProjectBinding>& bindings,
                                        const UUID& workspaceID);

// The lifecycle of the workspace the project's first binding names, when the listing shows
// that workspace deleted; none for a local project, an unlisted workspace or a live one.
std::optional<WorkspaceLifecycle> deletedLifecycle(const std::vector<SharedWorkspaceProjectBinding>& bindings,
                                                   const std::vector<SharedWorkspace>& workspaces,
                                                   const ProjectID& projectID);

// Whether a workspace the server calls deleted may be torn down now: always for a store
// that authorises no user, else only once a listing of that user's workspaces was accepted
// (until then the account switch may still be answering for the previous user).
bool canDecideWorkspaceDeletion(const std::optional<UUID>& authorizingUserID, bool hasAcceptedListing);

}  // namespace dovede::ProjectCatalogProjection
