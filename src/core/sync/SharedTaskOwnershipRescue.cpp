/*
 * Works out who holds each task of a shared project, and puts the viewer's own tasks back on a
 * reloaded board that lacks them. Ownership is folded from the server's events, with a second
 * history joined in only when a personal board's events do not fold alone. The rescue folds and
 * replays the cached history, then copies over tasks the viewer holds there, unless the server's
 * payloads already settle what became of them. The functions share no state: boards and
 * responsibility states come in by value and go out in the result.
 */
#include "core/sync/SharedTaskOwnershipRescue.hpp"

#include <algorithm>
#include <map>

#include "core/reducers/AgentTaskReplay.hpp"
#include "core/reducers/TaskResponsibilityFold.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/storage/eventlog/AgentReplayFailureText.hpp"
#include "core/sync/SharedBoardReconstruction.hpp"

namespace dovede::SharedTaskOwnershipRescue {

namespace {

// An empty sink is allowed; the message is then dropped.
void logSyncError(const LogSink& log, std::string message) {
    if (log) log(LogRecord{LogLevel::error, "Sync", std::move(message)});
}

}  // namespace

// Gathers the tasks whose loading, creation, deletion or restoring the events tell of. Other kinds
// of event add nothing, so a task that was merely edited is not in the set.
std::unordered_set<WorkItemID> lifecycleWorkItemIDs(const std::vector<WorkspaceEvent>& events) {
    std::unordered_set<WorkItemID> ids;
    const auto addAll = [&ids](const std::vector<WorkItem>& items) {
        for (const auto& item : items) ids.insert(item.id);
    };
    for (const auto& event : events) {
        if (const auto* loaded = event.getIf<WorkspaceEvent::WorkspaceLoaded>()) {
            addAll(loaded->workItems);
        } else if (const auto* created = event.getIf<WorkspaceEvent::WorkItemCreated>()) {
            ids.insert(created->item.id);
        } else if (const auto* completed = event.getIf<WorkspaceEvent::CompletedWorkItemsDeleted>()) {
            addAll(completed->items);
        } else if (const auto* deleted = event.getIf<WorkspaceEvent::WorkItemsDeleted>()) {
            addAll(deleted->items);
        } else if (const auto* restored = event.getIf<WorkspaceEvent::WorkItemsRestored>()) {
            addAll(restored->items);
        }
    }
    return ids;
}

std::expected<TaskResponsibilityState, TaskResponsibilityInvariantViolation> sharedTaskOwnership(
    const Envelopes& serverEnvelopes, ProjectBoardMode mode, const Envelopes& corroborating) {
    auto folded =
        TaskResponsibilityFold::foldForHistoricalProjection(mode, serverEnvelopes, TaskResponsibilityState::empty());
    if (folded) return folded;
    // Outside a personal board, or with nothing to corroborate, the first fold's violation goes
    // back to the caller as it is.
    if (mode != ProjectBoardMode::personal || corroborating.empty()) return folded;

    std::unordered_map<WorkspaceEventID, const SharedWorkspaceEventEnvelope*> byEventID;
    for (const auto& envelope : corroborating) byEventID.insert_or_assign(envelope.eventID, &envelope);
    // Inserted second so that the server's copy replaces a corroborating one with the same event
    // identifier. The map holds pointers into both arguments, which outlive it.
    for (const auto& envelope : serverEnvelopes) byEventID.insert_or_assign(envelope.eventID, &envelope);
    std::vector<const SharedWorkspaceEventEnvelope*> ordered;
    ordered.reserve(byEventID.size());
    for (const auto& [id, envelope] : byEventID) ordered.push_back(envelope);
    // The hash map has no dependable order, so the fold's order is made here: sequences 7, 5 and 5
    // with identifiers c, b and a become 5a, 5b, 7c.
    std::sort(ordered.begin(), ordered.end(), [](const auto* lhs, const auto* rhs) {
        if (lhs->serverSequence != rhs->serverSequence) return lhs->serverSequence < rhs->serverSequence;
        return lhs->eventID.rawValue < rhs->eventID.rawValue;
    });
    Envelopes merged;
    merged.reserve(ordered.size());
    for (const auto* envelope : ordered) merged.push_back(*envelope);
    return TaskResponsibilityFold::foldForHistoricalProjection(ProjectBoardMode::personal, merged,
                                                               TaskResponsibilityState::empty());
}

std::expected<SharedRescueResult, SharedWriteError> rescueOwnedRedactedTasks(
    WorkspaceSnapshot base, const std::vector<WorkspaceEvent>& serverPayloads, const Envelopes& cachedEnvelopes,
    TaskResponsibilityState responsibilityState, ProjectBoardMode mode, const std::optional<UUID>& viewer,
    const LogSink& log) {
    // Moves the board and the state out, so it can run only once, and only before either is moved
    // elsewhere below.
    const auto unchanged = [&] {
        return SharedRescueResult{std::move(base), {}, std::move(responsibilityState)};
    };
    if (mode != ProjectBoardMode::personal || !viewer || cachedEnvelopes.empty()) return unchanged();

    auto cachedFold = TaskResponsibilityFold::foldForHistoricalProjection(ProjectBoardMode::personal, cachedEnvelopes,
                                                                          TaskResponsibilityState::empty());
    // A cache that cannot be folded or validated costs only the rescue: the reloaded board still
    // goes back, with no error.
    if (!cachedFold) {
        logSyncError(log,
                     "shared_cache_history_unfoldable — reloading without corroboration; the cache will be "
                     "replace-written by this reload.");
        return unchanged();
    }
    if (!SharedBoardReconstruction::validateAgentBatch(cachedEnvelopes, WorkspaceSnapshot::empty())) {
        logSyncError(log, "shared_agent_cache_unfoldable — reloading without corroboration");
        return unchanged();
    }

    const auto owners = cachedFold->owners();
    const WorkspaceSnapshot cached = SharedBoardReconstruction::replayShared(cachedEnvelopes);
    const auto spokenAbout = lifecycleWorkItemIDs(serverPayloads);

    SharedRescueResult result{std::move(base), {}, {}};
    WorkspaceSnapshot& board = result.snapshot;
    for (const auto& [id, item] : cached.workItems) {
        // With A on the board, B deleted in the server's payloads and C known only to the cache,
        // only C can go on to the ownership check.
        if (board.workItems.contains(id) || spokenAbout.contains(id)) continue;
        const auto owner = owners.find(id);
        if (owner == owners.end() || owner->second != *viewer) continue;

        board.workItems.insert_or_assign(id, item);
        if (const auto agent = cached.agentWorkByItemID.find(id); agent != cached.agentWorkByItemID.end()) {
            board.agentWorkByItemID.insert_or_assign(id, agent->second.retainingRequests({}));
        }
        if (const auto blocker = cached.blockers.find(id); blocker != cached.blockers.end()) {
            board.blockers.insert_or_assign(id, blocker->second);
        }
        if (const auto link = cached.unblockingLinks.find(id); link != cached.unblockingLinks.end()) {
            board.unblockingLinks.insert_or_assign(id, link->second);
        }
        if (const auto files = cached.attachmentsByWorkItem.find(id); files != cached.attachmentsByWorkItem.end()) {
            board.attachmentsByWorkItem.insert_or_assign(id, files->second);
        }
        // People the task names are added only where the board lacks them, so the reloaded record
        // of a person wins over the cached one.
        for (const auto& personID : item.affectedPersonIDs) {
            if (board.people.contains(personID)) continue;
            if (const auto person = cached.people.find(personID); person != cached.people.end()) {
                board.people.emplace(personID, person->second);
            }
        }
        result.rescuedItemIDs.insert(id);
    }

    // Taken after the loop so that rescued tasks count as shown; otherwise the responsibility kept
    // for them would be trimmed away again.
    std::unordered_set<WorkItemID> shown;
    for (const auto& [id, item] : board.workItems) shown.insert(id);
    result.responsibilityState = TaskResponsibilityFold::retainingOnlyActiveTasks(
        shown, TaskResponsibilityFold::retainingActiveTasks(std::move(responsibilityState), *cachedFold,
                                                            result.rescuedItemIDs));

    // The joined board is checked as a whole, and here a failure is an error, not a return to the
    // unrescued board, which has already been moved and changed.
    if (auto aggregate = AgentTaskReplay::validateAggregate(board); !aggregate) {
        return std::unexpected(SharedWriteError::described(agentReplayFailureText(aggregate.error())));
    }
    return result;
}

}  // namespace dovede::SharedTaskOwnershipRescue
