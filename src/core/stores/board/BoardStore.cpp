/*
 * Answers the board's questions by passing BoardQueries the kernel port's snapshot, the access
 * store's context and the ids held back by a pending deletion. The item maps, the available count,
 * the columns and the focus groups each build a task surface first and then read one part of it,
 * so calling several of them repeats that work. The pending ids reach them through that surface
 * alone.
 */
#include "core/stores/board/BoardStore.hpp"

#include "core/projections/board/BoardQueries.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/access/AccessStore.hpp"

namespace dovede {

// Returns a reference in both cases: the static empty set outlives the call, so reads made before
// readPendingDeletionFrom still get a valid set.
const std::unordered_set<WorkItemID>& BoardStore::pendingCompletedDeletion() const {
    static const std::unordered_set<WorkItemID> none;
    return pendingDeletion_ ? *pendingDeletion_ : none;
}

TaskSurfaceInput BoardStore::taskSurfaceProjectionInput() const {
    return BoardQueries::surfaceInput(access_.context(), pendingCompletedDeletion());
}

TaskSurfaceProjection BoardStore::taskSurface(bool excludeAgentTasks) const {
    return BoardQueries::surface(access_.context(), pendingCompletedDeletion(), excludeAgentTasks);
}

TaskSurfaceMembership BoardStore::taskSurfaceMembership(const WorkItemID& itemID, bool excludeAgentTasks) const {
    return BoardQueries::membership(access_.context(), pendingCompletedDeletion(), itemID, excludeAgentTasks);
}

// Works from the snapshot and the separation flag, without consulting the pending deletion set.
std::unordered_set<WorkItemID> BoardStore::youBoardExcludedItemIDs() const {
    return BoardQueries::agentSurfaceItemIDs(port_.snapshot(), separatesAgentTasks_);
}

std::unordered_map<WorkItemID, WorkItem> BoardStore::taskBoardWorkItems() const {
    return BoardQueries::itemsWithIDs(port_.snapshot(), taskSurface(true).boardItemIDs);
}

std::unordered_map<WorkItemID, WorkItem> BoardStore::personalWorkItems() const {
    return BoardQueries::itemsWithIDs(port_.snapshot(), taskSurface(true).personalItemIDs);
}

// Reads the same board ids as taskBoardWorkItems, but from a surface built with false, so agent
// tasks are not asked to be kept off.
std::unordered_map<WorkItemID, WorkItem> BoardStore::agentEligibleWorkItems() const {
    return BoardQueries::itemsWithIDs(port_.snapshot(), taskSurface(false).boardItemIDs);
}

std::vector<WorkItem> BoardStore::personalOrderedWorkItems() const {
    return BoardQueries::personalOrdered(port_.snapshot(), taskSurface(true).personalItemIDs);
}

std::unordered_set<WorkItemID> BoardStore::completedClearProtectedIDs() const {
    return BoardQueries::completedClearProtectedIDs(access_.context());
}

std::int64_t BoardStore::availableCollectiveTaskCount() const { return taskSurface(true).availableCount; }

// Lanes are drawn from the surface's board ids, whereas focusGroups takes the personal ids; both
// receive the staged shared edits.
std::vector<BoardColumnProjection> BoardStore::boardColumns() const {
    return BoardQueries::columns(port_.snapshot(), port_.projectionNow(), taskSurface(true).boardItemIDs,
                                 sharedBoard_.sharedEdits(), port_.activeProjectID(), access_.toldApartPersonNames());
}

std::vector<FocusListGroupProjection> BoardStore::focusGroups() const {
    return BoardQueries::focusGroups(port_.snapshot(), port_.projectionNow(), taskSurface(true).personalItemIDs,
                                     sharedBoard_.sharedEdits(), port_.activeProjectID());
}

std::optional<CollectiveTaskCardPresentation> BoardStore::taskCardPresentation(const WorkItemID& itemID) const {
    return BoardQueries::taskCardPresentation(access_.context(), itemID);
}

bool BoardStore::statusClearsBlocker(WorkStatus status) { return clearsBlockerLifecycle(status); }

}  // namespace dovede
