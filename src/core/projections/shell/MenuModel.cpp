/*
 * Computes the application's menus as a flat list of item states from a snapshot of inputs. items
 * appends the entries in display order, taking keys from shortcut and the state of the clipboard
 * commands from textCommandEnabled. tooltip reads the same shortcut table, so the keys shown in
 * tooltips and in menus agree. Nothing is kept between calls: the list has to be built again when
 * an input changes.
 */
#include "core/projections/shell/MenuModel.hpp"

#include <cctype>

namespace dovede::MenuModel {

// The second value in each entry is the Shift flag; Ctrl is implied for all of them. A letter may
// appear twice if the flag differs, as 'a' does for switching the surface and for selecting all.
std::optional<KeyboardShortcut> shortcut(MenuCommand command) {
    switch (command) {
        case MenuCommand::showTasks: return KeyboardShortcut{'t', true};
        case MenuCommand::showHeadsUp: return KeyboardShortcut{'h', true};
        case MenuCommand::showMomentum: return KeyboardShortcut{'m', true};
        case MenuCommand::showSettings: return KeyboardShortcut{',', false};
        case MenuCommand::switchTaskSurface: return KeyboardShortcut{'a', true};
        case MenuCommand::undoDelete: return KeyboardShortcut{'z', false};
        // The desktop's first key for each; the window binds all of the desktop's keys.
        case MenuCommand::cut: return KeyboardShortcut{'x', false};
        case MenuCommand::copy: return KeyboardShortcut{'c', false};
        case MenuCommand::paste: return KeyboardShortcut{'v', false};
        case MenuCommand::selectAll: return KeyboardShortcut{'a', false};
        case MenuCommand::newTask: return KeyboardShortcut{'n', false};
        case MenuCommand::showBoard: return KeyboardShortcut{'1', false};
        case MenuCommand::showFocusList: return KeyboardShortcut{'2', false};
        case MenuCommand::switchProject: return KeyboardShortcut{'`', false};
        case MenuCommand::quit: return KeyboardShortcut{'q', false};
        // Commands without a key are named one by one rather than left to a default, which lets a
        // compiler warn when a new command is missing from the switch.
        case MenuCommand::doneShowsDay:
        case MenuCommand::doneShowsTwoDays:
        case MenuCommand::doneShowsWeek:
        case MenuCommand::logOut:
        case MenuCommand::updateNow:
        case MenuCommand::checkForUpdates: return std::nullopt;
    }
    return std::nullopt;
}

// Names the same four commands that textCommandEnabled has rules for, so the two lists have to
// change together.
bool isTextCommand(MenuCommand command) {
    switch (command) {
        case MenuCommand::cut:
        case MenuCommand::copy:
        case MenuCommand::paste:
        case MenuCommand::selectAll: return true;
        default: return false;
    }
}

bool textCommandEnabled(MenuCommand command, const MenuModelInputs& inputs) {
    // Without focused text all four are off, and the dereference below depends on this return.
    if (!inputs.focusedText) return false;
    const FocusedText& text = *inputs.focusedText;
    switch (command) {
        // Cutting both alters the text and exposes it to the clipboard, so it needs an editable
        // field that is not concealed. Copying leaves out the first condition and works in
        // read-only text, while pasting reveals nothing and is allowed in a concealed field.
        case MenuCommand::cut: return text.editable && text.hasSelection && !text.concealed;
        case MenuCommand::copy: return text.hasSelection && !text.concealed;
        case MenuCommand::paste: return text.editable && inputs.clipboardHasText;
        case MenuCommand::selectAll: return text.hasText;
        default: return false;
    }
}

std::string shortcutText(KeyboardShortcut shortcut) {
    std::string text = "Ctrl+";
    if (shortcut.shift) {
        text += "Shift+";
    }
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF. Keys that are not letters pass through unchanged: {'t', true} gives
    // "Ctrl+Shift+T" and {',', false} gives "Ctrl+,".
    text += static_cast<char>(std::toupper(static_cast<unsigned char>(shortcut.key)));
    return text;
}

std::string tooltip(std::string_view action, MenuCommand command) {
    std::string text(action);
    // A command without a key leaves the action text as it is; with one, "Tasks" for showTasks
    // becomes "Tasks (Ctrl+Shift+T)".
    if (auto key = shortcut(command)) {
        text += " (" + shortcutText(*key) + ")";
    }
    return text;
}

std::vector<MenuItemState> items(const MenuModelInputs& inputs) {
    std::vector<MenuItemState> result;
    // The returned reference points into result and may dangle after the next add, since the
    // vector can reallocate. Finish setting the extra fields of one item before adding another.
    auto add = [&](MenuCommand command, MenuBarMenu menu, std::string title, bool enabled) -> MenuItemState& {
        MenuItemState item;
        item.command = command;
        item.menu = menu;
        item.title = std::move(title);
        item.enabled = enabled;
        item.shortcut = shortcut(command);
        return result.emplace_back(std::move(item));
    };
    const bool signedIn = inputs.signedIn;

    // Edit: Undo Delete stands in for undo and redo; a text field keeps its own. Then the
    // desktop's own items for the focused text.
    add(MenuCommand::undoDelete, MenuBarMenu::edit, "Undo Delete", signedIn && inputs.canUndoLastDelete);
    add(MenuCommand::cut, MenuBarMenu::edit, "Cut", textCommandEnabled(MenuCommand::cut, inputs)).separatorBefore =
        true;
    add(MenuCommand::copy, MenuBarMenu::edit, "Copy", textCommandEnabled(MenuCommand::copy, inputs));
    add(MenuCommand::paste, MenuBarMenu::edit, "Paste", textCommandEnabled(MenuCommand::paste, inputs));
    add(MenuCommand::selectAll, MenuBarMenu::edit, "Select All", textCommandEnabled(MenuCommand::selectAll, inputs))
        .separatorBefore = true;

    // View: the sections, the surface switch, then what the agents board's Done shows.
    add(MenuCommand::showTasks, MenuBarMenu::view, "Tasks", signedIn);
    add(MenuCommand::showHeadsUp, MenuBarMenu::view, "Varid Ez", signedIn);
    add(MenuCommand::showMomentum, MenuBarMenu::view, "Vizaduze", signedIn);
    add(MenuCommand::showSettings, MenuBarMenu::view, "Settings…", signedIn);
    const bool onAgents = inputs.taskSurfaceKind == TaskSurfaceKind::agents;
    // The title names the surface the command leads to, not the current one. Switching is held
    // back outside the work section and while a task is being created.
    add(MenuCommand::switchTaskSurface, MenuBarMenu::view, onAgents ? "Switch to You" : "Switch to Agents",
        signedIn && inputs.selectedNavigation == NavigationSection::work && !inputs.isCreatingTask)
        .separatorBefore = true;
    struct DoneChoice {
        MenuCommand command;
        AgentDoneWindow window;
        const char* title;
    };
    constexpr DoneChoice doneChoices[] = {
        {MenuCommand::doneShowsDay, AgentDoneWindow::day, "Last 24 hours"},
        {MenuCommand::doneShowsTwoDays, AgentDoneWindow::twoDays, "Last 2 days"},
        {MenuCommand::doneShowsWeek, AgentDoneWindow::week, "Last 7 days"},
    };
    // Only the first choice draws a separator, which sets the group apart from the surface switch
    // above it.
    bool firstChoice = true;
    for (const auto& choice : doneChoices) {
        // These choices stay enabled without a session, unlike the other entries of this menu.
        auto& item = add(choice.command, MenuBarMenu::view, choice.title, true);
        item.submenu = "Done Shows";
        // The windows in the table differ, so at most one choice is checked.
        item.checked = inputs.agentDoneWindow == choice.window;
        item.separatorBefore = firstChoice;
        firstChoice = false;
    }

    // Project.
    add(MenuCommand::newTask, MenuBarMenu::project, "New Task", signedIn);
    add(MenuCommand::showBoard, MenuBarMenu::project, "Show Board", signedIn);
    add(MenuCommand::showFocusList, MenuBarMenu::project, "Show Focus List", signedIn);
    add(MenuCommand::switchProject, MenuBarMenu::project, "Switch Project", signedIn);
    add(MenuCommand::logOut, MenuBarMenu::project, "Log Out", signedIn);
    // Quit does not depend on the session, so a signed-out user can still leave.
    add(MenuCommand::quit, MenuBarMenu::project, "Quit", true).separatorBefore = true;

    // Help: the update checks, which only ever check.
    if (inputs.availableUpdateVersion) {
        // The entry is left out, not disabled, when no update version is known. The length of the
        // list therefore varies, and items should be found by command rather than by position.
        add(MenuCommand::updateNow, MenuBarMenu::help, "Update Now…", true);
    }
    add(MenuCommand::checkForUpdates, MenuBarMenu::help, "Check for Updates…", true);
    return result;
}

}  // namespace dovede::MenuModel
