// The screens' scenes: windows over prepared stores, in the states a person meets them,
// each handed to the gallery's pictures (see GalleryPictures.hpp).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QPalette>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <filesystem>
#include <QMenu>
#include <QToolButton>
#include <memory>

#include "AgentScreensGallery.hpp"
#include "GalleryPictures.hpp"
#include "app/kit/sheets/KitAlert.hpp"
#include "app/platform/Symbols.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/ScreenStores.hpp"
#include "app/screens/switcher/NewProjectTileView.hpp"
#include "app/screens/switcher/ProjectSwitcherCardView.hpp"
#include "app/screens/switcher/ProjectSwitcherView.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include <QCheckBox>
#include <QEnterEvent>
#include <QKeyEvent>
#include "app/screens/headsup/HeadsUpCard.hpp"
#include "app/kit/DovedeTooltipBubble.hpp"
#include "app/screens/headsup/HeadsUpView.hpp"
#include "app/screens/projects/InviteMemberSheet.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "app/screens/projects/CreateProjectSheet.hpp"
#include "app/screens/projects/ProjectAgentReporting.hpp"
#include "app/screens/projects/ProjectDetailPane.hpp"
#include "app/screens/projects/ProjectLifecycleSheet.hpp"
#include "app/screens/projects/ProjectsSettingsSection.hpp"
#include "app/screens/vizaduze/MeetingsView.hpp"
#include "app/screens/vizaduze/VizaduzeScreen.hpp"
#include "app/shell/ScreenStores.hpp"
#include "app/shell/WorkspaceHeader.hpp"
#include "core/projections/worldmodel/MomentumGovernedPresentationFactory.hpp"
#include "app/screens/importing/GenericColumnMappingCard.hpp"
#include "app/screens/importing/ImportPane.hpp"
#include "app/screens/importing/ImportPaneParts.hpp"
#include "app/screens/importing/ImportPreviewView.hpp"
#include "app/screens/importing/ImportProgressView.hpp"
#include "app/screens/importing/ImportRecoveryView.hpp"
#include "app/screens/importing/ImportSourceSelectionView.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/screens/settings/profile/ProfilePane.hpp"
#include "app/screens/settings/teams/TeamCard.hpp"
#include "app/screens/settings/teams/TeamsPane.hpp"
#include "core/importing/settings/ImportSettingsStateProjection.hpp"
#include "core/importing/ImportLimits.hpp"
#include "core/stores/importing/ImportsStore.hpp"
#include "app/screens/timeaway/AwayDayField.hpp"
#include "app/screens/timeaway/AwayDeclarationForm.hpp"
#include "app/screens/timeaway/AwayTab.hpp"
#include "app/screens/timeaway/MonthCalendarPicker.hpp"
#include "app/screens/vizaduze/WaitingOnCard.hpp"
#include "core/stores/timeaway/TimeAwayStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include <QDialog>
#include <QMessageBox>
#include <QLineEdit>
#include <QPushButton>
#include <QAction>
#include <QMenu>
#include <QVBoxLayout>
#include "app/screens/tasks/board/BoardColumnHeader.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/screens/tasks/board/UnblockingConfirmationAlert.hpp"
#include "core/models/blockers/UnblockingConfirmation.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "app/platform/AttachmentImageCache.hpp"
#include "app/screens/tasks/inspector/AttachmentPreviewSheet.hpp"
#include "app/screens/tasks/inspector/AttachmentsSection.hpp"
#include "core/services/attachments/AttachmentTransferPolicy.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "app/screens/tasks/inspector/ExpandedTaskEditorSheet.hpp"
#include "app/screens/tasks/inspector/SharedEditHandBackBanner.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/inspector/ReadOnlyTaskInspectorPresentation.hpp"
#include "core/projections/sync/SharedEditHandBackPresentation.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/shell/AuthGate.hpp"
#include "app/screens/sync/SyncStatusSheet.hpp"
#include "app/screens/signin/EmailCodeSignInScreen.hpp"
#include "app/screens/signin/PasswordSignInForm.hpp"
#include "app/screens/signin/SignInPrimaryButton.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/services/auth/AuthProvider.hpp"
#include "core/services/auth/BackendSessionClienting.hpp"
#include "core/services/auth/ClerkAuthProvider.hpp"
#include "core/services/auth/IdentityServiceClienting.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "core/stores/account/AuthRefreshTokenStoring.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "app/screens/tour/IntroductionProjectNameSheet.hpp"
#include "app/screens/tour/IntroductionSpotlightOverlay.hpp"
#include "app/screens/tour/IntroductionTourHost.hpp"
#include "app/shell/MainWindowContent.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/support/platform/InMemoryUserDefaults.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/types/Overloaded.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

using namespace dovede;

namespace {

// A fixed moment, so that relative dates in the pictures do not change from run to run.
const Instant pictureTime = Instant::fromUnixSeconds(std::int64_t{1'796'000'000});

// The window size comes from the gallery so that it is set in one place. Screen, SignInScreen and
// the governed host all take it from here, and saveVizaduze returns to it after its compact
// picture.
QSize pictureWindowSize() { return gallery::windowSize(); }

// Takes the snapshot by value and moves it in, so a caller can hand over a temporary without a
// copy. The other fields of the configuration keep their defaults, and the scenes that need a
// session, bindings or a sync set those on the result before building a Screen.
WorkspaceStore::Configuration pictureConfiguration(WorkspaceSnapshot snapshot) {
    WorkspaceStore::Configuration configuration;
    configuration.snapshot = std::move(snapshot);
    // The clock is a constant, not a reading of the virtual scheduler: Screen::advance makes
    // timers fire but leaves this moment where it is. The sample snapshots are made from the same
    // pictureTime, so ages worked out from the two come out the same in each run.
    configuration.clock = [] { return pictureTime; };
    return configuration;
}

// One window over an in-memory store holding `snapshot`, as the application builds it.
class Screen {
public:
    // The empty braces become an empty std::function, which the other constructor tests before it
    // calls it. This form suits scenes that change the store after the window is up or do not
    // change it at all.
    explicit Screen(WorkspaceSnapshot snapshot) : Screen(pictureConfiguration(std::move(snapshot)), {}) {}

    // A store made from `configuration`; `prepare` runs on it before the window is built.
    Screen(WorkspaceStore::Configuration configuration, const std::function<void(WorkspaceStore&)>& prepare) {
        // The store is given references to the queue, scheduler and executor of this same object,
        // which are declared above it and so already exist here. No thread runs behind it: work
        // posted to the queue waits until settle or advance drains it.
        store_ = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue_, scheduler_, executor_},
                                                  std::move(configuration));
        // Preparation comes before the window is built, so the window's first layout already shows
        // the prepared state. Done afterwards, the same changes would reach a live window as
        // updates and could start the eases that rest has to play out.
        if (prepare) prepare(*store_);
        window_ = std::make_unique<app::MainWindow>(app::MainWindow::Services{*store_, updates_, quitDeferral_, [] {}});
        window_->resize(pictureWindowSize());
        window_->show();
        // Handles the show and layout events Qt has pending. The store's own queue is not drained
        // here, so a scene that depends on posted store work calls settle or rest before its first
        // picture.
        QApplication::processEvents();
    }

    // The reference is good for as long as this Screen lives. It is typed as QWidget because the
    // picture functions need no more; scenes that use the menu actions or the tour cast it back to
    // app::MainWindow, which is what the constructor makes.
    QWidget& window() { return *window_; }
    WorkspaceStore& store() { return *store_; }
    // A new size can move panes and lanes with an ease, so a resize settles and then lets a second
    // pass. Pictures taken right after it show the finished layout and not a step of the
    // transition.
    void resize(QSize size) {
        window_->resize(size);
        settle();
        rest();
    }
    // The order matters: the queue is drained first so that store changes reach the widgets, then
    // Qt's events so that the widgets lay out and repaint. Work that Qt's events post back to the
    // queue stays there until the next call, which is why some scenes settle twice.
    void settle() {
        queue_.runUntilIdle();
        QApplication::processEvents();
    }
    // Lets `seconds` of the store's time pass, and the window catch up.
    void advance(double seconds) {
        // Virtual time moves here without any real waiting. Timers that fall due hand their work
        // to the queue passed in, and settle then brings it to the widgets. Calls with a short
        // time, such as 0.25 or 0.3, catch an animation part of the way through.
        scheduler_.advance(seconds, queue_);
        settle();
    }
    // The window at rest: every ease and card transition the last change started has
    // played to its end, as a person sees it a moment later.
    void rest() { advance(1.0); }

private:
    // The order of these members is part of the design. The store refers to the first three, the
    // window to the store, the updates and the quit deferral. C++ destroys members in reverse
    // order, so the window goes first, then the store, and what they point at goes last.
    ManualMainQueue queue_;
    VirtualScheduler scheduler_;
    InlineBackgroundExecutor executor_;
    // The controller asks this factory for its updater and passes itself in as the listener.
    // NullSoftwareUpdater is therefore the one in place when drawScreens triggers Check for
    // Updates and pictures the answer.
    AppUpdateController updates_{
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
    QuitDeferral quitDeferral_{scheduler_};
    std::unique_ptr<WorkspaceStore> store_;
    std::unique_ptr<app::MainWindow> window_;
};

// An account server that never answers within the picture: a saved session stays being
// checked, and nothing else is asked of it.
class SilentAccountServer final : public BackendSessionClienting {
public:
    // Holds references to the scheduler and queue of its owner. Both must outlive it, which
    // SignInScreen ensures by declaring them before the auth store that keeps this server.
    SilentAccountServer(Scheduler& scheduler, MainQueue& queue) : scheduler_(scheduler), queue_(queue) {}
    Task<std::expected<AuthSession, AuthError>> signup(std::string, std::string) override { return never(); }
    Task<std::expected<AuthSession, AuthError>> login(std::string, std::string) override { return never(); }
    Task<std::expected<AuthSession, AuthError>> exchange(ProviderToken) override { return never(); }
    Task<std::expected<AuthSession, AuthError>> refresh(std::string) override { return never(); }
    Task<std::expected<AuthUser, AuthError>> me(std::string) override {
        // An hour of virtual time. SignInScreen drains its queue but has no way to advance its
        // scheduler, so the wait does not end while a picture is taken and the failure after it is
        // not reached.
        co_await sleep(scheduler_, queue_, 3600);
        co_return std::unexpected(AuthError::transport("No answer."));
    }
    // Reuses the wait in me, as both return a user. Signing out is the one call here that answers
    // at once, so it cannot hold anything up.
    Task<std::expected<AuthUser, AuthError>> updateProfile(std::string, std::string) override { return me({}); }
    Task<std::expected<void, AuthError>> logout(std::string) override { co_return std::expected<void, AuthError>{}; }

private:
    Task<std::expected<AuthSession, AuthError>> never() {
        // The same wait as in me, written again because the four calls that use it return a
        // session and not a user. It needs a return value to compile even though the pictures are
        // over before it gets there.
        co_await sleep(scheduler_, queue_, 3600);
        co_return std::unexpected(AuthError::transport("No answer."));
    }
    Scheduler& scheduler_;
    MainQueue& queue_;
};

// An account server that signs Ann in again from her saved session at once and takes
// every profile name she saves.
class PictureAccountServer final : public BackendSessionClienting {
public:
    // Builds the same session anew for each caller, so no call can alter what the next one sees.
    // The UUID literal must be well formed, because the parsed result is dereferenced without a
    // test.
    static AuthSession annSession() {
        AuthSession session;
        session.user.id = *UUID::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        session.user.email = "ann@example.com";
        session.user.profileDisplayName = "Ann Lee";
        session.tokens = {"access", "refresh"};
        return session;
    }
    Task<std::expected<AuthSession, AuthError>> signup(std::string, std::string) override { co_return annSession(); }
    Task<std::expected<AuthSession, AuthError>> login(std::string, std::string) override { co_return annSession(); }
    Task<std::expected<AuthSession, AuthError>> exchange(ProviderToken) override { co_return annSession(); }
    Task<std::expected<AuthSession, AuthError>> refresh(std::string) override { co_return annSession(); }
    Task<std::expected<AuthUser, AuthError>> me(std::string) override { co_return annSession().user; }
    // Echoes the new name in the answer but does not keep it: a later call to me gives Ann Lee
    // again. That is enough for the profile picture, which shows what the save itself returned.
    Task<std::expected<AuthUser, AuthError>> updateProfile(std::string name, std::string) override {
        AuthUser user = annSession().user;
        user.profileDisplayName = std::move(name);
        co_return user;
    }
    Task<std::expected<void, AuthError>> logout(std::string) override { co_return std::expected<void, AuthError>{}; }
};

// The saved refresh token, held in memory so that no keychain is touched. The token given at
// construction decides the start: a value stands for a saved session to check, no value for a
// person who is signed out. Saving replaces it, deleting clears it, and deleting when there is
// none still succeeds.
class PictureTokenStore final : public AuthRefreshTokenStoring {
public:
    explicit PictureTokenStore(std::optional<std::string> token) : token_(std::move(token)) {}
    std::expected<std::optional<std::string>, AuthError> loadRefreshToken() override { return token_; }
    std::expected<void, AuthError> saveRefreshToken(std::string token) override {
        token_ = std::move(token);
        return {};
    }
    std::expected<void, AuthError> deleteRefreshToken() override {
        token_.reset();
        return {};
    }

private:
    std::optional<std::string> token_;
};

// AuthSessionStore takes a provider beside the server and the token store. This one has nothing of
// its own to sign out from, so its task completes as soon as it is run.
class NoProvider final : public AuthProvider {
public:
    Task<void> signOut() override { co_return; }
};

// The identity service accepting every address, so the code screen reaches its second step.
class AcceptingIdentityService final : public IdentityServiceClienting {
public:
    // Starts out unconfigured and turns configured at the first call to configure, whatever key it
    // is given. The flag is the service's whole state; the attempts themselves are not remembered.
    bool isConfigured() const override { return configured_; }
    void configure(std::string) override { configured_ = true; }
    Task<std::expected<void, IdentityServiceError>> signOut() override {
        co_return std::expected<void, IdentityServiceError>{};
    }
    // The address is ignored and the answer is an attempt, not an error, so the screen goes on to
    // ask for a code. The sign-up and verify calls below answer in the same way, and none of them
    // waits on a timer, so draining the queue is enough to get the answer.
    Task<AttemptResult> startEmailCodeSignIn(std::string) override { co_return attempt(); }
    Task<AttemptResult> createSignUp(std::string) override { co_return attempt(); }
    Task<AttemptResult> sendSignUpEmailCode(IdentityServiceAttempt) override { co_return attempt(); }
    Task<AttemptResult> verifySignInCode(IdentityServiceAttempt, std::string) override { co_return attempt(); }
    Task<AttemptResult> verifySignUpCode(IdentityServiceAttempt, std::string) override { co_return attempt(); }
    Task<std::expected<void, IdentityServiceError>> setActiveSession(std::string) override {
        co_return std::expected<void, IdentityServiceError>{};
    }
    // Succeeds, but with an empty optional: there is no token to hand on. The pictures stop at the
    // code entry and have no use for one.
    Task<std::expected<std::optional<std::string>, IdentityServiceError>> sessionToken(std::string) override {
        co_return std::optional<std::string>{};
    }

private:
    // One fixed attempt for the sign-in and the sign-up path alike. The status is the same after
    // the start, the sending and the verifying, so it says nothing about how far a person has
    // come.
    static AttemptResult attempt() { return IdentityServiceAttempt{"sia_picture", "needs_first_factor", std::nullopt}; }
    bool configured_ = false;
};

// The signed-out window, or the window checking a saved session, as the application
// builds it.
class SignInScreen {
public:
    // The two arguments choose the face of the window. A saved token with no identity service
    // gives the session check, neither gives the password form, and the identity service without a
    // token gives the email code screen. The workspace store behind it gets a clock and no
    // snapshot.
    SignInScreen(std::optional<std::string> savedToken, bool identityService) {
        WorkspaceStore::Configuration configuration;
        configuration.clock = [] { return pictureTime; };
        store_ = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue_, scheduler_, executor_},
                                                  std::move(configuration));
        // The auth store shares ownership of its three helpers, so they need no members of their
        // own here. The scheduler and queue are passed twice, once to the silent server and once
        // to the store, so both run on the same virtual time.
        authStore_ = std::make_unique<AuthSessionStore>(std::make_shared<SilentAccountServer>(scheduler_, queue_),
                                                        std::make_shared<PictureTokenStore>(std::move(savedToken)),
                                                        std::make_shared<NoProvider>(), scheduler_, queue_);
        // Left empty unless the identity service is wanted. An empty factory still goes to the
        // window below and tells it that there is no code sign-in, which leaves the password form.
        std::function<std::shared_ptr<ClerkAuthProvider>()> makeCodeProvider;
        if (identityService) {
            // The capture copies the shared pointer, so the service lives as long as the factory
            // does. A call makes a new provider, yet they talk to the same service and so share
            // its configured flag.
            makeCodeProvider = [client = identity_] { return std::make_shared<ClerkAuthProvider>(client, "pk_picture"); };
        }
        window_ = std::make_unique<app::MainWindow>(app::MainWindow::Services{
            *store_, updates_, quitDeferral_, [] {},
            app::MainWindow::Services::SignIn{*authStore_, scheduler_, defaults_, makeCodeProvider}});
        window_->resize(pictureWindowSize());
        window_->show();
        // Unlike Screen, this constructor drains the queue as well, so the start of the session
        // check has run and the gate has its screen before the first picture. Callers can ask for
        // currentScreen straight away.
        settle();
    }

    app::MainWindow& window() { return *window_; }
    void settle() {
        // No time passes here, by design: advancing the scheduler would move SilentAccountServer
        // towards its failure and the window away from the checking face.
        queue_.runUntilIdle();
        QApplication::processEvents();
    }

private:
    // The same rule of order as in Screen, with the auth store between the workspace store and the
    // window. The window holds references to both stores and to the defaults, so it is declared
    // last and destroyed first.
    ManualMainQueue queue_;
    VirtualScheduler scheduler_;
    InlineBackgroundExecutor executor_;
    InMemoryUserDefaults defaults_;
    std::shared_ptr<AcceptingIdentityService> identity_ = std::make_shared<AcceptingIdentityService>();
    AppUpdateController updates_{
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
    QuitDeferral quitDeferral_{scheduler_};
    std::unique_ptr<WorkspaceStore> store_;
    std::unique_ptr<AuthSessionStore> authStore_;
    std::unique_ptr<app::MainWindow> window_;
};

// A shared project's sync while the workspace server is down: every write finds no
// server, and nothing else is ever asked of it within a picture.
class UnreachableSync final : public SharedWorkspaceSyncing {
public:
    // Answers false, the plain form of a write that did not go through. The three write calls
    // below carry more: they answer with an unreached result and a sentence that can be shown to
    // the person.
    Task<bool> submitSharedCommand(WorkspaceCommand, SharedWriteKind) override { co_return false; }
    Task<SharedWriteResult> submitSharedWrite(WorkspaceCommand, SharedWriteKind) override {
        co_return SharedWriteResult::unreached("Could not connect to the server at http://127.0.0.1:8000.");
    }
    Task<SharedWriteResult> claimWorkItemWrite(WorkItemID, std::optional<WorkspaceCommandID>) override {
        co_return SharedWriteResult::unreached("Could not connect to the server at http://127.0.0.1:8000.");
    }
    Task<SharedWriteResult> releaseWorkItemWrite(WorkItemID, std::optional<WorkspaceCommandID>) override {
        co_return SharedWriteResult::unreached("Could not connect to the server at http://127.0.0.1:8000.");
    }
    // Reports success while dropping the events. No server is there to send any, so the call is
    // present to satisfy the interface, as are the empty methods that follow.
    Task<std::expected<void, SharedEventsApplyFailure>> applySharedEvents(std::vector<SharedWorkspaceEventEnvelope>,
                                                                          std::int64_t, SharedWorkspaceProjectBinding,
                                                                          Closure) override {
        co_return std::expected<void, SharedEventsApplyFailure>{};
    }
    Task<void> refreshSharedWorkspaceState() override { co_return; }
    void hydrateActiveSharedProjectFromCache() override {}
    Task<void> reloadActiveSharedProject() override { co_return; }
    void restoreKeptSharedEdits() override {}
    void forgetSharedEdits() override {}
};

// Declared here because the scenes from raiseAssumptions onwards call these two before their
// definitions, which stand further down in this namespace.
bool save(const QDir& folder, const QString& name, QWidget& widget);
bool saveOver(const QDir& folder, const QString& name, QWidget& window, QWidget& sheet);

// The heads-up section over `snapshot`: the list with each kind of item selected in
// turn, the recently decided tab, and the list's empty state when nothing waits.
// Something of each kind waiting on the viewer beside the sample's blocker: a teammate's
// assumption that tags the viewer, and the viewer's own assumption, challenged by a teammate.
void raiseAssumptions(WorkspaceStore& store) {
    // Needs a known viewer, at least one work item and at least one other person, since all three
    // are dereferenced below without a test. saveHeadsUp checks the first two before it calls
    // this; the sample snapshot supplies the third.
    const auto viewer = store.access().viewerPersonID();
    std::optional<PersonID> teammate;
    // Takes the smallest id that is not the viewer's, not the first one met, so the choice does
    // not depend on the order in which the container lists people. With a viewer person.ann beside
    // person.mira and person.kofi it picks person.kofi.
    for (const auto& [id, person] : store.snapshot().people) {
        if (id != viewer && (!teammate || id.rawValue < teammate->rawValue)) teammate = id;
    }
    std::vector<WorkItemID> linked;
    for (const auto& [id, item] : store.snapshot().workItems) linked.push_back(id);
    // Sorted before it is cut to two, again so that the same tasks are linked in each run. The
    // minimum in the next step guards the other direction: resizing a list of one to two would add
    // an empty id.
    std::ranges::sort(linked, {}, &WorkItemID::rawValue);
    linked.resize(std::min<std::size_t>(linked.size(), 2));
    // Sent as a raw command because the creator has to be the teammate and the viewer is the one
    // tagged. The second assumption goes through the assumptions store instead and is the viewer's
    // own, which the loop below relies on when it compares createdBy with the viewer.
    store.dispatch(WorkspaceCommand{WorkspaceCommand::CreateAssumption{
        store.nextCommandID(), "The retailer keeps the launch window on the 12th",
        "Campaign timing is built around it.", teammate, linked, std::nullopt, {*viewer}, std::nullopt}});
    store.assumptions().createAssumption("Legal signs off on the new packaging claims", "", {linked.front()}, std::nullopt,
                           {*teammate}, std::nullopt);
    for (const auto& [id, assumption] : store.snapshot().assumptions) {
        if (assumption.createdBy == viewer) {
            store.dispatch(WorkspaceCommand{WorkspaceCommand::ChallengeAssumption{
                store.nextCommandID(), id, ChallengeType::hard, teammate,
                "Legal flagged two of the claims last week; they will not sign off as written."}});
        }
    }
}

// A team as the gallery shows it: the viewer ("vee") in the given role beside Amy and,
// when asked, a second owner; one pending invitation; linked to Acme when asked.
SharedTeam galleryTeam(const char* id, const char* name, SharedWorkspaceRole viewerRole, bool linked, bool secondOwner) {
    // The variants are steered by three arguments and the rest is fixed. Passing a different id
    // for each variant makes the pane treat it as another team and not as a change to the one
    // before.
    SharedTeam made;
    made.id = *UUID::parse(id);
    made.name = name;
    made.role = viewerRole;
    made.projectCreationPolicy = TeamCreationPolicy::owners;
    // Membership id and user id are the same value here, which is enough for a list. An absent
    // display name is allowed: Kofi is made that way, so the pictures include a member known by
    // address alone.
    const auto member = [](const char* user, const char* email, std::optional<std::string> shown, SharedWorkspaceRole role) {
        SharedTeamMember made;
        made.id = *UUID::parse(user);
        made.userID = made.id;
        made.email = email;
        made.displayName = std::move(shown);
        made.role = role;
        return made;
    };
    // Amy's role follows from the others so that the team has an owner. With the viewer as owner
    // and no second owner asked for she is a member; with the viewer as member she becomes the
    // owner; with a second owner asked for, both are owners.
    made.members = {member("00000000-0000-0000-0000-0000000000a1", "vee@example.com", "Vee Lindqvist", viewerRole),
                    member("00000000-0000-0000-0000-0000000000b2", "amy@example.com", "Amy Chen",
                           secondOwner || viewerRole == SharedWorkspaceRole::member ? SharedWorkspaceRole::owner
                                                                                   : SharedWorkspaceRole::member),
                    member("00000000-0000-0000-0000-0000000000c3", "kofi@example.com", std::nullopt,
                           SharedWorkspaceRole::member)};
    SharedTeamInvite invite;
    invite.id = *UUID::parse("00000000-0000-0000-0000-0000000000d4");
    invite.invitedEmail = "noor@example.com";
    invite.status = "pending";
    made.invites = {invite};
    // Two project ids, so that the card has a number of projects to speak of. They need not match
    // a workspace in the store.
    made.workspaceIDs = {*UUID::parse("00000000-0000-0000-0000-0000000000e5"), *UUID::parse("00000000-0000-0000-0000-0000000000e6")};
    // The link is set only when asked for and otherwise keeps its default. Its time is a default
    // Instant, not pictureTime, so nothing about the link's age should be read from the picture.
    if (linked) {
        made.companyLink = CompanyLinkState::linked(SharedTeamCompanyLink{*UUID::parse("00000000-0000-0000-0000-0000000000f7"), "Acme", Instant{}});
    }
    return made;
}

// The Settings section: the strip on Profile (signed in, then after a save), General, and
// the Teams pane in its states, with the create sheet refusing a name and the leave question.
bool saveSettings(const QDir& folder) {
    Screen screen(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    // Ann, signed in again from her saved session, for the panes that show the account.
    ManualMainQueue authQueue;
    // The account has a queue and scheduler of its own, apart from the ones inside Screen.
    // Draining one does not move the other, which is why this scene defines its own settle over
    // both.
    VirtualScheduler authScheduler;
    AuthSessionStore auth(std::make_shared<PictureAccountServer>(), std::make_shared<PictureTokenStore>("saved"),
                          std::make_shared<NoProvider>(), authScheduler, authQueue);
    // Starting the task only begins it; draining the queue carries it to the end.
    // PictureAccountServer answers without a timer, so no time has to pass for Ann to be signed
    // in.
    auth.bootstrap().start();
    authQueue.runUntilIdle();
    // The account's queue goes first, so that a finished answer is already in the auth store when
    // the window catches up. It ends with rest and not with a plain settle, so section changes
    // have played out too.
    const auto settle = [&] {
        authQueue.runUntilIdle();
        screen.rest();
    };
    // The auth store is set before the Settings section is opened, so the panes that show the
    // account find it when they are built.
    if (auto* main = screen.window().findChild<app::MainWorkspaceView*>()) main->setAuthStore(&auth);
    screen.store().selection().setSelectedNavigation(NavigationSection::settings);
    settle();
    // Looked up after the navigation has settled, when the section has been built. If it is
    // missing, the whole scene fails at once, since the pictures that follow need it.
    auto* settings = screen.window().findChild<app::SettingsScreen*>();
    if (settings == nullptr) return false;
    bool written = save(folder, "settings-strip-profile", screen.window());
    // The section opens on Profile, so the current pane should be this one. The cast gives null
    // for another pane, and then the saved-name picture is left out while the rest of the scene
    // goes on.
    if (auto* profile = qobject_cast<app::ProfilePane*>(settings->pane())) {
        profile->nameField()->setText("Ann Rivera");
        profile->saveName();
        // The save moves between the account's queue and the window's.
        for (int round = 0; round < 3; ++round) settle();
        // The save stands to the left of the conjunction, here and throughout, so it runs even
        // after an earlier failure. One picture that cannot be written does not stop the others,
        // yet the final answer still turns false. Written the other way round, the first failure
        // would skip everything after it.
        written = save(folder, "settings-profile-saved", screen.window()) && written;
    }
    settings->openTab(DovedeSettingsTab::general);
    screen.rest();
    written = save(folder, "settings-general", screen.window()) && written;
    settings->openTab(DovedeSettingsTab::teams);
    auto& teams = screen.store().teams();
    // The load states are put into the store directly, without a server. A loaded state with an
    // empty list means the answer came and held no teams, which is a different face from the
    // unavailable state pictured after it.
    teams.setTeamsState(TeamsLoadState::loaded({}));
    screen.rest();
    written = save(folder, "settings-teams-empty", screen.window()) && written;
    teams.setTeamsState(TeamsLoadState::unavailable({}));
    screen.rest();
    written = save(folder, "settings-teams-unavailable", screen.window()) && written;
    teams.setTeamsState(TeamsLoadState::loaded(
        {galleryTeam("00000000-0000-0000-0000-000000000101", "Design", SharedWorkspaceRole::owner, false, false)}));
    screen.rest();
    written = save(folder, "settings-teams-owner", screen.window()) && written;
    teams.setTeamsState(TeamsLoadState::loaded(
        {galleryTeam("00000000-0000-0000-0000-000000000102", "Field research", SharedWorkspaceRole::member, false, false)}));
    screen.rest();
    written = save(folder, "settings-teams-member", screen.window()) && written;
    // The ampersand and angle brackets in this name would look different if a label read its text
    // as markup. This variant also carries the company link and the second owner.
    teams.setTeamsState(TeamsLoadState::loaded(
        {galleryTeam("00000000-0000-0000-0000-000000000103", "Acme & <Partners>", SharedWorkspaceRole::owner, true, true)}));
    screen.rest();
    written = save(folder, "settings-teams-linked", screen.window()) && written;
    if (auto* pane = screen.window().findChild<app::TeamsPane*>()) {
        // The sheet is pictured twice, before and after its button is pressed, so it has to stay
        // open when the creation is turned down. It is fetched from the pane each time and not
        // kept in a variable.
        pane->openCreateSheet();
        pane->createNameField()->setText("Acme design");
        screen.rest();
        written = saveOver(folder, "settings-teams-new-team", screen.window(), *pane->createSheet()) && written;
        pane->createButton()->click();
        screen.rest();
        written = saveOver(folder, "settings-teams-create-error", screen.window(), *pane->createSheet()) && written;
        // Closed before the leave question, so that only one sheet stands over the window in the
        // next picture.
        pane->createSheet()->reject();
        // The id is that of the linked team, the last state given to the store. Another team's id
        // would find no card, because each state replaced the one before it.
        if (auto* card = pane->card(*UUID::parse("00000000-0000-0000-0000-000000000103"))) {
            // A disabled Qt button ignores click, so the button is enabled by hand first. The
            // answer is then a rejection, and the team is still there at the end.
            card->button("leave")->setEnabled(true);
            card->button("leave")->click();
            screen.rest();
            if (auto* question = pane->leaveQuestion()) {
                written = saveOver(folder, "settings-teams-leave-question", screen.window(), *question) && written;
                question->reject();
            }
        }
    }
    return written;
}

// The Projects pane: empty, grouped by owner with an owner's and a member's detail, the
// invitations, the recently deleted, the invite refusal, the four lifecycle modes with a
// move's refusal, and the notice when a sheet's project goes.
// The Import tab through its screens: the source cards (each preset, details open, a
// refused choice), reading, a failure, the mapping of one and of three Todoist exports,
// the Jira and custom column mapping, the preview of one and of several projects and past
// the limit of owned projects, the progress of an import that cannot reach the server, an
// unreadable receipt with its discard, and the result.
bool saveImport(const QDir& folder) {
    Screen screen(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    screen.store().selection().setSelectedNavigation(NavigationSection::settings);
    screen.rest();
    auto* settings = screen.window().findChild<app::SettingsScreen*>();
    if (settings == nullptr) return false;
    settings->openTab(DovedeSettingsTab::import);
    screen.rest();
    auto* pane = screen.window().findChild<app::ImportPane*>();
    if (pane == nullptr) return false;
    auto& imports = screen.store().imports();
    // A fixed folder under the system's temporary one. Writing a name again replaces the old
    // content, and the scene counts on that: Launch.csv is first a broken file and later a good
    // one.
    const QDir files(QDir::temp().filePath("dovede-import-gallery"));
    QDir().mkpath(files.path());
    // The length is passed explicitly, so bytes with the value zero are written like the others.
    // The UTF-16 file further down consists of such bytes to nearly a half.
    const auto write = [&](const QString& name, const std::string& content) {
        QFile file(files.filePath(name));
        if (file.open(QIODevice::WriteOnly)) file.write(content.data(), qint64(content.size()));
        return file.fileName();
    };
    // The source has to be pending before the paths are selected, because select is given paths
    // alone and must know how to read them. Settling afterwards takes the session through its
    // read, as the executor works inline.
    const auto choose = [&](ImportSourceChoice source, QStringList paths) {
        pane->setPendingSource(source);
        pane->select(paths);
        screen.settle();
    };
    // Five tasks in three places: two before any section, two under Doing and one under Done. Some
    // have no description. The order matters to the mapping scene below, which addresses a task by
    // its index.
    const std::string launch =
        "TYPE,CONTENT,DESCRIPTION\ntask,Pick a name,Short and clear\ntask,Book the venue,\nsection,Doing\n"
        "task,Write launch copy,Landing page first\ntask,Brief the retailers,\nsection,Done\ntask,Old draft,\n";
    // Three rows with three different statuses, one of them without a description. The same text
    // serves the Jira preset, the custom preset and the refused choice, so those pictures differ
    // by the preset and the number of files and not by the data.
    const std::string jira =
        "Summary,Issue key,Status,Description,Assignee,Priority\n"
        "Fix login on Safari,APP-1,To Do,The form loses focus,Ann,High\n"
        "Ship the release notes,APP-2,In Progress,,Bo,Medium\n"
        "Old crash,APP-3,Done,,Cy,Low\n";

    bool written = save(folder, "settings-import-sources", screen.window());
    // This pointer is used again further down to change the preset, after the pane has been
    // through other stages, so the source selection has to stay alive while another stage is
    // shown.
    auto* source = pane->sourceSelection();
    source->todoistDetails()->setOpen(true);
    source->genericDetails()->setOpen(true);
    screen.settle();
    written = save(folder, "settings-import-sources-details", screen.window()) && written;
    // The custom preset given two files at once is the choice that is refused. The message appears
    // on the source cards themselves, so there is no import to cancel before the next step.
    source->setPreset(GenericCSVImportPreset::custom);
    choose(ImportSourceChoice::generic, {write("a.csv", jira), write("b.csv", jira)});
    written = save(folder, "settings-import-sources-custom-error", screen.window()) && written;
    source->todoistDetails()->setOpen(false);
    source->genericDetails()->setOpen(false);

    // Reading: the window's executor reads at once, so the stage is shown as the session
    // holds it before its read.
    imports.selectWorkspaceImportFile(ImportFileSelection{"unread", ImportFileSelection::Source{
                                                                         ImportFileSelection::Source::Todoist{
                                                                             "Launch", ImportDestinationAuthority::personal()}}});
    // Qt's events alone are handled here. Draining the store's queue as well would run the read
    // and take the session past the stage this picture is meant to show.
    QApplication::processEvents();
    written = save(folder, "settings-import-reading", screen.window()) && written;
    screen.settle();
    written = save(folder, "settings-import-failure", screen.window()) && written;
    // Cancelling returns the session to its start, so the next choice begins afresh. The scene
    // does this after nearly every stage, since a new file is chosen from the source cards.
    imports.cancelWorkspaceImport();
    // The quote opened before task is not closed, so the text ends inside a field. The header is
    // good, which makes the quote the cause of the failure shown.
    choose(ImportSourceChoice::todoist, {write("Launch.csv", "TYPE,CONTENT\n\"task,unclosed\n")});
    written = save(folder, "settings-import-failure-malformed", screen.window()) && written;
    imports.cancelWorkspaceImport();
    // The reader's own refusals: a file over the limit, too many files, a text that is not UTF-8.
    const QString large = write("Archive.csv", "");
    // Grows the empty file to 30 times 1024 times 1024, or 31,457,280 bytes, without writing that
    // much content from here. The reader looks at the size, so what the bytes are does not matter.
    std::filesystem::resize_file(large.toStdString(), 30 * 1024 * 1024);
    choose(ImportSourceChoice::todoist, {large});
    written = save(folder, "settings-import-failure-too-large", screen.window()) && written;
    imports.cancelWorkspaceImport();
    QStringList batch;
    // Makes 26 files, numbered 0 to 25. Each is valid by itself with one task, so their number is
    // the thing that gets refused.
    for (int n = 0; n < 26; ++n) batch << write(QStringLiteral("Project %1.csv").arg(n), "TYPE,CONTENT\ntask,T\n");
    choose(ImportSourceChoice::todoist, batch);
    written = save(folder, "settings-import-failure-too-many-files", screen.window()) && written;
    imports.cancelWorkspaceImport();
    // Builds UTF-16 text by hand: the two-byte mark FF FE, then each letter followed by a zero
    // byte. The 24 characters of the text give 2 plus 48, so 50 bytes. The byte FF cannot occur in
    // UTF-8, which makes the very first byte invalid there.
    std::string wide("\xFF\xFE", 2);
    for (char c : std::string("TYPE,CONTENT\ntask,Hello\n")) wide += std::string{c, '\0'};
    choose(ImportSourceChoice::todoist, {write("Wide.csv", wide)});
    written = save(folder, "settings-import-failure-encoding", screen.window()) && written;
    imports.cancelWorkspaceImport();

    choose(ImportSourceChoice::todoist, {write("Launch.csv", launch)});
    written = save(folder, "settings-import-mapping-one", screen.window()) && written;
    // Gives a pointer, and null when the session is in another stage. The draft is copied out
    // before it is changed, because the update below replaces the state the pointer looks into.
    if (const auto* mapping = imports.importSessionState().as<ImportSessionState::Mapping>()) {
        auto draft = mapping->mapping.draft;
        // Index 2 is the third task of the file, the first one under Doing. Skipping it and
        // clearing the project name leaves a draft with one part left out and one part still to
        // fill in.
        draft.destinations[0].tasks[2].disposition = ImportTaskDisposition::skip();
        draft.destinations[0].projectName = "";
        imports.updateWorkspaceImportMapping(draft);
        // Again without draining the queue: this catches the moment after the edit while the new
        // analysis is still waiting. The settle that follows lets it finish and gives the mixed
        // picture.
        QApplication::processEvents();
        written = save(folder, "settings-import-mapping-reanalysing", screen.window()) && written;
        screen.settle();
        written = save(folder, "settings-import-mapping-mixed", screen.window()) && written;
    }
    imports.cancelWorkspaceImport();
    // Three files in one choice become three destinations within a single import, of five, two and
    // one tasks, so the mapping shows a long list beside short ones.
    choose(ImportSourceChoice::todoist,
           {write("Launch.csv", launch), write("Hiring.csv", "TYPE,CONTENT\ntask,Post the role\ntask,Screen applicants\n"),
            write("Offsite.csv", "TYPE,CONTENT\ntask,Pick dates\n")});
    written = save(folder, "settings-import-mapping-three", screen.window()) && written;
    imports.cancelWorkspaceImport();
    std::string many = "TYPE,CONTENT\n";
    // Adds 24 rows of a type that is not imported as a task, and one task after them. The list of
    // issues is then far longer than the content and has to cope with its own length.
    for (int row = 0; row < 24; ++row) many += "note,Stray note " + std::to_string(row) + "\n";
    many += "task,The one real task\n";
    choose(ImportSourceChoice::todoist, {write("Notes.csv", many)});
    written = save(folder, "settings-import-mapping-many-issues", screen.window()) && written;
    imports.cancelWorkspaceImport();

    source->setPreset(GenericCSVImportPreset::jira);
    choose(ImportSourceChoice::generic, {write("Jira export.csv", jira)});
    written = save(folder, "settings-import-generic-jira", screen.window()) && written;
    imports.cancelWorkspaceImport();
    // The same text as under the Jira preset, now with no columns known in advance, so the two
    // pictures show what the preset fills in.
    source->setPreset(GenericCSVImportPreset::custom);
    choose(ImportSourceChoice::generic, {write("Tracker.csv", jira)});
    written = save(folder, "settings-import-generic-custom", screen.window()) && written;
    imports.cancelWorkspaceImport();

    choose(ImportSourceChoice::todoist, {write("Hiring.csv", "TYPE,CONTENT\ntask,Post the role\n")});
    // The preview is a step of its own after the mapping. This file maps without any edits, so the
    // step can follow directly.
    imports.showWorkspaceImportPreview();
    screen.settle();
    written = save(folder, "settings-import-preview-one", screen.window()) && written;
    imports.cancelWorkspaceImport();
    // The account already owns all but one of the shared projects it may own: a preview of
    // three new projects warns that they pass the limit.
    std::vector<SharedWorkspace> owned;
    // Runs from 1 up to but not including the limit, which leaves one place free. With a limit of
    // 10 it would make nine projects, and the three new ones would bring that to twelve. The
    // number fills two digits of the id, so it has to stay below 100 for the id to parse.
    for (std::int64_t n = 1; n < ImportLimits::maximumOwnedWorkspaces; ++n) {
        SharedWorkspace workspace;
        workspace.id =
            *UUID::parse(QStringLiteral("00000000-0000-0000-0000-0000000006%1").arg(n, 2, 10, QChar('0')).toStdString());
        workspace.name = "Client project " + std::to_string(n);
        workspace.role = SharedWorkspaceRole::owner;
        workspace.updatedAt = pictureTime;
        owned.push_back(std::move(workspace));
    }
    screen.store().setSharedWorkspaces(owned);
    choose(ImportSourceChoice::todoist,
           {write("Launch.csv", launch), write("Hiring.csv", "TYPE,CONTENT\ntask,Post the role\n"),
            write("Offsite.csv", "TYPE,CONTENT\ntask,Pick dates\n")});
    imports.showWorkspaceImportPreview();
    screen.settle();
    written = save(folder, "settings-import-preview-over-quota", screen.window()) && written;
    imports.cancelWorkspaceImport();
    // Cleared again, so that the previews below are not counted against the owned projects made
    // for this one picture.
    screen.store().setSharedWorkspaces({});
    // One stray note, twelve tasks and one more under Done. Beside the short Launch file it makes
    // a long project with something skipped, which is what the two boxes of the preview are about.
    std::string long_ = "TYPE,CONTENT\nnote,A stray note\n";
    for (int row = 0; row < 12; ++row) long_ += "task,Prepare shelf plan " + std::to_string(row + 1) + "\n";
    long_ += "section,Done\ntask,Archived plan\n";
    choose(ImportSourceChoice::todoist, {write("Launch.csv", launch), write("Retail.csv", long_)});
    imports.showWorkspaceImportPreview();
    screen.settle();
    if (auto* preview = pane->preview()) {
        preview->newProjectsBox()->box()->click();
        screen.settle();
    }
    written = save(folder, "settings-import-preview-several", screen.window()) && written;

    // Nobody is signed in here: the destination stops and offers its actions.
    if (auto* preview = pane->preview()) {
        preview->skippedContentBox()->box()->click();
        // The preview's two boxes have been clicked by now, the new projects above and the skipped
        // content just before. The order counts, because a click on a button that is still
        // disabled would do nothing.
        preview->importButton()->click();
        screen.settle();
        written = save(folder, "settings-import-progress", screen.window()) && written;
        // Every status at once, as a longer run shows them one after another.
        ImportSettingsStateProjection statuses;
        statuses.projectCount = 6;
        const auto row = [](std::int64_t index, const char* name, ImportProgressStatus status,
                            std::optional<std::string> detail, std::vector<ImportUserAction> actions) {
            ImportProgressRow made;
            made.index = index;
            made.destinationName = name;
            made.status = status;
            made.detail = std::move(detail);
            made.actions = std::move(actions);
            return made;
        };
        // Six rows with the indices 0 to 5, in step with projectCount. Each has a different
        // status, and the row that needs attention is the one that offers actions.
        statuses.progressRows = {
            row(0, "Launch", ImportProgressStatus::imported, "7 tasks", {}),
            row(1, "Hiring", ImportProgressStatus::checkingResult,
                "The request may have completed; Dovede is checking safely.", {}),
            row(2, "Retail", ImportProgressStatus::needsAttention,
                "Dovede couldn't reach the server. Check your connection and try again.",
                {ImportUserAction::retry, ImportUserAction::skip, ImportUserAction::stop}),
            row(3, "Offsite", ImportProgressStatus::importing, std::nullopt, {}),
            row(4, "Research", ImportProgressStatus::pending, std::nullopt, {}),
            row(5, "Archive", ImportProgressStatus::cancelled, std::nullopt, {}),
        };
        pane->progress()->update(statuses);
        // The update has just replaced the rows, so their layouts are settled by hand before the
        // window is grabbed. Otherwise the picture could be taken while the new rows still lack
        // their final places.
        app::ImportPaneParts::settleLayouts(pane->progress());
        screen.settle();
        written = save(folder, "settings-import-progress-statuses", screen.window()) && written;
        // Cancelling an import that is under way ends in a result and not back at the source
        // cards. That is why the result is pictured next, and why a new import has to be begun
        // explicitly after it.
        imports.cancelWorkspaceImport();
        screen.settle();
        written = save(folder, "settings-import-result", screen.window()) && written;
    }
    imports.beginNewWorkspaceImport();
    screen.settle();

    // Recovery of an import whose outcome was uncertain, each case as the session reaches it.
    PendingWorkspaceImportV1 receipt;
    receipt.attemptID = ImportAttemptID{*UUID::parse("00000000-0000-4000-8000-000000000077")};
    receipt.clientImportID = *UUID::parse("00000000-0000-4000-8000-000000000078");
    receipt.normalizedContentDigest = std::string(64, 'a');
    receipt.sourceFingerprint = std::string(64, 'b');
    receipt.destinationName = "Launch";
    receipt.recordedAt = pictureTime;
    // Begins anew so that no earlier stage is left, then reports the pending import. Only Qt's
    // events are handled, so the checking stage stays on the screen until the failure event below
    // answers it.
    const auto recover = [&] {
        imports.beginNewWorkspaceImport();
        imports.sendWorkspaceImportEvent(ImportEvent{ImportEvent::Recover{PendingWorkspaceImport(receipt, std::nullopt, 0)}});
        QApplication::processEvents();
    };
    recover();
    written = save(folder, "settings-import-recovery-checking", screen.window()) && written;
    imports.sendWorkspaceImportEvent(ImportEvent{ImportEvent::ReceiptLookupFailed{
        0, receipt.attemptID, ImportFailure::of(ImportFailure::Kind::unauthenticated)}});
    screen.settle();
    written = save(folder, "settings-import-recovery-sign-in", screen.window()) && written;
    // The recovery and its answer are sent one right after the other, with the queue drained only
    // afterwards. The prepared answer thus reaches the session before any lookup of its own could,
    // and the same pattern gives the next case.
    imports.sendWorkspaceImportEvent(ImportEvent{ImportEvent::Recover{PendingWorkspaceImport(receipt, std::nullopt, 0)}});
    imports.sendWorkspaceImportEvent(ImportEvent{ImportEvent::ReceiptMissing{0, receipt.attemptID, true}});
    screen.settle();
    written = save(folder, "settings-import-recovery-reselect", screen.window()) && written;
    imports.sendWorkspaceImportEvent(ImportEvent{ImportEvent::Recover{PendingWorkspaceImport(receipt, std::nullopt, 0)}});
    imports.sendWorkspaceImportEvent(ImportEvent{ImportEvent::ExistingReceiptImported{
        0, receipt.attemptID,
        ImportedWorkspaceResult{receipt.clientImportID, *UUID::parse("00000000-0000-4000-8000-000000000900"),
                                *UUID::parse("00000000-0000-4000-8000-000000000901"), 12}}});
    screen.settle();
    written = save(folder, "settings-import-recovery-existing", screen.window()) && written;
    imports.beginNewWorkspaceImport();
    // This time no receipt is passed at all: the stored one cannot be read, so recovery has
    // nothing to look up and offers the discard instead.
    imports.sendWorkspaceImportEvent(
        ImportEvent{ImportEvent::PendingReceiptLoadFailed{PendingWorkspaceImportLoadFailure::corrupt}});
    screen.settle();
    written = save(folder, "settings-import-recovery-corrupt", screen.window()) && written;
    if (auto* discard = pane != nullptr ? pane->recovery()->control(app::ImportRecoveryView::Control::discard) : nullptr) {
        discard->click();
        screen.settle();
        if (auto* question = pane->discardQuestion()) {
            written = saveOver(folder, "settings-import-discard-question", screen.window(), *question) && written;
            question->reject();
            screen.settle();
        }
    }
    if (auto* discard = pane->recovery()->control(app::ImportRecoveryView::Control::discard)) {
        discard->click();
        screen.settle();
        if (auto* question = pane->discardQuestion()) {
            written = saveOver(folder, "settings-import-recovery-discard", screen.window(), *question) && written;
            question->reject();
        }
    }
    return written;
}

// The number fixes the workspace id through its last two digits and also chooses the board mode.
// Member, user and project ids are random, so scenes take them from the returned value and do not
// write them out.
SharedWorkspace galleryWorkspace(int n, std::string name, SharedWorkspaceRole role, int members) {
    SharedWorkspace made;
    made.id = *UUID::parse(QStringLiteral("00000000-0000-0000-0000-0000000002%1").arg(n, 2, 10, QChar('0')).toStdString());
    made.name = std::move(name);
    made.role = role;
    made.updatedAt = pictureTime;
    // The two lists run in parallel and are read with the index modulo four. The empty name in the
    // third place leaves that member without a display name.
    const char* emails[] = {"vee@example.com", "amy@example.com", "kofi@example.com", "noor@example.com"};
    const char* names[] = {"Vee Lindqvist", "Amy Chen", "", "Noor Haddad"};
    for (int index = 0; index < members; ++index) {
        SharedWorkspaceMember member;
        member.id = UUID::random();
        member.userID = UUID::random();
        member.email = emails[index % 4];
        if (*names[index % 4]) member.displayName = names[index % 4];
        // True when both comparisons agree. For an owned workspace, index 0 is the owner and the
        // rest are members. For one where the viewer is a member, index 0 is a member and the
        // others are owners, so the first person has the given role in both cases.
        member.role = (index == 0) == (role == SharedWorkspaceRole::owner) ? SharedWorkspaceRole::owner
                                                                         : SharedWorkspaceRole::member;
        made.members.push_back(member);
    }
    SharedWorkspaceProject project;
    project.id = UUID::random();
    project.workspaceID = made.id;
    // Odd numbers give a collective board and even ones a personal board. Roadmap is number 1 and
    // so collective, while Field notes is number 2 and personal.
    project.boardMode = n % 2 ? ProjectBoardMode::collective : ProjectBoardMode::personal;
    made.projects = {project};
    return made;
}

// A shared project's agent reporting in each of its states, the group alone at the width
// the detail gives it.
bool saveProjectReporting(const QDir& folder) {
    const AgentProjectRef project{*UUID::parse("00000000-0000-0000-0000-000000000401"),
                                  *UUID::parse("00000000-0000-0000-0000-000000000402")};
    // A connected agent in the same project. It is handed to each of the states below, including
    // the ones where reporting is off, so the states differ in the reporting answer alone.
    AgentConnection claude;
    claude.id = *UUID::parse("00000000-0000-0000-0000-000000000403");
    claude.projectID = project.projectID;
    claude.clientKind = AgentConnectionClientKind::claude;
    claude.status = AgentConnectionStatus::connected;
    // The second part of each pair ends the picture's file name. No value at all stands for an
    // answer that has not come yet, which is not the same as the unknown state at the end of the
    // list.
    const std::pair<std::optional<AgentReportingState>, const char*> states[] = {
        {std::nullopt, "checking"},
        {AgentReportingState::on(), "on"},
        {AgentReportingState::off(AgentReportingOff::canTurnOn), "can-turn-on"},
        {AgentReportingState::off(AgentReportingOff::notOwner), "not-owner"},
        {AgentReportingState::off(AgentReportingOff::hasHistory), "has-tasks"},
        {AgentReportingState::unknown(), "unknown"},
    };
    bool written = true;
    for (const auto& [state, name] : states) {
        // Made anew for each state, so nothing from the state before it can remain. The group is
        // its child and is destroyed with it at the end of the round.
        QWidget holder;
        QPalette colours = holder.palette();
        // Shown on its own, this widget would have the default window colour behind it. Setting
        // the palette and letting the widget fill its background gives the group the canvas it
        // stands on inside the application.
        colours.setColor(QPalette::Window, app::Theme::canvas());
        holder.setPalette(colours);
        holder.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&holder);
        column->setContentsMargins(28, 20, 28, 20);
        // The answers are captured by value because the source is moved into the widget and may be
        // asked again later. The last two functions do nothing, so no action in the group can
        // change the state being pictured.
        app::ProjectAgentReporting::Source source{
            [state](const UUID&) { return state; },
            [claude] { return std::vector<AgentConnection>{claude}; },
            [project] { return std::optional<UUID>(project.projectID); },
            [] { return true; },
            [](AgentProjectRef, std::function<void(std::optional<std::string>)>) {},
            [] {},
        };
        column->addWidget(new app::ProjectAgentReporting(std::move(source), project, "Roadmap", &holder));
        holder.resize(640, 160);
        holder.show();
        QCoreApplication::processEvents();
        written = save(folder, QStringLiteral("settings-projects-reporting-") + name, holder) && written;
    }
    return written;
}

bool saveProjects(const QDir& folder) {
    Screen screen(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    screen.store().selection().setSelectedNavigation(NavigationSection::settings);
    screen.rest();
    auto* settings = screen.window().findChild<app::SettingsScreen*>();
    if (settings == nullptr) return false;
    settings->openTab(DovedeSettingsTab::projects);
    screen.rest();
    bool written = save(folder, "settings-projects-empty", screen.window());

    // The workspaces are changed as local values first and put into the store together further
    // down. Each call gives exactly one project, which the bindings below depend on when they read
    // the first entry.
    auto roadmap = galleryWorkspace(1, "Roadmap", SharedWorkspaceRole::owner, 3);
    SharedWorkspaceInvite pending;
    pending.id = UUID::random();
    pending.workspaceID = roadmap.id;
    pending.invitedEmail = "sam@example.com";
    pending.status = "pending";
    roadmap.invites = {pending};
    auto field = galleryWorkspace(2, "Field notes & <drafts>", SharedWorkspaceRole::member, 2);
    field.ownerTeam = SharedWorkspaceOwnerTeam{*UUID::parse("00000000-0000-0000-0000-000000000301"), "Design",
                                               TeamCreationPolicy::everyone, SharedWorkspaceRole::member};
    // The id is kept beside the team itself, so both have to be set to the same team. The viewer
    // is a member of the owning team as well as of the project.
    field.ownerTeamID = field.ownerTeam->id;
    auto launch = galleryWorkspace(3, "Launch", SharedWorkspaceRole::owner, 1);
    auto archive = galleryWorkspace(4, "Archive", SharedWorkspaceRole::owner, 2);
    // Five hours ago here and thirty hours ago for Attic, so one age is under a day and the other
    // over. The viewer owns the first and is a member in the second, which gives two kinds of row
    // in the deleted list.
    archive.deletedAt = pictureTime.addingSeconds(-5 * 3600.0);
    auto attic = galleryWorkspace(5, "Attic", SharedWorkspaceRole::member, 2);
    attic.deletedAt = pictureTime.addingSeconds(-30 * 3600.0);
    // Someone else's personal project the viewer was invited into.
    auto garden = galleryWorkspace(6, "Garden club", SharedWorkspaceRole::member, 3);
    auto& store = screen.store();
    std::vector<SharedWorkspaceProjectBinding> bindings;
    // The projects the viewer owns get a binding to a local project, named after the server's
    // project id. The others are known to the store as shared workspaces without one.
    for (const auto* bound : {&roadmap, &launch, &archive}) {
        bindings.push_back(SharedWorkspaceProjectBinding(ProjectID("shared." + bound->projects[0].id.lowercaseString()),
                                                         bound->id, bound->projects[0].id, bound->name, bound->name,
                                                         bound->role, 0, bound->projects[0].boardMode));
    }
    store.setSharedProjectBindings(bindings);
    store.setSharedWorkspaces({roadmap, field, launch, archive, attic, garden});
    // An invitation as the server lists it, with the notice that names its project.
    SharedWorkspaceInvite invited;
    invited.id = UUID::random();
    invited.workspaceID = UUID::random();
    invited.invitedEmail = "vee@example.com";
    invited.status = "pending";
    invited.expiresAt = pictureTime.addingSeconds(30 * 3600.0);
    // The invitation carries a workspace id but no name. The notice supplies it: it points back
    // through the same workspace id and through the invite id in its payload, in lower case. If
    // those did not match, the name would not find its invitation.
    SharedWorkspaceNotification notice;
    notice.id = UUID::random();
    notice.workspaceID = invited.workspaceID;
    notice.type = "workspace_invite";
    notice.payload = {{"workspace_name", "Spring catalogue"}, {"invite_id", invited.id.lowercaseString()}};
    notice.createdAt = pictureTime.addingSeconds(-3600.0);
    // Puts the invitation and the notice into the inbox in one step, so the pane does not show the
    // one without the other.
    store.sharing().applySharedInboxForTesting({InboundInvitation::project(invited)}, {notice});
    screen.rest();
    auto* pane = screen.window().findChild<app::ProjectsSettingsSection*>();
    if (pane == nullptr) return false;
    pane->select(ProjectsPaneSelection::project(roadmap.id));
    screen.rest();
    written = save(folder, "settings-projects-owner", screen.window()) && written;
    if (auto* menu = pane->actionsButton()->menu()) {
        // popup returns at once, whereas exec would wait for a choice that no one makes here. The
        // point is the button's lower left corner, so the menu hangs below it as it does after a
        // click.
        menu->popup(pane->actionsButton()->mapToGlobal(QPoint(0, pane->actionsButton()->height())));
        screen.rest();
        written = saveOver(folder, "settings-projects-menu", screen.window(), *menu) && written;
        menu->hide();
    }
    pane->select(ProjectsPaneSelection::project(field.id));
    screen.rest();
    written = save(folder, "settings-projects-member", screen.window()) && written;
    pane->select(ProjectsPaneSelection::invitations());
    screen.rest();
    written = save(folder, "settings-projects-invitations", screen.window()) && written;
    pane->select(ProjectsPaneSelection::recentlyDeleted());
    screen.rest();
    written = save(folder, "settings-projects-recently-deleted", screen.window()) && written;

    // The detail belongs to the selected row, and the last selection was the deleted list. Roadmap
    // has to be selected again before its detail pane can be asked for.
    pane->select(ProjectsPaneSelection::project(roadmap.id));
    screen.rest();
    if (auto* detail = qobject_cast<app::ProjectDetailPane*>(pane->detail())) {
        detail->openInviteSheet();
        if (auto* sheet = detail->inviteSheet()) {
            sheet->emailField()->setText("bea@example.com");
            // Sent without a server behind the store, so the sheet stays open with its refusal. An
            // address that looks right keeps the form's own check out of the picture.
            sheet->send();
            screen.rest();
            written = saveOver(folder, "settings-projects-invite-error", screen.window(), *sheet) && written;
            sheet->reject();
        }
    }
    // A team of the viewer's: the create sheet offers it as an owner, the move as a
    // destination.
    SharedTeam crew;
    crew.id = *UUID::parse("00000000-0000-0000-0000-000000000302");
    crew.name = "Crew";
    crew.role = SharedWorkspaceRole::owner;
    store.teams().setTeamsState(TeamsLoadState::loaded({crew}));
    screen.rest();
    auto* main = screen.window().findChild<app::MainWorkspaceView*>();
    // The pane only asks for the sheet. The main workspace view builds and owns it, so it is
    // looked up there by its kind, and the same holds for the lifecycle sheets below.
    pane->showCreateProject();
    screen.rest();
    if (auto* create = main ? qobject_cast<app::CreateProjectSheet*>(main->sheet(SheetKind::createProject)) : nullptr) {
        create->nameField()->setText("Field kit");
        // Crew, set above, adds a second owner row. The test keeps the scene going when there is
        // one row alone, and the picture then shows the default owner.
        if (create->ownerRows().size() > 1) create->ownerRows()[1]->click();
        screen.rest();
        written = saveOver(folder, "settings-projects-create", screen.window(), *create) && written;
        create->helpButton()->click();
        screen.rest();
        if (auto* help = create->helpPopup()) {
            // saveOver places one sheet over the window, but here two lie on top of each other, so
            // the picture is put together by hand. The sheet is drawn first and the help after it,
            // each at its place on the screen mapped back into the window.
            QPixmap picture = screen.window().grab();
            {
                QPainter painter(&picture);
                for (QWidget* over : {static_cast<QWidget*>(create), static_cast<QWidget*>(help)}) {
                    painter.drawPixmap(screen.window().mapFromGlobal(over->mapToGlobal(QPoint(0, 0))), over->grab());
                }
            }
            written = gallery::writePicture(folder, "settings-projects-create-help", picture) && written;
            help->hide();
        }
        // Asked first whether agents may report into the new project.
        create->agentsBox()->setChecked(true);
        create->createButton()->click();
        screen.rest();
        if (auto* question = create->agentsConfirmation()) {
            written = saveOver(folder, "settings-projects-create-agents-question", screen.window(), *question) && written;
            // Rejecting the question means that no project is created. The answer shown next is
            // therefore given to the sheet directly and does not come from a creation.
            question->reject();
            screen.rest();
        }
        // Created, but the server would not turn reporting on.
        create->showCreationAnswer("Field kit", std::nullopt, "Agent reporting isn't available on this server yet.");
        screen.rest();
        written = saveOver(folder, "settings-projects-create-without-reporting", screen.window(), *create) && written;
        create->reject();
        screen.rest();
    }
    // The move comes last because it is the one mode with a second picture. Its sheet is confirmed
    // and then answered, while the other two are shown as filled in.
    const std::pair<ProjectActionItem::Kind, const char*> modes[] = {
        {ProjectActionItem::Kind::remove, "settings-projects-delete"},
        {ProjectActionItem::Kind::transfer, "settings-projects-transfer"},
        {ProjectActionItem::Kind::move, "settings-projects-move"},
    };
    // The lifecycle sheet the window shows, as the shell's sheet table built it.
    const auto lifecycleSheet = [&screen] {
        auto* main = screen.window().findChild<app::MainWorkspaceView*>();
        return main ? qobject_cast<app::ProjectLifecycleSheet*>(main->sheet(SheetKind::projectLifecycle)) : nullptr;
    };
    for (const auto& [kind, name] : modes) {
        pane->requestLifecycle(roadmap.id, kind);
        screen.rest();
        if (auto* sheet = lifecycleSheet()) {
            // The modes do not share all their controls, so each control is used only where it
            // exists. The name is typed in lower case although the project is called Roadmap,
            // which shows how the sheet takes a name that differs in case.
            if (sheet->nameField()) sheet->nameField()->setText("roadmap");
            if (!sheet->choiceRows().empty()) sheet->choiceRows().front()->click();
            // The button is clicked only when enabled, so the picture has the answer to a
            // confirmed move when a destination could be chosen, and the plain form otherwise.
            if (kind == ProjectActionItem::Kind::move && sheet->confirmButton()->isEnabled()) sheet->confirmButton()->click();
            screen.rest();
            written = saveOver(folder, name, screen.window(), *sheet) && written;
            if (kind == ProjectActionItem::Kind::move) {
                // The server asks first whether the project's remote attachments may go.
                sheet->showMoveAnswer(WorkspaceOwnerMoveOutcome::needsDeletionConfirmation());
                screen.rest();
                written = saveOver(folder, "settings-projects-move-warning", screen.window(), *sheet) && written;
            }
            sheet->reject();
        }
    }
    // Leaving is asked for on Field notes, where the viewer is a member; the three modes above
    // were for a project the viewer owns. This sheet is deliberately left open for the next step.
    pane->requestLifecycle(field.id, ProjectActionItem::Kind::leave);
    screen.rest();
    if (auto* sheet = lifecycleSheet()) {
        written = saveOver(folder, "settings-projects-leave", screen.window(), *sheet) && written;
    }
    // Its project goes while the sheet is open: the sheet turns into the gone notice.
    store.setSharedWorkspaces({roadmap, launch, archive, attic, garden});
    screen.rest();
    // The pane's refresh runs from the store's queue and posts the list's new layout; taken
    // before that is delivered, the picture shows the old rows' places as gaps.
    screen.rest();
    QCoreApplication::sendPostedEvents();
    // The sheet is fetched again and must say itself that its project is gone. If it does not,
    // this picture is left out.
    if (auto* gone = lifecycleSheet(); gone && gone->isGone()) {
        written = saveOver(folder, "settings-projects-gone", screen.window(), *gone) && written;
        gone->reject();
    }
    return saveProjectReporting(folder) && written;
}

bool saveHeadsUp(const QDir& folder, WorkspaceSnapshot snapshot, const QString& prefix) {
    Screen screen(std::move(snapshot));
    // With the empty snapshot nothing is raised. The loop over the cards below then finds none,
    // and the scene still gives its two pictures, one for each tab.
    if (!screen.store().snapshot().workItems.empty() && screen.store().access().viewerPersonID()) {
        raiseAssumptions(screen.store());
    }
    screen.store().selection().setSelectedNavigation(NavigationSection::headsUp);
    screen.rest();
    auto* view = screen.window().findChild<app::HeadsUpView*>();
    if (view == nullptr) return false;
    bool written = save(folder, prefix + "needs-you", screen.window());
    // The first part is matched against the start of an item's id and the second becomes part of
    // the file name. One picture is taken for each kind that has a card; a kind with no card gives
    // none.
    const std::array<std::pair<const char*, const char*>, 3> inspectors{
        {{"assumption:", "inspector-assumption"}, {"blocker:", "inspector-blocker"}, {"challenge:", "inspector-challenge"}}};
    for (const auto& [rowPrefix, name] : inspectors) {
        for (auto* card : view->cards()) {
            if (card->item().id().starts_with(rowPrefix)) {
                view->dispatch(HeadsUpScreenAction{HeadsUpScreenAction::SelectItem{card->item().ref()}});
                screen.rest();
                written = save(folder, prefix + name, screen.window()) && written;
                // Leaves the loop right after the first match. Choosing an item can make the view
                // rebuild its list, so neither the card nor the list is used again after the
                // dispatch.
                break;
            }
        }
    }
    // Decide what waits, so the other tab has rows to show.
    for (const auto& item : screen.store().headsUp().headsUpItems()) {
        // Each kind of item has its own way to be decided: confirming, clearing or resolving.
        // std::visit needs an answer for every kind in the variant, so a new kind of item does not
        // compile until it is handled here.
        std::visit(Overloaded{
                       [&](const HeadsUpItem::Ref::Assumption& ref) {
                           screen.store().assumptions().confirmAssumption(ref.id, "The buyer confirmed the date by mail.");
                       },
                       [&](const HeadsUpItem::Ref::Blocker& ref) { screen.store().editing().clearBlocker(ref.id); },
                       [&](const HeadsUpItem::Ref::ChallengeResponse& ref) {
                           screen.store().assumptions().resolveAssumption(ref.id, AssumptionResolutionOutcome::stopped, "");
                       },
                   },
                   item.ref().value);
    }
    screen.settle();
    view->dispatch(HeadsUpScreenAction{HeadsUpScreenAction::ChooseTab{HeadsUpTab::recentlyDecided}});
    screen.rest();
    return save(folder, prefix + "recently-decided", screen.window()) && written;
}

// The Vizaduze section on each tab, at both ranges and at a compact width, and the
// Meetings section; `prefix` names the workspace.
bool saveVizaduze(const QDir& folder, WorkspaceSnapshot snapshot, const QString& prefix) {
    // Used once for the sample and once for an empty workspace. Nothing in it depends on rows
    // being there, so the same series of pictures comes out of both, told apart by the prefix.
    Screen screen(std::move(snapshot));
    screen.store().selection().setSelectedNavigation(NavigationSection::momentum);
    screen.rest();
    auto* view = screen.window().findChild<app::VizaduzeScreen*>();
    if (view == nullptr) return false;
    bool written = save(folder, prefix + "blocking-you", screen.window());
    view->chooseRange(MomentumTimeRange::oneMonth);
    screen.rest();
    written = save(folder, prefix + "blocking-you-month", screen.window()) && written;
    // Back to seven days before the next tab, so that the remaining pictures have the same range.
    // The longer range is shown on the first tab only.
    view->chooseRange(MomentumTimeRange::sevenDays);
    view->chooseTab(MomentumTab::tasksYoureBlocking);
    screen.rest();
    written = save(folder, prefix + "youre-blocking", screen.window()) && written;
    view->chooseTab(MomentumTab::teamPressure);
    screen.rest();
    written = save(folder, prefix + "team-pressure", screen.window()) && written;
    view->chooseTab(MomentumTab::away);
    screen.rest();
    written = save(folder, prefix + "away", screen.window()) && written;
    // The compact picture uses the first tab again, so it can be compared with the wide one. The
    // full size is restored before Meetings, because the window is shared by the whole series.
    view->chooseTab(MomentumTab::tasksBlockingYou);
    screen.resize(QSize(960, 900));
    written = save(folder, prefix + "compact", screen.window()) && written;
    screen.resize(pictureWindowSize());
    screen.store().selection().setSelectedNavigation(NavigationSection::meetings);
    screen.rest();
    return save(folder, prefix + "meetings", screen.window()) && written;
}

// A governed answer for a shared project: three ranked tasks blocking the viewer (one
// private), one the viewer holds, and four people in three pressure bands with a summary.
MomentumGovernedProjection governedMomentumFixture() {
    using A = MomentumWorldModelAvailability;
    // Two null pointers have a meaning here. No title makes the row a private placeholder, and no
    // owner leaves the owner's name unset. The task g2 has both, so it shows what a row may say
    // about a task the viewer must not see.
    const auto task = [](const char* id, const char* title, std::optional<MomentumImpactBand> band,
                         std::vector<std::string> reasons, const char* age, const char* owner) {
        MomentumGovernedTaskRow row;
        row.id = WorkItemID(id);
        row.presentation = title ? MomentumGovernedRowPresentation::visible(title)
                                 : MomentumGovernedRowPresentation::privatePlaceholder();
        row.impactBand = band;
        row.reasonCodes = std::move(reasons);
        row.ageBucket = age;
        if (owner) row.ownerName = owner;
        return row;
    };
    // The band and the trend are plain strings as the server would send them. Of the four people
    // two share the medium band with different trends, so the order and the look within a band can
    // be seen too.
    const auto member = [](const char* id, const char* band, const char* trend, std::vector<std::string> reasons) {
        DovedeMomentumTeamMemberRow row;
        row.personID = PersonID(id);
        row.pressureBand = band;
        row.trend = trend;
        row.visibleReasonCodes = std::move(reasons);
        return row;
    };
    MomentumGovernedProjection projection;
    projection.availability = A::ready;
    projection.projectMode = MomentumProjectMode::shared(ProjectBoardMode::collective);
    projection.tasksBlockingYou = {MomentumGovernedTaskSection::Governed{
        {task("g1", "Sign the venue contract", MomentumImpactBand::high, {"aging_blocker", "decision_wait"},
              "days_8_plus", "Mira"),
         task("g2", nullptr, MomentumImpactBand::medium, {"review_queue"}, "days_3_to_7", nullptr),
         task("g3", "Confirm the caterer's headcount", std::nullopt, {}, "days_0_to_2", "Ann")},
        true}};
    projection.tasksYoureBlocking = {MomentumGovernedTaskSection::Governed{
        {task("g4", "Approve the press kit", MomentumImpactBand::high, {"review_queue"}, "days_3_to_7", "Ann")}, true}};
    DovedeMomentumTeamSummary summary;
    summary.topReasonCodes = {"decision_wait", "review_queue"};
    summary.trend = "rising";
    projection.teamPressure = {MomentumGovernedTeamSection::Governed{
        std::vector{member("person.mira", "high", "rising", {"decision_wait"}),
                    member("person.ann", "medium", "steady", {"review_queue"}),
                    member("person.kofi", "medium", "falling", {}), member("person.noor", "low", "steady", {})},
        summary, A::ready, A::ready}};
    // The rows carry person ids and take their names from here. person.noor is missing from the
    // map, so the fixture has one row whose id has no name to go with it.
    projection.teamMemberNames = {
        {PersonID("person.mira"), "Mira"}, {PersonID("person.ann"), "Ann"}, {PersonID("person.kofi"), "Kofi"}};
    // The state that keeps the Meetings section closed. saveGovernedMomentum uses the same fixture
    // for that picture, so this line matters beyond the momentum tabs.
    projection.secondarySurfaces = {
        {MomentumSecondarySurface::meetingTriage, MomentumSecondarySurfaceState::gatedMissingWorldModelContract}};
    return projection;
}

// A section as the window shows it, under the header with the governed description: the
// governed read is off in the application, so the pictures build the section themselves.
bool saveUnderGovernedHeader(const QDir& folder, const QString& name, Screen& screen, QWidget& content) {
    // The host lives on the stack of this call and borrows the section from the caller. The header
    // and the layout are its own children and go with it.
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, app::Theme::canvas());
    host.setPalette(palette);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(32, 28, 8, 0);
    layout->setSpacing(34);
    // The last argument answers yes to whether the governed description applies. It is given here
    // because the window's own header would answer from the application, where the governed read
    // is off.
    layout->addWidget(new app::WorkspaceHeader(screen.store().selection(), &host, [] { return true; }));
    content.setParent(&host);
    layout->addWidget(&content, 1);
    // The full window height, but 240 less in width, since the host shows the content of the
    // section and not the whole window.
    host.resize(pictureWindowSize().width() - 240, pictureWindowSize().height());
    host.show();
    screen.rest();
    const bool written = save(folder, name, host);
    // Must happen before the host is destroyed. A Qt widget deletes its children, and this one is
    // a local variable of the caller, so it would be destroyed twice. Taking it out also makes it
    // free for the next picture.
    content.setParent(nullptr);
    return written;
}

// The governed momentum layout on each tab, an answer the server withheld, and the
// Meetings section kept closed by the governed projection.
bool saveGovernedMomentum(const QDir& folder) {
    Screen screen(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    auto& store = screen.store();
    // Kept in a variable and not given to the view by value, because the scene replaces it later.
    // It is declared before the view and so outlives it.
    std::optional<MomentumGovernedPresentation> shown =
        MomentumGovernedPresentationFactory::presentation(governedMomentumFixture(), pictureTime);
    store.selection().setSelectedNavigation(NavigationSection::momentum);
    screen.rest();
    auto stores = app::ScreenStores::vizaduze(store);
    // Captures by reference on purpose: the view asks this function when it renders, so a new
    // value in the variable is seen the next time a tab is chosen.
    stores.governedPresentation = [&shown] { return shown; };
    app::VizaduzeScreen view(std::move(stores));
    bool written = saveUnderGovernedHeader(folder, "vizaduze-governed-blocking-you", screen, view);
    view.chooseTab(MomentumTab::tasksYoureBlocking);
    written = saveUnderGovernedHeader(folder, "vizaduze-governed-youre-blocking", screen, view) && written;
    view.chooseTab(MomentumTab::teamPressure);
    written = saveUnderGovernedHeader(folder, "vizaduze-governed-team-pressure", screen, view) && written;

    // The answer as a whole and each of its three sections are marked as denied. The project mode
    // is still filled in, so it is the same kind of project as in the pictures before.
    MomentumGovernedProjection withheld;
    withheld.availability = MomentumWorldModelAvailability::denied;
    withheld.projectMode = MomentumProjectMode::shared(ProjectBoardMode::collective);
    withheld.tasksBlockingYou = {MomentumGovernedTaskSection::Unavailable{MomentumWorldModelAvailability::denied}};
    withheld.tasksYoureBlocking = {MomentumGovernedTaskSection::Unavailable{MomentumWorldModelAvailability::denied}};
    withheld.teamPressure = {MomentumGovernedTeamSection::Unavailable{MomentumWorldModelAvailability::denied}};
    shown = MomentumGovernedPresentationFactory::presentation(withheld, pictureTime);
    // Choosing the tab renders it again from the new presentation.
    view.chooseTab(MomentumTab::tasksBlockingYou);
    written = saveUnderGovernedHeader(folder, "vizaduze-governed-denied", screen, view) && written;

    store.selection().setSelectedNavigation(NavigationSection::meetings);
    screen.rest();
    auto meetingsStores = app::ScreenStores::meetings(store);
    // Meetings asks for the projection itself and not for the presentation. A fresh fixture is
    // made for each question, so nothing here has to stay alive for it.
    meetingsStores.governedMomentum = [] { return std::optional(governedMomentumFixture()); };
    app::MeetingsView meetings(std::move(meetingsStores));
    return saveUnderGovernedHeader(folder, "meetings-governed-closed", screen, meetings) && written;
}

// Fixed ids, because the same people occur in several places that have to agree: the members of
// the workspace, the signed-in session and the holders of the tasks. The owner is named by the
// workspace but is not in its list of members.
const UUID viewerUser = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5a01");
const UUID teammateUser = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5a02");
const UUID ownerUser = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5a03");
const UUID teamWorkspace = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5aff");

// The sample's tasks on a collective board shared by a team of three: the viewer holds
// some tasks, a teammate others, and the rest are there to take.
Screen collectiveBoard() {
    // This id ties the catalog to the binding. The catalog lists the project and also names it as
    // the open one, and the binding makes that open project a shared one.
    const ProjectID project("project.team");
    auto configuration = pictureConfiguration(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    configuration.projectCatalog =
        WorkspaceProjectCatalog{{WorkspaceProject{project, "Team launch", pictureTime, pictureTime, pictureTime,
                                                  std::nullopt, std::nullopt, std::nullopt}},
                                project};
    // The team's id serves as both the workspace and the project on the server. The sync scene
    // relies on that when it gives its server project the same id.
    configuration.sharedProjectBindings = {SharedWorkspaceProjectBinding(
        project, teamWorkspace, teamWorkspace, "Launch team", "Team launch", SharedWorkspaceRole::member, 0,
        ProjectBoardMode::collective)};
    // The last argument links the account to a person of the sample, so that a task's holder and
    // the person on its card are the same. The user id doubles as the membership id.
    const auto member = [](const UUID& user, std::string email, std::string name, std::string personID) {
        return SharedWorkspaceMember{user, user, std::move(email), std::move(name), SharedWorkspaceRole::member,
                                     PersonID(std::move(personID)), pictureTime};
    };
    configuration.sharedWorkspaces = {SharedWorkspace{teamWorkspace,
                                                      "Launch team",
                                                      ownerUser,
                                                      SharedWorkspaceRole::member,
                                                      pictureTime,
                                                      pictureTime,
                                                      {member(viewerUser, "ann@example.com", "Ann", "person.ann"),
                                                       member(teammateUser, "mira@example.com", "Mira", "person.mira")},
                                                      {},
                                                      {},
                                                      std::nullopt,
                                                      std::nullopt,
                                                      std::nullopt}};
    // Signs in the viewer with the user id used below for the claims. With another id the tasks
    // claimed for the viewer would belong to a stranger on this board.
    configuration.loadedSession =
        AuthSession{AuthUser{viewerUser, "ann@example.com", std::string("Ann"), pictureTime}, AuthTokens{"a", "r"}};
    // Returned as a temporary, so the Screen is built directly in the caller's variable and is not
    // moved. That is needed because the store and the window hold references to its other members.
    // Giving it a name first and returning that would ask for a move.
    return Screen(std::move(configuration), [](WorkspaceStore& store) {
        TaskResponsibilityState state;
        // Counts in the order the tasks are listed. With seven tasks the viewer gets 0, 3 and 6,
        // the teammate 1 and 4, and the tasks 2 and 5 are free.
        int index = 0;
        for (const auto& [id, item] : store.snapshot().workItems) {
            // Every third task is the viewer's, every third a teammate's, the rest free.
            const auto holder = index % 3 == 0 ? TaskResponsibility::claimed(viewerUser)
                                : index % 3 == 1 ? TaskResponsibility::claimed(teammateUser)
                                                 : TaskResponsibility::unclaimed();
            // The lifecycle takes over the status the item already has, so assigning holders does
            // not move a card to another lane.
            state.lifecycles.emplace(id, TaskResponsibilityState::Lifecycle::active(holder, item.status));
            ++index;
        }
        // Set together with the lifecycles, so that the state reads as an answer that has arrived
        // and not as one still awaited.
        state.didLoadWorkspace = true;
        store.sharedBoard().setSharedTaskResponsibilityState(std::move(state));
    });
}

// The short form the scenes use. The widget must be shown and settled by the caller, as nothing
// here waits for it.
bool save(const QDir& folder, const QString& name, QWidget& widget) { return gallery::takePicture(folder, name, widget); }

// The window with a sheet where it stands over it, as a person sees both.
bool saveOver(const QDir& folder, const QString& name, QWidget& window, QWidget& sheet) {
    return gallery::takePictureOver(folder, name, window, sheet);
}

// The "Start Here" tour over the window: the welcome card, three coach steps with their
// spotlight (the sidebar row, the board, the Varid Ez inspector), the closing card and
// the sheet that names the first project.
bool saveTour(const QDir& folder) {
    const ProjectID introduction("project.start-here");
    // The snapshot is empty because seeding the introduction fills in the tasks. The catalog must
    // already hold its project as the open one when that happens.
    auto configuration = pictureConfiguration({});
    WorkspaceProject project{introduction, "Start Here", pictureTime, pictureTime, pictureTime};
    project.introductionVersion = 1;
    configuration.projectCatalog = WorkspaceProjectCatalog{{project}, introduction};
    // Seeded in the preparation and not afterwards, so that the tour's welcome card is part of the
    // first window. It needs a signed-in person, who is passed in directly and not taken from a
    // session.
    Screen screen(std::move(configuration), [](WorkspaceStore& store) {
        store.introduction().seedIntroductionIfNeeded(
            AuthUser{viewerUser, "ann@example.com", std::string("Ann"), pictureTime});
    });
    screen.rest();
    auto* tour = qobject_cast<app::MainWindow*>(&screen.window())->content()->tour();
    // Asks for the overlay and its card at each press, since the tour can replace them from step
    // to step. Both button names are tried because the welcome card and the coach steps name
    // theirs differently. Without an overlay it does nothing.
    const auto pressPrimary = [&] {
        auto* overlay = tour->overlay();
        if (overlay == nullptr || overlay->card() == nullptr) return;
        if (auto* button = overlay->card()->findChild<QPushButton*>("coachPrimary")) button->click();
        if (auto* button = overlay->card()->findChild<QPushButton*>("welcomePrimary")) button->click();
        // The next screen marks its controls as it is built; the tour points at them a turn later.
        screen.rest();
        screen.rest();
    };
    bool written = save(folder, "tour-welcome", screen.window());
    // Two presses lead from the welcome card to the step on the sidebar, and one more to the
    // inspector. The next step does not wait for a button but for a task, so the scene makes one.
    pressPrimary();
    pressPrimary();
    written = save(folder, "tour-step-sidebar", screen.window()) && written;
    pressPrimary();
    written = save(folder, "tour-step-inspector", screen.window()) && written;

    // The person's own task, made from the request and linked to it, puts the board on.
    const WorkItemID story("work.introduction.send-to-print");
    // Opens the composer with the request already set as the work to unblock. A task made in the
    // ordinary way would lack that link, and the tour would not go on from it.
    screen.store().selection().openTaskCreatorToUnblock(story, WorkLane::backlog);
    screen.rest();
    for (auto* field : screen.window().findChildren<QLineEdit*>("taskTitleField")) {
        // More than one composer can exist in the window with the same object names, as in the
        // column and in a sheet. Only the one on the screen is filled in, and the loop ends with
        // it.
        if (!field->isVisible()) continue;
        field->setText("Approve final business card details");
        // Qt sends textEdited for a person's typing and not for setText. The signal is raised by
        // hand so that the form learns of the title; without it the form would still hold an empty
        // one.
        Q_EMIT field->textEdited(field->text());
        for (auto* create : screen.window().findChildren<QPushButton*>("createTaskButton")) {
            if (create->isVisible()) create->click();
        }
        break;
    }
    screen.rest();
    // The next step points at the board, so the section with the board has to be the current one
    // when the tour looks for it.
    screen.store().selection().setSelectedNavigation(NavigationSection::work);
    screen.rest();
    written = save(folder, "tour-step-board", screen.window()) && written;

    // Clearing the request's blocker is the last thing the tour waits for, and it brings up the
    // closing card.
    screen.store().editing().clearBlocker(story);
    screen.rest();
    written = save(folder, "tour-closing", screen.window()) && written;
    // The closing card's button is found by the same function as the others. It leads to the sheet
    // for the first project's name, which is rejected after its picture so that no project is
    // made.
    pressPrimary();
    if (auto* sheet = tour->nameSheet()) {
        sheet->nameField()->setText("Launch plan");
        screen.settle();
        written = saveOver(folder, "tour-name-sheet", screen.window(), *sheet) && written;
        sheet->reject();
    }
    return written;
}

// The Away tab on its own, at the width the Settings section gives it: nothing planned,
// two declarations, the form with its calendar open over a shaded range, and a failed load.
bool saveAway(const QDir& folder) {
    Screen screen(SampleWorkspaceFactory::makeSnapshot(pictureTime));
    WorkspaceStore& store = screen.store();
    // What the tab is told, kept in one place that the scene can change between pictures. It is
    // held through a shared pointer, so the functions given to the tab and the scene look at the
    // same object.
    struct Shown {
        AvailabilityLoadState state = AvailabilityLoadState::loaded();
        std::vector<PersonAvailabilityDeclaration> declarations;
    };
    auto shown = std::make_shared<Shown>();
    // Read once from the store, which has the fixed clock, so today is the same day in each run
    // and the calendar opens where the picture expects it.
    const CalendarDay today = store.timeAway().availabilityToday();
    // The tab is given plain functions instead of the live store's answers. Loading does nothing,
    // and saving and removing answer without an error text, so the state changes only where the
    // scene changes it.
    app::AwayTabStores stores{
        WorkspaceStoreNotifications(store),
        TimeAwayStore::fields(),
        store.tasks(),
        [] { return std::optional(*UUID::parse("00000000-0000-0000-0000-0000000000a1")); },
        [shown] { return shown->state; },
        [shown] { return shown->declarations; },
        [today] { return today; },
        []() -> Task<void> { co_return; },
        [](AvailabilityDraft) -> Task<std::optional<std::string>> { co_return std::nullopt; },
        [](UUID) -> Task<std::optional<std::string>> { co_return std::nullopt; }};
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, app::Theme::canvas());
    host.setPalette(palette);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(28, 28, 28, 28);
    auto* tab = new app::AwayTab(stores, &host);
    layout->addWidget(tab);
    host.resize(700, 980);
    host.show();
    // Changing the shared values tells no one, so the tab is asked to refresh before anything is
    // drained. With the drain alone the picture would repeat the one before.
    const auto settle = [&] {
        tab->refresh();
        screen.settle();
    };
    settle();
    bool written = save(folder, "away-empty", host);

    // The declaration's id is fixed, while the person's is random because the tab does not compare
    // it here. Both times are default values and have no part in the picture.
    const auto declaration = [](const char* id, AvailabilityKind kind, AvailabilityMode mode, CalendarDay from,
                                CalendarDay to) {
        return PersonAvailabilityDeclaration{*UUID::parse(id), UUID::random(), kind, mode, from, to, Instant{}, Instant{}};
    };
    // One short period with limited presence and one longer period of full absence that runs over
    // the end of a year, so the date text has to cope with two years in one range.
    shown->declarations = {
        declaration("00000000-0000-0000-0000-000000000201", AvailabilityKind::conference, AvailabilityMode::limited,
                    {2026, 12, 7}, {2026, 12, 9}),
        declaration("00000000-0000-0000-0000-000000000202", AvailabilityKind::holiday, AvailabilityMode::unavailable,
                    {2026, 12, 21}, {2027, 1, 1})};
    settle();
    written = save(folder, "away-two-declarations", host) && written;

    auto* form = tab->form();
    if (auto* holiday = form->reasonMenu()->menu()->findChild<QAction*>("holiday")) holiday->trigger();
    // A click opens the field's calendar, and the cell's signal then stands for the person's
    // choice. The first day goes before the day of return, so that the second field has a start to
    // count from.
    form->firstDayField()->click();
    if (auto* popup = form->firstDayField()->popup()) {
        if (auto* cell = popup->picker()->cell({2026, 12, 1})) Q_EMIT cell->picked({2026, 12, 1});
    }
    form->backDayField()->click();
    if (auto* popup = form->backDayField()->popup()) {
        if (auto* cell = popup->picker()->cell({2026, 12, 5})) Q_EMIT cell->picked({2026, 12, 5});
    }
    settle();
    // The choice has closed the calendar, so it is opened once more. Now both ends are known, and
    // the days from the first to the fifth can be shaded.
    form->backDayField()->click();
    screen.settle();
    if (auto* popup = form->backDayField()->popup()) {
        written = saveOver(folder, "away-form-calendar", host, *popup) && written;
        popup->close();
    }

    // Only the state changes; the two declarations are still in the shared values. A failed load
    // is thus pictured for someone whose plans were already known.
    shown->state = AvailabilityLoadState::failed("The workspace server could not be reached.");
    settle();
    written = save(folder, "away-failed", host) && written;

    // Colleagues' notes beside their names on the Vizaduze waiting-on card.
    const auto person = [](const char* id, const char* name) {
        WaitingOnRow row;
        row.party = WaitingOnRow::Person{PersonID(id), name};
        row.blockerCount = 2;
        row.commonKind = BlockerKind::review;
        row.averageWaitingDays = 4;
        return row;
    };
    app::WaitingOnCard waiting(
        {person("amy", "Amy Chen"), person("noor", "Noor Haddad"), person("kofi", "Kofi Mensah")}, false, nullptr,
        {{PersonID("amy"), MomentumAwayNote{AvailabilityKind::holiday, AvailabilityMode::unavailable, true, {2026, 12, 4}}},
         {PersonID("noor"),
          MomentumAwayNote{AvailabilityKind::conference, AvailabilityMode::limited, false, {2026, 12, 7}}}});
    waiting.setAutoFillBackground(true);
    waiting.setPalette(palette);
    // As tall as a layout makes it at that width: its heading wraps there.
    waiting.resize(300, waiting.hasHeightForWidth() ? waiting.heightForWidth(300) : waiting.sizeHint().height());
    waiting.show();
    screen.settle();
    written = save(folder, "away-notes-waiting-on", waiting) && written;

    // The viewer's own banner, away today in a shared project, over "Tasks you're blocking".
    auto vizaduzeStores = app::ScreenStores::vizaduze(store);
    // Emptied so that opening the screen starts no load of its own, which could replace the banner
    // supplied in the next step.
    vizaduzeStores.refreshTimeAway = {};
    vizaduzeStores.selfAwayBanner = [] {
        return std::optional(MomentumAwayNote{AvailabilityKind::holiday, AvailabilityMode::unavailable, true, {2026, 12, 4}});
    };
    app::VizaduzeScreen blocking(std::move(vizaduzeStores));
    blocking.setAutoFillBackground(true);
    blocking.setPalette(palette);
    blocking.chooseTab(MomentumTab::tasksYoureBlocking);
    blocking.resize(1000, 620);
    blocking.show();
    screen.settle();
    written = save(folder, "away-self-banner", blocking) && written;
    return written;
}

// The project switcher over the window: browsing with a hovered card, the open project's
// card beside a selected one, the new-project form with a name and with the demo ticked,
// and a catalog with nothing to open.
bool saveProjectSwitcher(const QDir& folder) {
    // Goes through the menu action, as a person would, and so also covers the way from the command
    // to the switcher. The result is null when nothing opened, and the callers then give up the
    // scene.
    const auto show = [](Screen& screen) -> app::ProjectSwitcherView* {
        auto& window = static_cast<app::MainWindow&>(screen.window());
        window.action(MenuCommand::switchProject)->trigger();
        screen.rest();
        return window.projectSwitcher();
    };
    // Sends the key straight to the widget, so the window does not have to be active or focused.
    // No release follows, as the switcher acts on the press.
    const auto press = [](QWidget* target, Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &down);
    };
    bool written = true;
    {
        const auto prepare = [](WorkspaceStore& store) {
            // A copy of the sample's board, taken before any project is made. Creating and
            // switching projects changes what the store shows, so the copy is put back at the end
            // of the preparation.
            const auto board = store.snapshot();
            (void)store.projects().createProject("Kitchen renovation", false);
            const auto shared = store.projects().createProject("Autumn launch", false);
            const auto personal = store.projects().createProject("Design reviews with a rather long name", false);
            (void)store.projects().createProject("Reading list", false);
            const auto open = store.projects().createProject("Studio website", false);
            const UUID studio = *UUID::parse("0F5D1D27-8E5B-4F3B-9D5C-6E1A2B3C4D5E");
            const UUID guild = *UUID::parse("1A5D1D27-8E5B-4F3B-9D5C-6E1A2B3C4D5E");
            // Two of the projects become shared ones, once as owner on a collective board and once
            // as member on a personal board. The others stay private, so the cards show both
            // kinds.
            store.setSharedProjectBindings(
                {SharedWorkspaceProjectBinding(*shared, studio, studio, "Northwind Studio", "Autumn launch",
                                               SharedWorkspaceRole::owner, 0, ProjectBoardMode::collective),
                 SharedWorkspaceProjectBinding(*personal, guild, guild, "Design Guild", "Design reviews",
                                               SharedWorkspaceRole::member, 0, ProjectBoardMode::personal)});
            store.projects().switchProject(*open);
            // Opened in turn, hours apart, the open project last.
            auto listed = store.projects().list();
            // Puts the open project first and sorts the rest by name. The second part applies only
            // when neither or both are the open one, which keeps the order consistent for the
            // sort.
            std::ranges::sort(listed, [&](const WorkspaceProject& a, const WorkspaceProject& b) {
                return (a.id == *open) > (b.id == *open) || ((a.id == *open) == (b.id == *open) && a.name < b.name);
            });
            for (std::size_t n = 0; n < listed.size(); ++n) {
                // The gap grows with the square of the place: 0, then 1.5 hours, 6 hours, 13.5
                // hours and a full day. The open project has place 0 and so the latest time, and
                // the labels cover minutes up to days.
                listed[n].lastOpenedAt = pictureTime.addingSeconds(-5400.0 * static_cast<double>(n * n));
            }
            store.setProjects(std::move(listed));
            store.setSnapshot(board);
        };
        Screen screen(pictureConfiguration(SampleWorkspaceFactory::makeSnapshot(pictureTime)), prepare);
        screen.rest();
        auto* switcher = show(screen);
        if (!switcher) return false;
        const auto cards = switcher->cards();
        if (cards.size() > 2) {
            // No pointer is on the screen, so the hover is sent as an event to the third card. The
            // points in it are alike because only the entering counts.
            QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
            QCoreApplication::sendEvent(cards[2], &enter);
        }
        screen.rest();
        written = save(folder, "switcher-browsing-hovered", screen.window()) && written;
        if (cards.size() > 2) {
            // Takes the hover away again. Without it the third card would still look hovered in
            // the next picture, beside the one chosen with the keyboard.
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(cards[2], &leave);
        }
        press(switcher, Qt::Key_Right);
        screen.rest();
        written = save(folder, "switcher-active-and-selected", screen.window()) && written;
        switcher->newProjectTile()->click();
        screen.rest();
        // The name stays in the field for the picture after this one, where the demo box is ticked
        // as well, so the two show what ticking it does to a form already filled in.
        if (auto* field = switcher->findChild<QLineEdit*>("projectSwitcherName")) field->setText("Quarterly review");
        screen.rest();
        written = save(folder, "switcher-new-project-form", screen.window()) && written;
        if (auto* demo = switcher->findChild<QCheckBox*>("projectSwitcherDemo")) demo->setChecked(true);
        screen.rest();
        written = save(folder, "switcher-new-project-demo", screen.window()) && written;
    }
    {
        // With an empty snapshot and no projects added. The switcher must still open: if it does
        // not, the scene fails here and does not write a picture of the bare window.
        Screen empty{WorkspaceSnapshot{}};
        if (!show(empty)) return false;
        written = save(folder, "switcher-no-projects", empty.window()) && written;
    }
    return written;
}

}  // namespace

// The attachments section of a task in the states its files pass through: each step of
// an upload, a team file not fetched yet, fetching, a failed fetch, a file missing, a
// local file waiting to go to the team and going, the composer's picked files, and the
// expanded editor's pictures above the rows.
static bool saveAttachmentSections(const QDir& folder) {
    // The drawn files live here and are removed when the function returns, so the previews have to
    // be read before that.
    QTemporaryDir scratch;
    // The wash covers the full picture first, which is needed because a new QImage starts with
    // undefined pixels. The four boxes begin at 8, 31, 54 and 77 percent of the width and are 17
    // percent wide, so the last ends at 94 percent. The painter is ended before the image is
    // saved.
    const auto drawPicture = [&](const QString& name, QSize size, QColor top, QColor bottom) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        QLinearGradient wash(0, 0, 0, size.height());
        wash.setColorAt(0, top);
        wash.setColorAt(1, bottom);
        painter.fillRect(image.rect(), wash);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 150));
        for (int i = 0; i < 4; ++i) {
            painter.drawRoundedRect(QRectF(size.width() * (0.08 + i * 0.23), size.height() * 0.3, size.width() * 0.17,
                                           size.height() * 0.45),
                                    14, 14);
        }
        painter.end();
        const QString path = scratch.filePath(name);
        image.save(path);
        return path;
    };
    // The blob id follows from the attachment's id, as in blob.a.shelf, so different files do not
    // share one. The size is a given number for the label and is not measured from a file.
    const auto file = [](const char* id, const char* name, AttachmentPreviewKind kind, AttachmentStorageKind storage,
                         std::int64_t size) {
        TaskAttachment attachment;
        attachment.id = AttachmentID(id);
        attachment.workItemID = WorkItemID("work.pricing-research");
        attachment.blobID = AttachmentBlobID(std::string("blob.") + id);
        attachment.filename = name;
        attachment.previewKind = kind;
        attachment.storageKind = storage;
        attachment.byteSize = size;
        return attachment;
    };
    const TaskAttachment shelf =
        file("a.shelf", "Shelf mock-up.png", AttachmentPreviewKind::image, AttachmentStorageKind::remoteAvailable, 2'411'724);
    const TaskAttachment proof =
        file("a.proof", "Packaging proof.pdf", AttachmentPreviewKind::pdf, AttachmentStorageKind::local, 5'242'880);
    const TaskAttachment notes =
        file("a.notes", "Launch notes.txt", AttachmentPreviewKind::text, AttachmentStorageKind::remoteAvailable, 18'432);

    // One picture: its file name, a change to each row's state, the upload to show above the rows
    // and the files. An absent upload means that no progress line is shown.
    struct Shot {
        QString name;
        std::function<void(AttachmentRowState&, const TaskAttachment&)> change;
        std::optional<AttachmentUploadProgress> upload;
        std::vector<TaskAttachment> files;
    };
    // Treats a file kept by the team as not yet fetched and a local one as present. In the picture
    // beside the upload this makes the two rows differ although they share one rule.
    const auto remoteNotHere = [](AttachmentRowState& state, const TaskAttachment& shown) {
        state.fileExists = shown.storageKind == AttachmentStorageKind::local;
    };
    std::vector<Shot> shots;
    namespace Policy = AttachmentTransferPolicy;
    // The six steps are shown without other files, so the progress line stands alone. The change
    // function is empty because there are no rows for it to act on.
    for (const auto& [step, name] :
         std::vector<std::pair<Policy::UploadStep, const char*>>{{Policy::UploadStep::preparing, "preparing"},
                                                                 {Policy::UploadStep::creating, "creating"},
                                                                 {Policy::UploadStep::uploading, "uploading"},
                                                                 {Policy::UploadStep::retrying, "retrying"},
                                                                 {Policy::UploadStep::verifying, "verifying"},
                                                                 {Policy::UploadStep::syncing, "syncing"}}) {
        shots.push_back({QString("attachments-upload-") + name, [](auto&, const auto&) {},
                         Policy::progress(step, "Packaging proof.pdf"), {}});
    }
    shots.push_back({"attachments-upload-beside-files", remoteNotHere, Policy::progress(Policy::UploadStep::uploading,
                                                                                        "Retail deck.key"),
                     {shelf, proof}});
    shots.push_back({"attachments-remote", remoteNotHere, std::nullopt, {shelf, notes}});
    shots.push_back({"attachments-downloading",
                     [](AttachmentRowState& state, const TaskAttachment& shown) {
                         state.fileExists = false;
                         // One of the two files is being fetched and the other waits untouched, so
                         // a row's state can be seen not to spread to its neighbour.
                         state.isResolving = shown.id == AttachmentID("a.shelf");
                     },
                     std::nullopt,
                     {shelf, notes}});
    shots.push_back({"attachments-download-failed",
                     [](AttachmentRowState& state, const TaskAttachment& shown) {
                         state.fileExists = false;
                         state.hasDownloadFailure = shown.id == AttachmentID("a.shelf");
                     },
                     std::nullopt,
                     {shelf, notes}});
    // A local file that is not there has nowhere to be fetched from. That sets this picture apart
    // from the remote ones, where the same flag only means not fetched yet.
    shots.push_back({"attachments-failed-file-missing",
                     [](AttachmentRowState& state, const TaskAttachment&) { state.fileExists = false; }, std::nullopt,
                     {proof}});
    shots.push_back({"attachments-pending-sync",
                     [](AttachmentRowState& state, const TaskAttachment&) { state.canPromoteToRemote = true; },
                     std::nullopt,
                     {proof}});
    shots.push_back({"attachments-syncing",
                     [](AttachmentRowState& state, const TaskAttachment&) {
                         // A file on its way is still one that could be sent, so both flags are
                         // set. The picture before this has the first flag alone.
                         state.canPromoteToRemote = true;
                         state.isPromoting = true;
                     },
                     std::nullopt,
                     {proof}});

    // The width is fixed before the section is shown, because the height depends on it. The first
    // round of events lays the rows out, the size is then adjusted to them, and the second round
    // delivers that new size before the picture is taken.
    const auto dress = [](app::AttachmentsSection& section, int width) {
        section.setAutoFillBackground(true);
        QPalette colours = section.palette();
        colours.setColor(QPalette::Window, app::Theme::canvas());
        section.setPalette(colours);
        section.setFixedWidth(width);
        section.show();
        QApplication::processEvents();
        section.adjustSize();
        QApplication::processEvents();
    };
    bool written = true;
    for (const Shot& shot : shots) {
        app::AttachmentsSection section;
        // The state starts as that of a file in order and the shot's own change is applied last,
        // so it overrides the defaults. The offers are left empty.
        section.setAttachments(
            shot.files,
            [&](const TaskAttachment& shown) {
                AttachmentRowState state;
                state.previewKind = shown.previewKind;
                state.storageKind = shown.storageKind;
                state.fileExists = true;
                shot.change(state, shown);
                return state;
            },
            app::AttachmentsSection::Offers{});
        section.setUploadProgress(shot.upload);
        dress(section, 420);
        written = save(folder, shot.name, section) && written;
    }
    {
        app::AttachmentsSection section;
        section.setDraftAttachments({DraftTaskAttachment::make("/home/nora/Desktop/Launch brief.pdf"),
                                     DraftTaskAttachment::make("/home/nora/Pictures/Shelf mock-up.png")});
        dress(section, 420);
        written = save(folder, "attachments-draft", section) && written;
    }
    {
        // The expanded editor: the pictures on this machine above the rows, read off the
        // main thread (here at once), the team picture not fetched yet left out.
        InlineBackgroundExecutor reads;
        // The read runs at once, but its result is posted here and waits. The cache refers to both
        // this queue and the executor, so they are declared before it, and the section that uses
        // the cache comes after.
        ManualMainQueue delivered;
        app::AttachmentImageCache cache(reads, delivered);
        TaskAttachment mockup = shelf;
        mockup.storageKind = AttachmentStorageKind::local;
        TaskAttachment tall = file("a.tall", "Lid colours.png", AttachmentPreviewKind::image, AttachmentStorageKind::local,
                                   812'004);
        // One picture is wide and the other tall, so that the previews are seen fitting both
        // shapes into the same width.
        const QString mockupPath = drawPicture("mockup.png", {1600, 900}, QColor("#dfe9f3"), QColor("#f7efe3"));
        const QString tallPath = drawPicture("tall.png", {600, 1400}, QColor("#f2cc8f"), QColor("#e07a5f"));
        const TaskAttachment remote = file("a.remote", "Store photo.jpg", AttachmentPreviewKind::image,
                                           AttachmentStorageKind::remoteAvailable, 3'100'112);
        app::AttachmentsSection section;
        section.setAttachments(
            {mockup, tall, remote, proof},
            [](const TaskAttachment& shown) {
                AttachmentRowState state;
                state.previewKind = shown.previewKind;
                state.storageKind = shown.storageKind;
                state.fileExists = shown.storageKind == AttachmentStorageKind::local;
                return state;
            },
            app::AttachmentsSection::Offers{});
        // The pictures are listed by hand: the two that are on this machine. The remote photo and
        // the PDF are in the rows but not here, and so appear without a preview.
        section.setInlineImages(&cache, {{mockup, mockupPath}, {tall, tallPath}});
        // Brings the finished reads to the section before it is laid out. Dressed first, the
        // section would take its height without the pictures.
        delivered.runUntilIdle();
        dress(section, 640);
        written = save(folder, "attachments-inline-previews", section) && written;
    }
    return written;
}

namespace dovede::gallery {

// The scenes run one after another, most of them in a block of their own, so that a window is gone
// before the next is made. The answer is false if any picture failed, and main turns that into the
// exit code.
bool drawScreens(const QDir& folder) {
    bool written = true;
    {
        Screen sample(SampleWorkspaceFactory::makeSnapshot(pictureTime));
        written = save(folder, "main-window-sample", sample.window()) && written;
        sample.store().selection().setDisplayMode(WorkspaceDisplayMode::focusLists);
        sample.rest();
        written = save(folder, "main-window-focus-lists", sample.window()) && written;
        // Help, Check for Updates: the updater's answer over the window.
        auto& window = static_cast<app::MainWindow&>(sample.window());
        // The menu action is triggered as a person would do it. The updater's answer is then
        // fetched from the window and may be missing, in which case that picture is left out.
        window.action(MenuCommand::checkForUpdates)->trigger();
        sample.rest();
        if (auto* answer = window.updateCheckAnswer()) {
            written = saveOver(folder, "update-check-answer", sample.window(), *answer) && written;
            answer->reject();
            sample.rest();
        }
    }
    {
        // The task inspector beside the board, in each of its modes, and its sheet.
        Screen sample(SampleWorkspaceFactory::makeSnapshot(pictureTime));
        auto* inspector = sample.window().findChild<app::MainWorkspaceView*>()->inspector();
        // The selection is cleared first, because the sample may start with a task selected and
        // the empty inspector would then not be seen.
        sample.store().selection().selectItem(std::nullopt);
        sample.settle();
        written = save(folder, "inspector-empty", sample.window()) && written;
        const WorkItemID shown("work.pricing-research");
        sample.store().selection().selectItem(shown);
        sample.settle();
        // The second round handles what the first one's events posted back to the queue, so that
        // the form is filled in and not only in place.
        sample.settle();
        written = save(folder, "inspector-edit", sample.window()) && written;
        sample.store().selection().openTaskCreator(WorkLane::inProgress);
        sample.settle();
        auto* createForm = inspector->column()->content()->form();
        createForm->titleField()->setText("Draft the launch brief");
        // The form learns of typing through this signal, so it is raised after the text has been
        // set. The offline scene further down does the same with its own form.
        Q_EMIT createForm->titleEdited(createForm->titleField()->text());
        sample.settle();
        written = save(folder, "inspector-create", sample.window()) && written;
        sample.store().selection().selectItem(shown);
        sample.settle();
        // The composer's title kept focus; letting it go later would redraw the editor.
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        sample.settle();
        // The read-only faces need a shared project or the introduction; the local
        // sample shows them as the inspector draws them for such a task.
        const auto& snapshot = sample.store().snapshot();
        const WorkItem& item = snapshot.workItems.at(shown);
        auto* column = inspector->column();
        // A blocked task, so that the face shows its blocker line.
        const WorkItemID blockedID("work.packaging-decision");
        // Looks the task up both among the items and among the blockers, and a missing entry
        // throws. The sample therefore has to keep this task and its blocker.
        column->content()->showReadOnly(ReadOnlyTaskInspectorPresentation::notYours(
            snapshot.workItems.at(blockedID), "Nora", true, snapshot.blockers.at(blockedID)));
        // Only Qt's events are handled after the face is set by hand. Draining the store's queue
        // here could let the inspector draw the selected task again over it.
        QApplication::processEvents();
        written = save(folder, "inspector-read-only", sample.window()) && written;
        column->content()->showReadOnly(ReadOnlyTaskInspectorPresentation::contextOnly(item, std::nullopt));
        column->setHeader("Selected task", "Follow this teammate task without changing their work.",
                          "Expand selected task");
        QApplication::processEvents();
        written = save(folder, "inspector-context-only", sample.window()) && written;
        sample.store().selection().openTaskExpanded(shown);
        sample.settle();
        written = save(folder, "inspector-expanded-sheet", *inspector->sheet()) && written;
        written = saveOver(folder, "inspector-expanded-sheet-over-window", sample.window(), *inspector->sheet()) && written;
        // Closed before the block ends, after it has been pictured twice: alone, and in its place
        // over the window.
        inspector->sheet()->reject();
        sample.settle();
    }
    {
        // An attachment's preview sheet: a picture fitted to the area, the start of a text
        // file, and the message a file only its own application shows gets instead.
        QTemporaryDir scratch;
        const QString picture = scratch.filePath("Shelf mock-up.png");
        {
            QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            QLinearGradient sky(0, 0, 0, 800);
            sky.setColorAt(0, QColor("#dfe9f3"));
            sky.setColorAt(1, QColor("#f7efe3"));
            painter.fillRect(image.rect(), sky);
            painter.setPen(Qt::NoPen);
            const std::array<QColor, 4> boxes{QColor("#e07a5f"), QColor("#3d5a80"), QColor("#81b29a"), QColor("#f2cc8f")};
            // Three shelves at the heights 250, 450 and 650 with six boxes each. A box starts 120
            // above its shelf and is 118 high, so it ends 2 above the board. The colours move on
            // by one from shelf to shelf.
            for (int shelf = 0; shelf < 3; ++shelf) {
                painter.setBrush(QColor("#8d6e63"));
                painter.drawRoundedRect(QRectF(120, 250 + shelf * 200, 960, 18), 6, 6);
                for (int box = 0; box < 6; ++box) {
                    painter.setBrush(boxes[std::size_t((box + shelf) % 4)]);
                    painter.drawRoundedRect(QRectF(150 + box * 150, 130 + shelf * 200, 110, 118), 12, 12);
                }
            }
            painter.end();
            image.save(picture);
        }
        const QString notes = scratch.filePath("Launch notes.txt");
        {
            QFile file(notes);
            if (file.open(QIODevice::WriteOnly)) {
                file.write("Launch notes — week 12\n\n"
                           "1. Retail confirmed the shelf space for the first wave.\n"
                           "2. Packaging proofs are due back on Thursday.\n"
                           "3. Legal still reviews the claims on the back panel.\n\n"
                           "Open questions\n"
                           "- Do we ship the refill pack at launch or in the second wave?\n"
                           "- Who signs off the final colour of the lid?\n");
            }
        }
        struct Preview {
            const char* name;
            QString path;
            std::string filename;
            AttachmentPreviewKind kind;
        };
        // The PDF case points at the text file on purpose. Its name and kind say PDF, so the sheet
        // gives its message and does not show the content.
        for (const Preview& shown :
             {Preview{"inspector-attachment-preview-image", picture, "Shelf mock-up.png", AttachmentPreviewKind::image},
              Preview{"inspector-attachment-preview-text", notes, "Launch notes.txt", AttachmentPreviewKind::text},
              Preview{"inspector-attachment-preview-pdf", notes, "Packaging proof.pdf", AttachmentPreviewKind::pdf}}) {
            TaskAttachment attachment;
            attachment.filename = shown.filename;
            attachment.previewKind = shown.kind;
            // Measured from the real file, unlike the sizes in the attachment rows, since these
            // files exist.
            attachment.byteSize = QFileInfo(shown.path).size();
            app::AttachmentPreviewSheet sheet;
            sheet.setSelection(AttachmentPreviewSelection{attachment, shown.path.toStdString()});
            sheet.show();
            QApplication::processEvents();
            // The same selection once more, now that the sheet has been laid out. The picture is
            // fitted to the area, and before the sheet was shown the area did not yet have its
            // final size.
            sheet.setSelection(AttachmentPreviewSelection{attachment, shown.path.toStdString()});
            QApplication::processEvents();
            written = save(folder, shown.name, sheet) && written;
        }
    }
    written = saveAttachmentSections(folder) && written;
    {
        // Shared edits handed back, as the banner above the board shows them.
        app::SharedEditHandBackBanner banner;
        banner.setAutoFillBackground(true);
        QPalette colours = banner.palette();
        colours.setColor(QPalette::Window, app::Theme::canvas());
        banner.setPalette(colours);
        const std::string message = "Someone else changed this task while you were typing, so your change was not saved.";
        // The two notices differ in what was handed back. The first has a title and a text and
        // names its task; the second has neither, only one further entry, and no title to go by.
        // The reason is the same sentence in both.
        banner.setNotices({SharedEditHandBackPresentation::notice(
                               SharedEditHandBack{1, WorkItemID("work.pricing-research"), "Pricing research synthesis v2",
                                                  "Add the two interviews from Tuesday.", std::nullopt, message},
                               "Pricing research synthesis"),
                           SharedEditHandBackPresentation::notice(
                               SharedEditHandBack{2, WorkItemID("work.packaging-decision"), std::nullopt, std::nullopt,
                                                  "Finance sign-off", message},
                               std::nullopt)});
        // The width is fixed and the height is left open, so the adjustment after showing makes
        // the banner as tall as its two notices need.
        banner.setFixedWidth(880);
        banner.show();
        banner.adjustSize();
        QApplication::processEvents();
        written = save(folder, "inspector-hand-back-banner", banner) && written;
    }
    {
        // A shared task's edit the server did not take, above the inspector beside the
        // board: on a personal board where the viewer holds no task, the edit is read-only.
        Screen sample(SampleWorkspaceFactory::makeSnapshot(pictureTime));
        WorkspaceStore& store = sample.store();
        // Binds the local project that is already open, so the sample's own tasks become shared
        // ones without a server. The viewer owns the project but holds none of its tasks.
        store.setSharedProjectBindings({SharedWorkspaceProjectBinding(store.activeProjectID(), UUID{}, UUID{}, "Team",
                                                                      "Board", SharedWorkspaceRole::owner, 0,
                                                                      ProjectBoardMode::personal)});
        // Whichever task comes first will do, since the scene needs one edit and not a certain
        // task.
        const WorkItemID edited = store.snapshot().workItems.begin()->first;
        // The edit is staged and then sent at once, in that order. There is no sync behind this
        // store, so it comes back, and the returned value is not needed because the banner tells
        // the same.
        store.sharedBoard().sharedEditSession().stageSharedText(edited, "Pricing research synthesis, with Tuesday's interviews", "");
        (void)store.sharedBoard().sharedEditSession().sendSharedEditDraft();
        sample.rest();
        written = save(folder, "main-window-hand-back", sample.window()) && written;
    }
    {
        // The board on smaller screens: a 1280 by 800 screen's room for a window, and a
        // window of 1400 by 860, where the lanes scroll sideways beside the inspector.
        Screen sample(SampleWorkspaceFactory::makeSnapshot(pictureTime));
        sample.resize(QSize(1280, 773));
        written = save(folder, "board-1280x800", sample.window()) && written;
        sample.resize(QSize(1400, 860));
        written = save(folder, "board-1400x860", sample.window()) && written;
        // The keyboard on the board: focus on a card of In Progress, as Tab and the arrows
        // leave it.
        auto* board = sample.window().findChild<app::TaskBoardView*>();
        if (board != nullptr) {
            for (const auto& column : sample.store().board().boardColumns()) {
                if (column.id != WorkLane::inProgress || column.items().empty()) continue;
                sample.store().selection().selectItem(column.items().front().id);
                // The selection is settled before the card is asked for, as it can change the
                // cards. The tab reason tells Qt that the focus came from the keyboard, which
                // widgets may draw differently from a click.
                sample.settle();
                if (auto* card = board->card(column.items().front().id)) card->setFocus(Qt::TabFocusReason);
            }
            sample.settle();
            written = save(folder, "board-keyboard-focus", sample.window()) && written;
        }
    }
    {
        // A title with a long unbroken word (a pasted address) and a very long title: both
        // stay inside their lane.
        auto snapshot = SampleWorkspaceFactory::makeSnapshot(pictureTime);
        // Two cards at the top of Backlog.
        const std::vector<WorkItemID> backlog{WorkItemID("work.partner-api"), WorkItemID("work.packaging-decision")};
        // Both tasks are tested for before they are changed, so the scene still gives a picture of
        // the plain board if the sample no longer has them.
        if (snapshot.workItems.contains(backlog[0]) && snapshot.workItems.contains(backlog[1])) {
            snapshot.workItems.at(backlog[0]).title =
                "Check https://intranet.example.com/launch/2026/spring/retail-partners/shelf-plan-final-v7-approved.pdf";
            // The sentence added is 64 characters long and is repeated until the title has at
            // least 5000. That takes 79 rounds and gives 5056 characters.
            std::string longTitle;
            while (longTitle.size() < 5000) longTitle += "Gather every retailer's shelf plan and confirm the launch dates ";
            snapshot.workItems.at(backlog[1]).title = longTitle;
        }
        Screen sample(std::move(snapshot));
        sample.rest();
        written = save(folder, "board-long-titles", sample.window()) && written;
    }
    {
        Screen empty{WorkspaceSnapshot{}};
        written = save(folder, "main-window-empty", empty.window()) && written;
    }
    // The heads-up scene runs twice, here with the sample and below with nothing in it. The
    // prefixes differ, or the second run would write over the first one's pictures.
    written = saveHeadsUp(folder, SampleWorkspaceFactory::makeSnapshot(pictureTime), "headsup-") && written;
    written = saveSettings(folder) && written;
    written = saveProjects(folder) && written;
    written = saveImport(folder) && written;
    written = saveAway(folder) && written;
    written = saveProjectSwitcher(folder) && written;
    written = saveHeadsUp(folder, WorkspaceSnapshot{}, "headsup-empty-") && written;
    written = saveVizaduze(folder, SampleWorkspaceFactory::makeSnapshot(pictureTime), "vizaduze-") && written;
    written = saveVizaduze(folder, WorkspaceSnapshot{}, "vizaduze-empty-") && written;
    written = saveGovernedMomentum(folder) && written;
    // The fixed moment is passed along, so the dates in those screens agree with the ones here.
    written = gallery::saveAgentScreens(folder, pictureTime) && written;
    {
        Screen team = collectiveBoard();
        team.settle();
        written = save(folder, "board-collective", team.window()) && written;
        // Finishing a teammate's task is refused here, and the sentence stands above the board.
        auto& store = team.store();
        // The smallest id among the teammate's tasks, so that the same card is refused in each
        // run. With none found, the move is left out.
        std::optional<WorkItemID> theirs;
        for (const auto& [id, item] : store.snapshot().workItems) {
            if (store.access().sharedTaskOwner(id) != std::optional<UUID>(teammateUser)) continue;
            if (!theirs || id.rawValue < theirs->rawValue) theirs = id;
        }
        if (theirs) store.editing().moveItem(*theirs, WorkLane::done);
        team.settle();
        written = save(folder, "board-collective-refusal", team.window()) && written;
    }
    {
        // The shared board's freshness chip in the header, and the sync status sheet it
        // opens, once up to date and once after a failure.
        Screen team = collectiveBoard();
        auto& store = team.store();
        // A copy is changed and then put back as a whole, so the store can tell that something is
        // new. The same is done with the bindings.
        auto workspaces = store.sharedWorkspaces();
        SharedWorkspaceProject serverProject;
        serverProject.id = teamWorkspace;
        serverProject.name = "Team launch";
        // The server's latest number, the binding's last number and the count of events kept are
        // all 214. With the three equal there is nothing left to fetch, which is what up to date
        // means here.
        serverProject.latestSequence = 214;
        workspaces[0].projects = {serverProject};
        store.setSharedWorkspaces(workspaces);
        auto bindings = store.sharedProjectBindings();
        bindings[0].lastServerSequence = 214;
        store.setSharedProjectBindings(bindings);
        store.sync().noteSharedCachedEventCount(214, bindings[0].localProjectID);
        store.setLoadedAccountEmail("ann@example.com");
        store.sync().recordSyncSuccess();
        team.settle();
        written = save(folder, "sync-chip-up-to-date", team.window()) && written;
        // While a write is on its way the ring turns; caught a quarter of a turn in.
        store.setSharedWorkspaceWorking(true);
        // A quarter of a second for a quarter of a turn. A plain settle would leave the ring where
        // it started, and a full rest would take it further round.
        team.advance(0.25);
        written = save(folder, "sync-chip-syncing", team.window()) && written;
        store.setSharedWorkspaceWorking(false);
        team.settle();
        auto* main = team.window().findChild<app::MainWorkspaceView*>();
        if (main != nullptr) {
            main->openSyncStatus();
            team.settle();
            if (auto* sheet = main->syncStatusSheet()) written = save(folder, "sync-status-panel-shared", *sheet) && written;
        }
        // The binding now stands at 201 while the server project is still at 214, so thirteen
        // events are missing. With the failure and the skip recorded after it, the chip has a
        // reason as well as a gap.
        bindings[0].lastServerSequence = 201;
        store.setSharedProjectBindings(bindings);
        store.sync().recordSharedFailure(SharedWorkspaceAPIError::transport("The workspace server could not be reached."));
        store.sync().recordSyncSkip(SyncRefreshSkipReason::noToken);
        // Three minutes of the scheduler's time, so that timers waiting for that long have fired.
        // The store's clock stays at its fixed moment meanwhile.
        team.advance(3 * 60);
        written = save(folder, "sync-chip-offline", team.window()) && written;
        // The sheet opened for the earlier picture is still open, so this shows an open panel that
        // follows the change and not one newly built.
        if (main != nullptr && main->syncStatusSheet() != nullptr) {
            written = save(folder, "sync-status-panel-failed", *main->syncStatusSheet()) && written;
        }
    }
    {
        // A task made in a shared project while the server is down: the composer keeps what
        // was typed and says why in view, under its footer.
        const ProjectID project("project.shared");
        auto configuration = pictureConfiguration(SampleWorkspaceFactory::makeSnapshot(pictureTime));
        configuration.projectCatalog =
            WorkspaceProjectCatalog{{WorkspaceProject{project, "Launch", pictureTime, pictureTime, pictureTime,
                                                      std::nullopt, std::nullopt, std::nullopt}},
                                    project};
        configuration.sharedProjectBindings = {SharedWorkspaceProjectBinding(
            project, teamWorkspace, teamWorkspace, "Launch team", "Launch", SharedWorkspaceRole::member, 0,
            ProjectBoardMode::personal)};
        configuration.loadedSession =
            AuthSession{AuthUser{viewerUser, "ann@example.com", std::string("Ann"), pictureTime}, AuthTokens{"a", "r"}};
        // This is what makes the server unreachable: writes from the composer go to this object
        // and come back with its sentence. The binding and the session above are needed for the
        // task to count as shared at all.
        configuration.sharedSync = std::make_shared<UnreachableSync>();
        Screen offline(std::move(configuration), {});
        auto* inspector = offline.window().findChild<app::MainWorkspaceView*>()->inspector();
        offline.store().selection().openTaskCreator(WorkLane::inProgress);
        offline.settle();
        auto* form = inspector->column()->content()->form();
        form->titleField()->setText("Draft the launch brief");
        Q_EMIT form->titleEdited(form->titleField()->text());
        offline.settle();
        // Return in the title, with the footer out of sight.
        Q_EMIT form->titleSubmitted();
        offline.settle();
        offline.settle();
        written = save(folder, "inspector-create-offline", offline.window()) && written;
    }
    {
        // A project kept on this computer: the panel says where its history lies.
        Screen sample(SampleWorkspaceFactory::makeSnapshot(pictureTime));
        auto* main = sample.window().findChild<app::MainWorkspaceView*>();
        if (main != nullptr) {
            main->openSyncStatus();
            sample.settle();
            if (auto* sheet = main->syncStatusSheet()) written = save(folder, "sync-status-panel-local", *sheet) && written;
        }
    }
    {
        // Work marked done that another task waited on: the question whether that task is
        // unblocked now.
        Screen sample(SampleWorkspaceFactory::makeSnapshot(pictureTime));
        const auto& snapshot = sample.store().snapshot();
        if (!snapshot.blockers.empty()) {
            // The blockers are listed by the task they hold up, so the first key is a blocked
            // task. The finished one is the first task that has no blocker of its own.
            const WorkItemID blocked = snapshot.blockers.begin()->first;
            const auto finished = std::find_if(snapshot.workItems.begin(), snapshot.workItems.end(),
                                               [&](const auto& entry) { return !snapshot.blockers.contains(entry.first); });
            if (finished != snapshot.workItems.end() && snapshot.workItems.contains(blocked)) {
                // The question is set directly and not caused by moving a card, so the scene does
                // not depend on how the sample's tasks wait on one another. The titles are copied
                // into it.
                sample.store().selection().setPendingUnblockingConfirmation(UnblockingConfirmation{
                    finished->first, blocked, finished->second.title, snapshot.workItems.at(blocked).title});
            }
        }
        sample.settle();
        auto* main = sample.window().findChild<app::MainWorkspaceView*>();
        auto* question = main != nullptr ? main->unblockingConfirmation() : nullptr;
        // Unlike most optional pictures, a missing question is reported and makes the run fail,
        // because the block has nothing else to show.
        if (question == nullptr) {
            QTextStream(stderr) << "No task waited on the work marked done\n";
            written = false;
        } else {
            written = saveOver(folder, "board-unblocking-question", sample.window(), *question) && written;
            question->reject();
        }
    }
    {
        // The Done lane's clear, caught while the confetti of the first cards still flies.
        Screen sample(SampleWorkspaceFactory::makeSnapshot(pictureTime));
        auto* board = sample.window().findChild<app::TaskBoardView*>();
        auto* header = board != nullptr ? board->columnHeader(WorkLane::done) : nullptr;
        if (header == nullptr) {
            QTextStream(stderr) << "The board has no Done lane to clear\n";
            written = false;
        } else {
            // Done holds the work in progress too, so that the clear is caught half-way.
            for (const auto& column : sample.store().board().boardColumns()) {
                if (column.id != WorkLane::inProgress) continue;
                for (const auto& item : column.items()) sample.store().editing().moveItem(item.id, WorkLane::done);
            }
            // Finishing tasks that others wait on can raise the question pictured in the scene
            // before this one. It is called off here so that it does not cover the celebration.
            sample.store().selection().cancelPendingUnblock();
            sample.settle();
            header->clearButton()->click();
            // A fraction of a second in place of a rest, which would play the confetti to its end.
            sample.advance(0.3);
            written = save(folder, "board-clear-celebration", sample.window()) && written;
        }
    }
    {
        // A saved token and a server that does not answer keep the window at its check. The
        // token's text does not matter, since the silent server does not look at it.
        SignInScreen checking("saved-refresh-token", false);
        written = save(folder, "signin-checking-session", checking.window()) && written;
    }
    written = saveTour(folder) && written;
    {
        SignInScreen form(std::nullopt, false);
        // Without the identity service the gate shows the password form, so the cast fits. The
        // form is fetched before the first picture and filled in after it.
        auto* screen = qobject_cast<app::PasswordSignInForm*>(form.window().gate()->currentScreen());
        written = save(folder, "signin-password-empty", form.window()) && written;
        screen->emailField()->setText("ann@example.com");
        screen->passwordField()->setText("correct horse");
        form.settle();
        written = save(folder, "signin-password-filled", form.window()) && written;
    }
    {
        // The same signed-out window, now with the identity service, which turns the gate to the
        // email code screen.
        SignInScreen code(std::nullopt, true);
        auto* screen = qobject_cast<app::EmailCodeSignInScreen*>(code.window().gate()->currentScreen());
        screen->emailField()->setText("ann@example.com");
        code.settle();
        written = save(folder, "signin-code-email", code.window()) && written;
        screen->sendCode();
        // Settling is enough to reach the second step: the identity service answers without a
        // timer, so the attempt is back once the queue has run dry.
        code.settle();
        written = save(folder, "signin-code-verify", code.window()) && written;
    }
    return written;
}

}  // namespace dovede::gallery
