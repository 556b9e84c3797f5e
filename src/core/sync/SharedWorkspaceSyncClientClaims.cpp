// Taking and releasing tasks of a collective board: checked here first, decided by the
// server.
#include "core/sync/SharedClaimPolicy.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"

namespace dovede {

// Only hands the sentence back; lastError is set when releaseWorkItemWrite passes it to refuse().
// With no open store the answer is a refusal, so nullopt always comes from the policy.
std::optional<std::string> SharedWorkspaceSyncClient::releaseRefusal(const WorkItemID& itemID) const {
    const SharedSyncPorts* current = store();
    if (!current) return std::string(releaseNotAllowedMessage);
    return SharedClaimPolicy::releaseRefusal(*current, itemID);
}

// First gate of both writes, where nullopt means go on. A closed store gives notLanded and records
// nothing, while a policy refusal goes through refuse(), which also sets lastError.
std::optional<SharedWriteResult> SharedWorkspaceSyncClient::collectiveBoardRefusal() {
    const SharedSyncPorts* current = store();
    if (!current) return SharedWriteResult::notLanded(std::string(storeClosedMessage));
    if (auto refusal = SharedClaimPolicy::boardRefusal(*current)) return refuse(std::move(*refusal));
    return std::nullopt;
}

Task<SharedWriteResult> SharedWorkspaceSyncClient::claimWorkItemWrite(WorkItemID itemID,
                                                                      std::optional<WorkspaceCommandID> commandID) {
    if (auto refused = collectiveBoardRefusal()) co_return std::move(*refused);
    // Not null here: the gate above has already returned for a closed store, and nothing is
    // awaited in between. A co_await added between the two would need a new check.
    const SharedSyncPorts* current = store();
    if (auto refusal = SharedClaimPolicy::takeRefusal(*current, itemID)) co_return refuse(std::move(*refusal));
    // A caller's own ID is kept; otherwise one is drawn, and only after both checks, so a refused
    // claim uses none up.
    WorkspaceCommand::ClaimWorkItem claim{commandID ? *commandID : current->board.nextCommandID(), itemID};
    WriteHandle write = enqueueSharedCommand(WorkspaceCommand(std::move(claim)), SharedWriteKind::gesture);
    // The store can close during this wait, so `current` is not touched after it.
    SharedWriteResult result = co_await awaitValue(write, mainQueue_);
    co_return result;
}

Task<SharedWriteResult> SharedWorkspaceSyncClient::releaseWorkItemWrite(WorkItemID itemID,
                                                                        std::optional<WorkspaceCommandID> commandID) {
    if (auto refused = collectiveBoardRefusal()) co_return std::move(*refused);
    const SharedSyncPorts* current = store();
    // Takes no `current`, since releaseRefusal looks the store up itself.
    if (auto refusal = releaseRefusal(itemID)) co_return refuse(std::move(*refusal));
    WorkspaceCommand::ReleaseWorkItem release{commandID ? *commandID : current->board.nextCommandID(), itemID};
    WriteHandle write = enqueueSharedCommand(WorkspaceCommand(std::move(release)), SharedWriteKind::gesture);
    SharedWriteResult result = co_await awaitValue(write, mainQueue_);
    co_return result;
}

// Keeps only whether the claim landed; callers that must tell a refusal from a write that did not
// land need claimWorkItemWrite.
Task<bool> SharedWorkspaceSyncClient::claimWorkItem(WorkItemID itemID, std::optional<WorkspaceCommandID> commandID) {
    const SharedWriteResult result = co_await claimWorkItemWrite(std::move(itemID), std::move(commandID));
    co_return result.didLand();
}

Task<bool> SharedWorkspaceSyncClient::releaseWorkItem(WorkItemID itemID, std::optional<WorkspaceCommandID> commandID) {
    const SharedWriteResult result = co_await releaseWorkItemWrite(std::move(itemID), std::move(commandID));
    co_return result.didLand();
}

}  // namespace dovede
