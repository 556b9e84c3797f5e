// The shared apply's changes of the board and its responsibility state in place.
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

void WorkspaceStore::changeSharedBoardInPlace(const std::function<void(WorkspaceSnapshot&)>& board,
                                              const std::function<void(TaskResponsibilityState&)>& responsibility) {
    Transaction transaction(*this);
    // Every event reduced into the board is recorded in its history, so a history of the
    // same length is a board that did not change.
    const std::size_t before = snapshot_.eventHistory.size();
    board(snapshot_);
    if (snapshot_.eventHistory.size() != before) notify(Field::snapshot);
    responsibility(sharedTaskResponsibilityState_);
    ++stateRevision_;
    setSharedTaskOwners(sharedTaskResponsibilityState_.owners());
}

}  // namespace dovede
