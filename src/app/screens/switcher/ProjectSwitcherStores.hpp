#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/platform/ProjectionClock.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {
class ProjectsStore;
class Scheduler;
}  // namespace dovede

namespace dovede::app {

// What the project switcher reads, changes and listens to: the projects (the switchable
// ones, and the creation of a new one), the store's notifications, and the few kernel
// values a render reads, each through a function so that nothing is copied: the open
// project, the number of its tasks (never the board itself), the shared project bindings,
// the projection clock and locale "Opened …" is told in.
struct ProjectSwitcherStores {
    WorkspaceStoreNotifications notifications;
    ProjectsStore& projects;
    std::function<const ProjectID&()> activeProjectID;
    std::function<std::size_t()> activeTaskCount;
    std::function<const std::vector<SharedWorkspaceProjectBinding>&()> bindings;
    ProjectionClock now;
    std::function<const std::string&()> locale;
    // Entry, exit and hover animate on it; none with reduced motion.
    Scheduler* scheduler = nullptr;

    // What a render reads: the projects and their catalog entries, the open project and its
    // board (for the task count), the bindings and the workspaces that decide which
    // projects can be opened, and the clock and locale "Opened …" is told in.
    static WorkspaceStoreFieldSet fields() {
        using F = WorkspaceStoreField;
        return {F::snapshot,         F::projects,      F::activeProjectID, F::sharedProjectBindings,
                F::sharedWorkspaces, F::projectionNow, F::projectionLocale};
    }
};

}  // namespace dovede::app
