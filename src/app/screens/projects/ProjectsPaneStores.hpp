#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/platform/ProjectionClock.hpp"
#include "app/platform/StoreLastError.hpp"
#include "core/models/people/Person.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/shell/PresentedSheet.hpp"
#include "core/models/sync/SharedEditHandBackNotice.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {
class ConnectionsStore;
class ProjectsStore;
class Scheduler;
class SharingStore;
class TaskScope;
class TeamsStore;
}  // namespace dovede

namespace dovede::app {

// What the Projects pane and its lifecycle sheet read and start: the projects' lifecycle
// (`projects`), invitations and inviting (`sharing`), teams
// and the owner move (`teams`), the task scope their operations run
// in, and, read through the shell, the account's server workspaces, the signed-in user,
// the working flag, which local project stands for a workspace, the open project, the
// projection clock and locale, the last error and the shell's sheets, which the pane's
// sheets open as.
struct ProjectsPaneStores {
    WorkspaceStoreNotifications notifications;
    ProjectsStore& projects;
    SharingStore& sharing;
    // The owners a project may move to, the owner move, and the companies the invitation
    // rows are told about.
    TeamsStore& teams;
    // The projects' agent-reporting states, for the rows' dots, and turning reporting on
    // for a project created here.
    ConnectionsStore& connections;
    TaskScope& tasks;
    std::function<const std::vector<SharedWorkspace>&()> workspaces;
    std::function<std::optional<UUID>()> viewer;
    std::function<bool()> isWorking;
    std::function<std::optional<ProjectID>(const UUID& workspaceID)> localProjectID;
    std::function<ProjectID()> activeProjectID;
    ProjectionClock clock;
    std::function<std::string()> locale;
    StoreLastError lastError;
    // Opens the sheet over the window, as the shell's sheet table builds it.
    std::function<void(PresentedSheet)> presentSheet;
    // Shows a project's connections (its server project id) on the Connections tab; set
    // by the settings section that holds the pane, none elsewhere.
    std::function<void(const UUID& projectID)> manageConnections = {};
    // What was typed into shared projects that can no longer be opened and was handed back
    // (no project's banner shows it), one notice each, and dismissing one; none elsewhere.
    std::function<std::vector<SharedEditHandBackNotice>()> strandedHandBacks = {};
    std::function<void(std::int64_t handBackID)> dismissHandBack = {};
    // The injected scheduler, whose time says whether a press on a row's decision button
    // lands too soon after the list moved under it; none, and every press counts.
    const Scheduler* scheduler = nullptr;

    // What the section's lists show: the workspaces, invitations and notifications, the
    // working flag and last error, the clock and locale, the bindings, the open project and
    // the catalog, the teams, the agents' reporting and connections, the board and the account.
    static WorkspaceStoreFieldSet fields() {
        using F = WorkspaceStoreField;
        return {F::sharedWorkspaces,      F::pendingInvitations, F::sharedNotifications,  F::isSharedWorkspaceWorking,
                F::lastError,             F::projectionNow,      F::projectionLocale,     F::sharedProjectBindings,
                F::activeProjectID,       F::projects,           F::teamsState,           F::agentReportingStates,
                F::agentConnections,      F::snapshot,           F::loadedAccountEmail, F::sharedEditHandBacks};
    }
    // The create sheet's: the working flag and the teams that may own the project.
    static WorkspaceStoreFieldSet createSheetFields() {
        return {WorkspaceStoreField::isSharedWorkspaceWorking, WorkspaceStoreField::teamsState};
    }
    // The invite sheet's: the working flag.
    static WorkspaceStoreFieldSet inviteSheetFields() { return {WorkspaceStoreField::isSharedWorkspaceWorking}; }
    // A lifecycle sheet's: the workspace it acts on, the working flag, the teams, the
    // bindings, the locale and the account.
    static WorkspaceStoreFieldSet lifecycleSheetFields() {
        using F = WorkspaceStoreField;
        return {F::sharedWorkspaces,      F::isSharedWorkspaceWorking, F::teamsState,
                F::sharedProjectBindings, F::projectionLocale,         F::loadedAccountEmail};
    }
};

}  // namespace dovede::app
