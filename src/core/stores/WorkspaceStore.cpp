#include "core/stores/WorkspaceStorePorts.hpp"
#include "core/stores/WorkspaceStoreState.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

#include <utility>

#include "core/models/workspace/FirstBoardTask.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/stores/WorkspaceStoreKernelPort.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/support/time/SystemWorkspaceClock.hpp"
#include "core/support/files/WorkspaceAccountPaths.hpp"

namespace dovede {

// --- Observation

WorkspaceStore::Transaction::Transaction(WorkspaceStore& store) : store_(store) { store_.beginTransaction(); }

void WorkspaceStore::beginTransaction() { ++state_->notificationBatchDepth; }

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

WorkspaceStore::Transaction::~Transaction() { store_.endTransaction(); }

void WorkspaceStore::endTransaction() {
    if (--state_->notificationBatchDepth > 0 || state_->batchedFields.empty()) return;
    const FieldSet fields = state_->batchedFields;
    state_->batchedFields.clear();
    publish(fields);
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
    ++state_->snapshotReplacements;
    notify(Field::snapshot);
}

void WorkspaceStore::setProjects(std::vector<WorkspaceProject> value) { write(Field::projects, state_->projects, std::move(value)); }

void WorkspaceStore::setActiveProjectID(ProjectID value) {
    if (state_->activeProjectID == value) return;
    state_->activeProjectID = std::move(value);
    notify(Field::activeProjectID);
    // The Agents board forgets its presentation; a refusal noted for another project's
    // command would answer nothing here.
    runFeatureStores(&FeatureStore::onProjectSwitch);
}

void WorkspaceStore::setLastError(std::optional<std::string> value) {
    write(Field::lastError, state_->lastError, std::move(value));
}
void WorkspaceStore::setSharedProjectBindings(std::vector<SharedWorkspaceProjectBinding> value) {
    if (value == state_->sharedProjectBindings) return;
    write(Field::sharedProjectBindings, state_->sharedProjectBindings, std::move(value));
}
void WorkspaceStore::setSharedWorkspaces(std::vector<SharedWorkspace> value) {
    Transaction transaction(*this);
    write(Field::sharedWorkspaces, state_->sharedWorkspaces, std::move(value));
    runFeatureStores(&FeatureStore::onWorkspacesListed);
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


WorkspaceStore::WorkspaceStore(Runtime runtimeServices, Configuration configuration)
    : state_(new State(runtimeServices, configuration.separatesAgentTasks,
                       configuration.clock ? std::move(configuration.clock) : systemClock())) {
    State& state = *state_;
    if (!configuration.runtimePathsResolver) configuration.runtimePathsResolver = liveForEmail;
    state.port = std::make_unique<WorkspaceStoreKernelPort>(*this);
    state.ports = std::make_unique<WorkspaceStorePorts>(*this);
    // Every feature store, in the checked order: each may read, when it is made, the
    // stores made before it.
    assembleFeatureStores(configuration);
    // The fields are stored directly: the write hooks do not run while the store is built.
    state.projectionNow = state.clock();

    state.snapshot = std::move(configuration.snapshot);
    AccountDataFolder& folder = *state.dataFolder;
    folder.installConfiguration(configuration);
    state.sharedBoard->installConfiguration(std::move(configuration.sharedTaskOwners));
    state.projects = folder.projectCatalog().recentsFirstProjects();
    state.activeProjectID = folder.projectCatalog().activeProjectID;

    // The presentation starts as configured, before anyone listens.
    SelectionStore& selection = *state.selection;
    selection.startPresentation(configuration.selectedNavigation, configuration.displayMode);

    state.lastError = std::move(configuration.lastError);

    selection.startSelection(firstBoardOrderedWorkItemID(state.snapshot), firstOrderedAssumptionID(state.snapshot));

    state.sharedProjectBindings = std::move(configuration.sharedProjectBindings);
    state.sharedWorkspaces = std::move(configuration.sharedWorkspaces);

    state.projectionTimeZone = std::move(configuration.systemPlace.timeZone);
    state.projectionLocale = std::move(configuration.systemPlace.localeIdentifier);

    selection.sanitizeSelection();
    state.sharedBoard->makeSharedEditSession(state.ports->sharedEdit());
    state.sync->pollWhenOwedWritesLand();
    startProjectionClock();
}

WorkspaceStore::~WorkspaceStore() {
    // A store being destroyed no longer answers its handle: work cancelled below, or ended
    // later, writes nothing and tells no observer.
    state_->lifetime.reset();
    state_->projectionClockTimer.cancel();
    state_->deletion->cancelTimers();
    state_->taskScope.cancelAll();
    // The fields go in the reverse of their order (see WorkspaceStoreState.hpp).
    delete state_;
}

// --- Readers

const WorkspaceStore::Runtime& WorkspaceStore::runtime() const { return state_->runtime; }
Scheduler& WorkspaceStore::scheduler() const { return state_->runtime.scheduler; }
TaskScope& WorkspaceStore::tasks() { return state_->taskScope; }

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
std::uint64_t WorkspaceStore::snapshotReplacements() const { return state_->snapshotReplacements; }

const std::vector<FeatureStore*>& WorkspaceStore::featureStores() const { return state_->features; }

void WorkspaceStore::runFeatureStores(void (FeatureStore::*moment)()) {
    for (auto store = state_->features.rbegin(); store != state_->features.rend(); ++store) ((**store).*moment)();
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
