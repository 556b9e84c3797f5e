#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/models/agents/AgentAttentionAction.hpp"
#include "core/models/agents/AgentBoardAvailability.hpp"
#include "core/models/agents/AgentBoardProjection.hpp"
#include "core/models/agents/AgentTagProjection.hpp"
#include "core/models/agents/AgentTaskProjection.hpp"
#include "core/models/agents/AgentWorkByTask.hpp"
#include "core/projections/agents/AgentBoardChange.hpp"
#include "core/projections/agents/AgentStepInputs.hpp"
#include "core/projections/agents/AgentBoardKept.hpp"
#include "core/projections/agents/AgentEligibleTasks.hpp"
#include "core/support/time/Instant.hpp"

// Builds the agents board from a shared project's snapshot and the agents' reports:
// which tasks are agent tasks and in which lane, what the board shows beside the
// reports (the owner's open requests, blockers, assumptions, requests between agents,
// links and tags), the board order, and the refusal of a board whose reports cannot be
// read. Nothing outside `eligibleIDs` is ever titled: such a task becomes a hidden link,
// mention or waiting target. Pure.
namespace dovede::AgentTaskProjectionFactory {

inline constexpr std::string_view unreadableReportsSentence = "Agent reports could not be read. Refresh this project.";
inline constexpr std::string_view noSupportedActionReason =
    "A supported response action is not available for this request.";

struct BoardInput {
    const WorkspaceSnapshot& snapshot;
    const AgentWorkByTask& agentWork;
    const std::unordered_set<WorkItemID>& eligibleIDs;
    std::optional<PersonID> viewerID;
    // Only used to compute the heads-up items when none are given.
    Instant now;
    AgentBoardAvailability availability;
    bool isStale = false;
    // Up to when the project's reports are known; handed to every owner state.
    std::optional<Instant> reportsKnownAt;
    // What answering each heads-up row from the board does, by row identifier.
    const std::unordered_map<std::string, AgentAttentionAction>& supportedActions;
    // The viewer's heads-up rows; absent means they are computed here.
    std::optional<std::vector<HeadsUpItem>> headsUpItems;
    // Each person named apart from another of her name, by person; none for everyone
    // named by her record.
    const std::unordered_map<PersonID, std::string>* toldApartNames = nullptr;
};

// The board. Looks up what each task needs in indexes built once per call, so one build
// costs the history plus the tasks.
AgentBoardProjection board(const BoardInput& input);

// The board built into `kept`, reusing every record of the build it holds whose inputs
// are unchanged; the tasks are `kept.order` afterwards (none unless the board is ready).
struct KeptBoard {
    AgentBoardAvailability availability;
    bool isStale = false;
};
KeptBoard board(const BoardInput& input, AgentBoardKept& kept);
// The same, told what changed since the build `kept` holds (`AgentBoardChange`).
KeptBoard board(const BoardInput& input, const AgentBoardChange& change, AgentBoardKept& kept);

// The same board, finding each task's assumptions, requests and heads-up rows by
// scanning the whole project again per task. Kept so that tests and benchmarks can hold
// the indexed build against it; nothing else uses it.
AgentBoardProjection boardByScanning(const BoardInput& input);

// The board order: lane, then planning tasks first in Backlog, then tasks that need the
// owner, then the latest instant, then identifier text.
bool precedes(const AgentTaskProjection& lhs, const AgentTaskProjection& rhs);

// One label per agent identity: the label reported on its task with the latest report
// (equal instants: the task with the greater identifier text).
std::unordered_map<std::string, std::string> agentLabels(const AgentWorkByTask& agentWork,
                                                         const std::unordered_set<WorkItemID>& eligibleIDs);
// The same over the tasks one build has already looked up.
std::unordered_map<std::string, std::string> agentLabels(const AgentEligibleTasks& eligible);

// By mentioned task: the tags other agent tasks' blockers and open assumptions put on it.
std::unordered_map<WorkItemID, std::vector<AgentTagProjection>> tagged(
    const WorkspaceSnapshot& snapshot, const AgentWorkByTask& agentWork,
    const std::unordered_set<WorkItemID>& eligibleIDs, const std::unordered_map<std::string, std::string>& agents);

// The tasks with `after`, `neededBy` and `waitingLink` filled; same length and order.
std::vector<AgentTaskProjection> linked(std::vector<AgentTaskProjection> tasks, const WorkspaceSnapshot& snapshot,
                                        const std::unordered_set<WorkItemID>& eligibleIDs);

// The same two, over the eligible tasks one build has already sorted and looked up. The
// tags are only those on the agent tasks among them, the tasks of the board, by their
// position in `eligible.byText()`.
std::vector<std::vector<AgentTagProjection>> tagged(const AgentEligibleTasks& eligible,
                                                    const std::unordered_map<std::string, std::string>& agents);
std::vector<AgentTaskProjection> linked(std::vector<AgentTaskProjection> tasks, const AgentEligibleTasks& eligible);
// The links filled in place; a task's links are left alone when they are unchanged. For
// each task, whether its `after` links changed.
std::vector<bool> link(std::span<AgentTaskProjection* const> tasks, const AgentEligibleTasks& eligible);

// Everything the tagging step reads, written out into one text (a long text by its shared
// block): two builds whose inputs are equal put the same tags on every task, so the second
// need not tag at all.
AgentStepInputs tagInputs(const AgentEligibleTasks& eligible, const std::unordered_map<std::string, std::string>& agents);
// The same for `link` over the tasks given: equal texts, equal links on every task.
AgentStepInputs linkInputs(std::span<AgentTaskProjection* const> tasks, const AgentEligibleTasks& eligible);
// Whether the text each would write is `written`, found without writing it.
bool readsTagInputs(const AgentStepInputs& written, const AgentEligibleTasks& eligible,
                    const std::unordered_map<std::string, std::string>& agents);
bool readsLinkInputs(const AgentStepInputs& written, std::span<AgentTaskProjection* const> tasks,
                     const AgentEligibleTasks& eligible);

}  // namespace dovede::AgentTaskProjectionFactory
