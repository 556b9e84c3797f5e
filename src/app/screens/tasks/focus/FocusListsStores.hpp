#pragma once

#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/WorkspaceViewFields.hpp"

namespace dovede {
class BoardStore;
class SelectionStore;
class TaskEditingStore;
}  // namespace dovede

namespace dovede::app {

// What the focus lists read, change and listen to: the focus groups, the selection, the
// completion of a task, and the notifications of the fields the lists show.
struct FocusListsStores {
    WorkspaceStoreNotifications notifications;
    const BoardStore& board;
    SelectionStore& selection;
    TaskEditingStore& editing;

    static WorkspaceStoreFieldSet fields() { return WorkspaceViewFields::focusLists(); }
};

}  // namespace dovede::app
