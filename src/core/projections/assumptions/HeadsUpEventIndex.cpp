/*
 * Walks a snapshot's history once and files what it finds under task and assumption identifiers,
 * so that later questions are lookups instead of new walks. `Parts` chooses which tables are
 * filled; a table not asked for stays empty, and its query answers as if nothing had happened. The
 * entries point into the snapshot's events, so the snapshot must outlive the index and its history
 * must not change meanwhile.
 */
#include "core/projections/assumptions/HeadsUpEventIndex.hpp"

#include "core/models/workspace/WorkStatus.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede {

HeadsUpEventIndex::HeadsUpEventIndex(const WorkspaceSnapshot& snapshot, Parts parts) : snapshot_(&snapshot) {
    // Keeps the latest time at which an event reported the task complete: reports at 10, 30 and 20
    // leave 30. A later event with another status does not remove the entry, so having a
    // completion time does not mean that the task is complete now.
    const auto noteCompletion = [this, parts](const WorkItemID& itemID, WorkStatus status, Instant at) {
        if (!parts.completions || status != WorkStatus::complete) return;
        auto [entry, inserted] = completions_.try_emplace(itemID.rawValue, at);
        if (!inserted && at > entry->second) entry->second = at;
    };
    const auto noteAssumptionEvent = [this, parts](const AssumptionID& assumptionID, const WorkspaceEvent& event,
                                                   const WorkspaceEventID& id) {
        if (parts.assumptionEvents) assumptionEvents_[assumptionID.rawValue].push_back(AssumptionEvent{&event, &id});
    };
    if (parts.assumptionEvents) assumptionEvents_.reserve(snapshot.assumptions.size());
    if (parts.latestChallenges) latestChallenges_.reserve(snapshot.assumptions.size());
    for (const auto& event : snapshot.eventHistory) {
        // The last, generic handler ignores every event kind not named here. A new kind that
        // concerns assumptions would therefore compile without being indexed until it gets its own
        // handler.
        std::visit(Overloaded{
                       [&](const WorkspaceEvent::AssumptionCreated& e) { noteAssumptionEvent(e.assumption.id, event, e.id); },
                       [&](const WorkspaceEvent::AssumptionChallenged& e) {
                           noteAssumptionEvent(e.assumptionID, event, e.id);
                           // This leaves only the handler, so it has to come after the event is
                           // noted for the thread.
                           if (!parts.latestChallenges) return;
                           const Challenge challenge{e.at, &e.id, &e.actorID, &e.reason};
                           auto [entry, inserted] = latestChallenges_.try_emplace(e.assumptionID.rawValue, challenge);
                           // Only a strictly greater (time, identifier) pair replaces the one
                           // kept, so the first of two identical pairs wins.
                           if (!inserted && (e.at > entry->second.at ||
                                             (e.at == entry->second.at && e.id.rawValue > entry->second.eventID->rawValue))) {
                               entry->second = challenge;
                           }
                       },
                       [&](const WorkspaceEvent::AssumptionCommented& e) { noteAssumptionEvent(e.assumptionID, event, e.id); },
                       [&](const WorkspaceEvent::AssumptionEscalated& e) { noteAssumptionEvent(e.assumptionID, event, e.id); },
                       [&](const WorkspaceEvent::AssumptionResolved& e) { noteAssumptionEvent(e.assumptionID, event, e.id); },
                       [&](const WorkspaceEvent::AssumptionExpired& e) { noteAssumptionEvent(e.assumptionID, event, e.id); },
                       [&](const WorkspaceEvent::BlockerUpdated& e) {
                           if (!parts.blockerUpdates) return;
                           // Every update is kept, not just the newest, because `blockerInForce`
                           // may be asked about any instant.
                           blockerUpdates_[e.itemID.rawValue].push_back(BlockerUpdate{e.at, &e.blocker});
                       },
                       [&](const WorkspaceEvent::WorkItemDetailsUpdated& e) { noteCompletion(e.itemID, e.status, e.at); },
                       [&](const WorkspaceEvent::ItemMoved& e) { noteCompletion(e.itemID, e.status, e.at); },
                       [](const auto&) {},
                   },
                   event.value);
    }
    if (!parts.unblockingLinks) return;
    // Read from the tasks as they stand in the snapshot, not from history. One open unblocking
    // task is enough: if A is complete and B is not, and both unblock T, then T is inserted
    // through B. A link whose unblocking task the snapshot does not hold counts for nothing.
    for (const auto& [unblockingID, blockedID] : snapshot.unblockingLinks) {
        const auto found = snapshot.workItems.find(unblockingID);
        if (found != snapshot.workItems.end() && found->second.status != WorkStatus::complete) {
            beingWorkedOn_.insert(blockedID.rawValue);
        }
    }
}

std::span<const HeadsUpEventIndex::AssumptionEvent> HeadsUpEventIndex::assumptionEvents(const AssumptionID& assumptionID) const {
    const auto found = assumptionEvents_.find(assumptionID.rawValue);
    if (found == assumptionEvents_.end()) return {};
    // The span views the index's own storage, in history order, and is valid only as long as the
    // index.
    return found->second;
}

std::optional<HeadsUpEventIndex::Challenge> HeadsUpEventIndex::latestChallenge(const AssumptionID& assumptionID) const {
    const auto found = latestChallenges_.find(assumptionID.rawValue);
    if (found == latestChallenges_.end()) return std::nullopt;
    return found->second;
}

const Blocker* HeadsUpEventIndex::blockerInForce(const WorkItemID& itemID, Instant at) const {
    const auto found = blockerUpdates_.find(itemID.rawValue);
    if (found == blockerUpdates_.end()) return nullptr;
    const BlockerUpdate* latest = nullptr;
    for (const auto& update : found->second) {
        // An update made exactly at `at` already counts. With updates at 10, 20 and 40, asking for
        // 30 gives the one at 20, and asking for 5 gives null.
        if (update.at > at) continue;
        // Comparing times means the history need not be sorted; of updates with equal times, the
        // first in history is kept.
        if (latest == nullptr || update.at > latest->at) latest = &update;
    }
    return latest == nullptr ? nullptr : latest->blocker;
}

std::optional<Instant> HeadsUpEventIndex::completedAt(const WorkItemID& itemID) const {
    const auto found = completions_.find(itemID.rawValue);
    if (found == completions_.end()) return std::nullopt;
    return found->second;
}

bool HeadsUpEventIndex::hasOpenUnblockingTask(const WorkItemID& blockedItemID) const {
    return beingWorkedOn_.contains(blockedItemID.rawValue);
}

}  // namespace dovede
