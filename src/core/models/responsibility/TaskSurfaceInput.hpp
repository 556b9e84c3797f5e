#pragma once

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/models/board/CountedResponsibility.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// What the task surface is computed from, for one project and one viewer.
struct TaskSurfaceInput {
    // Absent for a local project.
    std::optional<ProjectBoardMode> boardMode;
    std::optional<UUID> currentAuthUserID;
    // Each task of the project with its status: all the surface reads of a task, so the
    // tasks themselves are never copied to place them.
    std::unordered_map<WorkItemID, WorkStatus> taskStatuses;
    // The counted responsibility of each task; not read for a local project.
    std::unordered_map<WorkItemID, CountedResponsibility> responsibilities;
    // Completed tasks on their way out through a pending clear; hidden everywhere.
    std::unordered_set<WorkItemID> pendingCompletedDeletion;
    // Tasks the viewer sees only as read-only context.
    std::unordered_set<WorkItemID> contextOnlyItemIDs;
    // Context-only tasks the viewer keeps on the board.
    std::unordered_set<WorkItemID> trackedContextItemIDs;
    // Tasks kept off this surface altogether.
    std::unordered_set<WorkItemID> excludedItemIDs;
};

}  // namespace dovede
