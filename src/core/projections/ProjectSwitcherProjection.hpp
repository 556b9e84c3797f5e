#pragma once

#include <vector>

#include "core/models/SharedWorkspace.hpp"
#include "core/models/SharedWorkspaceProjectBinding.hpp"
#include "core/models/WorkspaceProject.hpp"

namespace dovede::ProjectSwitcherProjection {

// The projects the switcher offers: the given projects in their order, less those bound
// to a server workspace that is deleted. Projects without a binding stay.
std::vector<WorkspaceProject> switchableProjects(const std::vector<WorkspaceProject>& projects,
                                                 const std::vector<SharedWorkspaceProjectBinding>& bindings,
                                                 const std::vector<SharedWorkspace>& workspaces);

}  // namespace dovede::ProjectSwitcherProjection
