// Task rules: creating, deleting, clearing and restoring tasks, editing dependencies,
// the blocker clears recorded ahead of deletions and moves, the seed consistency check,
// and the reductions of the events that load, delete, restore, move and detail tasks.

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

#include "core/models/workspace/IdentifierTextOrder.hpp"
#include "core/models/projects/WorkspaceReferenceIntegrity.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/reducers/WorkspaceReducerSupport.hpp"

namespace dovede::WorkspaceReducer {

namespace {

// Keeps the first occurrence of each identifier in its place: insert reports whether the value was
// new, so [b, a, b] becomes [b, a]. The set only tests membership, and its own unspecified order
// never reaches the result.
template <typename ID>
std::vector<ID> withoutRepeats(const std::vector<ID>& ids) {
    std::vector<ID> unique;
    unique.reserve(ids.size());
    std::unordered_set<ID> seen;
    for (const auto& id : ids) {
        if (seen.insert(id).second) unique.push_back(id);
    }
    return unique;
}

template <typename ID>
void sortByIdentifierText(std::vector<ID>& ids) {
    std::sort(ids.begin(), ids.end(),
              [](const ID& lhs, const ID& rhs) { return identifier_text_order::less(lhs.rawValue, rhs.rawValue); });
}

// The completed tasks in board order. They all stand in the Done lane, so the order is:
// tasks not blocked on the board first, then the most recently updated, then by
// identifier text.
std::vector<WorkItem> completedTasksInBoardOrder(const WorkspaceSnapshot& snapshot) {
    std::vector<WorkItem> completed;
    for (const auto& [id, item] : snapshot.workItems) {
        if (item.status == WorkStatus::complete) completed.push_back(item);
    }
    if (completed.empty()) return completed;
    // Computed once, ahead of the sort, because the comparator asks about the blocked state of
    // both tasks at every comparison. A task counts as blocked through a blocker record or through
    // its assumptions.
    const auto assumptionBlocked = assumptionBlockedItemIDs(snapshot);
    const auto blockedOnBoard = [&](const WorkItem& item) {
        return snapshot.blockers.contains(item.id) || assumptionBlocked.contains(item.id);
    };
    std::stable_sort(completed.begin(), completed.end(), [&](const WorkItem& lhs, const WorkItem& rhs) {
        return boardOrderPrecedes(lhs, blockedOnBoard(lhs), rhs, blockedOnBoard(rhs));
    });
    return completed;
}

std::vector<WorkItemID> idsOf(const std::vector<WorkItem>& items) {
    std::vector<WorkItemID> ids;
    ids.reserve(items.size());
    for (const auto& item : items) ids.push_back(item.id);
    return ids;
}

// Builds the event list shared by the delete and clear commands: one BlockerCleared for each task
// with a blocker record, then a single deletion that carries the whole task records, not just
// their identifiers. The deletion's index is the number of clears before it: if two of three tasks
// have blockers, the clears take 0 and 1 and the deletion takes 2.
template <typename DeletionEvent>
Result<Events> clearsThenDeletion(const WorkspaceCommandID& commandID, std::vector<WorkItem> items,
                                  const WorkspaceSnapshot& snapshot, const WorkspaceCommandContext& context) {
    // Reads the identifiers while `items` is still intact; the deletion event below takes the
    // vector by move.
    DOVEDE_TRY_ASSIGN(events, explicitBlockerClearEvents(commandID, idsOf(items), snapshot, context));
    DOVEDE_TRY_ASSIGN(id, eventID(static_cast<std::int64_t>(events.size()), context));
    events.push_back(WorkspaceEvent{
        DeletionEvent{.id = id, .commandID = commandID, .at = context.now, .items = std::move(items)}});
    return events;
}

}  // namespace

// The same source, target and event give the same text, and the event's identifier makes a
// dependency that is dropped and later added again a new episode. Source "work.a", target "work.b"
// and event "e1" give "reliance-episode.dependency.work.a.work.b.e1".
RelianceEpisodeID relianceEpisodeID(const WorkItemID& source, const WorkItemID& target,
                                    const WorkspaceEventID& eventID) {
    return RelianceEpisodeID{"reliance-episode.dependency." + source.rawValue + "." + target.rawValue + "." +
                             eventID.rawValue};
}

// A title refused by the trimming ends the command before an event identifier is requested. The
// item is built from the trimmed title, and context.now goes to both the event and the item.
Result<Events> validateCreateWorkItem(const WorkspaceCommandID& commandID, const WorkItemID& itemID,
                                      std::string_view title, std::string_view summary, WorkStatus status,
                                      std::string_view suggestedRecovery, const WorkspaceCommandContext& context) {
    DOVEDE_TRY_ASSIGN(trimmedTitle, trimmedRequired(title, refusal<CommandValidationError::EmptyTitle>()));
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    return Events{WorkspaceEvent{WorkspaceEvent::WorkItemCreated{
        .id = id,
        .commandID = commandID,
        .at = context.now,
        .item = detail::createdWorkItem(itemID, std::move(trimmedTitle), summary, status, suggestedRecovery,
                                        context.now)}}};
}

// Consults only snapshot.blockers, so a task blocked solely through an assumption gets no clear.
// The snapshot does not change during the loop, so callers pass each identifier once; a repeated
// one would be cleared twice.
Result<Events> explicitBlockerClearEvents(const WorkspaceCommandID& commandID, const std::vector<WorkItemID>& itemIDs,
                                          const WorkspaceSnapshot& snapshot, const WorkspaceCommandContext& context) {
    Events events;
    for (const auto& itemID : itemIDs) {
        if (!snapshot.blockers.contains(itemID)) continue;
        // The index counts the events produced, not the position in `itemIDs`, so skipped tasks
        // leave no gap: for a, b, c with blockers on b and c, the clears take 0 and 1.
        DOVEDE_TRY_ASSIGN(id, eventID(static_cast<std::int64_t>(events.size()), context));
        events.push_back(WorkspaceEvent{
            WorkspaceEvent::BlockerCleared{.id = id, .commandID = commandID, .at = context.now, .itemID = itemID}});
    }
    return events;
}

Result<Events> validateDeleteCompletedWorkItem(const WorkspaceCommandID& commandID, const WorkItemID& itemID,
                                               const WorkspaceSnapshot& snapshot,
                                               const WorkspaceCommandContext& context) {
    DOVEDE_TRY_ASSIGN(item, requireItem(itemID, snapshot));
    // An existing task that is not complete is no error: the command succeeds with nothing to
    // record.
    if (item.status != WorkStatus::complete) return Events{};
    return clearsThenDeletion<WorkspaceEvent::CompletedWorkItemsDeleted>(commandID, {std::move(item)}, snapshot,
                                                                         context);
}

// All or nothing: the first identifier that requireItem refuses ends the command before any event
// is built. Repeats are dropped first, so [a, a] deletes `a` once with at most one blocker clear.
// An empty list succeeds without events.
Result<Events> validateDeleteWorkItems(const WorkspaceCommandID& commandID, const std::vector<WorkItemID>& itemIDs,
                                       const WorkspaceSnapshot& snapshot, const WorkspaceCommandContext& context) {
    std::vector<WorkItem> items;
    for (const auto& itemID : withoutRepeats(itemIDs)) {
        DOVEDE_TRY_ASSIGN(item, requireItem(itemID, snapshot));
        items.push_back(std::move(item));
    }
    if (items.empty()) return Events{};
    return clearsThenDeletion<WorkspaceEvent::WorkItemsDeleted>(commandID, std::move(items), snapshot, context);
}

// Takes its tasks from the snapshot, so no lookup can fail. The board order fixes both the
// sequence of the blocker clears and the item order in the deletion event, whatever the iteration
// order of the map.
Result<Events> validateClearCompletedWorkItems(const WorkspaceCommandID& commandID, const WorkspaceSnapshot& snapshot,
                                               const WorkspaceCommandContext& context) {
    auto completed = completedTasksInBoardOrder(snapshot);
    if (completed.empty()) return Events{};
    return clearsThenDeletion<WorkspaceEvent::CompletedWorkItemsDeleted>(commandID, std::move(completed), snapshot,
                                                                         context);
}

// Works from the full records the caller hands over and does not compare them with a snapshot. No
// tasks means no event, not an empty one.
Result<Events> validateRestoreWorkItems(const WorkspaceCommandID& commandID, const std::vector<WorkItem>& items,
                                        const WorkspaceCommandContext& context) {
    if (items.empty()) return Events{};
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    return Events{WorkspaceEvent{
        WorkspaceEvent::WorkItemsRestored{.id = id, .commandID = commandID, .at = context.now, .items = items}}};
}

// Turns the complete list the caller wants into a difference from the stored one. With [a, b]
// stored and [c, b] requested, `added` holds c and `removed` holds a; b appears in neither, so its
// episode stays as it is.
Result<Events> validateUpdateWorkItemDependencies(const WorkspaceCommandID& commandID, const WorkItemID& itemID,
                                                  const std::vector<WorkItemID>& dependencyIDs,
                                                  const WorkspaceSnapshot& snapshot,
                                                  const WorkspaceCommandContext& context) {
    DOVEDE_TRY_ASSIGN(item, requireItem(itemID, snapshot));
    if (std::find(dependencyIDs.begin(), dependencyIDs.end(), itemID) != dependencyIDs.end()) {
        return std::unexpected(CommandValidationError::invalidDependency("A work item cannot depend on itself."));
    }
    auto requested = withoutRepeats(dependencyIDs);
    // Sorting before the delta is built makes the order of `added` independent of the order in
    // which the caller listed the dependencies.
    sortByIdentifierText(requested);
    DOVEDE_TRY(requireItems(requested, snapshot));
    // Needed before the delta, because the identifier of each new episode contains the identifier
    // of this event.
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));

    const std::unordered_set<WorkItemID> requestedSet(requested.begin(), requested.end());
    const std::unordered_set<WorkItemID> currentSet(item.dependencyIDs.begin(), item.dependencyIDs.end());
    std::vector<DependencyRelationshipV2> added;
    for (const auto& target : requested) {
        if (!currentSet.contains(target)) {
            added.emplace_back(relianceEpisodeID(itemID, target, id), target);
        }
    }
    std::vector<DependencyRelationshipV2> removed;
    // A target stored twice yields one removal. A dependency with no recorded episode is still
    // removed, with the episode left absent.
    for (const auto& target : withoutRepeats(item.dependencyIDs)) {
        if (requestedSet.contains(target)) continue;
        const auto episode = item.dependencyEpisodeIDsV2.find(target);
        removed.emplace_back(
            episode == item.dependencyEpisodeIDsV2.end() ? std::nullopt : std::optional{episode->second}, target);
    }
    // The comparison is by set, so the stored dependencies in another order or with repeats
    // produce no event.
    if (added.empty() && removed.empty()) return Events{};

    // Applying this event overwrites title, summary, status and recovery text, so the current
    // values are sent along to leave them unchanged.
    return Events{WorkspaceEvent{WorkspaceEvent::WorkItemDetailsUpdated{
        .id = id,
        .commandID = commandID,
        .at = context.now,
        .itemID = itemID,
        .title = item.title,
        .summary = item.summary,
        .status = item.status,
        .suggestedRecovery = item.suggestedRecovery,
        .dependencyDeltaV2 = WorkItemDependencyDeltaV2(itemID, std::move(added), std::move(removed)),
    }}};
}

// Folds the events into a temporary snapshot and looks for references to records that are not
// there. Every dangling reference is collected before refusing, so the error names them together,
// each as identifier, " via " and the site.
Result<void> requireInternallyConsistent(const std::vector<WorkspaceEvent>& events) {
    const auto dangling = danglingReferences(replay(events));
    if (dangling.empty()) return {};
    std::vector<std::string> entries;
    entries.reserve(dangling.size());
    for (const auto& reference : dangling) entries.push_back(reference.id + " via " + reference.site);
    return std::unexpected(CommandValidationError::orphanedReferences(std::move(entries)));
}

namespace detail {

// Takes the item by value so that the caller's edited copy can be moved in, and replaces any
// record with the same identifier. The key is copied out first because the item itself is moved
// into the map in the same call.
void stamp(WorkspaceSnapshot& snapshot, WorkItem item, Instant at) {
    item.updatedAt = at;
    auto id = item.id;
    snapshot.workItems.insert_or_assign(std::move(id), std::move(item));
}

}  // namespace detail

// Replaces the loaded collections instead of merging into them. Parts of the snapshot not named
// here, such as agentWorkByItemID, keep their contents.
void applyWorkspaceLoaded(WorkspaceSnapshot& snapshot, const std::vector<Person>& people,
                          const std::vector<WorkItem>& workItems, const std::vector<Meeting>& meetings) {
    // A list naming one identifier twice is outside the contract of the seeds that write
    // this event; the later record wins, as a later put would.
    snapshot.people.clear();
    for (const auto& person : people) snapshot.people.insert_or_assign(person.id, person);
    snapshot.workItems.clear();
    for (const auto& item : workItems) snapshot.workItems.insert_or_assign(item.id, item);
    snapshot.meetings.clear();
    for (const auto& meeting : meetings) snapshot.meetings.insert_or_assign(meeting.id, meeting);
    // The event carries none of these four collections; entries kept from before could refer to
    // tasks that the load has just replaced.
    snapshot.blockers.clear();
    snapshot.assumptions.clear();
    snapshot.unblockingLinks.clear();
    snapshot.attachmentsByWorkItem.clear();
}

// The records go first, which also yields the set of deleted identifiers; the loop at the end then
// visits only the surviving tasks. Their updatedAt is not touched, since losing a reference does
// not stamp them.
void applyWorkItemsDeleted(WorkspaceSnapshot& snapshot, const std::vector<WorkItem>& items) {
    const auto deleted = detail::removeDeletedRecords(snapshot, items);
    // Removes links that point at a deleted task; links keyed by one are already gone. With links
    // a to x and b to a, deleting `a` drops the first by key and the second here.
    std::erase_if(snapshot.unblockingLinks, [&](const auto& link) { return deleted.contains(link.second); });
    for (auto& [id, item] : snapshot.workItems) detail::dropReferencesTo(item, deleted);
}

namespace detail {

// Erasing an absent key does nothing, so a task already gone is tolerated, and its identifier
// still enters the result so that leftover references to it are dropped.
std::unordered_set<WorkItemID> removeDeletedRecords(WorkspaceSnapshot& snapshot, const std::vector<WorkItem>& items) {
    std::unordered_set<WorkItemID> deleted;
    for (const auto& item : items) {
        deleted.insert(item.id);
        snapshot.workItems.erase(item.id);
        snapshot.blockers.erase(item.id);
        snapshot.unblockingLinks.erase(item.id);
        snapshot.attachmentsByWorkItem.erase(item.id);
    }
    return deleted;
}

// Clears both directions of the relation together with the episodes, so that no episode outlives
// its dependency.
void dropReferencesTo(WorkItem& item, const std::unordered_set<WorkItemID>& deleted) {
    const auto isDeleted = [&](const WorkItemID& id) { return deleted.contains(id); };
    std::erase_if(item.dependencyIDs, isDeleted);
    std::erase_if(item.downstreamIDs, isDeleted);
    std::erase_if(item.dependencyEpisodeIDsV2, [&](const auto& entry) { return deleted.contains(entry.first); });
}

}  // namespace detail

// Puts back the task records only. Blockers, links, attachments and references in other tasks that
// the deletion removed are not rebuilt here.
void applyWorkItemsRestored(WorkspaceSnapshot& snapshot, const std::vector<WorkItem>& items) {
    for (const auto& item : items) snapshot.workItems.insert_or_assign(item.id, item);
}

// Must run for both ways of changing a status, a move and a details update. A task with an entry
// in agentWorkByItemID keeps its blocker whatever the new status.
void applyStatusBlockerRelease(WorkspaceSnapshot& snapshot, const WorkItemID& itemID, WorkStatus status) {
    if (clearsBlockerLifecycle(status) && !snapshot.agentWorkByItemID.contains(itemID)) {
        snapshot.blockers.erase(itemID);
    }
}

// A move of a task that is not in the snapshot changes nothing. The blocker release touches only
// `blockers`, so `found` stays valid for the writes after it.
void applyItemMoved(WorkspaceSnapshot& snapshot, Instant at, const WorkItemID& itemID, WorkStatus status) {
    const auto found = snapshot.workItems.find(itemID);
    if (found == snapshot.workItems.end()) return;
    applyStatusBlockerRelease(snapshot, itemID, status);
    found->second.status = status;
    found->second.updatedAt = at;
}

void applyWorkItemDetailsUpdated(WorkspaceSnapshot& snapshot, Instant at, const WorkItemID& itemID,
                                 const std::string& title, const std::string& summary, WorkStatus status,
                                 const std::string& suggestedRecovery,
                                 const std::optional<WorkItemDependencyDeltaV2>& dependencyDeltaV2) {
    const auto found = snapshot.workItems.find(itemID);
    if (found == snapshot.workItems.end()) return;
    applyStatusBlockerRelease(snapshot, itemID, status);
    // Edits a copy; the snapshot sees all the changes at once when stamp writes it back with the
    // new time.
    WorkItem item = found->second;
    item.title = title;
    item.summary = summary;
    item.status = status;
    item.suggestedRecovery = suggestedRecovery;
    // Without a delta, or with one for another source task, the dependencies stay as they are
    // while the other fields still change.
    if (dependencyDeltaV2 && dependencyDeltaV2->sourceWorkItemID() == itemID) {
        std::unordered_set<WorkItemID> dependencies(item.dependencyIDs.begin(), item.dependencyIDs.end());
        // Removals come before additions, so a target named in both ends up as a dependency. An
        // addition without an episode leaves the episode map untouched.
        for (const auto& relationship : dependencyDeltaV2->removed()) {
            dependencies.erase(relationship.targetWorkItemID());
            item.dependencyEpisodeIDsV2.erase(relationship.targetWorkItemID());
        }
        for (const auto& relationship : dependencyDeltaV2->added()) {
            dependencies.insert(relationship.targetWorkItemID());
            if (relationship.episodeID()) {
                item.dependencyEpisodeIDsV2.insert_or_assign(relationship.targetWorkItemID(), *relationship.episodeID());
            }
        }
        item.dependencyIDs.assign(dependencies.begin(), dependencies.end());
        // The set has no defined order; sorting gives the same list each time the event is
        // replayed.
        sortByIdentifierText(item.dependencyIDs);
    }
    detail::stamp(snapshot, std::move(item), at);
}

}  // namespace dovede::WorkspaceReducer
