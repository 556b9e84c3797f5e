/*
 * Turns shell commands into changes on the agents and selection stores.
 */
#include "app/shell/ShellActions.hpp"

#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

namespace dovede::app::ShellActions {

void showTaskSurface(WorkspaceStore& store, TaskSurfaceKind kind) { store.agents().showTaskSurface(kind); }

void showDisplayMode(WorkspaceStore& store, WorkspaceDisplayMode mode) {
    // The request may be declined while a task is being composed; the section and mode below are
    // set regardless.
    showTaskSurface(store, TaskSurfaceKind::tasks);
    store.selection().setSelectedNavigation(NavigationSection::work);
    store.selection().setDisplayMode(mode);
}

}  // namespace dovede::app::ShellActions
