/*
 * Turns a place in the window, or a sheet the selection store holds open, into a built widget by
 * way of two constant tables. `makeScreen` finds the first screen row that serves the place and
 * runs its builder, while sheet rows are handed out for the caller to build and refresh from.
 * Builders take what a screen needs from the `WorkspaceStore`, mostly through `ScreenStores`, and
 * pass the parent on to the new widget. Many callbacks keep the store by reference, so it must
 * outlive the widgets made here. Sheets report back to the selection store when they are closed or
 * answered, which keeps its record of what is open in step with the window.
 */
#include "app/shell/ScreenRouter.hpp"

#include <QPointer>
#include <QUrl>
#include <QDialog>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <array>
#include <string>
#include <variant>

#include "app/screens/agents/AgentTaskBoardView.hpp"
#include "app/screens/connections/AgentConnectSheet.hpp"
#include "app/screens/connections/ConnectionsPane.hpp"
#include "app/kit/attachments/AttachmentRow.hpp"
#include "app/screens/headsup/HeadsUpView.hpp"
#include "app/screens/projects/CreateProjectSheet.hpp"
#include "app/screens/projects/ProjectLifecycleSheet.hpp"
#include "app/screens/importing/ImportPane.hpp"
#include "app/screens/projects/ProjectsSettingsSection.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/screens/settings/general/ExportDataGroup.hpp"
#include "app/screens/settings/general/GeneralPane.hpp"
#include "app/screens/settings/profile/ProfilePane.hpp"
#include "app/screens/settings/teams/TeamsPane.hpp"
#include "app/screens/sync/SyncStatusPanel.hpp"
#include "app/screens/sync/SyncStatusSheet.hpp"
#include "app/screens/timeaway/AwayTab.hpp"
#include "app/screens/tasks/TasksScreen.hpp"
#include "app/screens/tasks/board/UnblockingConfirmationAlert.hpp"
#include "app/screens/vizaduze/MeetingsView.hpp"
#include "app/screens/vizaduze/VizaduzeScreen.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/projections/blockers/UnblockingConfirmationPresentation.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/worldmodel/WorldModelExportStore.hpp"
#include "core/support/concurrency/OneShotValue.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/platform/UserDefaultsStoring.hpp"

namespace dovede::app {

namespace {

// The mode is a template parameter so that the board and the focus lists can share one body and
// still fit the table's builder signature. A screen keeps the mode it was built with here.
template <WorkspaceDisplayMode mode>
QWidget* makeTasksScreen(const ScreenEnvironment& environment, QWidget* parent) {
    auto* screen = new TasksScreen(ScreenStores::tasks(environment.store), mode, parent);
    screen->setUserDefaults(environment.defaults);
    screen->setReduceMotion(environment.reduceMotion);
    return screen;
}

// The Agents surface: an agent task's files open through the heads-up section's read-only
// row, and a web output's checked address through the desktop.
QWidget* makeAgentsScreen(const ScreenEnvironment& environment, QWidget* parent) {
    WorkspaceStore& store = environment.store;
    auto attachmentRow = [&store](const TaskAttachment& attachment, QWidget* holder) -> QWidget* {
        return new AttachmentRow(store.attachments(), ScreenStores::lastError(store), store.tasks(), attachment, holder);
    };
    // A web output that does not open is said in the window while the board lasts.
    auto board = std::make_shared<QPointer<QObject>>();
    // The view needs this handler in its constructor, before the view itself exists, so the
    // handler holds a shared pointer that is filled in just afterwards. The inner `QPointer` turns
    // null when the view is destroyed, and a link arriving then is dropped. The opener is
    // dereferenced untested, so the environment must carry one by the time a link is opened.
    auto openLink = [&store, opener = environment.opener, board](const std::string& url) {
        // Strict parsing gives an invalid `QUrl` for a malformed address instead of repairing it.
        // A stray `%`, for example, would become `%25` in tolerant mode, and the address opened
        // would differ from the one given.
        if (*board) ScreenStores::openLink(store, *opener, QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode), *board);
    };
    auto* view = new AgentTaskBoardView(ScreenStores::agentBoard(store), attachmentRow, openLink, parent);
    *board = view;
    // Reduced motion is expressed as having no scheduler at all. Otherwise the view borrows the
    // one in the store's runtime and does not own it.
    view->setMotionScheduler(environment.reduceMotion ? nullptr : &store.runtime().scheduler);
    return view;
}

QWidget* makeHeadsUpScreen(const ScreenEnvironment& environment, QWidget* parent) {
    return new HeadsUpView(ScreenStores::headsUp(environment.store), parent);
}

// What Settings refreshes each time it is entered: the agent connections, read alongside
// the rest and awaited last; the shared state the panes show (the teams, the
// invitations); then the agent-reporting states of the projects that shared state lists.
// Leaving Settings cancels all three.
Task<void> settingsEntryRefresh(WorkspaceStore& store) {
    ConnectionsStore& connections = store.connections();
    // Cancelled with this frame when Settings is left first.
    TaskScope alongside;
    // Shared between this frame and the completion callback, so the value stays alive for
    // whichever of them lets go last.
    auto connectionsRead = std::make_shared<OneShotValue<bool>>();
    // Started without waiting, so a slow connections read does not hold back the shared state
    // below.
    alongside.start(connections.refreshAgentConnections(), [connectionsRead] { connectionsRead->give(true); });
    // Without a sync client this step is skipped and the rest still runs.
    if (SharedWorkspaceSyncing* sync = servicesOf(store).account.sharedSyncClient()) co_await sync->refreshSharedWorkspaceState();
    // This has to follow the shared state, which lists the projects whose states are read; run
    // earlier, it would work from the previous list.
    co_await connections.refreshAgentReportingStates(4);
    // Returning before the connections read is done would destroy `alongside` and cancel it, so
    // the frame waits here for the value its callback gives.
    co_await awaitValue(connectionsRead, store.runtime().mainQueue);
}

QWidget* makeVizaduzeScreen(const ScreenEnvironment& environment, QWidget* parent) {
    return new VizaduzeScreen(ScreenStores::vizaduze(environment.store), parent);
}

QWidget* makeMeetingsView(const ScreenEnvironment& environment, QWidget* parent) {
    return new MeetingsView(ScreenStores::meetings(environment.store), parent);
}

// What the "Data" group shows: the export's switch and status line, whether an account is
// signed in, and whether the open project is shared (the project and the bindings).
WorkspaceStoreFieldSet exportDataFields() {
    WorkspaceStoreFieldSet set = WorldModelExportStore::fields();
    // The group's source reads live values, but the group rereads them only when a subscribed
    // field is announced. If the source comes to depend on other state, its field belongs here
    // too, or the group will go on showing an old answer.
    for (const auto field : {WorkspaceStoreField::loadedAccountEmail, WorkspaceStoreField::activeProjectID,
                             WorkspaceStoreField::sharedProjectBindings}) {
        set.insert(field);
    }
    return set;
}

// The General tab's "Data" group over the export's store: the switch hands the store the
// loaded session and the configured server address; "Export Now" starts one run, which
// answers the press in the status line.
ExportDataGroup* makeExportDataGroup(WorkspaceStore& store, UserDefaultsStoring* defaults, QWidget* parent) {
    WorldModelExportStore& exports = store.worldModelExport();
    // A function rather than a value, so the address is looked up at each flip of the switch and a
    // changed setting counts from the next one. Without preferences, or with no address stored, it
    // is the production address.
    const auto baseURL = [defaults] {
        const auto configured = defaults ? defaults->string(AuthSessionStore::apiBaseURLDefaultsKey) : std::nullopt;
        return configured.value_or(AuthSessionStore::productionAPIBaseURLString());
    };
    // Each entry asks the stores again when called and keeps no copy, so a sign-in or a change of
    // project shows at the next refresh. The export run is started on the store's tasks, not on
    // the group, and is therefore not tied to the group's lifetime.
    ExportDataGroup::Source source{
        .isSignedIn = [&store] { return servicesOf(store).account.loadedSession().has_value(); },
        .openProjectIsShared = [&store] { return store.isActiveProjectShared(); },
        .isEnabled = [&exports] { return exports.isEnabled(); },
        .status = [&exports] { return exports.status(); },
        .setEnabled = [&store, &exports, baseURL](bool on) {
            // The session is read at the moment of the switch and may be absent, in which case the
            // export store receives an empty one.
            exports.setEnabled(on, servicesOf(store).account.loadedSession(), baseURL());
        },
        .exportNow = [&store, &exports] { store.tasks().start(exports.exportNow(servicesOf(store).account.loadedSession())); },
    };
    auto* group = new ExportDataGroup(std::move(source), parent);
    // The callback captures the group as a bare pointer, so the subscription must not outlive it.
    // Handing the subscription to the group keeps the two together.
    group->setSubscription(WorkspaceStoreNotifications(store).subscribe(
        exportDataFields(), [group](const WorkspaceStoreFieldSet&) { group->refresh(); }));
    return group;
}

// The settings tabs the shell fills: panes of the section's own and of other screens. A
// tab without a row (Profile without a session store) shows an empty body.
QWidget* makeSettingsScreen(const ScreenEnvironment& environment, QWidget* parent) {
    WorkspaceStore& store = environment.store;
    UserDefaultsStoring* defaults = environment.defaults;
    // These builders may run after this function has returned. They therefore capture the store by
    // reference and the preferences and opener by value, and not `environment`, which is itself
    // only a reference.
    std::vector<SettingsPaneRow> panes{
        {DovedeSettingsTab::general,
         [defaults, &store](QWidget* holder) {
             auto* pane = new GeneralPane(defaults, holder);
             pane->addGroup(makeExportDataGroup(store, defaults, pane));
             return static_cast<QWidget*>(pane);
         }},
        {DovedeSettingsTab::teams, [&store](QWidget* holder) { return new TeamsPane(ScreenStores::teams(store), holder); }},
        {DovedeSettingsTab::projects,
         [&store](QWidget* holder) {
             auto stores = ScreenStores::projects(store);
             // The enclosing settings screen is looked up when the action is used, not when the
             // pane is built. If the holder is not inside a settings screen, the action does
             // nothing.
             stores.manageConnections = [holder](const UUID& projectID) {
                 if (auto* settings = SettingsScreen::enclosing(holder)) settings->manageConnections(projectID);
             };
             return new ProjectsSettingsSection(std::move(stores), holder);
         }},
        {DovedeSettingsTab::connections,
         [&store](QWidget* holder) {
             auto stores = ScreenStores::connections(store);
             if (auto* settings = SettingsScreen::enclosing(holder)) {
                 // The pane gets the address of the settings screen's own focus project and not a
                 // copy, so it can see a project chosen later. Outside a settings screen the field
                 // stays as `ScreenStores` left it.
                 stores.focusProject = &settings->connectionsFocusProject();
             }
             return new ConnectionsPane(std::move(stores), holder);
         }},
        {DovedeSettingsTab::import, [&store, opener = environment.opener](QWidget* holder) {
             return new ImportPane(ScreenStores::imports(store, opener, holder), holder);
         }},
        {DovedeSettingsTab::away, [&store](QWidget* holder) { return new AwayTab(ScreenStores::away(store), holder); }},
        {DovedeSettingsTab::sync,
         [&store](QWidget* holder) {
             // The email is taken once, as the pane is built; with no session loaded the panel is
             // given none.
             const auto& session = servicesOf(store).account.loadedSession();
             auto* panel = new SyncStatusPanel(ScreenStores::syncStatus(store),
                                               session ? std::optional(session->user.email) : std::nullopt,
                                               std::string(settingsDeviceNoun(SettingsDevice::computer)), holder);
             panel->refresh();
             return static_cast<QWidget*>(panel);
         }},
    };
    // The pane's stores take the session store by reference, so the row is added only when there
    // is one to dereference.
    if (AuthSessionStore* auth = environment.authStore) {
        panes.push_back({DovedeSettingsTab::profile, [&store, auth](QWidget* holder) {
                             return new ProfilePane(ScreenStores::profile(store, *auth), holder);
                         }});
    }
    // A function is passed and not a task, because a started coroutine cannot be run again and
    // each entry into Settings needs a fresh refresh.
    return new SettingsScreen(std::move(panes), parent, environment.requestedSettingsTab,
                              [&store] { return settingsEntryRefresh(store); });
}

// An empty surface or mode matches any value. With the agents surface in focus-list mode, the
// first two rows fail on the surface and the agents row serves the place, since it names no mode.
// The first match wins, so a row with empty fields must stand after any narrower row for the same
// section.
const std::array screenRoutes{
    ScreenRoute{"tasks board", NavigationSection::work, TaskSurfaceKind::tasks, WorkspaceDisplayMode::board,
                &makeTasksScreen<WorkspaceDisplayMode::board>},
    ScreenRoute{"tasks focus lists", NavigationSection::work, TaskSurfaceKind::tasks, WorkspaceDisplayMode::focusLists,
                &makeTasksScreen<WorkspaceDisplayMode::focusLists>},
    ScreenRoute{"agents board", NavigationSection::work, TaskSurfaceKind::agents, std::nullopt, &makeAgentsScreen},
    ScreenRoute{"heads-up", NavigationSection::headsUp, std::nullopt, std::nullopt, &makeHeadsUpScreen},
    ScreenRoute{"Vizaduze", NavigationSection::momentum, std::nullopt, std::nullopt, &makeVizaduzeScreen},
    ScreenRoute{"meetings", NavigationSection::meetings, std::nullopt, std::nullopt, &makeMeetingsView},
    ScreenRoute{"settings", NavigationSection::settings, std::nullopt, std::nullopt, &makeSettingsScreen},
};

QDialog* makeSyncStatusSheet(const PresentedSheet&, const ScreenEnvironment& environment, QWidget* parent) {
    WorkspaceStore& store = environment.store;
    auto* sheet = new SyncStatusSheet(ScreenStores::syncStatus(store), store.loadedAccountEmail(),
                                      std::string(SyncStatusSheet::deviceNoun), parent);
    // `finished` comes whether the dialog is accepted, rejected or closed from its title bar, so
    // one connection covers them all. Without it the store would still hold the sheet as open
    // after the user had closed it. The sheet is also the connection's context, which ends the
    // connection when the sheet is destroyed.
    QObject::connect(sheet, &QDialog::finished, sheet,
                     [&store] { store.selection().dismissSheet(SheetKind::syncStatus); });
    return sheet;
}

// The table passes a plain `QDialog`, so the type is checked first; a dialog of another type is
// left untouched.
void refreshSyncStatusSheet(QDialog& sheet) {
    if (auto* sync = qobject_cast<SyncStatusSheet*>(&sheet)) sync->refresh();
}

QDialog* makeUnblockingQuestion(const PresentedSheet&, const ScreenEnvironment& environment, QWidget* parent) {
    WorkspaceStore& store = environment.store;
    const auto& pending = store.selection().pendingUnblockingConfirmation();
    // The question may be gone from the store by the time the sheet is built. The builder then
    // returns null, so callers must be ready for a row that makes no dialog.
    if (!pending) return nullptr;
    // Kept in a local because `owner` is an iterator into this very map and is compared with its
    // end below. A blocked item with no entry gets its wording made without an owner's name.
    const auto owners = store.access().blockerOwnerNames();
    const auto owner = owners.find(pending->blockedItemID);
    const auto wording = UnblockingConfirmationPresentation::make(
        pending->taskTitle, pending->blockedTitle,
        owner == owners.end() ? std::nullopt : std::optional<std::string>(owner->second));
    auto* alert = new UnblockingConfirmationAlert(wording, parent);
    // The answer itself goes to the store, in place of the `dismissSheet` that the other sheets
    // send on `finished`. Both answers need their connection, since an unreported one would leave
    // the question pending.
    QObject::connect(alert, &UnblockingConfirmationAlert::confirmed, alert,
                     [&store] { store.selection().confirmPendingUnblock(); });
    QObject::connect(alert, &UnblockingConfirmationAlert::declined, alert,
                     [&store] { store.selection().cancelPendingUnblock(); });
    return alert;
}

// The connect-an-app sheet for the request it was opened with: the request's project, or
// the open shared project as it is now. Closing it lets the request go.
QDialog* makeConnectAppSheet(const PresentedSheet& presented, const ScreenEnvironment& environment, QWidget* parent) {
    WorkspaceStore& store = environment.store;
    const auto* connect = std::get_if<PresentedSheet::ConnectApp>(&presented.content);
    // The content is a variant, and `get_if` gives null when it holds another kind of sheet.
    // Nothing is built in that case, as there is no request to serve.
    if (connect == nullptr) return nullptr;
    // Read once while the sheet is built, so opening another project later does not change which
    // project this sheet connects. There may be no target, and then only the request can name a
    // project.
    const auto target = store.connections().agentConnectionTargetProject();
    const auto projectID = AgentConnectSheetPresentation::projectID(
        connect->request.projectID, target ? std::optional(target->serverProjectID) : std::nullopt);
    auto* sheet = new AgentConnectSheet(ScreenStores::connectSheet(store, environment.opener), connect->request.kind, projectID, parent);
    QObject::connect(sheet, &QDialog::finished, sheet,
                     [&store] { store.selection().dismissSheet(SheetKind::connectApp); });
    return sheet;
}

// A shared project's lifecycle sheet; a move's notice goes to the Projects pane shown in
// the window.
QDialog* makeProjectLifecycleSheet(const PresentedSheet& sheet, const ScreenEnvironment& environment, QWidget* parent) {
    WorkspaceStore& store = environment.store;
    const auto* ask = std::get_if<PresentedSheet::ProjectLifecycle>(&sheet.content);
    if (!ask) return nullptr;
    // The move callback is held by the dialog's code and may be called when the window is already
    // gone. The guarded pointer is null by then and the notice is dropped instead of reaching a
    // destroyed widget.
    QPointer<QWidget> window(parent);
    auto onMoved = [window](std::string notice) {
        if (window) ProjectsSettingsSection::showMoveNotice(*window, notice);
    };
    auto* dialog = new ProjectLifecycleSheet(ScreenStores::projects(store), ask->workspaceID, ask->action,
                                             std::move(onMoved), parent);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [&store] { store.selection().dismissSheet(SheetKind::projectLifecycle); });
    return dialog;
}

QDialog* makeCreateProjectSheet(const PresentedSheet& sheet, const ScreenEnvironment& environment, QWidget* parent) {
    WorkspaceStore& store = environment.store;
    // Unlike the connect and lifecycle sheets, this one is built even when the content is of
    // another kind; the name then simply starts empty.
    const auto* ask = std::get_if<PresentedSheet::CreateProject>(&sheet.content);
    auto* dialog = new CreateProjectSheet(ScreenStores::projects(store), parent, ask != nullptr ? ask->name : std::string());
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [&store] { store.selection().dismissSheet(SheetKind::createProject); });
    return dialog;
}

// Only the sync status row has a refresh step, so callers must allow for rows without one. Keep
// one row per kind, because `sheetRoute` returns the first it finds.
const std::array sheetTable{
    SheetRoute{"sync status", SheetKind::syncStatus, &makeSyncStatusSheet, &refreshSyncStatusSheet},
    SheetRoute{"unblocking question", SheetKind::unblockingQuestion, &makeUnblockingQuestion},
    SheetRoute{"connect an app", SheetKind::connectApp, &makeConnectAppSheet},
    SheetRoute{"project lifecycle", SheetKind::projectLifecycle, &makeProjectLifecycleSheet},
    SheetRoute{"create project", SheetKind::createProject, &makeCreateProjectSheet},
};

}  // namespace

// The section must always agree, while a surface or mode counts only if the row names one. The
// heads-up row, for instance, serves its section whatever surface and mode the place carries.
bool ScreenRoute::serves(const ScreenPlace& place) const {
    return section == place.section && (!surface || *surface == place.surface) && (!mode || *mode == place.mode);
}

namespace ScreenRouter {

std::span<const ScreenRoute> routes() { return screenRoutes; }

// The order of the rows decides between several that match. The result points into the constant
// table, and is null when no row serves the place.
const ScreenRoute* route(const ScreenPlace& place) {
    for (const auto& row : screenRoutes) {
        if (row.serves(place)) return &row;
    }
    return nullptr;
}

// A place without a row still gets a plain empty widget, so the caller has something to put in its
// layout without special handling. The object name allows that placeholder to be found.
QWidget* makeScreen(const ScreenPlace& place, const ScreenEnvironment& environment, QWidget* parent) {
    if (const auto* row = route(place)) return row->make(environment, parent);
    auto* empty = new QWidget(parent);
    empty->setObjectName("sectionBody");
    return empty;
}

std::span<const SheetRoute> sheetRoutes() { return sheetTable; }

const SheetRoute* sheetRoute(SheetKind kind) {
    for (const auto& row : sheetTable) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

}  // namespace ScreenRouter

}  // namespace dovede::app
