#pragma once

#include <functional>
#include <string>

#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"

namespace dovede {
class AccessStore;
class SharedSyncStore;
class TaskScope;
class TeamsStore;
}  // namespace dovede

namespace dovede::app {

// What the Teams pane and its cards read and start: the teams and their changes, the
// working flag (the sync store's), the signed-in user (the access rules), the store's task
// scope the changes run in, and the locale names are ordered in.
struct TeamsPaneStores {
    WorkspaceStoreNotifications notifications;
    TeamsStore& teams;
    const SharedSyncStore& sync;
    const AccessStore& access;
    TaskScope& tasks;
    std::function<std::string()> locale;

    // The teams, the working flag, and the board (the viewer's person).
    static WorkspaceStoreFieldSet fields() {
        return {WorkspaceStoreField::teamsState, WorkspaceStoreField::isSharedWorkspaceWorking,
                WorkspaceStoreField::snapshot};
    }
};

}  // namespace dovede::app
