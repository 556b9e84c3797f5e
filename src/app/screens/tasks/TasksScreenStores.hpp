#pragma once

#include "app/platform/StoreLastError.hpp"
#include "app/screens/tasks/board/TaskBoardStores.hpp"
#include "app/screens/tasks/focus/FocusListsStores.hpp"
#include "app/screens/tasks/inspector/TaskInspectorStores.hpp"

namespace dovede {
class SharedBoardStore;
class MainQueue;
}  // namespace dovede

namespace dovede::app {

// What the Tasks screen is made of: the board's stores (the focus lists take a part of
// them), the inspector's, the main queue its controller runs on (beside the board's
// scheduler), and the shared board whose edits the server handed back. The screen is
// read again by the window; the board, the lists and the inspector each listen for
// themselves, to the fields their own structs name.
struct TasksScreenStores {
    TaskBoardStores board;
    TaskInspectorStores inspector;
    MainQueue& mainQueue;
    SharedBoardStore& sharedBoard;
    // Where the store's refusals of the board's and the inspector's actions are said.
    StoreLastError lastError;

    // The lists' part of the board's stores.
    FocusListsStores focusLists() const { return {board.notifications, board.board, board.selection, board.editing}; }
};

}  // namespace dovede::app
