#include "core/stores/WorkspaceKernelPort.hpp"

#include "core/stores/FeatureStore.hpp"
#include "core/stores/WorkspaceStorePorts.hpp"
#include "core/stores/WorkspaceStoreState.hpp"
#include "core/stores/agents/AgentsStore.hpp"

namespace dovede {

// --- The store's own face, forwarded

WorkspaceKernelPort::Transaction::Transaction(WorkspaceKernelPort& port) : port_(port) { port_.store_.beginTransaction(); }
WorkspaceKernelPort::Transaction::~Transaction() { port_.store_.endTransaction(); }

WorkspaceStoreSubscription WorkspaceKernelPort::subscribe(WorkspaceStoreObserver observer) {
    return store_.subscribe(std::move(observer));
}

const WorkspaceSnapshot& WorkspaceKernelPort::snapshot() const { return store_.snapshot(); }
void WorkspaceKernelPort::setSnapshot(WorkspaceSnapshot value) { store_.setSnapshot(std::move(value)); }
const ProjectID& WorkspaceKernelPort::activeProjectID() const { return store_.activeProjectID(); }
void WorkspaceKernelPort::setActiveProjectID(ProjectID value) { store_.setActiveProjectID(std::move(value)); }
void WorkspaceKernelPort::setProjects(std::vector<WorkspaceProject> value) { store_.setProjects(std::move(value)); }
const std::optional<std::string>& WorkspaceKernelPort::lastError() const { return store_.lastError(); }
void WorkspaceKernelPort::setLastError(std::optional<std::string> value) { store_.setLastError(std::move(value)); }
std::optional<std::string> WorkspaceKernelPort::takeLastError() { return store_.takeLastError(); }
const std::vector<SharedWorkspaceProjectBinding>& WorkspaceKernelPort::sharedProjectBindings() const {
    return store_.sharedProjectBindings();
}
void WorkspaceKernelPort::setSharedProjectBindings(std::vector<SharedWorkspaceProjectBinding> value) {
    store_.setSharedProjectBindings(std::move(value));
}
const std::vector<SharedWorkspace>& WorkspaceKernelPort::sharedWorkspaces() const { return store_.sharedWorkspaces(); }
void WorkspaceKernelPort::setSharedWorkspaces(std::vector<SharedWorkspace> value) {
    store_.setSharedWorkspaces(std::move(value));
}
bool WorkspaceKernelPort::isSharedWorkspaceWorking() const { return store_.isSharedWorkspaceWorking(); }
void WorkspaceKernelPort::setSharedWorkspaceWorking(bool value) { store_.setSharedWorkspaceWorking(value); }
Instant WorkspaceKernelPort::projectionNow() const { return store_.projectionNow(); }
const TimeZone& WorkspaceKernelPort::projectionTimeZone() const { return store_.projectionTimeZone(); }
const std::string& WorkspaceKernelPort::projectionLocale() const { return store_.projectionLocale(); }
const std::optional<std::string>& WorkspaceKernelPort::loadedAccountEmail() const { return store_.loadedAccountEmail(); }
void WorkspaceKernelPort::setLoadedAccountEmail(std::optional<std::string> value) {
    store_.setLoadedAccountEmail(std::move(value));
}
std::uint64_t WorkspaceKernelPort::stateRevision() const { return store_.stateRevision(); }
std::uint64_t WorkspaceKernelPort::snapshotRevision() const { return store_.snapshotRevision(); }
std::uint64_t WorkspaceKernelPort::snapshotReplacements() const { return store_.snapshotReplacements(); }

std::optional<UUID> WorkspaceKernelPort::activeAuthUserID() const { return store_.activeAuthUserID(); }
std::optional<SharedWorkspaceProjectBinding> WorkspaceKernelPort::activeSharedProjectBinding() const {
    return store_.activeSharedProjectBinding();
}
std::optional<SharedWorkspaceProjectBinding> WorkspaceKernelPort::sharedProjectBinding(const ProjectID& projectID) const {
    return store_.sharedProjectBinding(projectID);
}
bool WorkspaceKernelPort::isActiveProjectShared() const { return store_.isActiveProjectShared(); }
bool WorkspaceKernelPort::refuseContextWorkItemMutation(const WorkItemID& itemID) {
    return store_.refuseContextWorkItemMutation(itemID);
}
bool WorkspaceKernelPort::refuseNonOwnerMutation(const WorkItemID& itemID) { return store_.refuseNonOwnerMutation(itemID); }

bool WorkspaceKernelPort::dispatch(const WorkspaceCommand& command) { return store_.dispatch(command); }
void WorkspaceKernelPort::enqueueSharedCommand(WorkspaceCommand command, SharedWriteKind kind) {
    store_.enqueueSharedCommand(std::move(command), kind);
}
Task<bool> WorkspaceKernelPort::submitSharedCommand(WorkspaceCommand command, SharedWriteKind kind) {
    return store_.submitSharedCommand(std::move(command), kind);
}

MainQueue& WorkspaceKernelPort::mainQueue() const { return store_.runtime().mainQueue; }
Scheduler& WorkspaceKernelPort::scheduler() const { return store_.runtime().scheduler; }
BackgroundExecutor& WorkspaceKernelPort::backgroundExecutor() const { return store_.runtime().backgroundExecutor; }
TaskScope& WorkspaceKernelPort::tasks() { return store_.tasks(); }

const SharedSyncPorts& WorkspaceKernelPort::sharedSyncPorts() { return WorkspaceStorePorts::of(store_).sharedSync(); }

// --- What only a feature store may do

void WorkspaceKernelPort::notify(WorkspaceStoreField field) { store_.notify(field); }

void WorkspaceKernelPort::countStateChange() { ++store_.state().stateRevision; }

Instant WorkspaceKernelPort::now() const { return store_.state().clock(); }

std::function<Instant()> WorkspaceKernelPort::clock() const { return store_.state().clock; }

const std::vector<WorkspaceProject>& WorkspaceKernelPort::projects() const { return store_.state().projects; }

std::weak_ptr<WorkspaceStore> WorkspaceKernelPort::lifetimeHandle() {
    std::shared_ptr<WorkspaceStore>& lifetime = store_.state().lifetime;
    if (!lifetime) lifetime = std::shared_ptr<WorkspaceStore>(&store_, [](WorkspaceStore*) {});
    return lifetime;
}

std::uint64_t WorkspaceKernelPort::accountScopeGeneration() const { return store_.state().accountScopeGeneration; }

void WorkspaceKernelPort::raiseAccountScope() { ++store_.state().accountScopeGeneration; }

void WorkspaceKernelPort::resetAccountScope() { store_.agents().resetAgentPresentation(); }

WorkspaceSnapshot& WorkspaceKernelPort::snapshotInPlace() { return store_.state().snapshot; }

bool WorkspaceKernelPort::routeLaneChange(const WorkItemID& itemID, WorkLane lane) {
    const auto& items = store_.snapshot().workItems;
    const auto found = items.find(itemID);
    if (found == items.end()) return false;
    if (dovede::lane(found->second.status) == lane) {
        // Nothing to move, yet a read-only task still says why it would not move.
        (void)store_.refuseContextWorkItemMutation(itemID);
        return false;
    }
    // Every refusal is judged once, by the dispatch road.
    return store_.route(WorkspaceCommand{
        WorkspaceCommand::MoveItem{.commandID = store_.state().dataFolder->nextCommandID(), .itemID = itemID, .status = defaultStatus(lane)}});
}

void WorkspaceKernelPort::runAfterSnapshotChange() { store_.runFeatureStores(&FeatureStore::afterSnapshotChange); }

void WorkspaceKernelPort::runBoardInstalled() { store_.runFeatureStores(&FeatureStore::onBoardInstalled); }

void WorkspaceKernelPort::runAccountReset() {
    store_.runFeatureStores(&FeatureStore::onAccountReset);
    // Last, as the bottom of the order: the account's own listing and answers in flight.
    store_.state().signedIn->forgetAccount();
}

}  // namespace dovede
