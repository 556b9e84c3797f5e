// What the signed-in user holds on the shared board: the observed claim owners and the
// shared edits, and what others reach the edits' session by.
#include "core/stores/sharedboard/SharedBoardStore.hpp"

#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

namespace dovede {

SharedBoardStore::SharedBoardStore(WorkspaceKernelPort& port, SignedInAccount& account)
    : port_(port), account_(account) {}

// Defined here because destroying the unique_ptr needs the full SharedEditSession type, which the
// header only forward-declares.
SharedBoardStore::~SharedBoardStore() = default;

void SharedBoardStore::onAccountReset() {
    // The sync client may be absent and is skipped then, but the session is used unchecked, so
    // makeSharedEditSession must have run before.
    if (const auto& sync = account_.sharedSync()) sync->forgetSharedEdits();
    sharedEditSession_->forgetSharedEdits();
}

void SharedBoardStore::installConfiguration(std::unordered_map<WorkItemID, UUID> owners) {
    // Assigned directly, not through the port's write as in setSharedTaskOwners. The owners must
    // be in place first, because the seeding below reads them together with the snapshot's work
    // items.
    state_.sharedTaskOwners = std::move(owners);
    state_.sharedTaskResponsibilityState =
        TaskResponsibilityState::seeded(port_.snapshot().workItems, state_.sharedTaskOwners, {});
}

// --- Who holds each task of a collective board

const std::unordered_map<WorkItemID, UUID>& SharedBoardStore::sharedTaskOwners() const {
    return state_.sharedTaskOwners;
}
void SharedBoardStore::setSharedTaskOwners(std::unordered_map<WorkItemID, UUID> value) {
    // Changes the owners alone. The claim state they come from is set separately, so a caller that
    // changes one has to keep the other in step.
    port_.write(WorkspaceStoreField::sharedTaskOwners, state_.sharedTaskOwners, std::move(value));
}
const TaskResponsibilityState& SharedBoardStore::sharedTaskResponsibilityState() const {
    return state_.sharedTaskResponsibilityState;
}
void SharedBoardStore::setSharedTaskResponsibilityState(TaskResponsibilityState state) {
    state_.sharedTaskResponsibilityState = std::move(state);
    // The claim state is not an observed field, so its change is counted with the port instead of
    // being notified.
    port_.countStateChange();
}

void SharedBoardStore::resetPerProjectState() {
    // Owners and claim state are both emptied before runBoardInstalled, so what that call runs
    // finds nothing left here of the previous project's claims.
    setSharedTaskOwners({});
    state_.sharedTaskResponsibilityState = TaskResponsibilityState::empty();
    port_.countStateChange();
    port_.runBoardInstalled();
}

// --- Shared edits

void SharedBoardStore::makeSharedEditSession(const SharedEditPorts& ports) {
    // The session reports changed hand-backs through this store's port. Calling this again
    // destroys the earlier session and whatever it held in memory.
    sharedEditSession_ = std::make_unique<SharedEditSession>(
        ports, [this] { port_.notify(WorkspaceStoreField::sharedEditHandBacks); });
}
SharedEditSession& SharedBoardStore::sharedEditSession() { return *sharedEditSession_; }
const SharedEditSession& SharedBoardStore::sharedEditSession() const { return *sharedEditSession_; }
const std::unordered_map<WorkItemID, SharedEditDraft>& SharedBoardStore::sharedEdits() const {
    return state_.sharedEdits;
}
void SharedBoardStore::setSharedEdits(std::unordered_map<WorkItemID, SharedEditDraft> value) {
    port_.write(WorkspaceStoreField::sharedEdits, state_.sharedEdits, std::move(value));
}
const std::vector<SharedEditHandBack>& SharedBoardStore::sharedEditHandBacks() const {
    return sharedEditSession_->sharedEditHandBacks();
}
void SharedBoardStore::dismissSharedEditHandBack(std::int64_t handBackID) {
    sharedEditSession_->dismissSharedEditHandBack(handBackID);
}
std::vector<WorkspaceCommand> SharedBoardStore::owedTypedWrites() const {
    // A copy, so the filtering below leaves the session's own list as it was.
    auto owed = sharedEditSession_->deferredTypedWrites(port_.activeProjectID());
    // Taken by the server while its answer was lost: the board's copy is the one shown.
    std::erase_if(owed, [&](const WorkspaceCommand& command) {
        // With commands 7, 8 and 9 owed and 8 already in the history, 7 and 9 remain, in the same
        // order.
        return WorkspaceReducer::historyContainsCommand(port_.snapshot(), command.id());
    });
    return owed;
}
std::optional<std::string> SharedBoardStore::owedWriteSentence() const {
    const auto owed = owedTypedWrites();
    if (owed.empty()) return std::nullopt;
    // The filtering keeps the order, so the front is the earliest typed write still owed.
    return SharedTypedWrite::deferredSentence(owed.front());
}
void SharedBoardStore::restoreKeptSharedEdits() {
    if (const auto& sync = account_.sharedSync()) sync->restoreKeptSharedEdits();
    sharedEditSession_->restoreKeptSharedEdits();
}

}  // namespace dovede
