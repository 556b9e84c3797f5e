/*
 * Answers questions about a snapshot by scanning or looking up its maps, without changing them.
 * Assumption blocking is built in steps: blocksLinkedTasks judges one state,
 * assumptionBlockedItemIDs gathers the affected tasks into a set, and isBlockedOnBoard combines
 * that set with the blocker records. boardOrdered uses the outcome as part of its sort key, and
 * the task lists are made from its pointers. The maps are unordered, so each list filled from one
 * is sorted before it is returned.
 */
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "core/models/board/BoardOrderKey.hpp"
#include "core/models/workspace/IdentifierTextOrder.hpp"
#include "core/models/events/WorkspaceEvent.hpp"

namespace dovede {

namespace {

// Asked only of linked assumptions that do not block; among those, a state turned down here counts
// as clear.
bool countsTowardAwaiting(const AssumptionState& state) {
    return std::holds_alternative<AssumptionState::Operating>(state.value) ||
           std::holds_alternative<AssumptionState::Expired>(state.value);
}

bool links(const Assumption& assumption, const WorkItemID& itemID) {
    return std::find(assumption.linkedWorkItemIDs.begin(), assumption.linkedWorkItemIDs.end(), itemID) !=
           assumption.linkedWorkItemIDs.end();
}

}  // namespace

// Rests on the history keeping every reduced event: trimming it would lower the version.
std::size_t version(const WorkspaceSnapshot& snapshot) { return snapshot.eventHistory.size(); }

bool isBlocked(const WorkItem& item) {
    // Picks the same four statuses for which clearsBlockerLifecycle gives false, so a new status
    // has to be placed in both switches.
    switch (item.status) {
        case WorkStatus::waiting:
        case WorkStatus::blocked:
        case WorkStatus::needsDecision:
        case WorkStatus::meetingRequired: return true;
        case WorkStatus::backlog:
        case WorkStatus::inMotion:
        case WorkStatus::recentlyUnblocked:
        case WorkStatus::complete: return false;
    }
    return false;
}

const Blocker* blocker(const WorkspaceSnapshot& snapshot, const WorkItemID& itemID) {
    const auto found = snapshot.blockers.find(itemID);
    // Points at the map's own element: adding other blockers does not move it, but erasing this
    // one leaves the pointer dangling.
    return found == snapshot.blockers.end() ? nullptr : &found->second;
}

std::optional<WorkItemID> blockedItemUnblockedBy(const WorkspaceSnapshot& snapshot,
                                                 const WorkItemID& unblockingItemID) {
    const auto found = snapshot.unblockingLinks.find(unblockingItemID);
    if (found == snapshot.unblockingLinks.end()) return std::nullopt;
    return found->second;
}

std::vector<Person> people(const WorkspaceSnapshot& snapshot, const std::vector<PersonID>& ids) {
    std::vector<Person> result;
    result.reserve(ids.size());
    for (const auto& id : ids) {
        const auto found = snapshot.people.find(id);
        // For identifiers a, x, a with x unknown, the result is the person a twice, so positions
        // need not match those of the input.
        if (found != snapshot.people.end()) result.push_back(found->second);
    }
    return result;
}

bool blocksLinkedTasks(const AssumptionState& state) {
    return state.taskEffect() == AssumptionState::TaskEffect::blocking;
}

std::unordered_set<WorkItemID> assumptionBlockedItemIDs(const WorkspaceSnapshot& snapshot) {
    std::unordered_set<WorkItemID> blocked;
    for (const auto& [id, assumption] : snapshot.assumptions) {
        if (!blocksLinkedTasks(assumption.state)) continue;
        // The set merges repeats: a task linked to two blocking assumptions appears once.
        blocked.insert(assumption.linkedWorkItemIDs.begin(), assumption.linkedWorkItemIDs.end());
    }
    return blocked;
}

bool isBlockedOnBoard(const WorkspaceSnapshot& snapshot, const WorkItem& item,
                      const std::unordered_set<WorkItemID>* assumptionBlocked) {
    // A blocker record settles the answer, so the assumptions are not scanned for such a task.
    if (snapshot.blockers.contains(item.id)) return true;
    // The given set is taken as it stands, so it must come from this same snapshot to give a
    // current answer.
    if (assumptionBlocked) return assumptionBlocked->contains(item.id);
    // Scans all assumptions for this one task: testing 100 tasks this way against 50 assumptions
    // can take 5,000 visits, where a shared set takes 50.
    return assumptionBlockedItemIDs(snapshot).contains(item.id);
}

// The blocked flags come from the caller because a task alone does not show them; they depend on
// the snapshot's blockers and assumptions.
bool boardOrderPrecedes(const WorkItem& lhs, bool lhsBlockedOnBoard, const WorkItem& rhs, bool rhsBlockedOnBoard) {
    return boardOrderPrecedes(BoardOrderKey::of(lhs, lhsBlockedOnBoard), BoardOrderKey::of(rhs, rhsBlockedOnBoard));
}

namespace {

// Newest first; equal times by identifier text. Identifiers are unique, so no two
// assumptions tie.
bool assumptionPrecedes(const Assumption& lhs, const Assumption& rhs) {
    // With createdAt 5 and 3, the assumption at 5 precedes; with 5 and 5 the identifier decides,
    // which keeps the map's iteration order out of the result.
    if (lhs.createdAt != rhs.createdAt) return lhs.createdAt > rhs.createdAt;
    return identifier_text_order::less(lhs.id.rawValue, rhs.id.rawValue);
}

}  // namespace

std::vector<Assumption> orderedAssumptions(const WorkspaceSnapshot& snapshot) {
    std::vector<Assumption> result;
    result.reserve(snapshot.assumptions.size());
    for (const auto& [id, assumption] : snapshot.assumptions) result.push_back(assumption);
    std::stable_sort(result.begin(), result.end(), assumptionPrecedes);
    return result;
}

std::vector<const Assumption*> orderedAssumptionPointers(const WorkspaceSnapshot& snapshot) {
    std::vector<const Assumption*> result;
    result.reserve(snapshot.assumptions.size());
    // Binding by reference matters here: a copy made by the loop would be gone after each turn,
    // leaving its pointer dangling.
    for (const auto& [id, assumption] : snapshot.assumptions) result.push_back(&assumption);
    std::stable_sort(result.begin(), result.end(),
                     [](const Assumption* lhs, const Assumption* rhs) { return assumptionPrecedes(*lhs, *rhs); });
    return result;
}

std::vector<const Assumption*> orderedAssumptionPointersLinkedTo(const WorkspaceSnapshot& snapshot,
                                                                 const WorkItemID& itemID) {
    std::vector<const Assumption*> result;
    for (const auto& [id, assumption] : snapshot.assumptions) {
        // This name hides the helper function links inside the loop, so the search is written out
        // below.
        const auto& links = assumption.linkedWorkItemIDs;
        if (std::find(links.begin(), links.end(), itemID) != links.end()) result.push_back(&assumption);
    }
    // Identifiers are unique, so the order is total and needs no stable sort.
    std::sort(result.begin(), result.end(),
              [](const Assumption* lhs, const Assumption* rhs) { return assumptionPrecedes(*lhs, *rhs); });
    return result;
}

std::optional<AssumptionID> firstOrderedAssumptionID(const WorkspaceSnapshot& snapshot) {
    const Assumption* first = nullptr;
    for (const auto& [id, assumption] : snapshot.assumptions) {
        // Keeps the best candidate in a single pass. It has to use the same comparison as the
        // sorts, or its answer could differ from the head of orderedAssumptions.
        if (!first || assumptionPrecedes(assumption, *first)) first = &assumption;
    }
    if (!first) return std::nullopt;
    return first->id;
}

namespace {

// The tasks in board order, by reference into the snapshot.
std::vector<const WorkItem*> boardOrdered(const WorkspaceSnapshot& snapshot,
                                          const std::unordered_set<WorkItemID>* assumptionBlocked) {
    // Declared outside the condition because assumptionBlocked may point to it until the loop over
    // the tasks ends.
    std::unordered_set<WorkItemID> computed;
    if (!assumptionBlocked) {
        computed = assumptionBlockedItemIDs(snapshot);
        assumptionBlocked = &computed;
    }
    // Each task's board blocking is judged once, not at every comparison.
    std::vector<std::pair<const WorkItem*, bool>> keyed;
    keyed.reserve(snapshot.workItems.size());
    for (const auto& [id, item] : snapshot.workItems) {
        keyed.emplace_back(&item, isBlockedOnBoard(snapshot, item, assumptionBlocked));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& lhs, const auto& rhs) {
        return boardOrderPrecedes(*lhs.first, lhs.second, *rhs.first, rhs.second);
    });
    std::vector<const WorkItem*> ordered;
    ordered.reserve(keyed.size());
    for (const auto& [item, blocked] : keyed) ordered.push_back(item);
    return ordered;
}

}  // namespace

std::vector<WorkItem> sortedWorkItems(const WorkspaceSnapshot& snapshot,
                                      const std::unordered_set<WorkItemID>* assumptionBlocked) {
    std::vector<WorkItem> result;
    result.reserve(snapshot.workItems.size());
    // Tasks are copied only now, in their final order, so the sort has moved small pairs and not
    // whole tasks.
    for (const WorkItem* item : boardOrdered(snapshot, assumptionBlocked)) result.push_back(*item);
    return result;
}

std::vector<WorkItemID> sortedWorkItemIDs(const WorkspaceSnapshot& snapshot,
                                          const std::unordered_set<WorkItemID>* assumptionBlocked) {
    std::vector<WorkItemID> result;
    result.reserve(snapshot.workItems.size());
    for (const WorkItem* item : boardOrdered(snapshot, assumptionBlocked)) result.push_back(item->id);
    return result;
}

std::vector<WorkItem> orderedWorkItems(const WorkspaceSnapshot& snapshot) {
    const auto assumptionBlocked = assumptionBlockedItemIDs(snapshot);
    return sortedWorkItems(snapshot, &assumptionBlocked);
}

WorkItemAssumptionStatus assumptionStatus(const WorkspaceSnapshot& snapshot, const WorkItemID& itemID) {
    bool linked = false;
    bool awaiting = false;
    for (const auto& [id, assumption] : snapshot.assumptions) {
        if (!links(assumption, itemID)) continue;
        // One blocking assumption outranks all others, so the scan can stop here, whatever order
        // the map gives.
        if (blocksLinkedTasks(assumption.state)) return WorkItemAssumptionStatus::blocked;
        linked = true;
        // Once true it stays true: one operating and one kept assumption give awaiting, in either
        // order.
        awaiting = awaiting || countsTowardAwaiting(assumption.state);
    }
    // Without this test, a task with no linked assumption would be reported as clear.
    if (!linked) return WorkItemAssumptionStatus::none;
    return awaiting ? WorkItemAssumptionStatus::awaiting : WorkItemAssumptionStatus::clear;
}

bool hasLocalAttachments(const WorkspaceSnapshot& snapshot) {
    for (const auto& [itemID, attachments] : snapshot.attachmentsByWorkItem) {
        for (const auto& attachment : attachments) {
            if (attachment.storageKind == AttachmentStorageKind::local) return true;
        }
    }
    return false;
}

std::unordered_set<AttachmentBlobID> referencedLocalAttachmentBlobIDs(const WorkspaceSnapshot& snapshot) {
    std::unordered_set<AttachmentBlobID> result;
    for (const auto& [itemID, attachments] : snapshot.attachmentsByWorkItem) {
        for (const auto& attachment : attachments) {
            // Attachments that share a blob add it once.
            if (attachment.storageKind == AttachmentStorageKind::local) result.insert(attachment.blobID);
        }
    }
    return result;
}

std::unordered_set<AttachmentBlobID> referencedAttachmentCacheBlobIDs(const WorkspaceSnapshot& snapshot) {
    std::unordered_set<AttachmentBlobID> result;
    for (const auto& [itemID, attachments] : snapshot.attachmentsByWorkItem) {
        for (const auto& attachment : attachments) {
            // Includes the local attachments too, so this set contains everything
            // referencedLocalAttachmentBlobIDs returns; that narrower set would leave out blobs
            // available from the server.
            if (attachment.storageKind == AttachmentStorageKind::local ||
                attachment.storageKind == AttachmentStorageKind::remoteAvailable) {
                result.insert(attachment.blobID);
            }
        }
    }
    return result;
}

}  // namespace dovede
