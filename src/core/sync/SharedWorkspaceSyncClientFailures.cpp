// What a failed shared write tells the user, records in the sync status, remembers per
// command, and catches up from the server.
#include "core/models/sync/SharedWriteFailureKind.hpp"
#include "core/projections/sync/SyncCopy.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"

namespace dovede {

namespace {

bool namesSameServerProject(const std::optional<SharedWorkspaceProjectBinding>& active,
                             const SharedWorkspaceProjectBinding& binding) {
    return active && active->localProjectID == binding.localProjectID && active->workspaceID == binding.workspaceID &&
           active->serverProjectID == binding.serverProjectID;
}

}  // namespace

void SharedWorkspaceSyncClient::recordSharedFailure(const SharedWriteError& error) {
    const SharedSyncPorts* current = store();
    if (!current) return;
    // The store's one recorder: the sentence in `lastError` and the sync status, a
    // pending refresh no longer owed.
    current->status.recordSharedFailure(error.sentence(), error.syncErrorKind());
}

SharedWriteResult SharedWorkspaceSyncClient::recordSharedWriteFailure(const SharedWriteError& error,
                                                                      SharedWriteStage stage) {
    const SharedSyncPorts* current = store();
    if (!current) return SharedWriteResult::notLanded(std::string(storeClosedMessage));
    if (SharedWriteFailureClassification::classify(error, stage) == SharedWriteFailureKind::transport) {
        recordSharedFailure(error);
        const auto& lastError = current->errors.lastError();
        std::string sentence = lastError && !lastError->empty() ? *lastError : error.sentence();
        // The server was not there to take it: the write surely did not happen.
        const auto* server = error.getIf<SharedWorkspaceAPIError>();
        if (stage == SharedWriteStage::send && server && server->isServerUnreached()) {
            return SharedWriteResult::unreached(std::move(sentence));
        }
        return SharedWriteResult::notLanded(std::move(sentence));
    }
    const bool conflict = SharedWriteFailureClassification::isConflict(error);
    if (const auto* server = error.getIf<SharedWorkspaceAPIError>()) {
        // A refusal, not a write that may have gone astray: the user is told the server's
        // reason and that sending the same again will not help. A code this client does not
        // know yet reads by its status, with the server's own reason.
        const std::string* reason = nullptr;
        if (const auto* invalid = std::get_if<SharedWorkspaceAPIError::CommandInvalid>(&server->value)) {
            reason = &invalid->message;
        } else if (const auto* other = std::get_if<SharedWorkspaceAPIError::Server>(&server->value)) {
            reason = &other->message;
        }
        if (reason) {
            if (log_) log_(LogRecord{LogLevel::notice, "Sync", "Shared write refused by the server: %s", {*reason}});
            return refuse(SyncCopy::serverRefusedWrite(*reason), conflict);
        }
    }
    return refuse(error.sentence(), conflict);
}

SharedWriteResult SharedWorkspaceSyncClient::afterWorkspaceDeleted(const SharedWorkScope& scope,
                                                                   const SharedWorkspaceAPIError& error) {
    const SharedSyncPorts* current = store();
    if (!current) return SharedWriteResult::notLanded(std::string(storeClosedMessage));
    const SharedWriteError failure{error};
    if (!current->bindings.canDecideWorkspaceDeletion()) {
        // Whether the project is gone is not judged before the account's listing is read:
        // the write is kept as one the server did not take, and what the listing says
        // settles it.
        recordSharedFailure(failure);
        return SharedWriteResult::notLanded(failure.sentence());
    }
    // The write hears that the project is gone as the poll and the reload do, whichever
    // hears it first: the window leaves the project, and what was owed to it, this write
    // among it, is handed back where the person is then, with why. Refused here instead,
    // its text would go back into the place it was typed in, which goes with the project.
    current->bindings.handleWorkspaceDeleted(scope.binding.localProjectID);
    // The listing still holds the project as it was: read afresh, it says it is deleted.
    tasks_.start(refreshSharedWorkspaceState());
    // Settled by the leaving: to whoever awaits it, a write of a project no longer open.
    return SharedWriteResult::notLanded(failure.sentence());
}

SharedWriteResult SharedWorkspaceSyncClient::refuse(std::string sentence, bool conflict) {
    if (const SharedSyncPorts* current = store()) current->errors.setLastError(sentence);
    return conflict ? SharedWriteResult::conflicted(std::move(sentence)) : SharedWriteResult::refused(std::move(sentence));
}

SharedWriteResult SharedWorkspaceSyncClient::endWorking(SharedWriteResult result) {
    if (const SharedSyncPorts* current = store()) current->board.setSharedWorkspaceWorking(false);
    return result;
}

void SharedWorkspaceSyncClient::noteServerRefusal(const SharedWorkspaceAPIError& error,
                                                  const WorkspaceCommand& command) {
    const SharedSyncPorts* current = store();
    if (!current) return;
    if (error.is<SharedWorkspaceAPIError::CommandInvalid>()) {
        current->status.noteSharedServerRefusal(command.id(), std::nullopt);
    } else if (const auto* rule = std::get_if<SharedWorkspaceAPIError::RefusedByRule>(&error.value)) {
        current->status.noteSharedServerRefusal(command.id(), rule->code);
    }
}

Task<void> SharedWorkspaceSyncClient::catchUpAfterRuleRefusal(SharedWorkspaceAPIError error, SharedWorkScope scope,
                                                              std::shared_ptr<SharedWorkspacesClienting> client,
                                                              std::string accessToken) {
    if (!isCurrent(scope)) co_return;
    // A conflict of any code shows the board as it now is, as a rule's refusal does.
    if (!error.is<SharedWorkspaceAPIError::RefusedByRule>() && !error.is<SharedWorkspaceAPIError::DecisionOvertaken>() &&
        !SharedWriteFailureClassification::isConflict(SharedWriteError{error})) {
        co_return;
    }
    const SharedSyncPorts* current = store();
    const auto active = current->board.activeSharedProjectBinding();
    if (!namesSameServerProject(active, scope.binding)) co_return;
    const std::optional<UUID> userID = current->account.activeAuthUserID();
    // The cursor now, which other work may have moved past the write's base.
    const std::int64_t cursor = active->lastServerSequence;

    auto listed = co_await client->listEvents(active->workspaceID, active->serverProjectID, cursor, active->boardMode,
                                              std::move(accessToken));
    if (!listed || !isCurrent(scope)) co_return;
    current = store();
    if (current->account.activeAuthUserID() != userID) co_return;
    const auto now = current->board.activeSharedProjectBinding();
    if (!namesSameServerProject(now, scope.binding) || now->lastServerSequence < cursor || listed->empty()) co_return;
    std::int64_t latest = 0;
    for (const auto& envelope : *listed) latest = std::max(latest, envelope.serverSequence);
    (void)co_await applyTakingIn(std::move(*listed), latest, *now, true);
}

}  // namespace dovede
