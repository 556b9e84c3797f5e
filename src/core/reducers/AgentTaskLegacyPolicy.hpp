#pragma once

#include <expected>
#include <vector>

#include "core/models/agents/tasks/AgentReplayFailure.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

// Makes the ordinary board commands fit the agent state of the tasks they touch. Runs
// after a command has been validated into its events and before any of them is reduced or
// stored. Events of tasks without agent work pass untouched.
namespace dovede::AgentTaskLegacyPolicy {

// The adapted events of `command`, validated against `snapshot` (the state before any of
// them). For a task with agent work: a blocker clear stays only under a clear-blocker
// command; its status stays within Backlog, In Progress and Done; it cannot be completed
// while blocked; and a move records its agent consequences (the running attempt finishes,
// the completion flips) as agent task events right after it. Every event is judged against
// `snapshot`, never against earlier events of the list. When any task has agent work, or
// the events carry agent task changes, the result must pass the agent task replay checks
// against `snapshot` (checked here; a result that passes needs no second check).
//
// Refusals: an `invalidValue` agent task error carrying "Resolve blockers before
// completing agent work." or "Use Backlog, In Progress or Done for agent work.", or the
// replay checks' failure unchanged.
std::expected<std::vector<WorkspaceEvent>, AgentReplayFailure> adapt(const std::vector<WorkspaceEvent>& events,
                                                                     const WorkspaceCommand& command,
                                                                     const WorkspaceSnapshot& snapshot);

}  // namespace dovede::AgentTaskLegacyPolicy
