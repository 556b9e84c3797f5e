// The shared apply's changes of the board and its responsibility state in place.
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

void WorkspaceStore::changeSnapshotInPlace(const std::function<void(WorkspaceSnapshot&)>& change) {
    // Every event reduced into the board is recorded in its history, so a history of the
    // same length is a board that did not change.
    const std::size_t before = snapshot_.eventHistory.size();
    change(snapshot_);
    if (snapshot_.eventHistory.size() != before) notify(Field::snapshot);
}

void WorkspaceStore::changeSharedTaskResponsibilityInPlace(
    const std::function<void(TaskResponsibilityState&)>& change) {
    change(sharedTaskResponsibilityState_);
}

}  // namespace dovede
