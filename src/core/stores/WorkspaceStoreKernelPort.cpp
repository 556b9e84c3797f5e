/*
 * Puts one workspace store behind the kernel port's interface. Most methods hand their arguments
 * on to the store's method of the same name, while a second group works directly on the store's
 * state: its counters, clock, project list and snapshot. The run methods go outward instead,
 * passing a FeatureStore hook to runFeatureStores. The port keeps no copy of anything, so a read
 * gives what the store holds at that moment.
 */
#include "core/stores/WorkspaceStoreKernelPort.hpp"

#include "core/stores/FeatureStore.hpp"
#include "core/stores/WorkspaceStorePorts.hpp"
#include "core/stores/WorkspaceStoreState.hpp"
#include "core/stores/agents/AgentsStore.hpp"

namespace dovede {

// --- The store's own face, forwarded

void WorkspaceStoreKernelPort::beginTransaction() { store_.beginTransaction(); }
void WorkspaceStoreKernelPort::endTransaction() { store_.endTransaction(); }

WorkspaceStoreSubscription WorkspaceStoreKernelPort::subscribe(WorkspaceStoreObserver observer) {
    return store_.subscribe(std::move(observer));
}

// The reference is passed on as it is. A caller that still needs the old value after a setSnapshot
// must copy it first.
const WorkspaceSnapshot& WorkspaceStoreKernelPort::snapshot() const { return store_.snapshot(); }
void WorkspaceStoreKernelPort::setSnapshot(WorkspaceSnapshot value) { store_.setSnapshot(std::move(value)); }
const ProjectID& WorkspaceStoreKernelPort::activeProjectID() const { return store_.activeProjectID(); }
void WorkspaceStoreKernelPort::setActiveProjectID(ProjectID value) { store_.setActiveProjectID(std::move(value)); }
void WorkspaceStoreKernelPort::setProjects(std::vector<WorkspaceProject> value) { store_.setProjects(std::move(value)); }
const std::optional<std::string>& WorkspaceStoreKernelPort::lastError() const { return store_.lastError(); }
void WorkspaceStoreKernelPort::setLastError(std::optional<std::string> value) { store_.setLastError(std::move(value)); }
std::optional<std::string> WorkspaceStoreKernelPort::takeLastError() { return store_.takeLastError(); }
const std::vector<SharedWorkspaceProjectBinding>& WorkspaceStoreKernelPort::sharedProjectBindings() const {
    return store_.sharedProjectBindings();
}
void WorkspaceStoreKernelPort::setSharedProjectBindings(std::vector<SharedWorkspaceProjectBinding> value) {
    store_.setSharedProjectBindings(std::move(value));
}
const std::vector<SharedWorkspace>& WorkspaceStoreKernelPort::sharedWorkspaces() const { return store_.sharedWorkspaces(); }
void WorkspaceStoreKernelPort::setSharedWorkspaces(std::vector<SharedWorkspace> value) {
    store_.setSharedWorkspaces(std::move(value));
}
bool WorkspaceStoreKernelPort::isSharedWorkspaceWorking() const { return store_.isSharedWorkspaceWorking(); }
void WorkspaceStoreKernelPort::setSharedWorkspaceWorking(bool value) { store_.setSharedWorkspaceWorking(value); }
Instant WorkspaceStoreKernelPort::projectionNow() const { return store_.projectionNow(); }
const TimeZone& WorkspaceStoreKernelPort::projectionTimeZone() const { return store_.projectionTimeZone(); }
const std::string& WorkspaceStoreKernelPort::projectionLocale() const { return store_.projectionLocale(); }
const std::optional<std::string>& WorkspaceStoreKernelPort::loadedAccountEmail() const { return store_.loadedAccountEmail(); }
void WorkspaceStoreKernelPort::setLoadedAccountEmail(std::optional<std::string> value) {
    store_.setLoadedAccountEmail(std::move(value));
}
std::uint64_t WorkspaceStoreKernelPort::stateRevision() const { return store_.stateRevision(); }
std::uint64_t WorkspaceStoreKernelPort::snapshotRevision() const { return store_.snapshotRevision(); }
std::uint64_t WorkspaceStoreKernelPort::snapshotReplacements() const { return store_.snapshotReplacements(); }

std::optional<UUID> WorkspaceStoreKernelPort::activeAuthUserID() const { return store_.activeAuthUserID(); }
std::optional<SharedWorkspaceProjectBinding> WorkspaceStoreKernelPort::activeSharedProjectBinding() const {
    return store_.activeSharedProjectBinding();
}
std::optional<SharedWorkspaceProjectBinding> WorkspaceStoreKernelPort::sharedProjectBinding(const ProjectID& projectID) const {
    return store_.sharedProjectBinding(projectID);
}
bool WorkspaceStoreKernelPort::isActiveProjectShared() const { return store_.isActiveProjectShared(); }
bool WorkspaceStoreKernelPort::refuseContextWorkItemMutation(const WorkItemID& itemID) {
    return store_.refuseContextWorkItemMutation(itemID);
}
bool WorkspaceStoreKernelPort::refuseNonOwnerMutation(const WorkItemID& itemID) { return store_.refuseNonOwnerMutation(itemID); }

bool WorkspaceStoreKernelPort::dispatch(const WorkspaceCommand& command) { return store_.dispatch(command); }
void WorkspaceStoreKernelPort::enqueueSharedCommand(WorkspaceCommand command, SharedWriteKind kind) {
    store_.enqueueSharedCommand(std::move(command), kind);
}
Task<bool> WorkspaceStoreKernelPort::submitSharedCommand(WorkspaceCommand command, SharedWriteKind kind) {
    return store_.submitSharedCommand(std::move(command), kind);
}

// A const method can hand out a mutable queue because store_ is a reference: constness of the port
// does not carry over to the store. The same holds for the scheduler and the executor below.
MainQueue& WorkspaceStoreKernelPort::mainQueue() const { return store_.runtime().mainQueue; }
Scheduler& WorkspaceStoreKernelPort::scheduler() const { return store_.runtime().scheduler; }
BackgroundExecutor& WorkspaceStoreKernelPort::backgroundExecutor() const { return store_.runtime().backgroundExecutor; }
TaskScope& WorkspaceStoreKernelPort::tasks() { return store_.tasks(); }

const SharedSyncPorts& WorkspaceStoreKernelPort::sharedSyncPorts() { return WorkspaceStorePorts::of(store_).sharedSync(); }

// --- What only a feature store may do

void WorkspaceStoreKernelPort::notify(WorkspaceStoreField field) { store_.notify(field); }

// Raises the number and does nothing else. A caller that also wants a field announced has to call
// notify itself.
void WorkspaceStoreKernelPort::countStateChange() { ++store_.state().stateRevision; }

Instant WorkspaceStoreKernelPort::now() const { return store_.state().clock(); }

// Returned by value, so the caller can keep the callable and read the time later without coming
// back to the port.
std::function<Instant()> WorkspaceStoreKernelPort::clock() const { return store_.state().clock; }

const std::vector<WorkspaceProject>& WorkspaceStoreKernelPort::projects() const { return store_.state().projects; }

// Gives work that may outlast the store a way to ask whether it is still there. The shared pointer
// sits in the store's state, so the weak handles expire when the state lets go of it. Its deleter
// does nothing, because the store is owned elsewhere; for the same reason, locking a handle does
// not keep the store alive, and a locked pointer must not be held on to.
std::weak_ptr<WorkspaceStore> WorkspaceStoreKernelPort::lifetimeHandle() {
    std::shared_ptr<WorkspaceStore>& lifetime = store_.state().lifetime;
    // Made once and then reused. A second shared pointer in its place would expire the handles
    // already given out.
    if (!lifetime) lifetime = std::shared_ptr<WorkspaceStore>(&store_, [](WorkspaceStore*) {});
    return lifetime;
}

std::uint64_t WorkspaceStoreKernelPort::accountScopeGeneration() const { return store_.state().accountScopeGeneration; }

// A value kept from before no longer matches afterwards: work that noted 4 finds 5 and can tell
// that the scope has moved on.
void WorkspaceStoreKernelPort::raiseAccountScope() { ++store_.state().accountScopeGeneration; }

// Clears the agents' presentation only. The generation stays as it is; raising it is a separate
// call.
void WorkspaceStoreKernelPort::resetAccountScope() { store_.agents().resetAgentPresentation(); }

// Writes through this reference go around setSnapshot, so the caller must take care of the
// revision and the notice to observers.
WorkspaceSnapshot& WorkspaceStoreKernelPort::snapshotInPlace() { return store_.state().snapshot; }

// False covers an unknown item, an item already in the lane and a routed command that was turned
// down. A caller cannot tell these apart from the result alone.
bool WorkspaceStoreKernelPort::routeLaneChange(const WorkItemID& itemID, WorkLane lane) {
    const auto& items = store_.snapshot().workItems;
    const auto found = items.find(itemID);
    if (found == items.end()) return false;
    // Lanes are compared, not statuses, so an item dropped back on its own lane keeps its exact
    // status and is not reset to the lane's default. The function needs its namespace here because
    // the parameter of the same name hides it.
    if (dovede::lane(found->second.status) == lane) {
        // Nothing to move, yet a read-only task still says why it would not move.
        (void)store_.refuseContextWorkItemMutation(itemID);
        return false;
    }
    // Every refusal is judged once, by the dispatch road.
    return store_.route(WorkspaceCommand{
        WorkspaceCommand::MoveItem{.commandID = store_.state().dataFolder->nextCommandID(), .itemID = itemID, .status = defaultStatus(lane)}});
}

void WorkspaceStoreKernelPort::runAfterSnapshotChange() { store_.runFeatureStores(&FeatureStore::afterSnapshotChange); }

void WorkspaceStoreKernelPort::runBoardInstalled() { store_.runFeatureStores(&FeatureStore::onBoardInstalled); }

// The feature stores' hooks are called first, while the signed-in part still holds the account.
void WorkspaceStoreKernelPort::runAccountReset() {
    store_.runFeatureStores(&FeatureStore::onAccountReset);
    // Last, as the bottom of the order: the account's own listing and answers in flight.
    store_.state().signedIn->forgetAccount();
}

}  // namespace dovede
