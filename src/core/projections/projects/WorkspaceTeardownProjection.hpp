#pragma once

#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/models/projects/WorkspaceTeardownPlan.hpp"

// Plans the removal of local projects before the store removes anything. The active
// project is the one passed in, not the catalog's own. Pure.
namespace dovede::WorkspaceTeardownProjection {

// Releases `removing` exactly as given. When the active project is among them, the most
// recently opened live project that remains becomes active, or a fresh local project is
// needed when none remains. An empty list plans nothing.
WorkspaceTeardownPlan plan(const std::vector<ProjectID>& removing, const WorkspaceProjectCatalog& catalog,
                           const ProjectID& activeProjectID);

// The one-project form of the above.
WorkspaceTeardownPlan plan(const ProjectID& removing, const WorkspaceProjectCatalog& catalog,
                           const ProjectID& activeProjectID);

// Releases the local projects of the bindings whose workspace the server no longer lists,
// in binding order. An empty listing never tears anything down.
WorkspaceTeardownPlan plan(const std::vector<SharedWorkspaceProjectBinding>& bindings,
                           const std::vector<SharedWorkspace>& serverWorkspaces,
                           const WorkspaceProjectCatalog& catalog, const ProjectID& activeProjectID);

}  // namespace dovede::WorkspaceTeardownProjection
