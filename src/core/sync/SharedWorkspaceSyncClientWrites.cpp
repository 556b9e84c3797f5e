// The ordered write queue: one command at a time, each sent at the cursor the earlier
// writes produced, each ending in one result.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "core/models/auth/AuthError.hpp"
#include "core/models/sync/SharedWriteError.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/sync/SessionLookup.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"
#include "core/sync/StaleDecisionCheck.hpp"

namespace dovede {

SharedWorkspaceSyncClient::WriteHandle SharedWorkspaceSyncClient::enqueueSharedWrite(Finished finished,
                                                                                     WriteBody body) {
    const SharedSyncPorts* current = store();
    return enqueueWrite(current ? current->board.activeProjectID() : ProjectID(), std::move(finished), std::move(body));
}

SharedWorkspaceSyncClient::WriteHandle SharedWorkspaceSyncClient::enqueueWrite(ProjectID recordedProject,
                                                                               Finished finished, WriteBody body) {
    // Nothing suspends between reading the tail and replacing it, so writes keep the order
    // they were queued in.
    WriteHandle predecessor = tail_;
    ++outstanding_;
    auto handle = std::make_shared<OneShotValue<SharedWriteResult>>();
    tail_ = handle;
    tasks_.start(runWrite(std::move(predecessor), std::move(recordedProject), std::move(finished), std::move(body)),
                 [handle](SharedWriteResult result) { handle->give(std::move(result)); });
    return handle;
}

Task<SharedWriteResult> SharedWorkspaceSyncClient::runWrite(WriteHandle predecessor, ProjectID recordedProject,
                                                            Finished finished, WriteBody body) {
    if (predecessor) (void)co_await awaitValue(predecessor, mainQueue_);
    const SharedSyncPorts* current = store();
    if (!current) {
        --outstanding_;
        co_return SharedWriteResult::notLanded(std::string(storeClosedMessage));
    }
    if (current->board.activeProjectID() != recordedProject) {
        current->errors.setLastError(std::string(closedProjectMessage));
        --outstanding_;
        if (finished) finished(*current);
        co_return SharedWriteResult::refused(std::string(closedProjectMessage));
    }
    SharedWriteResult result = co_await body();
    --outstanding_;
    if (finished) {
        if (const SharedSyncPorts* after = store()) finished(*after);
    }
    co_return result;
}

std::optional<SharedWorkspaceSyncClient::WriteHandle> SharedWorkspaceSyncClient::pendingEditWrite() {
    if (hooks_.sendPendingSharedEdit) return hooks_.sendPendingSharedEdit();
    const SharedSyncPorts* current = store();
    if (!current) return std::nullopt;
    if (auto sent = current->edits.sendSharedEditDraft()) return sent;
    return current->edits.sharedEditInFlight();
}

SharedWorkspaceSyncClient::WriteHandle SharedWorkspaceSyncClient::enqueueSharedCommand(
    WorkspaceCommand command, SharedWriteKind kind, std::optional<DecisionBasis> pressed) {
    if (kind == SharedWriteKind::followUp) {
        return enqueueSharedWrite({}, [this, command = std::move(command), pressed = std::move(pressed)]() mutable {
            return submitSharedCommandInTurn(std::move(command), std::move(pressed));
        });
    }
    // What the gesture decides, as the board shows it while the person makes it (unless its
    // maker's basis came with it, from the press it was kept since): a poll may bring a
    // teammate's change to the same assumption or blocker before it is sent.
    const SharedSyncPorts* shown = store();
    if (shown && !pressed) {
        if (const auto binding = shown->board.activeSharedProjectBinding()) {
            pressed = StaleDecisionCheck::basisOf(command.sharedServerEquivalent(), shown->board.snapshot());
            if (pressed) pressed->seenThrough = binding->lastServerSequence;
        }
    }
    // The pending shared-text edit goes first, so that the gesture never overtakes what the
    // user typed before it.
    std::optional<WriteHandle> edit = pendingEditWrite();
    const bool editOnItsWay = edit && *edit && !(*edit)->isGiven();
    if (!editOnItsWay && !gestureWaiting()) {
        return enqueueSharedWrite({}, [this, edit = std::move(edit), command = std::move(command),
                                       pressed = std::move(pressed)]() mutable {
            return gestureBody(std::move(edit), std::move(command), std::move(pressed));
        });
    }
    // The edit's own commands go through this queue as follow-ups queued after now. Were
    // the gesture queued ahead of them to wait for the edit, each would wait for the other;
    // so it waits outside the queue and enters it once the edit's write has ended.
    const SharedSyncPorts* current = store();
    ProjectID recordedProject = current ? current->board.activeProjectID() : ProjectID();
    Gate entered = std::make_shared<OneShotValue<bool>>();
    Gate previous = std::exchange(gestureGate_, entered);
    ++outstanding_;
    auto handle = std::make_shared<OneShotValue<SharedWriteResult>>();
    tasks_.start(gestureAfterEdit(std::move(previous), entered, std::move(edit), std::move(recordedProject),
                                  std::move(command), std::move(pressed)),
                 [handle](SharedWriteResult result) { handle->give(std::move(result)); });
    return handle;
}

Task<SharedWriteResult> SharedWorkspaceSyncClient::gestureAfterEdit(Gate previous, Gate entered,
                                                                    std::optional<WriteHandle> edit,
                                                                    ProjectID recordedProject,
                                                                    WorkspaceCommand command,
                                                                    std::optional<DecisionBasis> pressed) {
    if (previous) (void)co_await awaitValue(previous, mainQueue_);
    if (edit && *edit) (void)co_await awaitValue(*edit, mainQueue_);
    // In the queue from here on, it counts there.
    --outstanding_;
    WriteHandle write = enqueueWrite(std::move(recordedProject), {},
                                     [this, edit = std::move(edit), command = std::move(command),
                                      pressed = std::move(pressed)]() mutable {
                                         return gestureBody(std::move(edit), std::move(command), std::move(pressed));
                                     });
    entered->give(true);
    SharedWriteResult result = co_await awaitValue(write, mainQueue_);
    co_return result;
}

Task<SharedWriteResult> SharedWorkspaceSyncClient::submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind,
                                                                     std::optional<DecisionBasis> pressed) {
    WriteHandle write = enqueueSharedCommand(std::move(command), kind, std::move(pressed));
    SharedWriteResult result = co_await awaitValue(write, mainQueue_);
    co_return result;
}

Task<void> SharedWorkspaceSyncClient::drainSharedWrites() {
    for (;;) {
        if (gestureWaiting()) {
            Gate waiting = gestureGate_;
            (void)co_await awaitValue(waiting, mainQueue_);
            continue;
        }
        if (!tail_) co_return;
        WriteHandle last = tail_;
        (void)co_await awaitValue(last, mainQueue_);
        if (tail_ == last && !gestureWaiting()) {
            tail_.reset();
            co_return;
        }
    }
}

Task<SharedWriteResult> SharedWorkspaceSyncClient::gestureBody(std::optional<WriteHandle> edit,
                                                               WorkspaceCommand command,
                                                               std::optional<DecisionBasis> pressed) {
    if (edit && *edit) {
        const SharedWriteResult sent = co_await awaitValue(*edit, mainQueue_);
        if (!sent.didLand()) {
            std::string sentence = sent.message().value_or("") + " The change you made after it was not sent.";
            if (const SharedSyncPorts* current = store()) current->errors.setLastError(sentence);
            co_return sent.isNotLanded() ? SharedWriteResult::notLanded(std::move(sentence))
                                         : SharedWriteResult::refused(std::move(sentence));
        }
    }
    SharedWriteResult result = co_await submitSharedCommandInTurn(std::move(command), std::move(pressed));
    co_return result;
}

Task<SharedWriteResult> SharedWorkspaceSyncClient::submitSharedCommandInTurn(WorkspaceCommand command,
                                                                             std::optional<DecisionBasis> pressed) {
    const SharedSyncPorts* current = store();
    if (!current) co_return SharedWriteResult::notLanded(std::string(storeClosedMessage));

    const auto readOnly = current->access.contextOnlyWorkItemIDs();
    for (const auto& itemID : command.contextWriteItemIDs(current->board.snapshot())) {
        if (!readOnly.contains(itemID)) continue;
        current->board.refuseContextWorkItemMutation(itemID);
        const auto& lastError = current->errors.lastError();
        co_return SharedWriteResult::refused(lastError && !lastError->empty() ? *lastError
                                                                              : std::string("This task is read-only."));
    }
    const auto binding = current->board.activeSharedProjectBinding();
    if (!binding) co_return refuse(std::string(closedProjectMessage));
    const std::shared_ptr<SharedWorkspacesClienting> client = current->account.sharedAPIClient();
    if (!client) co_return refuse(std::string(networkMessage));
    const SharedWorkScope scope = SharedWorkScope::capture(*current, *binding);

    const SessionAnswer lookup = co_await sessionLookup();
    if (!isCurrent(scope)) co_return SharedWriteResult::notLanded(std::string(closedProjectMessage));
    current = store();
    if (!lookup || !*lookup) co_return withoutSession(lookup);
    const std::optional<AuthSession> session = **lookup;
    // The board holds this very command already: the server took it while its answer was
    // lost on the way (a poll brought it since). It landed.
    if (command.isNoOp(current->board.snapshot()) ||
        WorkspaceReducer::historyContainsCommand(current->board.snapshot(), command.id())) {
        current->errors.clearLastErrorKeepingOwedWrites();
        co_return SharedWriteResult::landed();
    }

    WorkspaceCommand serverForm = command.sharedServerEquivalent();
    // A teammate's change to what the gesture decides, taken in while it waited its turn:
    // it goes back unsent, as it would after a stale refusal.
    if (pressed) {
        auto overtaken = co_await refusalIfOvertaken(*pressed, serverForm, scope, client, session->tokens.accessToken);
        if (overtaken) co_return std::move(*overtaken);
        if (!isCurrent(scope)) co_return SharedWriteResult::notLanded(std::string(closedProjectMessage));
        current = store();
    }
    current->board.setSharedWorkspaceWorking(true);
    const std::int64_t base = binding->lastServerSequence;
    // What a decision decides: as the person saw it, else as the board shows it now, the
    // board it is sent on.
    std::optional<DecisionBasis> basis = std::move(pressed);
    // What the server is asked to hold it to: the board it is sent on, which shows what its
    // maker saw (judged just above) with only her own changes made here since.
    std::optional<DecisionBasis> sent = StaleDecisionCheck::basisOf(serverForm, current->board.snapshot());
    if (sent) sent->seenThrough = base;
    if (!basis) basis = sent;
    auto reply = co_await client->appendCommand(binding->workspaceID, binding->serverProjectID, base, serverForm, sent,
                                                binding->boardMode, session->tokens.accessToken);
    if (!reply) {
        if (!isCurrent(scope)) co_return endWorking(SharedWriteResult::notLanded(std::string(closedProjectMessage)));
        if (reply.error().is<SharedWorkspaceAPIError::WorkspaceDeleted>()) {
            co_return endWorking(afterWorkspaceDeleted(scope, reply.error()));
        }
        if (reply.error().is<SharedWorkspaceAPIError::DecisionOvertaken>()) {
            SharedWriteResult refused = co_await afterOvertakenOnServer(scope, reply.error(), std::move(serverForm),
                                                                        std::move(sent), client,
                                                                        session->tokens.accessToken);
            co_return endWorking(std::move(refused));
        }
        if (reply.error().isStaleSequence()) {
            SharedWriteResult recovered =
                co_await recoverSharedCommand(std::move(serverForm), *binding, std::move(basis));
            co_return endWorking(std::move(recovered));
        }
        SharedWriteResult failed =
            co_await afterSendFailure(scope, reply.error(), std::move(serverForm), client, session->tokens.accessToken);
        co_return endWorking(std::move(failed));
    }
    SharedWriteResult applied = co_await applyAcceptedReply(scope, std::move(reply->events), reply->latestSequence);
    co_return applied;
}

SharedWriteResult SharedWorkspaceSyncClient::withoutSession(const SessionAnswer& lookup) {
    const SharedSyncPorts* current = store();
    if (!current) return SharedWriteResult::notLanded(std::string(storeClosedMessage));
    const std::optional<AuthError> failure = lookup ? std::nullopt : lookup.error();
    // The session could not be renewed for want of a network: nothing was sent, and the
    // write may pass once the network is back, as a write the server did not reach.
    if (failure && std::holds_alternative<AuthError::Transport>(failure->value)) {
        recordSharedFailure(SharedWriteError{*failure});
        const auto& lastError = current->errors.lastError();
        return SharedWriteResult::unreached(lastError && !lastError->empty() ? *lastError
                                                                             : std::string(networkMessage));
    }
    if (!lookup && !failure) {
        // A lookup gone stale says nothing of its own.
        const auto& lastError = current->errors.lastError();
        return SharedWriteResult::refused(lastError && !lastError->empty() ? *lastError : std::string(networkMessage));
    }
    // Signed out, or the session refused: the write cannot be sent as this person.
    const std::string sentence =
        failure ? sessionFailureMessage(*failure, networkMessage) : std::string(networkMessage);
    current->errors.setLastError(sentence);
    return SharedWriteResult::refused(sentence);
}

Task<SharedWriteResult> SharedWorkspaceSyncClient::afterSendFailure(SharedWorkScope scope, SharedWorkspaceAPIError error,
                                                                    WorkspaceCommand command,
                                                                    std::shared_ptr<SharedWorkspacesClienting> client,
                                                                    std::string accessToken) {
    SharedWriteResult result = recordSharedWriteFailure(SharedWriteError{error}, SharedWriteStage::send);
    noteServerRefusal(error, command);
    co_await catchUpAfterRuleRefusal(std::move(error), std::move(scope), std::move(client), std::move(accessToken));
    co_return result;
}

Task<SharedWriteResult> SharedWorkspaceSyncClient::applyAcceptedReply(SharedWorkScope scope,
                                                                      std::vector<SharedWorkspaceEventEnvelope> events,
                                                                      std::int64_t latestSequence) {
    noteLandedHere(events);
    if (!isCurrent(scope)) co_return endWorking(closedProject());

    if (scope.binding.eventContractVersion > 4) {
        // The reply's events are not taken in: the whole project is read again.
        store()->followUps.setAgentBoardAcquiredProjectID(std::nullopt);
        const SharedRefreshOutcome outcome = co_await reloadActiveSharedProjectOutcome();
        if (!isCurrent(scope)) co_return endWorking(closedProject());
        if (!outcome.isRefreshed()) {
            co_return endWorking(recordSharedWriteFailure(
                SharedWriteError{SharedWorkspaceAPIError::baselineRestartRequired()}, SharedWriteStage::afterAppend));
        }
    } else {
        // The apply takes the reply as it is only when it covers every sequence up to the
        // latest; otherwise it fetches what follows the cursor first.
        ApplyResult applied = co_await applyTakingIn(std::move(events), latestSequence, scope.binding, false);
        if (!applied) {
            if (applied.error().isCancelled() || !isCurrent(scope)) co_return endWorking(closedProject());
            co_return endWorking(recordSharedWriteFailure(*applied.error().error, SharedWriteStage::afterAppend));
        }
    }
    if (!isCurrent(scope)) co_return endWorking(closedProject());
    store()->errors.clearLastErrorKeepingOwedWrites();
    co_return endWorking(SharedWriteResult::landed());
}

void SharedWorkspaceSyncClient::noteLandedHere(const std::vector<SharedWorkspaceEventEnvelope>& events) {
    for (const auto& envelope : events) {
        if (!landedHere_.empty() && landedHere_.back() == envelope.commandID) continue;
        landedHere_.push_back(envelope.commandID);
        if (landedHere_.size() > landedHereKept) landedHere_.pop_front();
    }
}

bool SharedWorkspaceSyncClient::landedHere(const WorkspaceCommandID& commandID) const {
    return std::ranges::find(landedHere_, commandID) != landedHere_.end();
}

}  // namespace dovede
