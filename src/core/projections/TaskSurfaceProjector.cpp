/*
 * Decides which tasks belong to the viewer, which appear on the board and which can be selected.
 * Tasks pending deletion or excluded are dropped first, and the board mode then picks one of three
 * rule sets: no mode, personal or collective. project applies the rules to whole maps and
 * membership applies them to the facts of one task, so a change to one has to be made in the
 * other.
 */
#include "core/projections/TaskSurfaceProjector.hpp"

namespace dovede::TaskSurfaceProjector {
namespace {

using ItemMap = std::unordered_map<WorkItemID, WorkItem>;

std::unordered_set<WorkItemID> keysOf(const ItemMap& items) {
    std::unordered_set<WorkItemID> out;
    out.reserve(items.size());
    for (const auto& entry : items) out.insert(entry.first);
    return out;
}

}  // namespace

TaskSurfaceProjection project(const TaskSurfaceInput& input) {
    ItemMap visible;
    for (const auto& [id, item] : input.workItems) {
        if (input.pendingCompletedDeletion.contains(id) || input.excludedItemIDs.contains(id)) continue;
        visible.emplace(id, item);
    }
    // The context set may name tasks that were dropped above, so being visible is checked as well.
    auto isVisibleContext = [&](const WorkItemID& id) {
        return input.contextOnlyItemIDs.contains(id) && visible.contains(id);
    };
    ItemMap trackedContext;
    for (const auto& [id, item] : visible) {
        if (isVisibleContext(id) && input.trackedContextItemIDs.contains(id)) trackedContext.emplace(id, item);
    }

    TaskSurfaceProjection out;
    // Without a board mode claims play no part: each visible task that is not context-only is
    // personal.
    if (!input.boardMode) {
        for (const auto& [id, item] : visible) {
            if (!isVisibleContext(id)) out.personalItems.emplace(id, item);
        }
        out.boardItems = out.personalItems;
        // Insert leaves keys that are already there untouched, so a task in both maps appears
        // once.
        out.boardItems.insert(trackedContext.begin(), trackedContext.end());
        out.selectionEligibleItemIDs = keysOf(out.boardItems);
        return out;
    }

    // With a board mode a task is personal only through a claim by the signed-in account. Without
    // an account, personalItems stays empty.
    if (input.currentAuthUserID) {
        const UUID& viewer = *input.currentAuthUserID;
        for (const auto& [id, item] : visible) {
            auto responsibility = input.responsibilities.find(id);
            if (responsibility == input.responsibilities.end()) continue;
            if (responsibility->second.claimantUserID() == viewer) out.personalItems.emplace(id, item);
        }
    }

    if (*input.boardMode == ProjectBoardMode::personal) {
        out.boardItems = out.personalItems;
        out.boardItems.insert(trackedContext.begin(), trackedContext.end());
        out.selectionEligibleItemIDs = keysOf(out.boardItems);
        return out;
    }

    // A collective board shows every visible task, whoever holds it, so tracking has no effect
    // here.
    out.boardItems = visible;
    out.selectionEligibleItemIDs = keysOf(visible);
    for (const auto& [id, item] : visible) {
        if (item.status == WorkStatus::complete) continue;
        auto responsibility = input.responsibilities.find(id);
        // A task without a responsibility record is not counted as available. The count is made
        // only for collective boards.
        if (responsibility != input.responsibilities.end() && responsibility->second.isAvailable()) {
            ++out.availableCount;
        }
    }
    return out;
}

TaskSurfaceMembership membership(const TaskSurfaceItemFacts& facts) {
    // The rules of `project`, read for one task.
    const bool visible = facts.exists && !facts.pendingCompletedDeletion && !facts.excluded;
    if (!visible) return {};
    const bool trackedContext = facts.contextOnly && facts.trackedContext;
    if (!facts.boardMode) {
        // The first value answers for boardItems and the second for personalItems.
        const bool personal = !facts.contextOnly;
        return {personal || trackedContext, personal};
    }
    // Both the account and the responsibility are optional, and the checks must come before they
    // are dereferenced.
    const bool personal = facts.currentAuthUserID && facts.responsibility &&
                          facts.responsibility->claimantUserID() == *facts.currentAuthUserID;
    if (*facts.boardMode == ProjectBoardMode::personal) return {personal || trackedContext, personal};
    return {true, personal};
}

}  // namespace dovede::TaskSurfaceProjector
