#pragma once

#include <functional>
#include <span>

#include "core/models/shell/MenuCommand.hpp"
#include "core/models/shell/MenuModelInputs.hpp"

namespace dovede {
class AppUpdateController;
class WorkspaceStore;
}  // namespace dovede

namespace dovede::app {

// What a menu row's handler acts on: the workspace store, the update controller, and the
// window's own acts, which are not the store's.
struct MenuContext {
    WorkspaceStore& store;
    AppUpdateController& updates;
    std::function<void()> showProjectSwitcher;
    // Waits for unsent shared edits before signing out.
    std::function<void()> logOut;
    // Waits for unsent shared edits before quitting.
    std::function<void()> quit;
    // Cut, Copy, Paste or Select All on the text field that has the keys.
    std::function<void(MenuCommand)> editText;
};

// One row of the menu bar's table: the command, its action's object name, what choosing
// it does and when it may be chosen. The core's menu model gives each item's title, place
// and shortcut; the row gives its behaviour.
struct MenuRoute {
    MenuCommand command;
    const char* objectName;
    void (*perform)(const MenuContext& context);
    bool (*enabled)(const MenuModelInputs& inputs);
};

// The table of the menu bar's commands. A new command is a case of `MenuCommand`, an item
// of the menu model and a row here.
namespace MenuRoutes {

std::span<const MenuRoute> routes();
// The command's row, or none.
const MenuRoute* route(MenuCommand command);

}  // namespace MenuRoutes

}  // namespace dovede::app
