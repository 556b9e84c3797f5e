#pragma once

#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/projects/WorkspaceProject.hpp"

namespace dovede::ProjectSwitcherProjection {

// The projects the switcher offers: the given projects in their order, less those bound
// to a server workspace that is deleted. Projects without a binding stay.
std::vector<WorkspaceProject> switchableProjects(const std::vector<WorkspaceProject>& projects,
                                                 const std::vector<SharedWorkspaceProjectBinding>& bindings,
                                                 const std::vector<SharedWorkspace>& workspaces);

}  // namespace dovede::ProjectSwitcherProjection
