#pragma once

#include <QKeySequence>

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
    // For an item that acts on the text field holding the keys (Cut, Copy, Paste, Select
    // All): the desktop's keys for it, every one of them (Ctrl+C and Ctrl+Insert alike), in
    // place of the menu model's shortcut. Unknown for the others.
    QKeySequence::StandardKey textKeys = QKeySequence::UnknownKey;

    // It acts where the keys are, and nowhere else: on a field of a layer over the window
    // as on any other.
    bool actsOnFocusedText() const { return textKeys != QKeySequence::UnknownKey; }
};

// The table of the menu bar's commands. A new command is a case of `MenuCommand`, an item
// of the menu model and a row here.
namespace MenuRoutes {

std::span<const MenuRoute> routes();
// The command's row, or none.
const MenuRoute* route(MenuCommand command);

}  // namespace MenuRoutes

}  // namespace dovede::app
