#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/models/connections/AgentReportingState.hpp"
#include "core/models/projects/WorkspaceProject.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/teams/WorkspaceOwnerGroup.hpp"
#include "core/projections/projects/ProjectsPaneDetail.hpp"
#include "core/projections/projects/ProjectsPaneList.hpp"
#include "core/projections/projects/ProjectsPaneSelection.hpp"
#include "core/support/time/Instant.hpp"

// The Projects pane's sidebar and detail choice: the list grouped by owner, which entry
// stays selected when the data changes, keyboard steps, and the short texts of groups and
// rows. Reads nothing but its arguments.
namespace dovede::ProjectsPanePresentation {

// Deleted workspaces stay listed while their deletion plus 36 hours is strictly later
// than `now`; equal deletion times are ordered by id text.
ProjectsPaneList list(const std::vector<SharedWorkspace>& workspaces, int invitationCount,
                      std::vector<WorkspaceProject> deletedLocal, Instant now, std::string_view localeID);
// The kept selection while it is still an entry; else the first project; else the first
// entry; else none.
std::optional<ProjectsPaneSelection> selection(const std::optional<ProjectsPaneSelection>& keeping,
                                               const ProjectsPaneList& list);
// The selection once the entries changed from `previousOrder`: a project of the user's own
// that has just appeared and is the one open in the window (the project just created) is
// selected; otherwise `selection`'s keeping rule. The first read of the list has no
// previous order and keeps.
std::optional<ProjectsPaneSelection> selectionAfterChange(const std::optional<ProjectsPaneSelection>& keeping,
                                                          const std::vector<ProjectsPaneSelection>& previousOrder,
                                                          const ProjectsPaneList& list,
                                                          const std::optional<UUID>& openWorkspaceID);
ProjectsPaneDetail detail(const std::optional<ProjectsPaneSelection>& selection, const ProjectsPaneList& list);
// Moves through the entries without wrapping; from no selection a negative step lands on
// the last entry and any other on the first.
std::optional<ProjectsPaneSelection> step(const std::optional<ProjectsPaneSelection>& from, int by,
                                          const ProjectsPaneList& list);
// Whether the workspace's first project has reporting on; false without projects.
bool reportsAgents(const SharedWorkspace& workspace, const std::unordered_map<UUID, AgentReportingState>& states);

// "Just me", the team's name, or "Shared with you" for other people's personal projects.
std::string groupTitle(const WorkspaceOwnerGroup& group);
// "Just you" for a lone member with nothing pending, else the members line.
std::string peopleLine(const SharedWorkspace& workspace);
// The people line, after "Open · " for the project open in the window.
std::string rowSubtitle(const SharedWorkspace& workspace, bool isOpen);
std::string ownerLine(const SharedWorkspace& workspace);
std::string roleTitle(const SharedWorkspace& workspace);

}  // namespace dovede::ProjectsPanePresentation
