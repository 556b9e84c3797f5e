/*
 * Rules that turn a current or requested value into a valid one. They work only from their
 * arguments and change no state, so the caller has to store the answer.
 */
#include "core/stores/selection/WorkspacePresentationState.hpp"

#include <algorithm>

#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"

namespace dovede {

std::optional<WorkItemID> WorkspacePresentationState::repairedItemSelection(
    const std::optional<WorkItemID>& current, const std::function<bool(const WorkItemID&)>& selectable,
    const std::function<std::vector<WorkItem>()>& displayOrder) {
    if (current && selectable(*current)) return current;
    // If A is current but no longer selectable and the order is A, B, C with only C selectable,
    // the answer is C.
    for (const auto& item : displayOrder()) {
        if (selectable(item.id)) return item.id;
    }
    return std::nullopt;
}

std::optional<AssumptionID> WorkspacePresentationState::repairedAssumptionSelection(
    const std::optional<AssumptionID>& current, const WorkspaceSnapshot& snapshot) {
    if (!current || snapshot.assumptions.contains(*current)) return current;
    return firstOrderedAssumptionID(snapshot);
}

WorkLane WorkspacePresentationState::creationLaneFor(WorkLane requested, const std::vector<WorkLane>& creatable) {
    return std::find(creatable.begin(), creatable.end(), requested) != creatable.end() ? requested : WorkLane::backlog;
}

}  // namespace dovede
