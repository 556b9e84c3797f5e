/*
 * Resolves selected ids against a workspace snapshot and gives the lanes open to a new task.
 * Lookups return copies, so a result doesn't depend on the snapshot living on. A missing selection
 * and an id the snapshot lacks both end as an empty optional, which callers can't tell apart.
 */
#include "core/projections/selection/SelectionProjection.hpp"

#include <algorithm>

namespace dovede::SelectionProjection {

std::optional<WorkItem> selectedItem(const WorkspaceSnapshot& snapshot, const std::optional<WorkItemID>& selectedItemID,
                                     bool humanSelectable) {
    if (!selectedItemID || !humanSelectable) return std::nullopt;
    const auto found = snapshot.workItems.find(*selectedItemID);
    if (found == snapshot.workItems.end()) return std::nullopt;
    return found->second;
}

std::optional<Assumption> selectedAssumption(const WorkspaceSnapshot& snapshot,
                                             const std::optional<AssumptionID>& selectedAssumptionID) {
    if (!selectedAssumptionID) return std::nullopt;
    const auto found = snapshot.assumptions.find(*selectedAssumptionID);
    if (found == snapshot.assumptions.end()) return std::nullopt;
    return found->second;
}

std::optional<Assumption> selectedTaggedAssumption(const WorkspaceSnapshot& snapshot,
                                                   const std::optional<AssumptionID>& selectedAssumptionID,
                                                   const std::optional<PersonID>& viewerPersonID) {
    // Reuses the plain lookup, so a missing or outdated selection is already empty here and only
    // the tag check remains.
    auto assumption = selectedAssumption(snapshot, selectedAssumptionID);
    if (!assumption || !viewerPersonID) return std::nullopt;
    const auto& tagged = assumption->affectedPersonIDs;
    if (std::find(tagged.begin(), tagged.end(), *viewerPersonID) == tagged.end()) return std::nullopt;
    return assumption;
}

std::vector<WorkLane> creatableLanes(std::optional<ProjectBoardMode> boardMode) {
    // An unset board mode doesn't equal collective, so it gets all three lanes, Done included.
    if (boardMode == ProjectBoardMode::collective) return {WorkLane::backlog, WorkLane::inProgress};
    return {WorkLane::backlog, WorkLane::inProgress, WorkLane::done};
}

}  // namespace dovede::SelectionProjection
