#include "core/stores/WorkspaceKernelPort.hpp"

#include "core/stores/FeatureStore.hpp"
#include "core/stores/WorkspaceStoreState.hpp"
#include "core/stores/agents/AgentsStore.hpp"

namespace dovede {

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
        WorkspaceCommand::MoveItem{.commandID = store_.nextCommandID(), .itemID = itemID, .status = defaultStatus(lane)}});
}

void WorkspaceKernelPort::runAfterSnapshotChange() { store_.runFeatureStores(&FeatureStore::afterSnapshotChange); }

void WorkspaceKernelPort::runBoardInstalled() { store_.runFeatureStores(&FeatureStore::onBoardInstalled); }

void WorkspaceKernelPort::runAccountReset() {
    store_.runFeatureStores(&FeatureStore::onAccountReset);
    // Last, as the bottom of the order: the account's own listing and answers in flight.
    store_.state().signedIn->forgetAccount();
}

}  // namespace dovede
