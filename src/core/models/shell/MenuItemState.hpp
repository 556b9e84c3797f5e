#pragma once

#include <optional>
#include <string>

#include "core/models/shell/KeyboardShortcut.hpp"
#include "core/models/shell/MenuBarMenu.hpp"
#include "core/models/shell/MenuCommand.hpp"

namespace dovede {

// One item of the menu bar as it is to be shown now.
struct MenuItemState {
    MenuCommand command = MenuCommand::newTask;
    MenuBarMenu menu = MenuBarMenu::project;
    // The submenu the item sits in; empty for an item of the menu itself.
    std::string submenu;
    std::string title;
    bool enabled = true;
    // Absent for an item that carries no check mark at all.
    std::optional<bool> checked;
    std::optional<KeyboardShortcut> shortcut;
    // A separator line goes above the item.
    bool separatorBefore = false;

    friend bool operator==(const MenuItemState&, const MenuItemState&) = default;
};

}  // namespace dovede
