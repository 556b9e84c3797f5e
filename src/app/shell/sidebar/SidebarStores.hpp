#pragma once

#include <functional>
#include <optional>
#include <unordered_map>

#include "core/models/people/Person.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/WorkspaceViewFields.hpp"

namespace dovede {
class AccessStore;
class AuthSessionStore;
class HeadsUpStore;
class ProjectsStore;
class Scheduler;
class SelectionStore;
}  // namespace dovede

namespace dovede::app {

// What the sidebar reads, changes and listens to: the open project's name and its rename,
// the section and its choice, the sections' badges, the shared members the account row
// names (with the open project's binding), the scheduler its rows change their
// look on, and the session store, none in a window without sign-in (the account then
// reads "Account").
struct SidebarStores {
    WorkspaceStoreNotifications notifications;
    ProjectsStore& projects;
    SelectionStore& selection;
    const HeadsUpStore& headsUp;
    const AccessStore& access;
    Scheduler& scheduler;
    std::function<std::optional<SharedWorkspaceProjectBinding>()> activeBinding;
    AuthSessionStore* auth = nullptr;

    static WorkspaceStoreFieldSet fields() { return WorkspaceViewFields::sidebar(); }
};

}  // namespace dovede::app
