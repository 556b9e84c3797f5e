#pragma once

#include <optional>

#include "core/models/board/CountedResponsibility.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/responsibility/TaskMoveResponsibilityDecision.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/support/identity/Uuid.hpp"

// Decides, before anything is sent, whether an account may move or create a task on a
// shared board, judged by who holds the task. On a personal board everything is allowed.
// The decision shapes the gesture on this client only; the server checks every write
// itself.
namespace dovede::TaskMoveResponsibilityPolicy {

// A move of a task from its current status to a target status. `responsibility` is the
// task's counted responsibility, absent while it is not known; `ownerUserID` the task's
// owner as the ownership rules compute it; `projectOwnerUserID` the project's owner.
TaskMoveResponsibilityDecision decision(ProjectBoardMode boardMode, WorkStatus currentStatus, WorkStatus targetStatus,
                                        const std::optional<CountedResponsibility>& responsibility,
                                        const std::optional<UUID>& actorUserID,
                                        const std::optional<UUID>& ownerUserID,
                                        const std::optional<UUID>& projectOwnerUserID);

// The same move, for gestures that only the task's owner may make on a collective board
// when `requiresOwner` is true.
TaskMoveResponsibilityDecision decision(bool requiresOwner, ProjectBoardMode boardMode, WorkStatus currentStatus,
                                        WorkStatus targetStatus,
                                        const std::optional<CountedResponsibility>& responsibility,
                                        const std::optional<UUID>& actorUserID,
                                        const std::optional<UUID>& ownerUserID,
                                        const std::optional<UUID>& projectOwnerUserID);

// A new task created with `status`: judged as an unclaimed task leaving the Backlog lane,
// moved by its creator, who is also its owner.
TaskMoveResponsibilityDecision decisionCreatingInto(WorkStatus status, ProjectBoardMode boardMode,
                                                    const std::optional<UUID>& creatorUserID);

}  // namespace dovede::TaskMoveResponsibilityPolicy
