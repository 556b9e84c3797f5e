// The claim state of the active shared board set from given envelopes (rebuilt from
// nothing, or extended from what the store holds), and the shared apply's changes of the
// board and its responsibility state in place.
#include "core/reducers/TaskResponsibilityFold.hpp"
#include "core/sync/SharedTaskOwnershipRescue.hpp"
#include "core/stores/WorkspaceStoreState.hpp"

namespace dovede {

ProjectBoardMode AccountStore::resolvedOwnershipMode(std::optional<ProjectBoardMode> mode) const {
    if (mode) return *mode;
    if (const auto binding = kernel_.activeSharedProjectBinding()) return binding->boardMode;
    return ProjectBoardMode::personal;
}

void AccountStore::adoptSharedTaskOwnership(TaskResponsibilityState state) {
    setSharedTaskOwners(state.owners());
    kernel_.state().sharedTaskResponsibilityState = std::move(state);
    ++kernel_.state().stateRevision;
}

std::expected<void, TaskResponsibilityInvariantViolation> AccountStore::rebuildSharedTaskOwnership(
    const std::vector<SharedWorkspaceEventEnvelope>& envelopes, std::optional<ProjectBoardMode> mode) {
    auto folded = SharedTaskOwnershipRescue::sharedTaskOwnership(envelopes, resolvedOwnershipMode(mode), {});
    if (!folded) return std::unexpected(std::move(folded.error()));
    adoptSharedTaskOwnership(std::move(*folded));
    return {};
}

std::expected<void, TaskResponsibilityInvariantViolation> AccountStore::applySharedTaskOwnership(
    const std::vector<SharedWorkspaceEventEnvelope>& envelopes, std::optional<ProjectBoardMode> mode) {
    auto folded =
        TaskResponsibilityFold::fold(resolvedOwnershipMode(mode), envelopes, kernel_.state().sharedTaskResponsibilityState);
    if (!folded) return std::unexpected(std::move(folded.error()));
    adoptSharedTaskOwnership(std::move(*folded));
    return {};
}

void AccountStore::changeSharedBoardInPlace(const std::function<void(WorkspaceSnapshot&)>& board,
                                            const std::function<void(TaskResponsibilityState&)>& responsibility) {
    WorkspaceStore::State& state = kernel_.state();
    WorkspaceStore::Transaction transaction(kernel_);
    // Every event reduced into the board is recorded in its history, so a history of the
    // same length is a board that did not change.
    const std::size_t before = state.snapshot.eventHistory.size();
    board(state.snapshot);
    if (state.snapshot.eventHistory.size() != before) kernel_.notify(WorkspaceStoreField::snapshot);
    responsibility(state.sharedTaskResponsibilityState);
    ++state.stateRevision;
    setSharedTaskOwners(state.sharedTaskResponsibilityState.owners());
}

}  // namespace dovede
