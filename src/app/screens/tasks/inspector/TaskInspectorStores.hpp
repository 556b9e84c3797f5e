#pragma once

#include "app/platform/StoreLastError.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "core/stores/inspector/TaskInspectorWorkspaceStore.hpp"

namespace dovede {
class AttachmentsStore;
class IntroductionStore;
class ProjectsStore;
class SharedSyncStore;
class TaskScope;
}  // namespace dovede

namespace dovede::app {

// What the task inspector reads, changes and listens to: the controller's adapter's stores
// (the selection, edits, board, access rules and the workspace they read, and the store's
// notifications), the projects a task is taken off the board through, the attached files,
// the working flag, the last error a file that cannot be opened leaves, the tour, whose
// step the composer follows and which its draft title and Return move on, and the store's
// own tasks, where a teammate's file shown read-only is downloaded.
struct TaskInspectorStores {
    TaskInspectorWorkspaceStore::Stores inspector;
    ProjectsStore& projects;
    AttachmentsStore& attachments;
    const SharedSyncStore& sync;
    StoreLastError lastError;
    IntroductionStore& introduction;
    TaskScope& tasks;

    static WorkspaceStoreFieldSet fields() { return WorkspaceViewFields::taskInspector(); }
};

}  // namespace dovede::app
