#pragma once

#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/WorkspaceViewFields.hpp"

namespace dovede {
class AccessStore;
class SharedBoardStore;
class BoardStore;
class DeletionStore;
class IntroductionStore;
class Scheduler;
class SelectionStore;
class SharedSyncStore;
class TaskEditingStore;
}  // namespace dovede

namespace dovede::app {

// What the board reads, changes and listens to: the lanes and cards, the selection, the
// collective actions, deletion and clearing, the access rules (and the workspace and
// account they read), the staged shared edits, the working flag, the scheduler its
// sequences keep time on, whether the tour's opening story stands over it, and the
// notifications of the fields it shows.
struct TaskBoardStores {
    WorkspaceStoreNotifications notifications;
    const BoardStore& board;
    SelectionStore& selection;
    TaskEditingStore& editing;
    DeletionStore& deletion;
    const AccessStore& access;
    const SharedBoardStore& sharedBoard;
    const SharedSyncStore& sync;
    Scheduler& scheduler;
    const IntroductionStore& introduction;

    static WorkspaceStoreFieldSet fields() { return WorkspaceViewFields::board(); }
};

}  // namespace dovede::app
