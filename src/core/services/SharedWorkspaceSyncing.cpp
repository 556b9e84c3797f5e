/*
 * Builds the claim and release commands for a work item and hands them to submitSharedWrite as
 * gestures, and wraps the plain refresh and reload calls so that they report an outcome. A claim
 * or release returns whatever the submission gave back, unchanged.
 */
#include "core/services/SharedWorkspaceSyncing.hpp"

#include <utility>

#include "core/support/Uuid.hpp"

namespace dovede {

namespace {

// Keeps the caller's identifier when there is one, so a repeated call can carry the same
// identifier; without one, each call gets a new random identifier.
WorkspaceCommandID givenOrFresh(std::optional<WorkspaceCommandID> commandID) {
    return commandID ? std::move(*commandID) : WorkspaceCommandID("command." + UUID::random().lowercaseString());
}

}  // namespace

Task<SharedWriteResult> SharedWorkspaceSyncing::claimWorkItemWrite(WorkItemID itemID,
                                                                   std::optional<WorkspaceCommandID> commandID) {
    WorkspaceCommand claim = WorkspaceCommand::ClaimWorkItem{givenOrFresh(std::move(commandID)), std::move(itemID)};
    SharedWriteResult result = co_await submitSharedWrite(std::move(claim), SharedWriteKind::gesture);
    co_return result;
}

Task<SharedWriteResult> SharedWorkspaceSyncing::releaseWorkItemWrite(WorkItemID itemID,
                                                                     std::optional<WorkspaceCommandID> commandID) {
    WorkspaceCommand release = WorkspaceCommand::ReleaseWorkItem{givenOrFresh(std::move(commandID)), std::move(itemID)};
    SharedWriteResult result = co_await submitSharedWrite(std::move(release), SharedWriteKind::gesture);
    co_return result;
}

Task<SharedRefreshOutcome> SharedWorkspaceSyncing::refreshSharedWorkspaceStateWithOutcome() {
    // The outcome is fixed: refreshed is reported whenever the awaited call finishes normally.
    co_await refreshSharedWorkspaceState();
    co_return SharedRefreshOutcome::refreshed();
}

Task<SharedRefreshOutcome> SharedWorkspaceSyncing::reloadActiveSharedProjectWithOutcome() {
    co_await reloadActiveSharedProject();
    co_return SharedRefreshOutcome::refreshed();
}

}  // namespace dovede
