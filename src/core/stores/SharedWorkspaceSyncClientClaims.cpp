// Taking and releasing tasks of a collective board: checked here first, decided by the
// server.
#include "core/stores/SharedWorkspaceSyncClient.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

std::optional<std::string> SharedWorkspaceSyncClient::releaseRefusal(const WorkItemID& itemID) const {
    const WorkspaceStore* current = store();
    const std::string refusal(releaseNotAllowedMessage);
    if (!current) return refusal;
    const auto& lifecycles = current->sharedTaskResponsibilityState().lifecycles;
    const auto lifecycle = lifecycles.find(itemID);
    if (lifecycle == lifecycles.end()) return refusal;
    const auto* active = lifecycle->second.asActive();
    if (!active) return refusal;
    const auto claimant = active->responsibility.claimantUserID();
    if (!claimant || !current->loadedSession()) return refusal;
    const auto binding = current->activeSharedProjectBinding();
    if (*claimant == current->loadedSession()->user.id || (binding && binding->isOwner())) return std::nullopt;
    return refusal;
}

std::optional<SharedWriteResult> SharedWorkspaceSyncClient::collectiveBoardRefusal() {
    const WorkspaceStore* current = store();
    if (!current) return SharedWriteResult::notLanded(std::string(storeClosedMessage));
    const auto binding = current->activeSharedProjectBinding();
    if (!binding || binding->boardMode != ProjectBoardMode::collective) {
        return refuse(std::string(collectiveBoardMessage));
    }
    return std::nullopt;
}

Task<SharedWriteResult> SharedWorkspaceSyncClient::claimWorkItemWrite(WorkItemID itemID,
                                                                      std::optional<WorkspaceCommandID> commandID) {
    if (auto refused = collectiveBoardRefusal()) co_return std::move(*refused);
    WorkspaceStore* current = store();
    const auto item = current->snapshot().workItems.find(itemID);
    if (item == current->snapshot().workItems.end() || item->second.status == WorkStatus::complete) {
        co_return refuse(std::string(activeTaskOnlyMessage));
    }
    if (auto refusal = current->claimRefusal(itemID)) co_return refuse(std::move(*refusal));
    WorkspaceCommand::ClaimWorkItem claim{commandID ? *commandID : current->nextCommandID(), itemID};
    WriteHandle write = enqueueSharedCommand(WorkspaceCommand(std::move(claim)), SharedWriteKind::gesture);
    SharedWriteResult result = co_await awaitValue(write, mainQueue_);
    co_return result;
}

Task<SharedWriteResult> SharedWorkspaceSyncClient::releaseWorkItemWrite(WorkItemID itemID,
                                                                        std::optional<WorkspaceCommandID> commandID) {
    if (auto refused = collectiveBoardRefusal()) co_return std::move(*refused);
    WorkspaceStore* current = store();
    if (auto refusal = releaseRefusal(itemID)) co_return refuse(std::move(*refusal));
    WorkspaceCommand::ReleaseWorkItem release{commandID ? *commandID : current->nextCommandID(), itemID};
    WriteHandle write = enqueueSharedCommand(WorkspaceCommand(std::move(release)), SharedWriteKind::gesture);
    SharedWriteResult result = co_await awaitValue(write, mainQueue_);
    co_return result;
}

Task<bool> SharedWorkspaceSyncClient::claimWorkItem(WorkItemID itemID, std::optional<WorkspaceCommandID> commandID) {
    const SharedWriteResult result = co_await claimWorkItemWrite(std::move(itemID), std::move(commandID));
    co_return result.didLand();
}

Task<bool> SharedWorkspaceSyncClient::releaseWorkItem(WorkItemID itemID, std::optional<WorkspaceCommandID> commandID) {
    const SharedWriteResult result = co_await releaseWorkItemWrite(std::move(itemID), std::move(commandID));
    co_return result.didLand();
}

}  // namespace dovede
