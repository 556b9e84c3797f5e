#pragma once

#include <expected>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/sync/SharedWriteError.hpp"
#include "core/models/responsibility/TaskResponsibilityInvariantViolation.hpp"
#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/sync/SharedRescueResult.hpp"
#include "core/support/platform/LogSink.hpp"

// What a full reload of a shared board keeps from the project's cached history: the
// viewer's own tasks on a personal board that the server's listing no longer shows, and a
// claim history that does not fold on the server's events alone. Pure functions; problems
// with the cached history are logged and leave the reload's input as it was.
namespace dovede::SharedTaskOwnershipRescue {

using Envelopes = std::vector<SharedWorkspaceEventEnvelope>;

// The tasks the events load, create, delete or restore: those the server spoke about.
std::unordered_set<WorkItemID> lifecycleWorkItemIDs(const std::vector<WorkspaceEvent>& events);

// The claim state of the server's history; on a personal board whose history does not
// fold alone, the history folded again together with the cached envelopes (a server
// envelope replacing a cached one of the same event), ordered by sequence, then event id.
std::expected<TaskResponsibilityState, TaskResponsibilityInvariantViolation> sharedTaskOwnership(
    const Envelopes& serverEnvelopes, ProjectBoardMode mode, const Envelopes& corroborating);

// Puts back, on a personal board of a signed-in viewer, each task of the cached history
// that the server's board lacks, that no server event speaks about and that the cached
// history names the viewer as owner of: with its agent state (without coordination
// requests), blocker, unblocking link, attachments and the people it names that the board
// lacks. The responsibility state keeps the put-back tasks and drops active tasks the board
// does not show.
std::expected<SharedRescueResult, SharedWriteError> rescueOwnedRedactedTasks(
    WorkspaceSnapshot base, const std::vector<WorkspaceEvent>& serverPayloads, const Envelopes& cachedEnvelopes,
    TaskResponsibilityState responsibilityState, ProjectBoardMode mode, const std::optional<UUID>& viewer,
    const LogSink& log);

}  // namespace dovede::SharedTaskOwnershipRescue
