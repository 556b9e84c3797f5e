#include "app/shell/ScreenRouter.hpp"

#include <QDesktopServices>
#include <QDialog>
#include <QUrl>
#include <QWidget>

#include <array>

#include "app/screens/agents/AgentTaskBoardView.hpp"
#include "app/screens/connections/ConnectionsPane.hpp"
#include "app/screens/headsup/AttachmentRow.hpp"
#include "app/screens/headsup/HeadsUpView.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/screens/settings/general/GeneralPane.hpp"
#include "app/screens/settings/teams/TeamsPane.hpp"
#include "app/screens/sync/SyncStatusPanel.hpp"
#include "app/screens/sync/SyncStatusSheet.hpp"
#include "app/screens/tasks/TasksScreen.hpp"
#include "app/screens/tasks/board/UnblockingConfirmationAlert.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/projections/blockers/UnblockingConfirmationPresentation.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/account/AccountStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

namespace dovede::app {

namespace {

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
        return new AttachmentRow(store.attachments(), ScreenStores::lastError(store), attachment, holder);
    };
    auto openLink = [](const std::string& url) { QDesktopServices::openUrl(QUrl(QString::fromStdString(url))); };
    return new AgentTaskBoardView(ScreenStores::agentBoard(store), attachmentRow, openLink, parent);
}

QWidget* makeHeadsUpScreen(const ScreenEnvironment& environment, QWidget* parent) {
    return new HeadsUpView(ScreenStores::headsUp(environment.store), parent);
}

// The settings tabs the shell fills: panes of the section's own and of other screens. A
// tab without a row (Profile, Projects, Import for now) shows an empty body.
QWidget* makeSettingsScreen(const ScreenEnvironment& environment, QWidget* parent) {
    WorkspaceStore& store = environment.store;
    UserDefaultsStoring* defaults = environment.defaults;
    std::vector<SettingsPaneRow> panes{
        {DovedeSettingsTab::general, [defaults](QWidget* holder) { return new GeneralPane(defaults, holder); }},
        {DovedeSettingsTab::teams, [&store](QWidget* holder) { return new TeamsPane(ScreenStores::teams(store), holder); }},
        {DovedeSettingsTab::connections,
         [&store](QWidget* holder) { return new ConnectionsPane(ScreenStores::connections(store), holder); }},
        {DovedeSettingsTab::sync,
         [&store](QWidget* holder) {
             const auto& session = store.account().loadedSession();
             auto* panel = new SyncStatusPanel(ScreenStores::syncStatus(store),
                                               session ? std::optional(session->user.email) : std::nullopt,
                                               std::string(settingsDeviceNoun(SettingsDevice::computer)), holder);
             panel->refresh();
             return static_cast<QWidget*>(panel);
         }},
    };
    return new SettingsScreen(std::move(panes), parent);
}

const std::array screenRoutes{
    ScreenRoute{"tasks board", NavigationSection::work, TaskSurfaceKind::tasks, WorkspaceDisplayMode::board,
                &makeTasksScreen<WorkspaceDisplayMode::board>},
    ScreenRoute{"tasks focus lists", NavigationSection::work, TaskSurfaceKind::tasks, WorkspaceDisplayMode::focusLists,
                &makeTasksScreen<WorkspaceDisplayMode::focusLists>},
    ScreenRoute{"agents board", NavigationSection::work, TaskSurfaceKind::agents, std::nullopt, &makeAgentsScreen},
    ScreenRoute{"heads-up", NavigationSection::headsUp, std::nullopt, std::nullopt, &makeHeadsUpScreen},
    ScreenRoute{"settings", NavigationSection::settings, std::nullopt, std::nullopt, &makeSettingsScreen},
};

QDialog* makeSyncStatusSheet(const PresentedSheet&, const ScreenEnvironment& environment, QWidget* parent) {
    WorkspaceStore& store = environment.store;
    auto* sheet = new SyncStatusSheet(ScreenStores::syncStatus(store), store.loadedAccountEmail(),
                                      std::string(SyncStatusSheet::deviceNoun), parent);
    QObject::connect(sheet, &QDialog::finished, sheet,
                     [&store] { store.selection().dismissSheet(SheetKind::syncStatus); });
    return sheet;
}

void refreshSyncStatusSheet(QDialog& sheet) {
    if (auto* sync = qobject_cast<SyncStatusSheet*>(&sheet)) sync->refresh();
}

QDialog* makeUnblockingQuestion(const PresentedSheet&, const ScreenEnvironment& environment, QWidget* parent) {
    WorkspaceStore& store = environment.store;
    const auto& pending = store.selection().pendingUnblockingConfirmation();
    if (!pending) return nullptr;
    const auto owners = store.access().blockerOwnerNames();
    const auto owner = owners.find(pending->blockedItemID);
    const auto wording = UnblockingConfirmationPresentation::make(
        pending->taskTitle, pending->blockedTitle,
        owner == owners.end() ? std::nullopt : std::optional<std::string>(owner->second));
    auto* alert = new UnblockingConfirmationAlert(wording, parent);
    QObject::connect(alert, &UnblockingConfirmationAlert::confirmed, alert,
                     [&store] { store.selection().confirmPendingUnblock(); });
    QObject::connect(alert, &UnblockingConfirmationAlert::declined, alert,
                     [&store] { store.selection().cancelPendingUnblock(); });
    return alert;
}

const std::array sheetTable{
    SheetRoute{"sync status", SheetKind::syncStatus, &makeSyncStatusSheet, &refreshSyncStatusSheet},
    SheetRoute{"unblocking question", SheetKind::unblockingQuestion, &makeUnblockingQuestion},
};

}  // namespace

bool ScreenRoute::serves(const ScreenPlace& place) const {
    return section == place.section && (!surface || *surface == place.surface) && (!mode || *mode == place.mode);
}

namespace ScreenRouter {

std::span<const ScreenRoute> routes() { return screenRoutes; }

const ScreenRoute* route(const ScreenPlace& place) {
    for (const auto& row : screenRoutes) {
        if (row.serves(place)) return &row;
    }
    return nullptr;
}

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
