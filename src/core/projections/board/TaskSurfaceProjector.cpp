/*
 * Decides which tasks a project's board shows, which count as the viewer's own, which can be
 * selected and how many are available. project first drops hidden tasks, then branches on the
 * board mode; membership applies the same rules to a single task. The two must be changed
 * together, or their answers drift apart.
 */
#include "core/projections/board/TaskSurfaceProjector.hpp"

namespace dovede::TaskSurfaceProjector {

using IDs = std::unordered_set<WorkItemID>;

TaskSurfaceProjection project(const TaskSurfaceInput& input) {
    IDs visible;
    visible.reserve(input.taskStatuses.size());
    for (const auto& [id, status] : input.taskStatuses) {
        if (input.pendingCompletedDeletion.contains(id) || input.excludedItemIDs.contains(id)) continue;
        visible.insert(id);
    }
    // Captures visible by reference, so it must not be called once visible has been moved from at
    // the end.
    auto isVisibleContext = [&](const WorkItemID& id) {
        return input.contextOnlyItemIDs.contains(id) && visible.contains(id);
    };
    IDs trackedContext;
    for (const auto& id : input.trackedContextItemIDs) {
        if (isVisibleContext(id)) trackedContext.insert(id);
    }

    TaskSurfaceProjection out;
    // With visible tasks A, B, C, of which B and C are context-only and B is tracked, the personal
    // set is A, while the board and selection hold A and B. availableCount is not touched on this
    // path.
    if (!input.boardMode) {
        for (const auto& id : visible) {
            if (!isVisibleContext(id)) out.personalItemIDs.insert(id);
        }
        out.boardItemIDs = out.personalItemIDs;
        out.boardItemIDs.insert(trackedContext.begin(), trackedContext.end());
        out.selectionEligibleItemIDs = out.boardItemIDs;
        return out;
    }

    // Without a signed-in user the personal set stays empty. Unlike a local project, a claimed
    // task counts here even if it is context-only.
    if (input.currentAuthUserID) {
        const UUID& viewer = *input.currentAuthUserID;
        for (const auto& id : visible) {
            auto responsibility = input.responsibilities.find(id);
            if (responsibility == input.responsibilities.end()) continue;
            if (responsibility->second.claimantUserID() == viewer) out.personalItemIDs.insert(id);
        }
    }

    if (*input.boardMode == ProjectBoardMode::personal) {
        out.boardItemIDs = out.personalItemIDs;
        out.boardItemIDs.insert(trackedContext.begin(), trackedContext.end());
        out.selectionEligibleItemIDs = out.boardItemIDs;
        return out;
    }

    for (const auto& id : visible) {
        // at() can't throw, since visible holds only keys of taskStatuses. Completed tasks are
        // never counted as available.
        if (input.taskStatuses.at(id) == WorkStatus::complete) continue;
        auto responsibility = input.responsibilities.find(id);
        if (responsibility != input.responsibilities.end() && responsibility->second.isAvailable()) {
            ++out.availableCount;
        }
    }
    // The copy must come before the move on the next line, which empties the set's use as a
    // source.
    out.selectionEligibleItemIDs = visible;
    out.boardItemIDs = std::move(visible);
    return out;
}

// The result lists board membership first, then personal. A hidden or nonexistent task gets the
// default value.
TaskSurfaceMembership membership(const TaskSurfaceItemFacts& facts) {
    // The rules of `project`, read for one task.
    const bool visible = facts.exists && !facts.pendingCompletedDeletion && !facts.excluded;
    if (!visible) return {};
    const bool trackedContext = facts.contextOnly && facts.trackedContext;
    if (!facts.boardMode) {
        const bool personal = !facts.contextOnly;
        return {personal || trackedContext, personal};
    }
    // The order of the tests matters: both values are checked before they are dereferenced.
    const bool personal = facts.currentAuthUserID && facts.responsibility &&
                          facts.responsibility->claimantUserID() == *facts.currentAuthUserID;
    if (*facts.boardMode == ProjectBoardMode::personal) return {personal || trackedContext, personal};
    return {true, personal};
}

}  // namespace dovede::TaskSurfaceProjector
