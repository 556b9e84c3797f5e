#pragma once

#include "app/platform/ProjectionClock.hpp"
#include "app/platform/StoreLastError.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/WorkspaceViewFields.hpp"

namespace dovede {
class AccessStore;
class AssumptionsStore;
class AttachmentsStore;
class BoardStore;
class HeadsUpStore;
class ProjectsStore;
class SelectionStore;
class SharedSyncStore;
class TaskEditingStore;
class Scheduler;
class TaskScope;
}  // namespace dovede

namespace dovede::app {

// What the heads-up section reads, changes and listens to: the inbox and its threads, the
// selection and requested row, the access rules (and the workspace they read), the task
// cards of a blocker, the decisions on assumptions and blockers, the tracked context tasks,
// the attached files (and the store's own tasks, where a file's download runs), the working
// flag, the projection clock ages are told from, and the last error a refused decision
// leaves.
struct HeadsUpStores {
    WorkspaceStoreNotifications notifications;
    const HeadsUpStore& headsUp;
    SelectionStore& selection;
    const AccessStore& access;
    const BoardStore& board;
    AssumptionsStore& assumptions;
    TaskEditingStore& editing;
    ProjectsStore& projects;
    AttachmentsStore& attachments;
    TaskScope& tasks;
    const SharedSyncStore& sync;
    ProjectionClock now;
    StoreLastError lastError;
    const Scheduler& scheduler;

    static WorkspaceStoreFieldSet fields() { return WorkspaceViewFields::headsUp(); }
};

}  // namespace dovede::app
