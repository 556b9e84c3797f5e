#pragma once

#include <expected>
#include <vector>

#include "core/models/agents/tasks/AgentReplayError.hpp"
#include "core/models/agents/tasks/AgentReplayFailure.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

// Guards the agent state of a project's tasks wherever events enter the system. The
// checks change nothing: they pass, or name the first failure.
namespace dovede::AgentTaskReplay {

// Replays the events over a copy of the snapshot, proving that every agent task change
// applies and that the agent states fit their tasks at the end of every run of events that
// carry one command identifier (never between them).
std::expected<void, AgentReplayFailure> validate(const std::vector<WorkspaceEvent>& events,
                                                 const WorkspaceSnapshot& from);

// The same checks, answering the state they end in: the snapshot's records with the events
// applied, without a history (the checks never collect one).
std::expected<WorkspaceSnapshot, AgentReplayFailure> replayed(const std::vector<WorkspaceEvent>& events,
                                                              const WorkspaceSnapshot& from);

// The same checks over the envelopes' payloads from the empty snapshot, read where they
// are (a shared project's whole cached history is not copied for them).
std::expected<WorkspaceSnapshot, AgentReplayFailure> replayedPayloads(
    const std::vector<SharedWorkspaceEventEnvelope>& envelopes);

// The same checks over a whole history from the empty snapshot, answering its replay with
// the history recorded, the events moved into it: `WorkspaceReducer::replay` of a checked
// history, in one pass.
std::expected<WorkspaceSnapshot, AgentReplayFailure> replayedHistory(std::vector<WorkspaceEvent>&& events);

// Proves that a page of server envelopes, in the order they are to be applied, is intact:
// each envelope agrees with its payload, event identifiers are unique, server sequences
// rise, and every batch is present whole, in ordinal order, for one command of one project.
// Agent task events are accepted only inside batches.
std::expected<void, AgentReplayError> validateGroups(const std::vector<SharedWorkspaceEventEnvelope>& envelopes);

// Proves that every agent state of the snapshot keeps the model's limits and fits its
// task: a running attempt needs a task that is present and not complete, and a present
// task is complete exactly when its agent work records a completion.
std::expected<void, AgentReplayFailure> validateAggregate(const WorkspaceSnapshot& snapshot);

}  // namespace dovede::AgentTaskReplay
