#pragma once

#include <functional>

#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"

namespace dovede {
class AccessStore;
class AuthSessionStore;
class PeopleStore;
class TaskScope;
struct WorkspaceSnapshot;
}  // namespace dovede

namespace dovede::app {

// What the Profile pane reads and starts: the session (its e-mail, its profile name and the
// save to the account server), the viewer and the shared members (the access rules), the
// open project's people and the write of the viewer's person, the store's task scope the
// save runs in, and a hold on the account and project a save started in.
struct ProfilePaneStores {
    // Captures the signed-in account and the open project now; the check it answers says
    // whether both are still the ones open.
    using ScopeHold = std::function<std::function<bool()>()>;

    WorkspaceStoreNotifications notifications;
    AuthSessionStore& auth;
    const AccessStore& access;
    PeopleStore& people;
    std::function<const WorkspaceSnapshot&()> snapshot;
    TaskScope& tasks;
    ScopeHold holdScope;

    // The viewer's person follows the project, its people, the shared members and the
    // loaded account.
    static WorkspaceStoreFieldSet fields() {
        using F = WorkspaceStoreField;
        return {F::snapshot, F::activeProjectID, F::projects, F::sharedWorkspaces, F::loadedAccountEmail};
    }
};

}  // namespace dovede::app
