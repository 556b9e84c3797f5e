#include "app/shell/ShellActions.hpp"

#include "core/projections/ShellPickerPresentation.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede::app::ShellActions {

void showTaskSurface(WorkspaceStore& store, TaskSurfaceKind kind) {
    if (!ShellPickerPresentation::canShowTaskSurface(store.taskSurfaceKind(), kind, store.isCreatingTask())) {
        return;
    }
    store.setTaskSurfaceKind(kind);
    if (kind == TaskSurfaceKind::tasks && !store.isCreatingTask()) {
        store.sanitizeTaskSelection(store.displayMode());
    }
}

void showDisplayMode(WorkspaceStore& store, WorkspaceDisplayMode mode) {
    showTaskSurface(store, TaskSurfaceKind::tasks);
    store.setSelectedNavigation(NavigationSection::work);
    store.setDisplayMode(mode);
}

}  // namespace dovede::app::ShellActions
