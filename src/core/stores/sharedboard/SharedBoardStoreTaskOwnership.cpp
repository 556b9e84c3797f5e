// The claim state of the active shared board set from given envelopes (rebuilt from
// nothing, or extended from what the store holds), and the shared apply's changes of the
// board and its responsibility state in place.
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/reducers/TaskResponsibilityFold.hpp"
#include "core/sync/SharedTaskOwnershipRescue.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"

namespace dovede {

ProjectBoardMode SharedBoardStore::resolvedOwnershipMode(std::optional<ProjectBoardMode> mode) const {
    if (mode) return *mode;
    if (const auto binding = port_.activeSharedProjectBinding()) return binding->boardMode;
    return ProjectBoardMode::personal;
}

void SharedBoardStore::adoptSharedTaskOwnership(TaskResponsibilityState state) {
    setSharedTaskOwners(state.owners());
    state_.sharedTaskResponsibilityState = std::move(state);
    port_.countStateChange();
}

std::expected<void, TaskResponsibilityInvariantViolation> SharedBoardStore::rebuildSharedTaskOwnership(
    const std::vector<SharedWorkspaceEventEnvelope>& envelopes, std::optional<ProjectBoardMode> mode) {
    auto folded = SharedTaskOwnershipRescue::sharedTaskOwnership(envelopes, resolvedOwnershipMode(mode), {});
    if (!folded) return std::unexpected(std::move(folded.error()));
    adoptSharedTaskOwnership(std::move(*folded));
    return {};
}

std::expected<void, TaskResponsibilityInvariantViolation> SharedBoardStore::applySharedTaskOwnership(
    const std::vector<SharedWorkspaceEventEnvelope>& envelopes, std::optional<ProjectBoardMode> mode) {
    auto folded =
        TaskResponsibilityFold::fold(resolvedOwnershipMode(mode), envelopes, state_.sharedTaskResponsibilityState);
    if (!folded) return std::unexpected(std::move(folded.error()));
    adoptSharedTaskOwnership(std::move(*folded));
    return {};
}

void SharedBoardStore::changeSharedBoardInPlace(const std::function<void(WorkspaceSnapshot&)>& board,
                                            const std::function<void(TaskResponsibilityState&)>& responsibility) {
    WorkspaceKernelPort::Transaction transaction(port_);
    // Every event reduced into the board is recorded in its history, so a history of the
    // same length is a board that did not change.
    WorkspaceSnapshot& snapshot = port_.snapshotInPlace();
    const std::size_t before = snapshot.eventHistory.size();
    board(snapshot);
    if (snapshot.eventHistory.size() != before) port_.notify(WorkspaceStoreField::snapshot);
    responsibility(state_.sharedTaskResponsibilityState);
    port_.countStateChange();
    setSharedTaskOwners(state_.sharedTaskResponsibilityState.owners());
}

}  // namespace dovede
