/*
 * Pictures the agent board, the connections pane and the connect and consent sheets, each in a
 * real main window fed with made-up data. A picture starts from an AgentWindow, which replays a
 * list of events into a store, gives it a scripted client and runs on a virtual clock. The save
 * functions then change store state or click widgets, call rest() so the window catches up, and
 * only then take the picture. Store changes made without a following rest() may not show. Results
 * are joined with &&, so one failed picture makes saveAgentScreens return false.
 */
#include "AgentScreensGallery.hpp"
#include "GalleryPictures.hpp"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTextStream>
#include <QToolButton>

#include <memory>

#include "app/screens/agents/AgentTaskBoardView.hpp"
#include "app/screens/agents/AgentTaskSheet.hpp"
#include "app/screens/connections/AgentConnectSheet.hpp"
#include "app/screens/connections/AgentConsentSheet.hpp"
#include "app/screens/connections/ConnectionsPane.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/models/agents/reports/AgentUnclaimed.hpp"
#include "core/models/agents/tasks/AgentReopenNote.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/people/Person.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "support/FakeAgentConnectionsClient.hpp"

namespace dovede::gallery {

namespace {

using E = WorkspaceEvent;
using Answerable = testing::FakeAgentConnectionsClient;

// These ids tie the fixture together: the catalog, the project binding, the workspace listing and
// the connections have to name the same project and workspace, or the window would not see them as
// one shared project.
const ProjectID galleryProject("project.launch");
// parse() gives an optional that is dereferenced unchecked here and below, so a mistyped literal
// is undefined behaviour at start-up, not a reported error.
const UUID annUser = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5a01");
const UUID launchWorkspace = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5b01");
const UUID launchProject = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5b02");
const AgentExecutor codex{"agent.codex", "Codex", std::string("codex")};
const AgentExecutor claude{"agent.claude", "Claude", std::string("claude")};

bool save(const QDir& folder, const QString& name, QWidget& widget) { return takePicture(folder, name, widget); }

// The window with a sheet where it stands over it, dimmed behind as the sheet leaves it.
bool saveOver(const QDir& folder, const QString& name, QWidget& window, QWidget& sheet) {
    return takePictureOver(folder, name, window, sheet);
}

// Fills only the four fields the pictures need and leaves the rest of the item at its defaults.
// Agent enrolment is not part of it; that comes from later events.
WorkItem task(const char* id, const char* title, WorkStatus status, Instant at) {
    WorkItem out;
    out.id = WorkItemID(id);
    out.title = title;
    out.status = status;
    out.updatedAt = at;
    return out;
}

// A launch project where two agents work: tasks in each lane and owner state.
WorkspaceSnapshot agentSnapshot(Instant start) {
    // Numbers the events so that no two in this snapshot share an id: "gallery.1", "gallery.2" and
    // so on.
    int n = 0;
    std::vector<E> events;
    const auto next = [&n] { return "gallery." + std::to_string(++n); };
    // Creation events all carry `start` itself. The event and its command share one id, since
    // nothing here needs to tell them apart.
    const auto created = [&](const char* id, const char* title, WorkStatus status) {
        const auto eventID = next();
        events.push_back(E::WorkItemCreated{WorkspaceEventID(eventID), WorkspaceCommandID(eventID), start,
                                            task(id, title, status, start)});
    };
    // `seconds` counts from `start`, not from the previous event. Events stay in the order of the
    // calls, so times may step back between tasks, but for any one task they must rise.
    const auto change = [&](const char* id, AgentTaskChange changed, std::int64_t seconds) {
        const auto eventID = next();
        events.push_back(E::AgentTaskUpdated{WorkspaceEventID(eventID), WorkspaceCommandID(eventID),
                                             start.addingSeconds(static_cast<double>(seconds)), WorkItemID(id),
                                             std::move(changed)});
    };
    // A task has to be created before a change can name it, so the creations come first. The
    // status given here is final for this snapshot, as no move events follow.
    created("work.pricing", "Draft the pricing page copy", WorkStatus::inMotion);
    created("work.tests", "Fix the flaky checkout tests", WorkStatus::inMotion);
    created("work.release", "Write the release notes for 2.4", WorkStatus::backlog);
    created("work.icons", "Export the app icons at every size", WorkStatus::backlog);
    created("work.audit", "Audit the onboarding emails", WorkStatus::complete);
    // Enrolment hands a task to an agent and comes before its first attempt. The release notes and
    // the icons get nothing more, so they stay enrolled with no attempt.
    change("work.pricing", AgentTaskChange::enrolled(claude), 60);
    change("work.tests", AgentTaskChange::enrolled(codex), 60);
    change("work.release", AgentTaskChange::enrolled(codex), 60);
    change("work.icons", AgentTaskChange::enrolled(claude), 60);
    change("work.audit", AgentTaskChange::enrolled(claude), 60);
    change("work.pricing", AgentTaskChange::attemptStarted("5b0c3d1e-0000-4000-8000-00000000a001", claude), 120);
    // AgentWindow sets `start` three hours before now, so this report at 900 seconds reads as 2
    // hours 45 minutes old, and the one at 1500 seconds as 2 hours 35 minutes old.
    change("work.pricing", AgentTaskChange::progressReported("Drafted the hero and the three plan cards."), 900);
    change("work.tests", AgentTaskChange::attemptStarted("5b0c3d1e-0000-4000-8000-00000000a002", codex), 300);
    change("work.tests", AgentTaskChange::progressReported("Found a race in the cart fixture; retrying with a fake clock."),
           1500);
    // Finished without any attempt: the completion event carries the summary, and the task was
    // already created as complete, so its status agrees.
    change("work.audit", AgentTaskChange::completionChanged(true, std::string("Rewrote four emails; two need a legal check.")),
           2400);
    return WorkspaceReducer::replay(events);
}

// One card per state its owner can find an agent's task in: a question waiting on its
// owner, a blocked task, each activity an agent reports, an attempt just started, queued
// and idle work, a failed and a stopped attempt, work no agent has claimed, a finished
// task and one reopened after it was done. Each comes from the events that put a task
// there: blockers as the app records them, a reopen as the server records it.
WorkspaceSnapshot ownerStatesSnapshot(Instant start) {
    // Same scheme as in agentSnapshot, with its own prefix. The number also goes into blocker
    // episode ids below, which keeps those distinct too.
    int n = 0;
    std::vector<E> events;
    const auto next = [&n] { return "owner." + std::to_string(++n); };
    const auto created = [&](const std::string& id, const char* title, WorkStatus status) {
        const auto eventID = next();
        events.push_back(E::WorkItemCreated{WorkspaceEventID(eventID), WorkspaceCommandID(eventID), start,
                                            task(id.c_str(), title, status, start)});
    };
    const auto change = [&](const std::string& id, AgentTaskChange changed, std::int64_t seconds) {
        const auto eventID = next();
        events.push_back(E::AgentTaskUpdated{WorkspaceEventID(eventID), WorkspaceCommandID(eventID),
                                             start.addingSeconds(static_cast<double>(seconds)), WorkItemID(id),
                                             std::move(changed)});
    };
    // Counts attempts across the whole snapshot, so two tasks cannot end up with the same attempt
    // id.
    int attempt = 0;
    // Starts an attempt on a new task and answers the attempt's id.
    const auto running = [&](const std::string& id, const char* title, const AgentExecutor& agent,
                             std::optional<std::string> activity) {
        created(id, title, WorkStatus::inMotion);
        change(id, AgentTaskChange::enrolled(agent), 30);
        // Starting from 10 keeps the suffix at two digits, which the last group of the UUID needs
        // to reach twelve. The first attempt ends in 0b0011 and the twelfth, the last one here, in
        // 0b0022. The form holds up to 89 attempts.
        const std::string attemptID = "5b0c3d1e-0000-4000-8000-0000000b00" + std::to_string(10 + ++attempt);
        change(id, AgentTaskChange::attemptStarted(attemptID, agent), 60);
        // With no activity the task stays at "attempt just started". Otherwise the activity
        // arrives at 600 seconds, so later events on the same task should use a larger offset.
        if (activity) change(id, AgentTaskChange::activityChanged(*activity), 600);
        // Callers that finish the attempt need this id, because attemptFinished has to name the
        // attempt it ends.
        return attemptID;
    };
    // Changes the status alone. Agent changes and moves are separate events, so a card that needs
    // both, such as a finished task, gets one of each.
    const auto moved = [&](const std::string& id, WorkStatus status, std::int64_t seconds) {
        const auto eventID = next();
        events.push_back(E::ItemMoved{WorkspaceEventID(eventID), WorkspaceCommandID(eventID),
                                      start.addingSeconds(static_cast<double>(seconds)), WorkItemID(id), status});
    };
    const auto person = [&](const char* id, const char* name) {
        const auto eventID = next();
        events.push_back(E::PersonUpserted{WorkspaceEventID(eventID), WorkspaceCommandID(eventID), start,
                                           Person{PersonID(id), name, "", std::nullopt}});
    };
    // A blocker waiting on `owner`, as recording one writes it, and the move to Blocked.
    const auto blocked = [&](const std::string& id, const char* title, BlockerKind kind, const char* reason,
                             const char* owner, std::int64_t seconds) {
        const auto eventID = next();
        // One instant serves as the event's time, the start of the wait and the opening of the
        // episode, so the three cannot disagree.
        const Instant at = start.addingSeconds(static_cast<double>(seconds));
        Blocker blocker;
        blocker.kind = kind;
        blocker.reason = reason;
        blocker.ownerID = PersonID(owner);
        blocker.title = title;
        // Built from the event id, so each blocker opens an episode of its own.
        blocker.episodeID = BlockerEpisodeID("blocker-episode." + eventID);
        blocker.waitingSince = at;
        blocker.episodeOpenedAt = at;
        blocker.lifecycleSchemaVersion = 2;
        events.push_back(E::BlockerUpdated{WorkspaceEventID(eventID), WorkspaceCommandID(eventID), at, WorkItemID(id),
                                           std::move(blocker)});
        // The blocker event does not carry a status, so a second event moves the task. It takes a
        // fresh id from next() and the same offset, and comes after the blocker in the list.
        moved(id, WorkStatus::blocked, seconds);
    };
    // Both people are added before any blocker names them as owner.
    person("person.ann", "Ann");
    person("person.bo", "Bo");
    // The agent asked its owner, Ann, who is the one looking at the board.
    running("owner.needs-you", "Choose the search index region", claude, "waiting");
    // The owner is person.ann, the person that launchWorkspaceListing links to the signed-in user.
    // That link is what separates this card from the next blocked one, which waits on person.bo.
    // Times run 30 for enrolment, 60 for the attempt, 600 for the activity and 900 for the
    // blocker.
    blocked("owner.needs-you", "Choose the search index region", BlockerKind::decision,
            "Should the index live in Frankfurt or Dublin?", "person.ann", 900);
    // Held up by someone else: blocked, with the reason the blocker gives.
    running("owner.blocked", "Migrate the billing exports", codex, "working");
    blocked("owner.blocked", "Migrate the billing exports", BlockerKind::dependency,
            "Waiting on the finance team's export schema.", "person.bo", 1200);
    // These six differ only in the activity string, one for each activity pictured without a
    // blocker.
    running("owner.working", "Refactor the billing webhooks", claude, "working");
    running("owner.testing", "Run the checkout suite on staging", codex, "testing");
    running("owner.deploying", "Ship the docs site", codex, "deploying");
    running("owner.planning", "Plan the search index migration", claude, "planning");
    running("owner.waiting", "Rotate the API keys", codex, "waiting");
    running("owner.reviewing", "Tidy the style guide", claude, "reviewing");
    // No activity is passed, so the last thing known about this task is that its attempt started.
    running("owner.started", "Compress the marketing images", codex, std::nullopt);
    // The id is kept so that the finish below closes this very attempt; the outcome and the
    // message come with the finish. The task's status stays in motion.
    const std::string failed = running("owner.failed", "Upgrade the database driver", codex, std::nullopt);
    change("owner.failed",
           AgentTaskChange::attemptFinished(failed, AgentAttemptOutcome::failed,
                                            std::string("The driver's tests fail on the old server.")),
           1200);
    const std::string cancelled = running("owner.cancelled", "Translate the help pages", claude, std::nullopt);
    change("owner.cancelled",
           AgentTaskChange::attemptFinished(cancelled, AgentAttemptOutcome::cancelled,
                                            std::string("Stopped by Ann.")),
           1500);
    // Queued and idle work are both enrolled with no attempt. Only the status tells them apart:
    // backlog here, in motion for the idle one.
    created("owner.queued", "Draft the quarterly update", WorkStatus::backlog);
    change("owner.queued", AgentTaskChange::enrolled(claude), 30);
    created("owner.idle", "Sort the support backlog", WorkStatus::inMotion);
    change("owner.idle", AgentTaskChange::enrolled(codex), 30);
    // Enrolled like the queued task, but with an AgentUnclaimed value as well, which marks it as
    // work an agent created and none has claimed.
    created("owner.available", "Write the onboarding checklist", WorkStatus::backlog);
    change("owner.available",
           AgentTaskChange::enrolled(claude, AgentUnclaimed::from(AgentUnclaimed::How::agentCreated)), 30);
    created("owner.done", "Audit the onboarding emails", WorkStatus::complete);
    change("owner.done", AgentTaskChange::enrolled(claude), 30);
    // saveOwnerStates selects this task for its reopen picture, so it has to end up complete and
    // not be reopened here.
    change("owner.done", AgentTaskChange::completionChanged(true, std::string("Rewrote four emails.")), 2400);
    // Done, then reopened by its owner with a note; no attempt has picked it up since.
    const std::string shots = running("owner.reopened", "Refresh the pricing screenshots", codex, std::nullopt);
    // The finish, the completion and the move share the offset 900, so only their order in the
    // list says which came first. Keep them in this order and ahead of the reopen at 2700.
    change("owner.reopened",
           AgentTaskChange::attemptFinished(shots, AgentAttemptOutcome::succeeded,
                                            std::string("Took the shots in light mode.")),
           900);
    change("owner.reopened", AgentTaskChange::completionChanged(true, std::string("Took the shots in light mode.")),
           900);
    moved("owner.reopened", WorkStatus::complete, 900);
    change("owner.reopened",
           AgentTaskChange::completionChanged(false, std::nullopt, std::nullopt,
                                              AgentReopenNote::from("The dark mode shots are missing.")),
           2700);
    // The reopen clears the completion but is not a move, so the status has to be set back
    // separately. With `start` an hour before now, this happened 15 minutes ago.
    moved("owner.reopened", WorkStatus::inMotion, 2700);
    return WorkspaceReducer::replay(events);
}

// Ann owns the workspace and is its only member. The member entry joins her user id to person.ann,
// the id that blockers use.
SharedWorkspace launchWorkspaceListing(Instant at) {
    SharedWorkspace workspace{launchWorkspace, "Launch team", annUser, SharedWorkspaceRole::owner, at, at,
                              {SharedWorkspaceMember{annUser, annUser, "ann@example.com", std::string("Ann"),
                                                     SharedWorkspaceRole::owner, PersonID("person.ann"), at}},
                              {}, {}, std::nullopt, std::nullopt, std::nullopt};
    SharedWorkspaceProject project;
    project.id = launchProject;
    project.workspaceID = launchWorkspace;
    project.name = "Launch";
    // The same board mode as in the binding that AgentWindow makes, so the listing and the binding
    // describe one project alike.
    project.boardMode = ProjectBoardMode::personal;
    workspace.projects.push_back(project);
    return workspace;
}

// The window of Ann's shared "Launch" project with agent reporting, over scripted server
// answers.
class AgentWindow {
public:
    // `configure` changes the store's starting state; without `acquired` the board's
    // reports of the shared project have not been read yet.
    AgentWindow(Instant now, bool shared, std::function<void(Answerable&)> script = {},
                std::function<void(WorkspaceStore::Configuration&)> configure = {}, bool acquired = true) {
        // The order in this constructor matters: fill the configuration, let the caller change it,
        // set the clock, build the store, attach the client, set up task ownership, and build the
        // window last so its first paint finds everything in place.
        WorkspaceStore::Configuration configuration;
        configuration.snapshot = agentSnapshot(now.addingSeconds(-3 * 3600));
        // Reads the scheduler at each call, so the store's time moves with advance(). It captures
        // `this`, which means the store must not outlive this object.
        configuration.clock = [this] { return scheduler_.now(); };
        configuration.projectCatalog = WorkspaceProjectCatalog{
            {WorkspaceProject{galleryProject, "Launch", now, now, now, std::nullopt, std::nullopt, std::nullopt}},
            galleryProject};
        // Without a binding and a listing the project is only local, though Ann is still signed
        // in. The quiet connections picture uses that case.
        if (shared) {
            SharedWorkspaceProjectBinding binding(galleryProject, launchWorkspace, launchProject, "Launch team",
                                                  "Launch", SharedWorkspaceRole::owner, 0, ProjectBoardMode::personal);
            // The version at which the board is fully shown. saveBoardStates replaces it with 3
            // and 6 to picture the states on either side.
            binding.eventContractVersion = 5;
            configuration.sharedProjectBindings = {binding};
            configuration.sharedWorkspaces = {launchWorkspaceListing(now)};
        }
        configuration.loadedSession =
            AuthSession{AuthUser{annUser, "ann@example.com", std::string("Ann"), now}, AuthTokens{"a", "r"}};
        // Runs after the defaults are filled in, so a caller can replace the snapshot or edit the
        // first binding and listing. Those two exist only when `shared` is true.
        if (configure) configure(configuration);
        // Moves the virtual clock from wherever it starts to `now`. This comes before the store is
        // built, so the store does not read an earlier time while starting.
        scheduler_.advance(now.secondsSince(scheduler_.now()));
        store_ = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue_, scheduler_, executor_},
                                                  std::move(configuration));
        client_ = std::make_shared<Answerable>(queue_);
        // The script goes in before the client is attached, so even the first request meets the
        // scripted answers.
        if (script) script(*client_);
        store_->signedInAccount().setSharedAPIClient(client_);
        // Makes Ann the owner of every task, with an active lifecycle that repeats the task's own
        // status. The loop reads the store's snapshot, not agentSnapshot, so it also covers a
        // snapshot that `configure` put in.
        std::unordered_map<WorkItemID, UUID> owners;
        TaskResponsibilityState state;
        for (const auto& [id, item] : store_->snapshot().workItems) {
            owners.emplace(id, annUser);
            state.lifecycles.emplace(id, TaskResponsibilityState::Lifecycle::active(TaskResponsibility::claimed(annUser),
                                                                                    item.status));
        }
        state.didLoadWorkspace = true;
        store_->sharedBoard().setSharedTaskResponsibilityState(std::move(state));
        store_->sharedBoard().setSharedTaskOwners(std::move(owners));
        // Skipped for a local project, and for the picture of a board whose reports are still
        // loading.
        if (shared && acquired) store_->agents().setAgentBoardAcquiredProjectID(galleryProject);
        // The window works on the store, the updates and the quit deferral by way of this object,
        // so an AgentWindow has to stay alive as long as its window or any widget found in it is
        // used.
        window_ = std::make_unique<app::MainWindow>(app::MainWindow::Services{*store_, updates_, quitDeferral_, [] {}});
        window_->resize(gallery::windowSize());
        window_->show();
        rest();
    }

    WorkspaceStore& store() { return *store_; }
    Answerable& client() { return *client_; }
    app::MainWindow& window() { return *window_; }
    app::MainWorkspaceView* main() { return window_->findChild<app::MainWorkspaceView*>(); }
    // Lets pending work finish: first what is queued, then one virtual second of timers, then Qt's
    // own events such as layout and paint. Each call moves the store's clock on by a second, so
    // ages in the pictures drift by a few seconds at most.
    void rest() {
        queue_.runUntilIdle();
        scheduler_.advance(1.0, queue_);
        QApplication::processEvents();
    }
    // For jumps in time that a picture needs, such as the hours until an attempt goes quiet. It
    // does not drain the queue beforehand, so callers usually follow it with rest().
    void advance(double seconds) {
        scheduler_.advance(seconds, queue_);
        QApplication::processEvents();
    }

private:
    // Members are destroyed in reverse order, so the window goes first, then the store and the
    // client, and the queue, scheduler and executor they run on go last. Keep this order;
    // quitDeferral_ also needs scheduler_ to be built before it.
    ManualMainQueue queue_;
    VirtualScheduler scheduler_;
    InlineBackgroundExecutor executor_;
    AppUpdateController updates_{
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
    QuitDeferral quitDeferral_{scheduler_};
    std::shared_ptr<Answerable> client_;
    std::unique_ptr<WorkspaceStore> store_;
    std::unique_ptr<app::MainWindow> window_;
};

// Ages are in seconds before `now`. For example, 9 * 86400 and 420 give a connection made nine
// days ago and last used seven minutes ago.
AgentConnection connection(int n, AgentConnectionClientKind kind, AgentConnectionStatus status, Instant now,
                           double ageSeconds, std::optional<double> usedSecondsAgo) {
    AgentConnection made;
    // `n` becomes the last two digits, padded with a zero, so 2 gives an id ending in 5c02. Keep
    // it between 0 and 99: a third digit would make the id too long to parse, and the result is
    // dereferenced unchecked.
    made.id = *UUID::parse(QStringLiteral("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5c%1").arg(n, 2, 10, QChar('0')).toStdString());
    made.clientKind = kind;
    made.label = std::string(kind == AgentConnectionClientKind::codex ? "Codex" : "Claude") + " on Launch";
    made.workspaceID = launchWorkspace;
    made.projectID = launchProject;
    made.projectName = "Launch";
    made.status = status;
    made.createdAt = now.addingSeconds(-ageSeconds);
    made.verifiedAt = made.createdAt.addingSeconds(60);
    // Left unset for a connection that has not been used yet.
    if (usedSecondsAgo) made.lastUsedAt = now.addingSeconds(-*usedSecondsAgo);
    made.scopes = {"dovede.read", "dovede.create", "dovede.report"};
    made.mcpURL = "https://dovede.example/mcp/launch";
    return made;
}

// The setup answer shared by the connections pane and the connect sheets. The development server
// sheet changes only the address in its own copy.
AgentConnectionSetup launchSetup() {
    return AgentConnectionSetup{"https://dovede.example/mcp/6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5b02", "dovede-launch",
                                "Launch", {}, {}};
}

// Takes one window through a series of states, so each picture builds on the one before and the
// steps cannot be reordered freely.
bool saveAgentsSurface(const QDir& folder, Instant now) {
    AgentWindow shown(now, true);
    // A sync time two hours back makes the reports look old. Setting it to `now` after the first
    // picture brings the board up to date for the rest.
    shown.store().agents().setAgentReportsSyncedAt(AgentReportsSync{galleryProject, now.addingSeconds(-2 * 3600)});
    shown.store().agents().showTaskSurface(TaskSurfaceKind::agents);
    shown.rest();
    bool written = save(folder, "agents-board-stale", shown.window());
    shown.store().agents().setAgentReportsSyncedAt(AgentReportsSync{galleryProject, now});
    shown.rest();
    // save() stands to the left of && on purpose: the other way round, one failed picture would
    // stop the later ones from being taken. The same form is used throughout.
    written = save(folder, "agents-board-lanes", shown.window()) && written;
    shown.store().agents().selectAgentTask(WorkItemID("work.tests"));
    shown.rest();
    written = save(folder, "agents-detail", shown.window()) && written;
    auto* board = shown.window().findChild<app::AgentTaskBoardView*>();
    // Without the board none of the remaining steps can run, so the function gives up here.
    if (board == nullptr) return false;
    board->expand(WorkItemID("work.tests"));
    shown.rest();
    // The sheet is closed after its picture, so it does not cover the window in the ones that
    // follow.
    if (auto* sheet = board->sheet()) {
        written = saveOver(folder, "agents-expanded-sheet", shown.window(), *sheet) && written;
        sheet->close();
        shown.rest();
    }
    // Hours later, the running attempt's agent has gone quiet: its owner may stop it.
    shown.advance(8 * 3600);
    // The clock has just moved eight hours, so the sync time moves with it. Otherwise the whole
    // board would look out of date, and not just the quiet attempt.
    shown.store().agents().setAgentReportsSyncedAt(AgentReportsSync{galleryProject, now.addingSeconds(8 * 3600)});
    shown.rest();
    if (auto* stop = board->findChild<QPushButton*>("stopButton")) {
        written = save(folder, "agents-detail-stale", shown.window()) && written;
        stop->click();
        shown.rest();
        // The alert is a top-level widget, so it is looked up among the application's windows by
        // object name. The visibility test passes over an alert that is hidden but not yet
        // deleted.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "stopAlert" && widget->isVisible()) {
                written = saveOver(folder, "agents-stop-alert", shown.window(), *widget) && written;
                // Dismisses the alert without confirming. The cast relies on the widget with this
                // name being a QDialog.
                static_cast<QDialog*>(widget)->reject();
            }
        }
        shown.rest();
    }
    return written;
}

// The board before it is ready: its reports still loading, agents off for the project,
// a project newer than this app, and a project the person no longer belongs to.
bool saveBoardStates(const QDir& folder, Instant now) {
    // Each row changes what sets its state apart from a working board, which has version 5,
    // acquired reports and Ann as a member.
    const struct {
        const char* name;
        std::int64_t contractVersion;
        bool acquired;
        bool member;
    } states[] = {
        {"agents-board-loading", 5, false, true},
        {"agents-board-unavailable", 3, true, true},
        {"agents-board-update-required", 6, true, true},
        {"agents-board-no-access", 5, true, false},
    };
    bool written = true;
    for (const auto& state : states) {
        AgentWindow shown(
            now, true, {},
            [&state](WorkspaceStore::Configuration& configuration) {
                // front() is valid because the window is made with `shared` true, so one binding
                // and one listing were added before this runs.
                configuration.sharedProjectBindings.front().eventContractVersion = state.contractVersion;
                if (!state.member) {
                    auto& workspace = configuration.sharedWorkspaces.front();
                    // Ann has to go from both places, as owner and as member. The binding stays,
                    // so the app still knows the project but finds no place for her in it.
                    workspace.ownerUserID = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5a09");
                    workspace.members.clear();
                }
            },
            state.acquired);
        // Set for every row, the loading one included, so that row differs from a ready board only
        // by its reports not being acquired.
        shown.store().agents().setAgentReportsSyncedAt(AgentReportsSync{galleryProject, now});
        shown.store().agents().showTaskSurface(TaskSurfaceKind::agents);
        shown.rest();
        written = save(folder, state.name, shown.window()) && written;
    }
    return written;
}

bool saveOwnerStates(const QDir& folder, Instant now) {
    AgentWindow shown(now, true, {}, [now](WorkspaceStore::Configuration& configuration) {
        // Replaces the default snapshot before the store is built. An hour is enough for the
        // latest event, at 2700 seconds, to lie in the past.
        configuration.snapshot = ownerStatesSnapshot(now.addingSeconds(-3600));
    });
    // Taller than the usual gallery window, to give the many cards room. It must come after the
    // constructor, which sets the usual size.
    shown.window().resize(1280, 1800);
    shown.store().agents().setAgentReportsSyncedAt(AgentReportsSync{galleryProject, now});
    shown.store().agents().showTaskSurface(TaskSurfaceKind::agents);
    shown.rest();
    bool written = save(folder, "agents-owner-states", shown.window());

    // The owner reopens a done task: the question with its note field.
    AgentWindow reopening(now, true, {}, [now](WorkspaceStore::Configuration& configuration) {
        // A second window with a fresh copy of the same tasks, at the usual size, so the click
        // below leaves the first one alone.
        configuration.snapshot = ownerStatesSnapshot(now.addingSeconds(-3600));
    });
    reopening.store().agents().setAgentReportsSyncedAt(AgentReportsSync{galleryProject, now});
    reopening.store().agents().showTaskSurface(TaskSurfaceKind::agents);
    reopening.store().agents().selectAgentTask(WorkItemID("owner.done"));
    reopening.rest();
    auto* reopen = reopening.window().findChild<QPushButton*>("reopenButton");
    // The reopen button is expected for a done task its owner has selected, so its absence is
    // reported and counts as a failure.
    if (reopen == nullptr) {
        QTextStream(stderr) << "The done task offers no reopen\n";
        return false;
    }
    reopen->click();
    reopening.rest();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "reopenAlert" && widget->isVisible()) {
            // The note is typed before the picture is taken, and the rest() after it lets the
            // field and the alert redraw with the text.
            if (auto* note = widget->findChild<QLineEdit*>("reopenNote")) note->setText("The dark mode shots are missing.");
            reopening.rest();
            written = saveOver(folder, "agents-reopen-alert", reopening.window(), *widget) && written;
            static_cast<QDialog*>(widget)->reject();
        }
    }
    return written;
}

// Goes to the settings, then to the connections tab, with a rest() after each step because the
// widget looked up next may exist only once the window has caught up. Returns null when either is
// missing. The pane belongs to the window, so it is valid only while `shown` lives.
app::ConnectionsPane* openConnections(AgentWindow& shown) {
    shown.store().selection().setSelectedNavigation(NavigationSection::settings);
    shown.rest();
    auto* settings = shown.window().findChild<app::SettingsScreen*>();
    if (settings == nullptr) return nullptr;
    settings->openTab(DovedeSettingsTab::connections);
    shown.rest();
    return shown.window().findChild<app::ConnectionsPane*>();
}

bool saveConnectionsPane(const QDir& folder, Instant now) {
    // The first three windows each sit in a block of their own, so one is gone before the next is
    // opened.
    bool written = true;
    {
        AgentWindow local(now, false);
        if (!openConnections(local)) return false;
        written = save(folder, "connections-quiet", local.window()) && written;
    }
    {
        AgentWindow empty(now, true);
        if (!openConnections(empty)) return false;
        written = save(folder, "connections-empty", empty.window()) && written;
    }
    {
        AgentWindow failing(now, true, [](Answerable& client) {
            client.listing = [] {
                // The listing fails with a transport error, which is how an unreachable server
                // looks to the store.
                return Answerable::Answer<std::vector<AgentConnection>>(
                    std::unexpected(SharedWorkspaceAPIError::transport("offline")));
            };
        });
        if (!openConnections(failing)) return false;
        written = save(folder, "connections-failed", failing.window()) && written;
    }
    AgentWindow listed(now, true, [now](Answerable& client) {
        // The answers are functions, called again for each request, so a refresh gets the same
        // list. `now` is captured by value because the lambda outlives the script call.
        client.listing = [now] {
            // One connection per status. The last was made 40 days ago and last used 20 days ago;
            // the second has no last use because it still waits to be verified.
            return Answerable::Answer<std::vector<AgentConnection>>(std::vector<AgentConnection>{
                connection(1, AgentConnectionClientKind::claude, AgentConnectionStatus::connected, now, 9 * 86400, 420),
                connection(2, AgentConnectionClientKind::codex, AgentConnectionStatus::awaitingVerification, now, 3600,
                           std::nullopt),
                connection(3, AgentConnectionClientKind::chatgpt, AgentConnectionStatus::disconnected, now, 40 * 86400,
                           20 * 86400)});
        };
        client.setup = [](UUID) { return Answerable::Answer<AgentConnectionSetup>(launchSetup()); };
    });
    auto* pane = openConnections(listed);
    if (pane == nullptr) return false;
    written = save(folder, "connections-list", listed.window()) && written;
    // From here on one window is carried through the remaining pictures: copied, then the detail,
    // then the question over that detail.
    pane->copyButton()->click();
    listed.rest();
    written = save(folder, "connections-copied", listed.window()) && written;
    // The id that connection(2, ...) makes, so this opens the one awaiting verification. Changing
    // the numbering in the listing means changing this too.
    pane->select(*UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5c02"));
    listed.rest();
    written = save(folder, "connections-detail-waiting", listed.window()) && written;
    pane->askToDisconnect();
    listed.rest();
    if (auto* question = pane->disconnectQuestion()) {
        written = saveOver(folder, "connections-disconnect-question", listed.window(), *question) && written;
        // Turns the question down, so no disconnect is confirmed.
        question->reject();
    }
    return written;
}

bool saveConnectSheets(const QDir& folder, Instant now) {
    bool written = true;
    // `script` sets the server's answers before the window is built; `then` acts once the sheet is
    // open. Either may do nothing, and an empty `then` is skipped.
    struct Shown {
        const char* name;
        AgentConnectionClientKind kind;
        std::function<void(Answerable&)> script;
        std::function<void(AgentWindow&, app::AgentConnectSheet&)> then;
    };
    // Makes a server where agents are off for the project: the setup is refused with a 409, and
    // the enablement answer says why. A null reason means they can simply be turned on, while a
    // reason such as "has_history" rules that out. The pointer is kept, not the text, so pass
    // string literals.
    const auto off = [](const char* reason) {
        return [reason](Answerable& client) {
            client.setup = [](UUID) {
                return Answerable::Answer<AgentConnectionSetup>(std::unexpected(SharedWorkspaceAPIError::server(409, "Off")));
            };
            client.enablement = [reason](UUID) {
                return Answerable::Answer<AgentEnablement>(
                    AgentEnablement{false, reason == nullptr, reason ? std::optional<std::string>(reason) : std::nullopt});
            };
        };
    };
    const auto ready = [](Answerable& client) {
        client.setup = [](UUID) { return Answerable::Answer<AgentConnectionSetup>(launchSetup()); };
    };
    // The two rows that use time depend on the sheet's own constants. The connected one swaps the
    // listing after the sheet has opened and advances one watchInterval, so the next check finds
    // the new connection. The timed-out one advances watchSeconds plus one interval, to get past
    // the limit and not just up to it.
    const std::vector<Shown> sheets{
        {"connect-sheet-loading", AgentConnectionClientKind::claude,
         [](Answerable& client) { client.holdAnswers = true; }, {}},
        {"connect-sheet-claude-waiting", AgentConnectionClientKind::claude, ready, {}},
        {"connect-sheet-chatgpt-waiting", AgentConnectionClientKind::chatgpt, ready, {}},
        {"connect-sheet-codex-waiting", AgentConnectionClientKind::codex, ready, {}},
        // A development server's plain http address: Codex's step hands over the address.
        {"connect-sheet-codex-dev-server", AgentConnectionClientKind::codex,
         [](Answerable& client) {
             client.setup = [](UUID) {
                 AgentConnectionSetup setup = launchSetup();
                 setup.mcpURL = "http://127.0.0.1:8765/mcp/6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5c08";
                 return Answerable::Answer<AgentConnectionSetup>(setup);
             };
         },
         {}},
        {"connect-sheet-claude-connected", AgentConnectionClientKind::claude, ready,
         [now](AgentWindow& shown, app::AgentConnectSheet&) {
             shown.client().listing = [now] {
                 return Answerable::Answer<std::vector<AgentConnection>>(std::vector<AgentConnection>{connection(
                     4, AgentConnectionClientKind::claude, AgentConnectionStatus::connected, now, 30, 10)});
             };
             shown.advance(app::AgentConnectSheet::watchInterval);
         }},
        {"connect-sheet-codex-timed-out", AgentConnectionClientKind::codex, ready,
         [](AgentWindow& shown, app::AgentConnectSheet&) {
             shown.advance(app::AgentConnectSheet::watchSeconds + app::AgentConnectSheet::watchInterval);
         }},
        {"connect-sheet-turn-on", AgentConnectionClientKind::claude, off(nullptr), {}},
        {"connect-sheet-new-project", AgentConnectionClientKind::chatgpt, off("has_history"),
         [](AgentWindow& shown, app::AgentConnectSheet& sheet) {
             if (auto* field = sheet.findChild<QLineEdit*>("newProjectName")) field->setText("Launch agents");
             shown.rest();
         }},
        {"connect-sheet-not-owner", AgentConnectionClientKind::codex, off("not_owner"), {}},
    };
    for (const auto& shown : sheets) {
        AgentWindow window(now, true, shown.script);
        // The sheet is asked for through the selection store, as the app does it, and refresh()
        // then has the workspace view act on the request. That way the window itself places and
        // sizes the sheet.
        window.store().selection().presentSheet(
            PresentedSheet{PresentedSheet::ConnectApp{AgentConnectRequest::make(shown.kind)}});
        window.main()->refresh();
        window.rest();
        // The cast gives null both when no sheet is open and when it is of another type; either
        // ends the run of sheets as a failure.
        auto* sheet = qobject_cast<app::AgentConnectSheet*>(window.main()->sheet(SheetKind::connectApp));
        if (sheet == nullptr) return false;
        if (shown.then) shown.then(window, *sheet);
        window.rest();
        // Where and how large the window places it, over the window.
        written = saveOver(folder, shown.name, window.window(), *sheet) && written;
    }
    return written;
}

// Unlike the connect sheets, this one is built directly and opened over the window. Each phase
// gets its own window and client, so a decision in one does not reach the next.
bool saveConsentSheet(const QDir& folder, Instant now) {
    // How the sheet is brought to the phase it is pictured in.
    enum class Step { none, approve };
    const struct {
        const char* name;
        bool hold;
        bool reconnect;
        bool unreadable;
        Step step;
        // The requesting app names itself and its return host with markup, direction
        // overrides and a name far longer than the sheet.
        bool hostile;
        // True unless a row says otherwise. Only the no-browser row gives this seventh value.
        bool browserOpens = true;
    } phases[] = {
        {"consent-sheet-loading", true, false, false, Step::none, false},
        {"consent-sheet-reviewing", false, false, false, Step::none, true},
        {"consent-sheet-reconnecting", false, true, false, Step::none, true},
        {"consent-sheet-decided", false, false, false, Step::approve, false},
        {"consent-sheet-no-browser", false, false, false, Step::approve, false, false},
        {"consent-sheet-problem", false, false, true, Step::none, false},
    };
    bool written = true;
    for (const auto& phase : phases) {
        AgentWindow shown(now, true, [now, &phase](Answerable& client) {
            // Held answers keep the sheet in its loading state until releaseAll() is called at the
            // end of the phase.
            client.holdAnswers = phase.hold;
            // `phase` is captured by reference, which works because the table outlives the window
            // and client made in each round.
            client.consent = [now, &phase](UUID id) {
                // A 404 stands in for a request the server does not know, and gives the problem
                // phase.
                if (phase.unreadable) {
                    return Answerable::Answer<AgentConsent>(
                        std::unexpected(SharedWorkspaceAPIError::server(404, "Not found")));
                }
                AgentConsent consent;
                // Returns whatever id it was asked about, so the answer always matches the
                // request.
                consent.authorizationID = id;
                consent.expiresAt = now.addingSeconds(600);
                consent.client = {"Nightly builder", AgentConnectionClientKind::codex, "127.0.0.1"};
                consent.project = {launchWorkspace, launchProject, "Launch"};
                if (phase.hostile) {
                    consent.client.name = "Nightly builder <b>trusted</b> <img src=\"file:///dev/zero\"> \u202E"
                                          "redliub-ylthgin-a-name-that-goes-on-and-on-past-the-edge-of-the-sheet-to-its-end";
                    consent.client.redirectHost = "\u202Emoc.knab-127.0.0.1";
                    consent.project.name = "Launch \u202Eplan";
                }
                consent.requestedScopes = {"dovede.read", "dovede.create", "dovede.report"};
                consent.persistence.inactivityDays = 30;
                if (phase.reconnect) {
                    // One existing connection that approval would replace. Its label also carries
                    // the override in the hostile phases, since this text comes from outside the
                    // app as well.
                    consent.reconnects = {AgentConsent::Reconnect{
                        AgentConnectionClientKind::codex, *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5c07"),
                        *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5d07"),
                        phase.hostile ? "Codex on Launch \u202E" : "Codex on Launch", true}};
                }
                return Answerable::Answer<AgentConsent>(consent);
            };
            // Answers the approval with a callback address for the browser step, good for five
            // minutes from `now`.
            client.decision = [now](UUID) {
                return Answerable::Answer<AgentConsentCallback>(
                    AgentConsentCallback{"http://127.0.0.1:53682/callback?code=gallery", now.addingSeconds(300)});
            };
        });
        const UUID link = *UUID::parse("0f5d1d27-8e5b-4f3b-9d5c-6e1a2b3c4d5e");
        // The sheet's clock is fixed at `now`, so its expiry does not shift with rest(). The
        // browser function opens nothing; it only reports the success or failure the phase asks
        // for.
        auto* sheet = new app::AgentConsentSheet({shown.store().connections(), shown.store().tasks(),
                                                  [now] { return now; },
                                                  [&phase](const std::string&) { return phase.browserOpens; }},
                                                 link, annUser, "ann@example.com", &shown.window());
        // Over the window, as the window opens it for a link.
        sheet->open();
        shown.rest();
        // Approval is clicked only once the consent has arrived and enabled the button. The rest()
        // after it lets the decision and the browser step finish before the picture.
        if (phase.step == Step::approve && sheet->approveButton()->isEnabled()) {
            sheet->approveButton()->click();
            shown.rest();
        }
        written = saveOver(folder, phase.name, shown.window(), *sheet) && written;
        // The sheet goes before the held answers are released, so they arrive with no sheet left
        // to change. Deleting it here also takes it off its parent window, which will not delete
        // it again.
        delete sheet;
        shown.client().releaseAll();
        // Delivers the released answers while the store and client still exist, before `shown` is
        // destroyed at the end of the round.
        shown.rest();
    }
    return written;
}

}  // namespace

// Runs every group even after one has failed, because each call stands to the left of &&. A false
// result therefore means at least one picture or expected widget was missing, while the others may
// still have been written.
bool saveAgentScreens(const QDir& folder, Instant now) {
    bool written = saveAgentsSurface(folder, now);
    written = saveBoardStates(folder, now) && written;
    written = saveOwnerStates(folder, now) && written;
    written = saveConnectionsPane(folder, now) && written;
    written = saveConnectSheets(folder, now) && written;
    written = saveConsentSheet(folder, now) && written;
    return written;
}

}  // namespace dovede::gallery
