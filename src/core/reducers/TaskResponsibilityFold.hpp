#pragma once

#include <expected>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/responsibility/TaskResponsibilityInvariantViolation.hpp"
#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/workspace/WorkItemID.hpp"

// Folds a shared project's server envelopes, in server order, into who holds each task,
// and guards the claim history: an envelope that breaks the lifecycle rules stops the fold
// with a violation naming the fault. Of an envelope only the acting account, the event
// type text and the payload are read. This is the client's reading of the history; it
// never stands in for the server's checks.
namespace dovede::TaskResponsibilityFold {

using Result = std::expected<TaskResponsibilityState, TaskResponsibilityInvariantViolation>;

// The state after one envelope. Events that do not concern responsibility, and status
// changes of unknown or deleted tasks, leave the state as it was.
Result transition(ProjectBoardMode mode, TaskResponsibilityState priorState,
                  const SharedWorkspaceEventEnvelope& envelope);

// The state after every envelope, in list order, or the first violation.
Result fold(ProjectBoardMode mode, const std::vector<SharedWorkspaceEventEnvelope>& envelopes,
            TaskResponsibilityState from);

// Whether `fold` of the envelopes onto `from` passes, folding onto the records of the tasks
// they name alone (the whole state when one loads a workspace), so that checking a batch
// costs the batch, not the project.
std::expected<void, TaskResponsibilityInvariantViolation> check(
    ProjectBoardMode mode, const std::vector<SharedWorkspaceEventEnvelope>& envelopes,
    const TaskResponsibilityState& from);

// `fold` onto `state` where it stands. A violation leaves the state part folded: call it
// only for envelopes that `check` passed against this state.
std::optional<TaskResponsibilityInvariantViolation> foldInPlace(
    ProjectBoardMode mode, const std::vector<SharedWorkspaceEventEnvelope>& envelopes,
    TaskResponsibilityState& state);

// The same for cached history: on a personal board a restore of a task that is already
// active is accepted and only updates its status.
Result foldForHistoricalProjection(ProjectBoardMode mode, const std::vector<SharedWorkspaceEventEnvelope>& envelopes,
                                   TaskResponsibilityState from);

// `state` extended with the active tasks of `source` among `itemIDs` that `state` does
// not know yet, with their creator entries.
TaskResponsibilityState retainingActiveTasks(TaskResponsibilityState state, const TaskResponsibilityState& source,
                                             const std::unordered_set<WorkItemID>& itemIDs);

// `state` without the active tasks outside `itemIDs` (lifecycle and creator entry);
// deleted tasks stay.
TaskResponsibilityState retainingOnlyActiveTasks(const std::unordered_set<WorkItemID>& itemIDs,
                                                 TaskResponsibilityState state);

}  // namespace dovede::TaskResponsibilityFold
