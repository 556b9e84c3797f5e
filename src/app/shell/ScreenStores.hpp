#pragma once

#include "app/platform/ProjectionClock.hpp"
#include "app/platform/StoreLastError.hpp"
#include "app/screens/agents/AgentBoardStores.hpp"
#include "app/screens/connections/AgentConnectSheetStores.hpp"
#include "app/screens/connections/AgentConsentSheetStores.hpp"
#include "app/screens/connections/ConnectionsPaneStores.hpp"
#include "app/screens/timeaway/AwayTabStores.hpp"
#include "app/screens/headsup/HeadsUpStores.hpp"
#include "app/screens/importing/ImportPaneStores.hpp"
#include "app/screens/projects/ProjectsPaneStores.hpp"
#include "app/screens/settings/profile/ProfilePaneStores.hpp"
#include "app/screens/settings/teams/TeamsPaneStores.hpp"
#include "app/screens/switcher/ProjectSwitcherStores.hpp"
#include "app/screens/sync/SyncStatusStores.hpp"
#include "app/screens/tasks/TasksScreenStores.hpp"
#include "app/screens/tour/TourStores.hpp"
#include "app/screens/vizaduze/VizaduzeStores.hpp"
#include "app/screens/vizaduze/MeetingsStores.hpp"
#include "app/shell/sidebar/SidebarStores.hpp"

#include <memory>

class QObject;
class QUrl;

namespace dovede {
class AuthSessionStore;
class WorkspaceStore;
}

namespace dovede::app {

class ExternalOpener;

// Each screen's stores, handed out of the one workspace store: the shell holds the store,
// a screen holds only the feature stores (and the store's notifications, clock and last
// error) its struct names.
namespace ScreenStores {

HeadsUpStores headsUp(WorkspaceStore& store);
SyncStatusStores syncStatus(WorkspaceStore& store);
ProfilePaneStores profile(WorkspaceStore& store, AuthSessionStore& auth);
TeamsPaneStores teams(WorkspaceStore& store);
ProjectsPaneStores projects(WorkspaceStore& store);
// The switcher's; `reduceMotion` leaves it without a scheduler.
ProjectSwitcherStores projectSwitcher(WorkspaceStore& store, bool reduceMotion);
TaskBoardStores taskBoard(WorkspaceStore& store);
TaskInspectorStores taskInspector(WorkspaceStore& store);
AgentBoardStores agentBoard(WorkspaceStore& store);
ConnectionsPaneStores connections(WorkspaceStore& store);
// The connect sheet's; vetted addresses open through `opener`.
AgentConnectSheetStores connectSheet(WorkspaceStore& store, std::shared_ptr<ExternalOpener> opener);
// The consent sheet's; its return address opens through `opener`.
AgentConsentSheetStores consentSheet(WorkspaceStore& store, std::shared_ptr<ExternalOpener> opener);
// The Import pane's: the session, the teams for new projects, the platform file dialog and
// the desktop's browser for its help links (whose failure, while `pane` lasts, is the
// store's last error).
ImportPaneStores imports(WorkspaceStore& store, std::shared_ptr<ExternalOpener> opener, QObject* pane);
// A link handed to the desktop through `opener`; when it does not open (and `context` is
// still there), the store's last error says so.
void openLink(WorkspaceStore& store, ExternalOpener& opener, const QUrl& address, QObject* context);
AwayTabStores away(WorkspaceStore& store);
// The board's and the inspector's, with the store's main queue and account.
TasksScreenStores tasks(WorkspaceStore& store);
VizaduzeStores vizaduze(WorkspaceStore& store);
// The "Start Here" tour's; `reduceMotion` leaves it without a scheduler.
TourStores tour(WorkspaceStore& store, bool reduceMotion);
MeetingsStores meetings(WorkspaceStore& store);
// The sidebar's; without a session store the account row reads "Account".
SidebarStores sidebar(WorkspaceStore& store, AuthSessionStore* auth);
ProjectionClock projectionClock(const WorkspaceStore& store);
StoreLastError lastError(WorkspaceStore& store);

}  // namespace ScreenStores

}  // namespace dovede::app
