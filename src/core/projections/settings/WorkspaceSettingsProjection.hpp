#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/teams/DestructiveAffordance.hpp"
#include "core/support/time/Instant.hpp"

// What the Projects pane shows of the signed-in user's shared projects: which are listed
// and in what order, their summary lines, and whether the viewer may invite or leave.
// Names are ordered as the given locale orders them, ignoring case.
namespace dovede::WorkspaceSettingsProjection {

// A deleted project stays listed while its deletion plus this many seconds is later than now.
inline constexpr double restoreWindowSeconds = 129'600;

bool isInsideRestoreWindow(const SharedWorkspace& workspace, Instant now);
// The projects not deleted or still restorable, by name, the later updated first among
// equal names, then by id text. Projects of the same name are all listed: each one is a
// project of its own that the pane's actions must reach.
// The same order over the workspaces pointed to, none copied.
std::vector<const SharedWorkspace*> visibleOrder(const std::vector<const SharedWorkspace*>& workspaces, Instant now,
                                                 std::string_view localeID);
std::vector<SharedWorkspace> visibleWorkspaces(const std::vector<SharedWorkspace>& workspaces, Instant now,
                                               std::string_view localeID);
// "4 members, 2 pending".
std::string membersLine(const SharedWorkspace& workspace);
// "Collective board" or "Personal boards", after the first project's board.
std::string boardModeTitle(const SharedWorkspace& workspace);
// "3 members · Personal boards".
std::string summaryLine(const SharedWorkspace& workspace);
// Why the viewer may not invite; none when the viewer may.
std::optional<std::string> inviteRefusalReason(const SharedWorkspace& workspace);
DestructiveAffordance leaveProjectAffordance(const SharedWorkspace& workspace, const std::optional<UUID>& viewerUserID);

}  // namespace dovede::WorkspaceSettingsProjection
