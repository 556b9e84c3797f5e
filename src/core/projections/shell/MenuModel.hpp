#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/shell/KeyboardShortcut.hpp"
#include "core/models/shell/MenuCommand.hpp"
#include "core/models/shell/MenuItemState.hpp"
#include "core/models/shell/MenuModelInputs.hpp"

namespace dovede::MenuModel {

// Every item of the menu bar, menu by menu in the bar's order and within a menu from the
// top; an item that is absent now ("Update Now…" before an update is known) is left out.
// While signed out, the items that act on the workspace are disabled.
std::vector<MenuItemState> items(const MenuModelInputs& inputs);

// Whether Cut, Copy, Paste or Select All may act on the focused text now; false for any
// other command. They need no signed-in user: the sign-in form's fields take a paste too.
bool textCommandEnabled(MenuCommand command, const MenuModelInputs& inputs);

// Cut, Copy, Paste and Select All: the text field's own commands, bound to the desktop's
// standard keys for them.
bool isTextCommand(MenuCommand command);

// The one table of key bindings: each command's shortcut, if it has one.
std::optional<KeyboardShortcut> shortcut(MenuCommand command);

// The shortcut as the desktop writes it: "Ctrl+N", "Ctrl+Shift+A", "Ctrl+`".
std::string shortcutText(KeyboardShortcut shortcut);

// A control's help text that names the menu command's shortcut after the action:
// "New Task (Ctrl+N)". Without a shortcut, the action alone.
std::string tooltip(std::string_view action, MenuCommand command);

}  // namespace dovede::MenuModel
