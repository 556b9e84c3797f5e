#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/responsibility/AgentOwnershipBasis.hpp"
#include "core/models/agents/tasks/AgentViewer.hpp"
#include "core/models/agents/tasks/AgentWorkState.hpp"
#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/models/agents/AgentAttentionAction.hpp"
#include "core/models/agents/AgentBoardAvailability.hpp"
#include "core/models/agents/AgentTaskProjection.hpp"
#include "core/models/agents/AgentWorkByTask.hpp"
#include "core/support/identity/Uuid.hpp"

// Who owns an agent task and what the owner may do with it. Unknown ownership is an
// answer (absent), and each rule says what it means for its caller. These rules shape
// what the client offers; the server decides on its own.
namespace dovede::AgentOwnership {

inline constexpr std::string_view answerNotOfferedExplanation =
    "A supported response action is not available for this request.";

// Whether the account owns the task: never without an account, for a task the snapshot
// lacks, or for a context-only task; on a collective board by its claim state, else by
// the recorded owner.
bool owns(const WorkItemID& taskID, const std::optional<UUID>& account, const WorkspaceSnapshot& snapshot,
          const AgentOwnershipBasis& basis);

// Whether the account's ownership of the task is known, and what it is.
std::optional<bool> knownOwnership(const WorkItemID& taskID, const std::optional<UUID>& account,
                                   const WorkspaceSnapshot& snapshot, const AgentOwnershipBasis& basis);

// The tasks the command changes.
std::unordered_set<WorkItemID> touchedItemIDs(const WorkspaceCommand& command, const WorkspaceSnapshot& snapshot);

// On a shared project, the first task (by identifier text) that the command changes, that
// an agent is enrolled on, and that the account is known not to own.
std::optional<WorkItemID> enrolledTaskNotOwned(const std::optional<UUID>& account, const WorkspaceCommand& command,
                                               const WorkspaceSnapshot& snapshot, const AgentOwnershipBasis& basis);

// Whether the viewer may decide the assumption: off collective boards always; on one,
// its author, someone it affects, or whoever may edit a task it is linked to (or whose
// permission on one cannot be known).
bool mayDecideAssumption(const AssumptionID& assumptionID, const WorkspaceSnapshot& snapshot,
                         const std::optional<PersonID>& person, const std::optional<UUID>& account,
                         const std::optional<ProjectBoardMode>& boardMode,
                         const std::optional<AgentOwnershipBasis::Collective>& collective);

// The stop control: a ready board, a grounded signed-in owner, a stale running attempt.
bool canStop(const AgentTaskProjection& task, const AgentBoardAvailability& availability, const AgentViewer& viewer,
             const WorkspaceSnapshot& snapshot, const AgentOwnershipBasis& basis);
// The reopen control: a ready board, a grounded signed-in owner, a task done in the Done
// lane with its completion known.
bool canReopen(const AgentTaskProjection& task, const AgentBoardAvailability& availability, const AgentViewer& viewer,
               const WorkspaceSnapshot& snapshot, const AgentOwnershipBasis& basis);

// By heads-up row identifier: the rows the viewer may answer from the agents board.
std::unordered_map<std::string, AgentAttentionAction> supportedActions(
    const WorkspaceSnapshot& snapshot, const std::unordered_map<WorkItemID, AgentWorkState>& agentWork,
    const std::vector<HeadsUpItem>& headsUpItems, const AgentBoardAvailability& availability,
    const AgentViewer& viewer, const AgentOwnershipBasis& basis);
// The same over the board's shared work states.
std::unordered_map<std::string, AgentAttentionAction> supportedActions(
    const WorkspaceSnapshot& snapshot, const AgentWorkByTask& agentWork, const std::vector<HeadsUpItem>& headsUpItems,
    const AgentBoardAvailability& availability, const AgentViewer& viewer, const AgentOwnershipBasis& basis);

}  // namespace dovede::AgentOwnership
