#pragma once

#include <optional>
#include <unordered_set>

#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"

namespace dovede {

// The identifier of the first of `sortedWorkItemIDs`, found in one pass over the tasks
// instead of sorting them all: a store selects it whenever a project is opened, and a long
// history's project holds thousands of tasks. Board blocking is judged with the given
// assumption-blocked set (computed here when none is given), once per task.
inline std::optional<WorkItemID> firstBoardOrderedWorkItemID(
    const WorkspaceSnapshot& snapshot, const std::unordered_set<WorkItemID>* assumptionBlocked = nullptr) {
    std::unordered_set<WorkItemID> computed;
    if (!assumptionBlocked) {
        computed = assumptionBlockedItemIDs(snapshot);
        assumptionBlocked = &computed;
    }
    const WorkItem* first = nullptr;
    bool firstBlocked = false;
    for (const auto& [id, item] : snapshot.workItems) {
        const bool blocked = isBlockedOnBoard(snapshot, item, assumptionBlocked);
        // Strictly before: of equal tasks the first met stays, as a stable sort keeps it.
        if (!first || boardOrderPrecedes(item, blocked, *first, firstBlocked)) {
            first = &item;
            firstBlocked = blocked;
        }
    }
    if (!first) return std::nullopt;
    return first->id;
}

}  // namespace dovede
