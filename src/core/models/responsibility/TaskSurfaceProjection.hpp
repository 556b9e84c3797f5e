#pragma once

#include <cstdint>
#include <unordered_set>

#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// Which tasks make up the board and the viewer's own lists, by identifier: the tasks stay
// in the snapshot. The sets carry no order; the callers sort them.
struct TaskSurfaceProjection {
    std::unordered_set<WorkItemID> boardItemIDs;
    // The viewer's own tasks: focus lists and personal ordering.
    std::unordered_set<WorkItemID> personalItemIDs;
    // The tasks that may stay or become selected.
    std::unordered_set<WorkItemID> selectionEligibleItemIDs;
    // Open tasks nobody holds on a collective board; 0 otherwise.
    std::int64_t availableCount = 0;

    friend bool operator==(const TaskSurfaceProjection&, const TaskSurfaceProjection&) = default;
};

}  // namespace dovede
