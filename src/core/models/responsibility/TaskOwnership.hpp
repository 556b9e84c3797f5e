#pragma once

#include <optional>
#include <unordered_map>

#include "core/models/board/CountedResponsibility.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/sharing/ProjectMembership.hpp"
#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Uuid.hpp"

// Joins a task's folded claim with the project's membership: who counts as holding the
// task, who owns it and who may edit it. These answers shape what the client offers and
// refuses before a write; the server decides on its own whether a write is allowed.
namespace dovede::TaskOwnership {

// The task's responsibility as it counts now. A claim by an account that is no longer an
// active member of a collective project is lapsed; without a membership a claim always
// counts. Absent for unknown and deleted tasks.
std::optional<CountedResponsibility> countedResponsibility(const TaskResponsibilityState& state,
                                                           const WorkItemID& itemID, ProjectBoardMode mode,
                                                           const std::optional<ProjectMembership>& membership);

// The counted responsibility of every active task.
std::unordered_map<WorkItemID, CountedResponsibility> countedResponsibilities(
    const TaskResponsibilityState& state, ProjectBoardMode mode, const std::optional<ProjectMembership>& membership);

// The account that may change the task: its claimant; on a collective board, for a task
// nobody holds, its creator while the creator is an active member and the project owner
// otherwise. Absent for unknown and deleted tasks and for available tasks of a personal
// board.
std::optional<UUID> owner(const TaskResponsibilityState& state, const WorkItemID& itemID, ProjectBoardMode mode,
                          const ProjectMembership& membership);

// Whether the viewer is the task's owner. False without a viewer, and for every task
// without an owner.
bool mayEdit(const TaskResponsibilityState& state, const WorkItemID& itemID, const std::optional<UUID>& viewer,
             ProjectBoardMode mode, const ProjectMembership& membership);

}  // namespace dovede::TaskOwnership
