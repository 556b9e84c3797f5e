#include "core/reducers/AgentTaskLegacyPolicy.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>

#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/reducers/AgentTaskReplay.hpp"

namespace dovede::AgentTaskLegacyPolicy {
namespace {

constexpr const char* blockedCompletion = "Resolve blockers before completing agent work.";
constexpr const char* unsupportedStatus = "Use Backlog, In Progress or Done for agent work.";

// The task and status of a move or details update; absent for every other event.
struct StatusChange {
    WorkItemID itemID;
    WorkStatus status;
};
std::optional<StatusChange> statusChange(const WorkspaceEvent& event) {
    if (const auto* moved = event.getIf<WorkspaceEvent::ItemMoved>()) return StatusChange{moved->itemID, moved->status};
    if (const auto* details = event.getIf<WorkspaceEvent::WorkItemDetailsUpdated>()) {
        return StatusChange{details->itemID, details->status};
    }
    return std::nullopt;
}

}  // namespace

std::expected<std::vector<WorkspaceEvent>, AgentReplayFailure> adapt(const std::vector<WorkspaceEvent>& events,
                                                                     const WorkspaceCommand& command,
                                                                     const WorkspaceSnapshot& snapshot) {
    // Agent state comes only from agent task events: without either there is nothing the
    // replay checks could refuse. With some, the events are checked here, once, so that the
    // log they are appended to need not check them again.
    if (snapshot.agentWorkByItemID.empty() &&
        std::none_of(events.begin(), events.end(),
                     [](const WorkspaceEvent& event) { return event.is<WorkspaceEvent::AgentTaskUpdated>(); })) {
        return events;
    }

    const bool clearsBlocker = command.is<WorkspaceCommand::ClearBlocker>();
    // Computed once, when a completion first needs it.
    std::optional<std::unordered_set<WorkItemID>> assumptionBlocked;
    auto refuse = [](const char* sentence) {
        return std::unexpected(AgentReplayFailure{AgentTaskValidationError::invalidValue(sentence)});
    };

    std::vector<WorkspaceEvent> result;
    result.reserve(events.size());
    for (const auto& event : events) {
        if (const auto* cleared = event.getIf<WorkspaceEvent::BlockerCleared>()) {
            if (snapshot.agentWorkByItemID.contains(cleared->itemID) && !clearsBlocker) continue;
        }
        result.push_back(event);

        auto change = statusChange(event);
        if (!change) continue;
        auto agentWork = snapshot.agentWorkByItemID.find(change->itemID);
        if (agentWork == snapshot.agentWorkByItemID.end()) continue;

        bool done = false;
        // Room for both changes up front: GCC 12 otherwise warns (wrongly) about the
        // variant's move into a reallocated buffer.
        std::vector<AgentTaskChange> derived;
        derived.reserve(2);
        switch (change->status) {
            case WorkStatus::backlog:
            case WorkStatus::inMotion: break;
            case WorkStatus::complete: {
                if (snapshot.blockers.contains(change->itemID)) return refuse(blockedCompletion);
                if (!assumptionBlocked) assumptionBlocked = assumptionBlockedItemIDs(snapshot);
                if (assumptionBlocked->contains(change->itemID)) return refuse(blockedCompletion);
                done = true;
                if (const auto* running = std::get_if<AgentExecution::Running>(&agentWork->second.execution.value)) {
                    derived.push_back(AgentTaskChange::attemptFinished(running->id, AgentAttemptOutcome::succeeded));
                }
                break;
            }
            default: return refuse(unsupportedStatus);
        }
        auto item = snapshot.workItems.find(change->itemID);
        const bool completeNow = item != snapshot.workItems.end() && item->second.status == WorkStatus::complete;
        if (done != completeNow) derived.push_back(AgentTaskChange::completionChanged(done));

        for (std::size_t index = 0; index < derived.size(); ++index) {
            result.push_back(WorkspaceEvent::AgentTaskUpdated{
                WorkspaceEventID(event.id().rawValue + ".agent" + std::to_string(index)),
                event.commandID(),
                event.occurredAt(),
                change->itemID,
                std::move(derived[index]),
            });
        }
    }

    if (auto replay = AgentTaskReplay::validate(result, snapshot); !replay) return std::unexpected(replay.error());
    return result;
}

}  // namespace dovede::AgentTaskLegacyPolicy
