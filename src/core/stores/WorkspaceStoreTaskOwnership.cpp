// The claim state of the active shared board set from given envelopes: rebuilt from
// nothing, or extended from what the store holds.
#include "core/reducers/TaskResponsibilityFold.hpp"
#include "core/stores/SharedTaskOwnershipRescue.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

// An explicit mode wins, then the active binding's mode; without either, the board is treated as
// personal.
ProjectBoardMode WorkspaceStore::resolvedOwnershipMode(std::optional<ProjectBoardMode> mode) const {
    if (mode) return *mode;
    if (const auto binding = activeSharedProjectBinding()) return binding->boardMode;
    return ProjectBoardMode::personal;
}

// The owners must be read before the state is moved away. Both folds end here, so the owners and
// the state they came from are replaced together.
void WorkspaceStore::adoptSharedTaskOwnership(TaskResponsibilityState state) {
    setSharedTaskOwners(state.owners());
    sharedTaskResponsibilityState_ = std::move(state);
    ++stateRevision_;
}

std::expected<void, TaskResponsibilityInvariantViolation> WorkspaceStore::rebuildSharedTaskOwnership(
    const std::vector<SharedWorkspaceEventEnvelope>& envelopes, std::optional<ProjectBoardMode> mode) {
    // The empty starting state makes the result depend on these envelopes alone. A violation
    // returns before anything is adopted, so the claims held until now stay as they were.
    auto folded = SharedTaskOwnershipRescue::sharedTaskOwnership(envelopes, resolvedOwnershipMode(mode), {});
    if (!folded) return std::unexpected(std::move(folded.error()));
    adoptSharedTaskOwnership(std::move(*folded));
    return {};
}

std::expected<void, TaskResponsibilityInvariantViolation> WorkspaceStore::applySharedTaskOwnership(
    const std::vector<SharedWorkspaceEventEnvelope>& envelopes, std::optional<ProjectBoardMode> mode) {
    // Starts from the held state, so the envelopes should be the ones that follow those already
    // folded in.
    auto folded =
        TaskResponsibilityFold::fold(resolvedOwnershipMode(mode), envelopes, sharedTaskResponsibilityState_);
    if (!folded) return std::unexpected(std::move(folded.error()));
    adoptSharedTaskOwnership(std::move(*folded));
    return {};
}

}  // namespace dovede
