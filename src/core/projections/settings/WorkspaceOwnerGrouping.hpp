#pragma once

#include <string_view>
#include <vector>

#include "core/models/teams/WorkspaceOwnerGroup.hpp"
#include "core/support/time/Instant.hpp"

// The shared projects grouped under their owners: every team group (by team name, then id
// text) before the user's own, then the projects other people own personally and share
// with the user, each group's projects listed as the Projects pane lists them.
namespace dovede::WorkspaceOwnerGrouping {

std::vector<WorkspaceOwnerGroup> groups(const std::vector<SharedWorkspace>& workspaces, Instant now,
                                        std::string_view localeID);
// The same over the workspaces pointed to, each copied once, into its group.
std::vector<WorkspaceOwnerGroup> groups(const std::vector<const SharedWorkspace*>& workspaces, Instant now,
                                        std::string_view localeID);

}  // namespace dovede::WorkspaceOwnerGrouping
