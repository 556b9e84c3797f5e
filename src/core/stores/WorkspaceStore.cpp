#include "core/stores/WorkspaceStorePorts.hpp"
#include "core/stores/WorkspaceStoreState.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

#include <utility>

#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/storage/caches/SharedProjectEventCacheWriter.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/people/PeopleStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/support/time/SystemWorkspaceClock.hpp"
#include "core/support/files/WorkspaceAccountPaths.hpp"

namespace dovede {

// --- Observation

WorkspaceStore::Transaction::Transaction(WorkspaceStore& store) : store_(store) {
    ++store_.state_->notificationBatchDepth;
}

WorkspaceStore::Subscription WorkspaceStore::subscribe(Observer observer) {
    const std::uint64_t id = state_->observers->nextID++;
    state_->observers->observers.emplace(id, std::move(observer));
    return Subscription(state_->observers, id);
}

void WorkspaceStore::notify(Field field) {
    ++state_->stateRevision;
    if (field == Field::snapshot) ++state_->snapshotRevision;
    if (state_->notificationBatchDepth > 0) {
        state_->batchedFields.insert(field);
        return;
    }
    publish(FieldSet{field});
}

WorkspaceStore::Transaction::~Transaction() {
    if (--store_.state_->notificationBatchDepth > 0 || store_.state_->batchedFields.empty()) return;
    const FieldSet fields = store_.state_->batchedFields;
    store_.state_->batchedFields.clear();
    store_.publish(fields);
}

void WorkspaceStore::publish(const FieldSet& fields) {
    // An observer may subscribe or unsubscribe others while it runs: walk the identifiers
    // that were registered when the change happened and skip those gone since.
    std::vector<std::uint64_t> ids;
    ids.reserve(state_->observers->observers.size());
    for (const auto& entry : state_->observers->observers) ids.push_back(entry.first);
    const std::shared_ptr<Subscription::Registry> registry = state_->observers;
    for (std::uint64_t id : ids) {
        auto it = registry->observers.find(id);
        if (it == registry->observers.end()) continue;
        Observer observer = it->second;
        observer(fields);
    }
}

namespace {

// Two snapshots differ in nearly every real change by the length or the last event of
// their history, which is cheap to look at; only snapshots that agree there are compared
// whole.
bool snapshotsEqual(const WorkspaceSnapshot& lhs, const WorkspaceSnapshot& rhs) {
    if (lhs.eventHistory.size() != rhs.eventHistory.size()) return false;
    if (!lhs.eventHistory.empty() && lhs.eventHistory.back().id() != rhs.eventHistory.back().id()) return false;
    return lhs == rhs;
}

}  // namespace

// --- Writers

void WorkspaceStore::setSnapshot(WorkspaceSnapshot value) {
    if (snapshotsEqual(state_->snapshot, value)) return;
    state_->snapshot = std::move(value);
    notify(Field::snapshot);
}

void WorkspaceStore::setProjects(std::vector<WorkspaceProject> value) { write(Field::projects, state_->projects, std::move(value)); }

void WorkspaceStore::setActiveProjectID(ProjectID value) {
    if (state_->activeProjectID == value) return;
    state_->activeProjectID = std::move(value);
    notify(Field::activeProjectID);
    state_->agents->resetAgentPresentation();
    // A refusal noted for another project's command would answer nothing here.
    state_->sync->forgetSharedServerRefusals();
}

void WorkspaceStore::setLastError(std::optional<std::string> value) {
    write(Field::lastError, state_->lastError, std::move(value));
}
void WorkspaceStore::setSharedProjectBindings(std::vector<SharedWorkspaceProjectBinding> value) {
    write(Field::sharedProjectBindings, state_->sharedProjectBindings, std::move(value));
}
void WorkspaceStore::setSharedWorkspaces(std::vector<SharedWorkspace> value) {
    write(Field::sharedWorkspaces, state_->sharedWorkspaces, std::move(value));
}
void WorkspaceStore::setSharedWorkspaceWorking(bool value) {
    write(Field::isSharedWorkspaceWorking, state_->isSharedWorkspaceWorking, value);
}
void WorkspaceStore::setProjectionNow(Instant value) { write(Field::projectionNow, state_->projectionNow, value); }
void WorkspaceStore::setTimeZone(TimeZone value) {
    write(Field::projectionTimeZone, state_->projectionTimeZone, std::move(value));
}
void WorkspaceStore::setLocale(std::string localeIdentifier) {
    write(Field::projectionLocale, state_->projectionLocale, std::move(localeIdentifier));
}
void WorkspaceStore::setLoadedAccountEmail(std::optional<std::string> value) {
    write(Field::loadedAccountEmail, state_->loadedAccountEmail, std::move(value));
}

// --- Construction and teardown

namespace {

WorkspaceStoreConfiguration::Clock systemClock() {
    return [] { return SystemWorkspaceClock::current(); };
}

std::expected<WorkspaceRuntimePaths, PlatformFileError> liveForEmail(const std::string& email) {
    return WorkspaceAccountPaths::live(email);
}

// How often the projection clock moves `projectionNow`, in seconds.
constexpr double projectionClockInterval = 60;

}  // namespace

WorkspaceStore::State::State(Runtime runtimeServices, bool separatesAgentTasks,
                             WorkspaceStoreConfiguration::Clock storeClock)
    : runtime(runtimeServices), separatesAgentTasks(separatesAgentTasks), clock(std::move(storeClock)) {}

WorkspaceStore::State::~State() = default;

WorkspaceStore::WorkspaceStore(Runtime runtimeServices, Configuration configuration)
    : state_(new State(runtimeServices, configuration.separatesAgentTasks,
                       configuration.clock ? std::move(configuration.clock) : systemClock())) {
    State& state = *state_;
    state.runtimePathsResolver = configuration.runtimePathsResolver
                                     ? std::move(configuration.runtimePathsResolver)
                                     : WorkspaceStoreConfiguration::RuntimePathsResolver(liveForEmail);
    state.dataClock = std::move(configuration.dataClock);
    state.sharedAPIClientFactory = std::move(configuration.sharedAPIClientFactory);
    state.sharedSync = std::move(configuration.sharedSync);
    // The feature stores are made in the order they always were: each may read, when it is
    // made, the stores made before it.
    state.selection = std::make_unique<SelectionStore>(*this);
    state.editing = std::make_unique<TaskEditingStore>(*this);
    state.ports = std::make_unique<WorkspaceStorePorts>(*this);
    state.account = std::make_unique<AccountStore>(*this, std::move(configuration.attachmentBlobStoreOpener));
    state.deletion = std::make_unique<DeletionStore>(*this, configuration.undoDeleteWindow);
    state.agents = std::make_unique<AgentsStore>(*this, std::move(configuration.agentDoneWindowStore));
    state.sync = std::make_unique<SharedSyncStore>(*this);
    state.sharing = std::make_unique<SharingStore>(*this);
    state.introduction = std::make_unique<IntroductionStore>(*this);
    state.projectsStore = std::make_unique<ProjectsStore>(*this);
    state.access = std::make_unique<AccessStore>(*this);
    state.headsUp = std::make_unique<HeadsUpStore>(*this);
    state.board = std::make_unique<BoardStore>(*this, state.deletion->pendingCompletedDeletionState().itemIDs);
    state.assumptions = std::make_unique<AssumptionsStore>(*this);
    // The fields are stored directly: the write hooks do not run while the store is built.
    state.projectionNow = state.clock();

    state.snapshot = std::move(configuration.snapshot);

    state.projectCatalog = std::move(configuration.projectCatalog);
    state.projects = state.projectCatalog.recentsFirstProjects();
    state.activeProjectID = state.projectCatalog.activeProjectID;

    // The presentation starts as configured, before anyone listens.
    WorkspacePresentationState& presentation = state.selection->state_;
    presentation.selectedNavigation = configuration.selectedNavigation;
    presentation.displayMode = configuration.displayMode;

    state.dataIDGenerator = std::move(configuration.idGenerator);
    state.attachments = std::make_unique<AttachmentsStore>(*this);
    state.people = std::make_unique<PeopleStore>(*this);
    state.teams = std::make_unique<TeamsStore>(*this);
    if (configuration.dispatcher) {
        state.project = WorkspaceProjectSession::over(std::move(*configuration.dispatcher));
    } else {
        state.account->installMemoryProject();
    }
    state.project.setAttachmentBlobStore(std::move(configuration.attachmentBlobStore));
    state.projectRepository = std::move(configuration.projectRepository);
    state.lastError = std::move(configuration.lastError);

    const auto assumptionBlocked = assumptionBlockedItemIDs(state.snapshot);
    const auto ordered = sortedWorkItemIDs(state.snapshot, &assumptionBlocked);
    if (!ordered.empty()) presentation.selectedItemID = ordered.front();
    presentation.selectedAssumptionID = firstOrderedAssumptionID(state.snapshot);

    state.loadedSession = std::move(configuration.loadedSession);
    state.sharedProjectBindings = std::move(configuration.sharedProjectBindings);
    state.sharedWorkspaces = std::move(configuration.sharedWorkspaces);

    state.sharedTaskOwners = std::move(configuration.sharedTaskOwners);
    state.sharedTaskResponsibilityState =
        TaskResponsibilityState::seeded(state.snapshot.workItems, state.sharedTaskOwners, {});

    state.projectionTimeZone = std::move(configuration.systemPlace.timeZone);
    state.projectionLocale = std::move(configuration.systemPlace.localeIdentifier);

    state.selection->sanitizeSelection();
    state.sharedEditSession =
        std::make_unique<SharedEditSession>(*state.ports, [this] { notify(Field::sharedEditHandBacks); });
    state.connections = std::make_unique<ConnectionsStore>(*this);
    startProjectionClock();
}

WorkspaceStore::~WorkspaceStore() {
    state_->projectionClockTimer.cancel();
    state_->deletion->session_.cancelTimers();
    state_->taskScope.cancelAll();
    // The fields go in the reverse of their order (see WorkspaceStoreState.hpp).
    delete state_;
}

// --- Readers

const WorkspaceStore::Runtime& WorkspaceStore::runtime() const { return state_->runtime; }
Scheduler& WorkspaceStore::scheduler() const { return state_->runtime.scheduler; }
TaskScope& WorkspaceStore::tasks() { return state_->taskScope; }

AccountStore& WorkspaceStore::account() { return *state_->account; }
const AccountStore& WorkspaceStore::account() const { return *state_->account; }
SharedSyncStore& WorkspaceStore::sync() { return *state_->sync; }
const SharedSyncStore& WorkspaceStore::sync() const { return *state_->sync; }
SharingStore& WorkspaceStore::sharing() { return *state_->sharing; }
const SharingStore& WorkspaceStore::sharing() const { return *state_->sharing; }
DeletionStore& WorkspaceStore::deletion() { return *state_->deletion; }
const DeletionStore& WorkspaceStore::deletion() const { return *state_->deletion; }
IntroductionStore& WorkspaceStore::introduction() { return *state_->introduction; }
const IntroductionStore& WorkspaceStore::introduction() const { return *state_->introduction; }
AgentsStore& WorkspaceStore::agents() { return *state_->agents; }
const AgentsStore& WorkspaceStore::agents() const { return *state_->agents; }
SelectionStore& WorkspaceStore::selection() { return *state_->selection; }
const SelectionStore& WorkspaceStore::selection() const { return *state_->selection; }
TaskEditingStore& WorkspaceStore::editing() { return *state_->editing; }
const TaskEditingStore& WorkspaceStore::editing() const { return *state_->editing; }
AttachmentsStore& WorkspaceStore::attachments() { return *state_->attachments; }
const AttachmentsStore& WorkspaceStore::attachments() const { return *state_->attachments; }
PeopleStore& WorkspaceStore::people() { return *state_->people; }
const PeopleStore& WorkspaceStore::people() const { return *state_->people; }
TeamsStore& WorkspaceStore::teams() { return *state_->teams; }
const TeamsStore& WorkspaceStore::teams() const { return *state_->teams; }
const AccessStore& WorkspaceStore::access() const { return *state_->access; }
const HeadsUpStore& WorkspaceStore::headsUp() const { return *state_->headsUp; }
const BoardStore& WorkspaceStore::board() const { return *state_->board; }
AssumptionsStore& WorkspaceStore::assumptions() { return *state_->assumptions; }
const AssumptionsStore& WorkspaceStore::assumptions() const { return *state_->assumptions; }
ProjectsStore& WorkspaceStore::projects() { return *state_->projectsStore; }
const ProjectsStore& WorkspaceStore::projects() const { return *state_->projectsStore; }
ConnectionsStore& WorkspaceStore::connections() { return *state_->connections; }
const ConnectionsStore& WorkspaceStore::connections() const { return *state_->connections; }

const WorkspaceSnapshot& WorkspaceStore::snapshot() const { return state_->snapshot; }
const ProjectID& WorkspaceStore::activeProjectID() const { return state_->activeProjectID; }
const std::optional<std::string>& WorkspaceStore::lastError() const { return state_->lastError; }
const std::vector<SharedWorkspaceProjectBinding>& WorkspaceStore::sharedProjectBindings() const {
    return state_->sharedProjectBindings;
}
const std::vector<SharedWorkspace>& WorkspaceStore::sharedWorkspaces() const { return state_->sharedWorkspaces; }
bool WorkspaceStore::isSharedWorkspaceWorking() const { return state_->isSharedWorkspaceWorking; }
Instant WorkspaceStore::projectionNow() const { return state_->projectionNow; }
const TimeZone& WorkspaceStore::projectionTimeZone() const { return state_->projectionTimeZone; }
const std::string& WorkspaceStore::projectionLocale() const { return state_->projectionLocale; }
const std::optional<std::string>& WorkspaceStore::loadedAccountEmail() const { return state_->loadedAccountEmail; }
std::uint64_t WorkspaceStore::stateRevision() const { return state_->stateRevision; }
std::uint64_t WorkspaceStore::snapshotRevision() const { return state_->snapshotRevision; }

void WorkspaceStore::resetAccountScope() { state_->agents->resetAgentPresentation(); }

void WorkspaceStore::resetProjectInFeatures() {
    // The cleanup debt names the files of the project that was open.
    state_->attachments->forgetCleanupDebt();
}

// --- Projection clock

void WorkspaceStore::startProjectionClock() {
    // Repeats by scheduling the next tick from each tick; the handle is a member, so no
    // tick runs after the store is gone.
    state_->projectionClockTimer =
        state_->runtime.scheduler.schedule(projectionClockInterval, [this] { tickProjectionClock(); });
}

void WorkspaceStore::tickProjectionClock() {
    state_->projectionClockTimer =
        state_->runtime.scheduler.schedule(projectionClockInterval, [this] { tickProjectionClock(); });
    setProjectionNow(state_->clock());
}

}  // namespace dovede
