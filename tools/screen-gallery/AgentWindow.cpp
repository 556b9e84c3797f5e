/*
 * Puts a main window over a store seeded by replayed events, ready for a scene to picture. The
 * constructor fills one configuration, lets the scene alter it, and then builds the store, the
 * scripted client, the ownership state and the window, each needing the ones before. Store, queue
 * and window share one runtime whose clock moves by explicit steps. After changing the store, a
 * scene calls rest() or advance() so that queued work and Qt events run before the picture.
 */
#include "AgentWindow.hpp"

#include <QApplication>

#include <unordered_map>

#include "GalleryPictures.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"

namespace dovede::gallery {

namespace {

using E = WorkspaceEvent;

// A launch project where two agents work: tasks in each lane and owner state.
WorkspaceSnapshot agentSnapshot(Instant start) {
    int n = 0;
    std::vector<E> events;
    // One counter numbers the events "gallery.1", "gallery.2" and so on, and each string serves as
    // both event and command id, so no two events share one.
    const auto next = [&n] { return "gallery." + std::to_string(++n); };
    const auto created = [&](const char* id, const char* title, WorkStatus status) {
        const auto eventID = next();
        events.push_back(E::WorkItemCreated{WorkspaceEventID(eventID), WorkspaceCommandID(eventID), start,
                                            agentTask(id, title, status, start)});
    };
    // `seconds` counts from `start`. The list follows time within a task but not across tasks:
    // pricing's report at 900 comes before the start of the tests attempt at 300.
    const auto change = [&](const char* id, AgentTaskChange changed, std::int64_t seconds) {
        const auto eventID = next();
        events.push_back(E::AgentTaskUpdated{WorkspaceEventID(eventID), WorkspaceCommandID(eventID),
                                             start.addingSeconds(static_cast<double>(seconds)), WorkItemID(id),
                                             std::move(changed)});
    };
    created("work.pricing", "Draft the pricing page copy", WorkStatus::inMotion);
    created("work.tests", "Fix the flaky checkout tests", WorkStatus::inMotion);
    created("work.release", "Write the release notes for 2.4", WorkStatus::backlog);
    created("work.icons", "Export the app icons at every size", WorkStatus::backlog);
    created("work.audit", "Audit the onboarding emails", WorkStatus::complete);
    change("work.pricing", AgentTaskChange::enrolled(claude), 60);
    change("work.tests", AgentTaskChange::enrolled(codex), 60);
    change("work.release", AgentTaskChange::enrolled(codex), 60);
    change("work.icons", AgentTaskChange::enrolled(claude), 60);
    change("work.audit", AgentTaskChange::enrolled(claude), 60);
    change("work.pricing", AgentTaskChange::attemptStarted("5b0c3d1e-0000-4000-8000-00000000a001", claude), 120);
    change("work.pricing", AgentTaskChange::progressReported("Drafted the hero and the three plan cards."), 900);
    change("work.tests", AgentTaskChange::attemptStarted("5b0c3d1e-0000-4000-8000-00000000a002", codex), 300);
    change("work.tests", AgentTaskChange::progressReported("Found a race in the cart fixture; retrying with a fake clock."),
           1500);
    change("work.audit", AgentTaskChange::completionChanged(true, std::string("Rewrote four emails; two need a legal check.")),
           2400);
    return WorkspaceReducer::replay(events);
}

// Ann is both the owner and the sole member, so a scene that takes her access away has to change
// both.
SharedWorkspace launchWorkspaceListing(Instant at) {
    SharedWorkspace workspace{launchWorkspace, "Launch team", annUser, SharedWorkspaceRole::owner, at, at,
                              {SharedWorkspaceMember{annUser, annUser, "ann@example.com", std::string("Ann"),
                                                     SharedWorkspaceRole::owner, PersonID("person.ann"), at}},
                              {}, {}, std::nullopt, std::nullopt, std::nullopt};
    // These ids and the board mode match the binding the constructor makes for the same project.
    SharedWorkspaceProject project;
    project.id = launchProject;
    project.workspaceID = launchWorkspace;
    project.name = "Launch";
    project.boardMode = ProjectBoardMode::personal;
    workspace.projects.push_back(project);
    return workspace;
}

}  // namespace

WorkItem agentTask(const char* id, const char* title, WorkStatus status, Instant at) {
    WorkItem out;
    out.id = WorkItemID(id);
    out.title = title;
    out.status = status;
    out.updatedAt = at;
    return out;
}

AgentWindow::AgentWindow(Instant now, bool shared, std::function<void(Answerable&)> script,
                         std::function<void(WorkspaceStore::Configuration&)> configure, bool acquired) {
    WorkspaceStore::Configuration configuration;
    // Starting three hours back keeps the whole replay in the past: the last event, at 2400
    // seconds, falls 2 hours 20 minutes before `now`.
    configuration.snapshot = agentSnapshot(now.addingSeconds(-3 * 3600));
    configuration.clock = [this] { return runtime_.scheduler.now(); };
    configuration.projectCatalog = WorkspaceProjectCatalog{
        {WorkspaceProject{galleryProject, "Launch", now, now, now, std::nullopt, std::nullopt, std::nullopt}},
        galleryProject};
    // Scenes whose `configure` calls front() on the bindings or workspaces need `shared` to be
    // true, as both lists are filled only here.
    if (shared) {
        SharedWorkspaceProjectBinding binding(galleryProject, launchWorkspace, launchProject, "Launch team",
                                              "Launch", SharedWorkspaceRole::owner, 0, ProjectBoardMode::personal);
        binding.eventContractVersion = 5;
        configuration.sharedProjectBindings = {binding};
        configuration.sharedWorkspaces = {launchWorkspaceListing(now)};
    }
    configuration.loadedSession =
        AuthSession{AuthUser{annUser, "ann@example.com", std::string("Ann"), now}, AuthTokens{"a", "r"}};
    // Runs after the defaults, so a scene can replace them, and before the configuration is moved
    // into the store.
    if (configure) configure(configuration);
    // Brings the scheduler to `now` before the store exists, so the store's clock never reads an
    // earlier time.
    runtime_.scheduler.advance(now.secondsSince(runtime_.scheduler.now()));
    store_ = std::make_unique<WorkspaceStore>(runtime_.storeRuntime(), std::move(configuration));
    client_ = std::make_shared<Answerable>(runtime_.queue);
    // The answers are scripted before the store gets the client, so no request can come ahead of
    // them.
    if (script) script(*client_);
    servicesOf(*store_).account.setSharedAPIClient(client_);
    std::unordered_map<WorkItemID, UUID> owners;
    TaskResponsibilityState state;
    // Reads the store's own snapshot, so tasks that `configure` put in are claimed by Ann too.
    for (const auto& [id, item] : store_->snapshot().workItems) {
        owners.emplace(id, annUser);
        state.lifecycles.emplace(id, TaskResponsibilityState::Lifecycle::active(TaskResponsibility::claimed(annUser),
                                                                                item.status));
    }
    state.didLoadWorkspace = true;
    store_->sharedBoard().setSharedTaskResponsibilityState(std::move(state));
    store_->sharedBoard().setSharedTaskOwners(std::move(owners));
    if (shared && acquired) store_->agents().setAgentBoardAcquiredProjectID(galleryProject);
    window_ = std::make_unique<app::MainWindow>(
        app::MainWindow::Services{*store_, runtime_.updates, runtime_.quitDeferral, [] {}});
    window_->resize(gallery::windowSize());
    window_->show();
    rest();
}

// Defined here because the header only forward-declares MainWindow. Members go in reverse order,
// so the window is destroyed before the store it refers to.
AgentWindow::~AgentWindow() = default;

app::MainWorkspaceView* AgentWindow::main() { return window_->findChild<app::MainWorkspaceView*>(); }

// Each call also moves the clock one second, so a scene starts at `now` plus one, after the
// constructor's own call.
void AgentWindow::rest() {
    runtime_.queue.runUntilIdle();
    runtime_.scheduler.advance(1.0, runtime_.queue);
    QApplication::processEvents();
}

void AgentWindow::advance(double seconds) {
    runtime_.scheduler.advance(seconds, runtime_.queue);
    QApplication::processEvents();
}

}  // namespace dovede::gallery
