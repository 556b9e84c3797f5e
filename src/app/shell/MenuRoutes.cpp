/*
 * Binds each menu command to a handler and an enabling test in one constant table, read whole
 * through `routes` or by command through `route`. Handlers are plain functions that capture
 * nothing, so what they act on arrives in the `MenuContext`: stores are changed directly, and the
 * window's own acts go through its callbacks. The tests see only the `MenuModelInputs` snapshot,
 * while a handler meets the stores as they are when the item is chosen. Templates make one
 * function per section, mode, window or text command, since a function pointer cannot carry an
 * argument.
 */
#include "app/shell/MenuRoutes.hpp"

#include <array>

#include "app/shell/ShellActions.hpp"
#include "core/projections/shell/MenuModel.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/updates/AppUpdateController.hpp"

namespace dovede::app {

namespace {

// --- When a command may be chosen

bool always(const MenuModelInputs&) { return true; }
// While signed out, the items that act on the workspace are disabled.
bool signedIn(const MenuModelInputs& inputs) { return inputs.signedIn; }
// A delete that could still be undone does not enable the item while signed out; both conditions
// must hold.
bool somethingToUndo(const MenuModelInputs& inputs) { return inputs.signedIn && inputs.canUndoLastDelete; }
// The surface switches on the Tasks section only, and not while a task being composed
// holds the current surface.
bool surfaceSwitchable(const MenuModelInputs& inputs) {
    return inputs.signedIn && inputs.selectedNavigation == NavigationSection::work && !inputs.isCreatingTask;
}

// The command is fixed at compile time so that the menu model's test fits the row's `enabled`
// signature. Sign-in is not tested here; the menu model decides alone.
template <MenuCommand command>
bool textAllows(const MenuModelInputs& inputs) {
    return MenuModel::textCommandEnabled(command, inputs);
}

// --- What choosing it does

template <NavigationSection section>
void show(const MenuContext& context) {
    context.store.selection().setSelectedNavigation(section);
}

void switchTaskSurface(const MenuContext& context) {
    // The surface is read again now: the menu's title may be older.
    WorkspaceStore& store = context.store;
    // Any surface other than tasks leads back to tasks, so agents gives tasks and tasks gives
    // agents.
    ShellActions::showTaskSurface(store, store.selection().taskSurfaceKind() == TaskSurfaceKind::tasks
                                             ? TaskSurfaceKind::agents
                                             : TaskSurfaceKind::tasks);
}

template <AgentDoneWindow window>
void doneShows(const MenuContext& context) {
    context.store.agents().setAgentDoneWindow(window);
}

void undoDelete(const MenuContext& context) { context.store.deletion().undoLastDelete(); }
template <MenuCommand command>
void editText(const MenuContext& context) {
    context.editText(command);
}
void newTask(const MenuContext& context) { context.store.selection().openTaskCreator(WorkLane::backlog); }

template <WorkspaceDisplayMode mode>
void showMode(const MenuContext& context) {
    ShellActions::showDisplayMode(context.store, mode);
}

// The window's callbacks are called without a test, and an empty `std::function` throws when
// called, so whoever fills the context must set all four.
void switchProject(const MenuContext& context) { context.showProjectSwitcher(); }
void logOut(const MenuContext& context) { context.logOut(); }
void quit(const MenuContext& context) { context.quit(); }
// The update items only ever check.
void checkForUpdates(const MenuContext& context) { context.updates.checkForUpdates(); }

using C = MenuCommand;
using N = NavigationSection;

// The rows with a fifth value are the text commands, and that value is what makes
// `actsOnFocusedText` true. The array takes its size from its rows, so a new row needs no count
// changed. Keep one row per command, because `route` stops at the first match.
const std::array menuTable{
    MenuRoute{C::showTasks, "showTasksAction", &show<N::work>, &signedIn},
    MenuRoute{C::showHeadsUp, "showHeadsUpAction", &show<N::headsUp>, &signedIn},
    MenuRoute{C::showMomentum, "showMomentumAction", &show<N::momentum>, &signedIn},
    MenuRoute{C::showSettings, "showSettingsAction", &show<N::settings>, &signedIn},
    MenuRoute{C::switchTaskSurface, "switchTaskSurfaceAction", &switchTaskSurface, &surfaceSwitchable},
    MenuRoute{C::doneShowsDay, "doneShowsDayAction", &doneShows<AgentDoneWindow::day>, &always},
    MenuRoute{C::doneShowsTwoDays, "doneShowsTwoDaysAction", &doneShows<AgentDoneWindow::twoDays>, &always},
    MenuRoute{C::doneShowsWeek, "doneShowsWeekAction", &doneShows<AgentDoneWindow::week>, &always},
    MenuRoute{C::undoDelete, "undoDeleteAction", &undoDelete, &somethingToUndo},
    MenuRoute{C::cut, "cutAction", &editText<C::cut>, &textAllows<C::cut>, QKeySequence::Cut},
    MenuRoute{C::copy, "copyAction", &editText<C::copy>, &textAllows<C::copy>, QKeySequence::Copy},
    MenuRoute{C::paste, "pasteAction", &editText<C::paste>, &textAllows<C::paste>, QKeySequence::Paste},
    MenuRoute{C::selectAll, "selectAllAction", &editText<C::selectAll>, &textAllows<C::selectAll>, QKeySequence::SelectAll},
    MenuRoute{C::newTask, "newTaskAction", &newTask, &signedIn},
    MenuRoute{C::showBoard, "showBoardAction", &showMode<WorkspaceDisplayMode::board>, &signedIn},
    MenuRoute{C::showFocusList, "showFocusListAction", &showMode<WorkspaceDisplayMode::focusLists>, &signedIn},
    MenuRoute{C::switchProject, "switchProjectAction", &switchProject, &signedIn},
    MenuRoute{C::logOut, "logOutAction", &logOut, &signedIn},
    MenuRoute{C::quit, "quitAction", &quit, &always},
    MenuRoute{C::updateNow, "updateNowAction", &checkForUpdates, &always},
    MenuRoute{C::checkForUpdates, "checkForUpdatesAction", &checkForUpdates, &always},
};

}  // namespace

namespace MenuRoutes {

std::span<const MenuRoute> routes() { return menuTable; }

// The pointer leads into the constant table, so it stays valid and must not be deleted. A command
// without a row gives null, which callers have to test.
const MenuRoute* route(MenuCommand command) {
    for (const auto& row : menuTable) {
        if (row.command == command) return &row;
    }
    return nullptr;
}

}  // namespace MenuRoutes

}  // namespace dovede::app
