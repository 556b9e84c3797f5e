// A write the server refused for a stale base sequence: catch up, check the command
// again, and send it exactly once more; a decision whose subject changed meanwhile goes
// back to its maker instead.
#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"
#include "core/sync/StaleDecisionCheck.hpp"
#include "core/support/time/SystemWorkspaceClock.hpp"

namespace dovede {

namespace {

// Who made the change that overtook a decision: her shown name, and whether it was the
// viewer herself (told apart by whether this device sent it).
struct Changer {
    std::optional<std::string> name;
    bool isViewer = false;
};

// A person as the screens name her: apart from another of her name, else by her record,
// else by her membership.
std::optional<std::string> shownName(const SharedSyncPorts& store, const PersonID& personID,
                                     const std::vector<SharedWorkspaceMember>& members) {
    const auto apart = store.access.toldApartPersonNames();
    if (const auto found = apart.find(personID); found != apart.end()) return found->second;
    const auto& people = store.board.snapshot().people;
    if (const auto found = people.find(personID); found != people.end()) return found->second.name;
    for (const auto& member : members) {
        if (member.personID == personID) return member.displayName.value_or(member.email);
    }
    return std::nullopt;
}

Changer changerByPerson(const SharedSyncPorts& store, const PersonID& personID) {
    const auto members = store.access.activeSharedMembers();
    const auto viewer = store.access.activeSharedMemberForCurrentAccount();
    return Changer{shownName(store, personID, members), viewer && viewer->personID == personID};
}

Changer changerByAccount(const SharedSyncPorts& store, const UUID& userID) {
    if (store.account.activeAuthUserID() == userID) return Changer{std::nullopt, true};
    for (const auto& member : store.access.activeSharedMembers()) {
        if (member.userID == userID) return Changer{shownName(store, member.personID, {member}), false};
    }
    return Changer{};
}

}  // namespace

Task<SharedWriteResult> SharedWorkspaceSyncClient::recoverSharedCommand(WorkspaceCommand command,
                                                                        SharedWorkspaceProjectBinding binding,
                                                                        std::optional<DecisionBasis> basis) {
    const SharedSyncPorts* current = store();
    if (!current) co_return SharedWriteResult::notLanded(std::string(storeClosedMessage));
    const std::shared_ptr<SharedWorkspacesClienting> client = current->account.sharedAPIClient();
    if (!client) co_return refuse(std::string(networkMessage));
    const SharedWorkScope scope = SharedWorkScope::capture(*current, binding);

    const std::optional<AuthSession> session = co_await currentSession(std::string(networkMessage));
    if (!isCurrent(scope)) co_return closedProject();
    current = store();
    if (!session) {
        const auto& lastError = current->errors.lastError();
        co_return SharedWriteResult::refused(lastError && !lastError->empty() ? *lastError
                                                                              : std::string(networkMessage));
    }
    const std::optional<UUID> userID = current->account.activeAuthUserID();
    const std::string accessToken = session->tokens.accessToken;

    // Catching up: a failure here happened before the command was sent again.
    std::optional<SharedWriteError> catchUpFailure;
    if (binding.eventContractVersion > 4) {
        current->followUps.setAgentBoardAcquiredProjectID(std::nullopt);
        const SharedRefreshOutcome outcome = co_await reloadActiveSharedProjectOutcome();
        if (!outcome.isRefreshed()) catchUpFailure = SharedWriteError{SharedWorkspaceAPIError::baselineRestartRequired()};
    }
    if (!catchUpFailure) {
        current = store();
        if (!current) co_return SharedWriteResult::notLanded(std::string(storeClosedMessage));
        const auto active = current->board.activeSharedProjectBinding();
        const std::int64_t cursor = active ? active->lastServerSequence : binding.lastServerSequence;
        auto listed = co_await client->listEvents(binding.workspaceID, binding.serverProjectID, cursor,
                                                  binding.boardMode, accessToken);
        if (!listed) {
            catchUpFailure = SharedWriteError{listed.error()};
        } else {
            if (!isCurrent(scope)) co_return closedProject();
            current = store();
            const auto now = current->board.activeSharedProjectBinding();
            if (current->account.activeAuthUserID() != userID || !now || now->localProjectID != binding.localProjectID ||
                now->workspaceID != binding.workspaceID || now->serverProjectID != binding.serverProjectID ||
                now->lastServerSequence < binding.lastServerSequence) {
                co_return closedProject();
            }
            std::int64_t latest = listed->empty() ? now->lastServerSequence : 0;
            for (const auto& envelope : *listed) latest = std::max(latest, envelope.serverSequence);
            ApplyResult applied = co_await applyTakingIn(std::move(*listed), latest, *now, true);
            if (!applied) {
                if (applied.error().isCancelled()) co_return closedProject();
                catchUpFailure = *applied.error().error;
            }
        }
    }
    if (catchUpFailure) {
        if (!isCurrent(scope)) co_return closedProject();
        co_return recordSharedWriteFailure(*catchUpFailure, SharedWriteStage::beforeSend);
    }

    // Checking the command against the caught-up board.
    if (!isCurrent(scope)) co_return closedProject();
    current = store();
    const auto fresh = current->board.activeSharedProjectBinding();
    if (!fresh) co_return closedProject();
    // The catch-up brought this very command: the server took it before (its answer was
    // lost on the way). It landed; it is nobody else's change.
    if (WorkspaceReducer::historyContainsCommand(current->board.snapshot(), command.id())) {
        current->errors.clearLastErrorKeepingOwedWrites();
        co_return SharedWriteResult::landed();
    }
    // A decision is sent again only on what its maker saw: one made before a teammate's
    // change to the same assumption or blocker would be stored over it unseen.
    if (basis) {
        auto overtaken = co_await refusalIfOvertaken(*basis, command, scope, client, accessToken);
        if (overtaken) co_return std::move(*overtaken);
        if (!isCurrent(scope)) co_return closedProject();
        current = store();
    }
    if (!commandStillValidAfterRecovery(command, *fresh)) {
        // Someone else's change came first: a conflict, whatever the command.
        co_return refuse(std::string(command.getIf<WorkspaceCommand::ClaimWorkItem>() ? takenMessage : conflictMessage),
                         true);
    }

    // Sending it once more, at the caught-up cursor, held to the caught-up board (which
    // shows what its maker saw, judged just above).
    SharedWorkScope freshScope = scope;
    freshScope.binding = *fresh;
    std::optional<DecisionBasis> sent = StaleDecisionCheck::basisOf(command, current->board.snapshot());
    if (sent) sent->seenThrough = fresh->lastServerSequence;
    auto reply = co_await client->appendCommand(fresh->workspaceID, fresh->serverProjectID, fresh->lastServerSequence,
                                                command, sent, fresh->boardMode, accessToken);
    if (!reply) {
        if (!isCurrent(freshScope)) co_return closedProject();
        if (reply.error().is<SharedWorkspaceAPIError::DecisionOvertaken>()) {
            SharedWriteResult refused = co_await afterOvertakenOnServer(freshScope, reply.error(), std::move(command),
                                                                        std::move(sent), client, accessToken);
            co_return refused;
        }
        // A second stale refusal is an ordinary send failure: nothing is tried a third time.
        SharedWriteResult failed = co_await afterSendFailure(freshScope, reply.error(), std::move(command), client,
                                                             accessToken);
        co_return failed;
    }
    SharedWriteResult applied = co_await applyAcceptedReply(freshScope, std::move(reply->events), reply->latestSequence);
    co_return applied;
}

Task<std::optional<SharedWriteResult>> SharedWorkspaceSyncClient::refusalIfOvertaken(
    const DecisionBasis& basis, const WorkspaceCommand& command, SharedWorkScope scope,
    std::shared_ptr<SharedWorkspacesClienting> client, std::string accessToken) {
    const SharedSyncPorts* current = store();
    if (!current) co_return std::nullopt;
    auto change = StaleDecisionCheck::changeSince(basis, current->board.snapshot());
    if (!change) co_return std::nullopt;
    auto refusal = co_await refusalFor(std::move(*change), basis.seenThrough, command, std::move(scope), std::move(client),
                                       std::move(accessToken));
    co_return refusal;
}

Task<SharedWriteResult> SharedWorkspaceSyncClient::afterOvertakenOnServer(
    SharedWorkScope scope, SharedWorkspaceAPIError error, WorkspaceCommand command, std::optional<DecisionBasis> sent,
    std::shared_ptr<SharedWorkspacesClienting> client, std::string accessToken) {
    // The board shows the latest state to decide on again.
    co_await catchUpAfterRuleRefusal(error, scope, client, accessToken);
    if (!isCurrent(scope)) co_return closedProject();
    const SharedSyncPorts* current = store();
    std::optional<OvertakingChange> change;
    if (sent) change = StaleDecisionCheck::changeSince(*sent, current->board.snapshot());
    if (!change) {
        // The catch-up did not come through: the change as the server named it.
        const auto& named = std::get<SharedWorkspaceAPIError::DecisionOvertaken>(error.value);
        OvertakingChange told;
        told.act = StaleDecisionCheck::actNamed(named.act).value_or(OvertakingChange::Act::changedAssumption);
        if (named.actorPersonID) told.actor = PersonID(*named.actorPersonID);
        if (named.commandID) told.commandID = WorkspaceCommandID(*named.commandID);
        change = std::move(told);
    }
    const std::int64_t seenThrough = sent ? sent->seenThrough : scope.binding.lastServerSequence;
    const OvertakingChange named = *change;
    auto refusal = co_await refusalFor(std::move(*change), seenThrough, command, scope, std::move(client),
                                       std::move(accessToken));
    if (refusal) co_return std::move(*refusal);
    if (!isCurrent(scope)) co_return closedProject();
    // Her own change, made here, that the board had not shown when this was sent: the
    // server did not take it all the same.
    const SharedSyncPorts* after = store();
    if (!after) co_return closedProject();
    const auto viewer = after->access.activeSharedMemberForCurrentAccount();
    const std::optional<PersonID> viewerPerson = viewer ? std::optional(viewer->personID) : std::nullopt;
    co_return refuseOvertaken(
        StaleDecisionCheck::overtakenElsewhereSentence(named, command, after->board.snapshot(), viewerPerson), command);
}

Task<std::optional<SharedWriteResult>> SharedWorkspaceSyncClient::refusalFor(
    OvertakingChange changed, std::int64_t seenThrough, const WorkspaceCommand& command, SharedWorkScope scope,
    std::shared_ptr<SharedWorkspacesClienting> client, std::string accessToken) {
    const SharedSyncPorts* current = store();
    if (!current) co_return std::nullopt;
    const std::optional<OvertakingChange> change = std::move(changed);
    const SharedWorkspaceProjectBinding& binding = scope.binding;
    Changer changer;
    if (change->actor) {
        changer = changerByPerson(*current, *change->actor);
    } else if (change->commandID) {
        // A blocker's events name nobody: the server's envelope of the change names its account.
        auto listed = co_await client->listEvents(binding.workspaceID, binding.serverProjectID, seenThrough,
                                                  binding.boardMode, accessToken);
        if (!isCurrent(scope)) co_return std::nullopt;
        current = store();
        if (listed) {
            for (const auto& envelope : *listed) {
                if (envelope.commandID == *change->commandID && envelope.actorUserID) {
                    changer = changerByAccount(*current, *envelope.actorUserID);
                }
            }
        }
    }
    // The sentence reads the board after the catch-up: the first decision's outcome and
    // reason, and whether the assumption still waits on the person.
    const auto viewer = current->access.activeSharedMemberForCurrentAccount();
    const std::optional<PersonID> viewerPerson = viewer ? std::optional(viewer->personID) : std::nullopt;
    if (changer.isViewer) {
        // Her own change made here went before this decision in this window's own order;
        // one made on another device she had not seen here, as a teammate's.
        if (!change->commandID || landedHere(*change->commandID)) co_return std::nullopt;
        co_return refuseOvertaken(StaleDecisionCheck::overtakenElsewhereSentence(
                                      *change, command, current->board.snapshot(), viewerPerson),
                                  command);
    }
    co_return refuseOvertaken(
        StaleDecisionCheck::overtakenSentence(*change, changer.name, command, current->board.snapshot(), viewerPerson),
        command);
}

SharedWriteResult SharedWorkspaceSyncClient::refuseOvertaken(std::string sentence, const WorkspaceCommand& command) {
    // A decision typed in Varid Ez is told there, in the notice that holds its text: the
    // store's line would follow the person into Tasks, over tasks it is not about.
    if (SharedTypedWrite::assumptionID(command)) return SharedWriteResult::refused(std::move(sentence));
    return refuse(std::move(sentence));
}

bool SharedWorkspaceSyncClient::commandStillValidAfterRecovery(const WorkspaceCommand& command,
                                                               const SharedWorkspaceProjectBinding& binding) const {
    const SharedSyncPorts* current = store();
    if (!current) return false;
    if (const auto* release = command.getIf<WorkspaceCommand::ReleaseWorkItem>()) {
        return binding.boardMode == ProjectBoardMode::collective && !releaseRefusal(release->itemID);
    }
    if (const auto* claim = command.getIf<WorkspaceCommand::ClaimWorkItem>()) {
        return binding.boardMode == ProjectBoardMode::collective && !SharedClaimPolicy::takeRefusal(*current, claim->itemID);
    }
    // A file on the server is attached by the server's own check of its upload; the
    // reducer refuses such a record from a client by design, so here it is enough that the
    // task still exists and the record names it.
    if (const auto* add = command.getIf<WorkspaceCommand::AddAttachment>();
        add && add->attachment.storageKind != AttachmentStorageKind::local) {
        return current->board.snapshot().workItems.contains(add->itemID) && add->attachment.workItemID == add->itemID;
    }
    // A trial validation against the caught-up board, with throwaway identifiers and the
    // system's time; nothing of it is kept.
    UUIDWorkspaceIDGenerator ids;
    const WorkspaceCommandContext context =
        WorkspaceReducer::mintedContext(command, current->board.snapshot(), SystemWorkspaceClock::current(), ids);
    return WorkspaceReducer::validate(command, current->board.snapshot(), context).has_value();
}

}  // namespace dovede
