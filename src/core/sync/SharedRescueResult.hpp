#pragma once

#include <unordered_set>

#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

namespace dovede {

// A reloaded board with the viewer's own tasks put back from the cached history, the
// tasks put back, and the responsibility state that goes with the board.
struct SharedRescueResult {
    WorkspaceSnapshot snapshot;
    std::unordered_set<WorkItemID> rescuedItemIDs;
    TaskResponsibilityState responsibilityState;

    friend bool operator==(const SharedRescueResult&, const SharedRescueResult&) = default;
};

}  // namespace dovede
