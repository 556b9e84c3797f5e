/*
 * Assembles, for each screen, a bundle of what that screen needs from the one workspace store.
 * Feature stores go in as the store's accessors hand them out, while values that change over time,
 * such as the active project or the locale, go in as lambdas that ask the store again at each
 * call. Those lambdas hold the store by reference, so it must outlive the bundles and the screens
 * keeping them. Larger bundles are composed from smaller ones, and the clock and last-error
 * helpers at the end are shared by many builders.
 */
#include "app/shell/ScreenStores.hpp"

#include <QPointer>
#include <QUrl>

#include <cstdint>

#include "app/platform/ExternalOpener.hpp"
#include "app/screens/tasks/inspector/QtFileChooser.hpp"
#include "app/screens/timeaway/AwayTab.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedRead.hpp"
#include "core/projections/text/OpenFailurePresentation.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"

#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/momentum/MomentumStore.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/sync/SharedAccountScope.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/timeaway/TimeAwayStore.hpp"

namespace dovede::app::ScreenStores {

namespace {

// The signed-in user, as the session loaded in the store names them; none while signed out.
std::function<std::optional<UUID>()> signedInUser(WorkspaceStore& store) {
    // The session is looked up at each call, not when the bundle is built, so a sign-in or
    // sign-out while the screen is open shows in the next answer.
    return [&store]() -> std::optional<UUID> {
        const auto& session = servicesOf(store).account.loadedSession();
        return session ? std::optional(session->user.id) : std::nullopt;
    };
}

}  // namespace

HeadsUpStores headsUp(WorkspaceStore& store) {
    // The braces fill the struct by position, here and in the other builders, so an entry has to
    // keep the place of the member it belongs to; two entries of the same type could be swapped
    // without the compiler noticing.
    return {WorkspaceStoreNotifications(store),
            store.headsUp(),
            store.selection(),
            store.access(),
            store.board(),
            store.assumptions(),
            store.editing(),
            store.projects(),
            store.attachments(),
            store.tasks(),
            store.sync(),
            projectionClock(store),
            lastError(store),
            store.scheduler()};
}

SyncStatusStores syncStatus(WorkspaceStore& store) {
    return {store.sync(), store.access(), store.tasks(), projectionClock(store)};
}

// The snapshot lambda spells out its reference return type because a lambda otherwise returns by
// value, which would copy the whole snapshot at each call.
ProfilePaneStores profile(WorkspaceStore& store, AuthSessionStore& auth) {
    return {WorkspaceStoreNotifications(store),
            auth,
            store.access(),
            store.people(),
            [&store]() -> const WorkspaceSnapshot& { return store.snapshot(); },
            store.tasks(),
            [&store] {
                // Works in two steps. Calling the outer lambda records the current account and
                // project; the function it returns later tells whether both still stand. A check
                // taken in project A answers false once the window is on project B, so work begun
                // in A can tell that its result no longer belongs here.
                return std::function<bool()>([&store, account = SharedAccountScope::capture(servicesOf(store).account),
                                              project = store.activeProjectID()] {
                    // Both halves are needed: the same account may have moved to another project,
                    // and the project comparison alone says nothing about who is signed in.
                    return account.holds(servicesOf(store).account) && store.activeProjectID() == project;
                });
            }};
}

TeamsPaneStores teams(WorkspaceStore& store) {
    return {WorkspaceStoreNotifications(store), store.teams(), store.sync(), store.access(), store.tasks(),
            [&store] { return store.projectionLocale(); }};
}

void openLink(WorkspaceStore& store, ExternalOpener& opener, const QUrl& address, QObject* context) {
    // The answer may come after the caller's `address` is gone, so its text is copied into the
    // callback now. It is the encoded form: a space in the path reads as %20 in the message.
    opener.open(address, context,
                [&store, shown = QString::fromUtf8(address.toEncoded()).toStdString()](const ExternalOpener::Answer& answer) {
                    // A refusal brings its own sentence and is tried first; another failure gets
                    // the general one naming the address. A successful open writes nothing, so an
                    // earlier last error stays as it was.
                    if (answer.refusal) {
                        store.setLastError(*answer.refusal);
                    } else if (answer.failed()) {
                        store.setLastError(OpenFailurePresentation::noApplication(shown));
                    }
                });
}

ImportPaneStores imports(WorkspaceStore& store, std::shared_ptr<ExternalOpener> opener, QObject* pane) {
    const auto& runtime = store.runtime();
    // The link lambda shares ownership of the opener, so the opener lasts at least as long as the
    // lambda does. The pane is held through a QPointer, which turns null when the pane is
    // destroyed and does not keep it alive.
    return {WorkspaceStoreNotifications(store),
            store.imports(),
            [&store] { return store.teams().teamsAvailableForNewProjects(); },
            runtime.backgroundExecutor,
            runtime.mainQueue,
            runtime.scheduler,
            std::make_shared<QtFileChooser>(QStringLiteral("importFileChooser")),
            // Only the pane's fixed https help addresses come here.
            [&store, opener = std::move(opener), pane = QPointer<QObject>(pane)](const QUrl& address) {
                // An address with another scheme, or one arriving after the pane has gone, is
                // dropped without an error. The pane is tested before the call because it becomes
                // the context of the opener's answer.
                if (address.scheme() == QStringLiteral("https") && pane) openLink(store, *opener, address, pane);
            }};
}

ProjectsPaneStores projects(WorkspaceStore& store) {
    // The lambdas reach the feature stores through the workspace store at call time. The sheet
    // callback takes its sheet by value, so it can be moved on into the selection store.
    ProjectsPaneStores stores{WorkspaceStoreNotifications(store),
            store.projects(),
            store.sharing(),
            store.teams(),
            store.connections(),
            store.tasks(),
            [&store]() -> const std::vector<SharedWorkspace>& { return store.sharedWorkspaces(); },
            [&store] { return store.activeAuthUserID(); },
            [&store] { return store.isSharedWorkspaceWorking(); },
            [&store](const UUID& workspaceID) { return store.projects().localProjectID(workspaceID); },
            [&store] { return store.activeProjectID(); },
            projectionClock(store),
            [&store] { return store.projectionLocale(); },
            lastError(store),
            [&store](PresentedSheet sheet) { store.selection().presentSheet(std::move(sheet)); }};
    // The remaining members are set by name after the positional list. Hand-backs are listed by
    // the projects store but dismissed through the shared board store, by their number.
    stores.strandedHandBacks = [&store] { return store.projects().strandedHandBacks(); };
    stores.dismissHandBack = [&store](std::int64_t handBackID) {
        store.sharedBoard().dismissSharedEditHandBack(handBackID);
    };
    // Passed whatever the motion setting, unlike the tour and the project switcher, whose
    // scheduler pointer is null under reduced motion.
    stores.scheduler = &store.scheduler();
    return stores;
}

TourStores tour(WorkspaceStore& store, bool reduceMotion) {
    // Code using this bundle must accept a null scheduler: with `reduceMotion` true the pointer is
    // null, with false it is the store's own.
    return {WorkspaceStoreNotifications(store),
            store.introduction(),
            store.selection(),
            store.editing(),
            [&store]() -> const WorkspaceSnapshot& { return store.snapshot(); },
            [&store]() -> const ProjectID& { return store.activeProjectID(); },
            [&store] { return store.lastError(); },
            reduceMotion ? nullptr : &store.scheduler(),
            {}};
}

ProjectSwitcherStores projectSwitcher(WorkspaceStore& store, bool reduceMotion) {
    // The item count is taken from the snapshot at each call, so it follows the active data. The
    // project ID, bindings and locale come back as references into the store, to be read at once
    // rather than kept across changes.
    return {WorkspaceStoreNotifications(store),
            store.projects(),
            [&store]() -> const ProjectID& { return store.activeProjectID(); },
            [&store] { return store.snapshot().workItems.size(); },
            [&store]() -> const std::vector<SharedWorkspaceProjectBinding>& { return store.sharedProjectBindings(); },
            projectionClock(store),
            [&store]() -> const std::string& { return store.projectionLocale(); },
            reduceMotion ? nullptr : &store.scheduler()};
}

TaskBoardStores taskBoard(WorkspaceStore& store) {
    return {WorkspaceStoreNotifications(store), store.board(),  store.selection(),
            store.editing(),                    store.deletion(), store.access(),
            store.sharedBoard(),                    store.sync(),   store.scheduler(),
            store.introduction()};
}

TaskInspectorStores taskInspector(WorkspaceStore& store) {
    // The inspector's own group of stores is built by TaskInspectorWorkspaceStore; the rest is
    // added here from the same workspace store, so both parts work on the same data.
    return {TaskInspectorWorkspaceStore::storesOf(store), store.projects(), store.attachments(), store.sync(),
            lastError(store), store.introduction(), store.tasks()};
}

AgentBoardStores agentBoard(WorkspaceStore& store) {
    return {WorkspaceStoreNotifications(store), store.agents(), store.selection(), store.tasks(),
            [&store] { return store.activeProjectID(); }, [&store] { return store.projectionLocale(); },
            &store.scheduler(), lastError(store)};
}

ConnectionsPaneStores connections(WorkspaceStore& store) {
    return {WorkspaceStoreNotifications(store),
            store.connections(),
            store.tasks(),
            store.runtime().scheduler,
            signedInUser(store),
            [&store] { return store.projectionNow(); },
            [&store]() -> const TimeZone& { return store.projectionTimeZone(); },
            [&store] { return store.projectionLocale(); },
            [&store] { return store.sharedProjectBindings(); },
            [&store](const AgentConnectRequest& request) {
                // The pane only asks for the sheet: the request is wrapped as the ConnectApp
                // alternative and given to the selection store, which holds what is presented.
                store.selection().presentSheet(PresentedSheet{PresentedSheet::ConnectApp{request}});
            }};
}

AgentConnectSheetStores connectSheet(WorkspaceStore& store, std::shared_ptr<ExternalOpener> opener) {
    // The opener arrives by value and is moved on, so the bundle takes over the caller's share
    // without another reference count.
    return {store.connections(), store.tasks(), [&store] { return store.sharedProjectBindings(); }, std::move(opener)};
}

AgentConsentSheetStores consentSheet(WorkspaceStore& store, std::shared_ptr<ExternalOpener> opener) {
    return {store.connections(), store.tasks(), [&store] { return store.projectionNow(); }, std::move(opener)};
}

AwayTabStores away(WorkspaceStore& store) {
    return {WorkspaceStoreNotifications(store), store.timeAway(), store.tasks(), signedInUser(store)};
}

TasksScreenStores tasks(WorkspaceStore& store) {
    // Board and inspector bundles come from the same store, so a selection made in one is the
    // selection the other reads.
    return {taskBoard(store), taskInspector(store), store.runtime().mainQueue, store.sharedBoard(), lastError(store)};
}

VizaduzeStores vizaduze(WorkspaceStore& store) {
    // The last entry is a factory: each call builds a new AwayTab with a fresh away bundle, and
    // the parent passed in owns the widget. Nothing is built until it is called.
    return {WorkspaceStoreNotifications(store),
            store.momentum(),
            store.selection(),
            [&store] { return store.projectionTimeZone(); },
            [&store] { return store.projectionLocale(); },
            [&store] { return store.timeAway().activeWorkspaceAwayNotes(); },
            [&store] { return store.timeAway().refreshAvailability(); },
            [&store] { return store.timeAway().selfAwayBanner(); },
            [&store](QWidget* parent) -> QWidget* { return new AwayTab(away(store), parent); }};
}

MeetingsStores meetings(WorkspaceStore& store) {
    // The governed read is evaluated at each call, with `isEnabled` handed along as the test it is
    // to use.
    return {WorkspaceStoreNotifications(store), store.headsUp(), [&store] { return store.projectionTimeZone(); },
            [&store] { return store.projectionLocale(); },
            [&store] { return store.momentum().governedMomentum(MomentumGovernedRead::isEnabled); }};
}

SidebarStores sidebar(WorkspaceStore& store, AuthSessionStore* auth) {
    // `auth` is passed on as it came and may be null, whereas the profile bundle takes a reference
    // and so needs a session store.
    return {WorkspaceStoreNotifications(store),
            store.projects(),
            store.selection(),
            store.headsUp(),
            store.access(),
            store.scheduler(),
            [&store] { return store.activeSharedProjectBinding(); },
            auth};
}

ProjectionClock projectionClock(const WorkspaceStore& store) {
    // Hands out a way to ask for the time, not a time: two calls can give different answers, and
    // both come from the store's clock.
    return [&store] { return store.projectionNow(); };
}

StoreLastError lastError(WorkspaceStore& store) {
    // Reading and writing travel as a pair over the same store field, so a sentence set by one
    // screen is what another reads. An empty optional is passed through unchanged.
    return {[&store] { return store.lastError(); },
            [&store](std::optional<std::string> sentence) { store.setLastError(std::move(sentence)); }};
}

}  // namespace dovede::app::ScreenStores
