#pragma once

#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

#include "app/platform/FileChooser.hpp"
#include "core/models/teams/SharedTeam.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/importing/ImportsStore.hpp"

namespace dovede {
class BackgroundExecutor;
class ImportsStore;
class MainQueue;
class Scheduler;
}  // namespace dovede

namespace dovede::app {

// What the Import pane holds: the import session, the teams that may own a new project,
// where its reader runs, the clock its spinners turn by, the file chooser, and how a help address opens (fixed https
// addresses only).
struct ImportPaneStores {
    WorkspaceStoreNotifications notifications;
    ImportsStore& imports;
    std::function<std::vector<SharedTeam>()> teamsAvailableForNewProjects;
    BackgroundExecutor& executor;
    MainQueue& mainQueue;
    Scheduler& scheduler;
    std::shared_ptr<FileChooser> chooser;
    std::function<void(const QUrl&)> openLink;

    // The import session, and the teams and workspaces the preview's quota line counts.
    static WorkspaceStoreFieldSet fields() {
        WorkspaceStoreFieldSet set = ImportsStore::fields();
        set.insert(WorkspaceStoreField::teamsState);
        set.insert(WorkspaceStoreField::sharedWorkspaces);
        return set;
    }
};

}  // namespace dovede::app
