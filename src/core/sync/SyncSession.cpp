/*
 * Drives shared projects for one authorised user through the ports in `store_`. Opening a window
 * installs the session that requests use; reconciling then stores the server's listing, binding
 * picks a project out of that listing, focusing makes it the active board, and board commands go
 * out against it. Nearly all state lives behind the ports: the one field changed here directly is
 * `sharedBoardLoadedFor_`, the user the active shared board was focused for. Local refusals are
 * checked before anything is sent, and each answer is turned into a single outcome for the caller.
 */
#include "core/sync/SyncSession.hpp"

#include "core/models/sync/SyncRefreshErrorClassifier.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/projections/projects/SharedProjectBindingPolicy.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/sync/SharedWorkspaceFailureText.hpp"
#include "core/sync/ports/SyncSessionPorts.hpp"

namespace dovede {

// (Outside the anonymous namespace: coroutine frames hold one.)
// What shared work started in, compared again after each suspension: another scope
// generation, user, server or binding means the work is stale and drops its result.
struct SyncSessionScope {
    // Tells apart moments the other fields cannot: leaving a project and coming back restores the
    // same ids, but the generation has risen meanwhile.
    std::uint64_t generation = 0;
    std::optional<UUID> userID;
    std::optional<std::string> serverAddress;
    std::optional<ProjectID> localProjectID;
    std::optional<UUID> workspaceID;
    std::optional<UUID> serverProjectID;
    std::optional<ProjectBoardMode> boardMode;
    std::optional<std::int64_t> eventContractVersion;

    // Compares every field, so a field added here joins the staleness check as soon as `scopeOf`
    // fills it.
    friend bool operator==(const SyncSessionScope&, const SyncSessionScope&) = default;
};

// Whatever is absent stays none, and none equals none: with no shared project active before and
// after a wait, the binding fields match and the work is not stale for that. The binding's role,
// names and cursor are left out, so a change in those alone drops nothing.
static SyncSessionScope scopeOf(const SyncSessionPorts& store) {
    SyncSessionScope scope;
    scope.generation = store.account.accountScopeGeneration();
    if (const auto& session = store.account.loadedSession()) scope.userID = session->user.id;
    if (const auto& client = store.account.sharedAPIClient()) scope.serverAddress = client->baseURL();
    if (const auto binding = store.listing.activeSharedProjectBinding()) {
        scope.localProjectID = binding->localProjectID;
        scope.workspaceID = binding->workspaceID;
        scope.serverProjectID = binding->serverProjectID;
        scope.boardMode = binding->boardMode;
        scope.eventContractVersion = binding->eventContractVersion;
    }
    return scope;
}

namespace {

// Takes the session by value so that the coroutine frame holds its own copy and does not depend on
// the caller's staying alive.
Task<std::expected<AuthSession, AuthError>> provide(AuthSession session) { co_return session; }


// The last branch takes every refusal, whoever made it, because by then the delete had been
// submitted; `submitSharedClear` records the ones it stops itself as `refusedHere`. A new outcome
// case would also land in that branch, so it needs a look here.
CompletedClear::Step stepOf(const SharedBoardCommandOutcome& outcome) {
    return std::visit(
        [](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, SharedBoardCommandOutcome::Applied>) {
                return CompletedClear::Step::landed();
            } else if constexpr (std::is_same_v<Case, SharedBoardCommandOutcome::Failed>) {
                return CompletedClear::Step::failed(value.message);
            } else {
                return CompletedClear::Step::refusedThere(value.message);
            }
        },
        outcome.value);
}

// What a write that did not land says when the write path left no sentence.
constexpr std::string_view notLandedFallback = "The change did not reach the workspace server.";

}  // namespace

// --- Attaching and the authorisation window

std::expected<void, SyncSessionAttachFailure> SyncSession::attach(const WorkspaceRuntimePaths& paths,
                                                                  const std::string& apiBaseURLString) {
    return store_.account.attachSyncSession(paths, apiBaseURLString);
}

void SyncSession::openWindow(const SyncSessionAuthorization& authorization) {
    // Both questions are settled before the calls below change the account. A first window is no
    // change of user: none then A gives false, A then A gives false, A then B gives true.
    const auto& previousUser = store_.account.syncAuthorizationUserID();
    const bool userChanged = previousUser && *previousUser != authorization.userID;
    // Can be true for an unchanged user as well: a shared project that is active without having
    // been focused has no user in `sharedBoardLoadedFor_`, and none differs from any user id.
    const bool boardIsForeign =
        store_.listing.activeSharedProjectBinding().has_value() && sharedBoardLoadedFor_ != authorization.userID;
    if (userChanged) {
        store_.account.forgetWorkspaceListing();
        store_.account.dropAvailabilityAnswers();
    }
    if (boardIsForeign) releaseSharedFocus();
    // The status and the last error speak of the former user or board. Reopening a window for the
    // same user on her own board keeps both.
    if (userChanged || boardIsForeign) {
        store_.statusReading.resetSyncStatus();
        store_.errors.setLastError(std::nullopt);
    }

    store_.account.requireWorkspaceListing(authorization.userID);
    AuthSession session{AuthUser{authorization.userID, "", std::nullopt, Instant::fromUnixSeconds(std::int64_t{0})},
                        AuthTokens{authorization.accessToken, ""}};
    store_.account.setLoadedSession(session);
    // The provider holds its own copy of the session, so clearing the loaded session does not stop
    // it; `closeWindow` has to remove the two separately.
    store_.account.setSessionProvider([session] { return provide(session); });
}

// Ends access only. The active project, its snapshot and `sharedBoardLoadedFor_` stay as they are,
// which is why `openWindow` has to ask whose board it finds.
void SyncSession::closeWindow() {
    store_.account.setSessionProvider(nullptr);
    store_.account.setLoadedSession(std::nullopt);
}

// --- Focus

void SyncSession::focusSharedProject(const SharedWorkspaceProjectBinding& binding) {
    // Noted before the early return: focusing the project that is already active keeps its board
    // but still records the user, so the next `openWindow` for her does not take the board for
    // someone else's.
    sharedBoardLoadedFor_ = store_.account.syncAuthorizationUserID();
    if (store_.board.activeProjectID() == binding.localProjectID) return;
    // Changing the active project resets the agent presentation, which raises the scope
    // generation: work still running for the previous board drops its results.
    store_.board.setActiveProjectID(binding.localProjectID);
    // The snapshot, responsibilities and owners are emptied together, or the previous project's
    // tasks and holders would show under the new one. Nothing is loaded here;
    // `reloadActiveSharedProject` asks for that.
    store_.board.setSnapshot(WorkspaceSnapshot::empty());
    store_.board.setSharedTaskResponsibilityState(TaskResponsibilityState{});
    store_.board.setSharedTaskOwners({});
}

void SyncSession::releaseSharedFocus() {
    // Protects a local project's board, which the lines below would otherwise replace with an
    // empty one.
    if (!store_.listing.activeSharedProjectBinding()) return;
    store_.board.setActiveProjectID(ProjectID(std::string(defaultProjectID)));
    store_.board.setSnapshot(WorkspaceSnapshot::empty());
    store_.board.setSharedTaskResponsibilityState(TaskResponsibilityState{});
    store_.board.setSharedTaskOwners({});
    sharedBoardLoadedFor_.reset();
}

// --- Read-only views

std::optional<SharedWorkspaceProjectBinding> SyncSession::sharedBinding(const ProjectID& projectID) const {
    return store_.listing.sharedProjectBinding(projectID);
}

bool SyncSession::sharedBoardBelongs(const UUID& userID) const {
    // With no shared project active there is no board to be another's, so any user gets true. A
    // shared board that was never focused has no recorded user and belongs to nobody.
    if (!store_.listing.activeSharedProjectBinding()) return true;
    return sharedBoardLoadedFor_ == userID;
}

std::optional<CollectiveBoardContext> SyncSession::sharedBoardContext() const {
    const auto binding = store_.listing.activeSharedProjectBinding();
    if (!binding) return std::nullopt;
    CollectiveBoardContext context;
    if (const auto& session = store_.account.loadedSession()) context.viewerUserID = session->user.id;
    context.viewerIsProjectOwner = binding->role == SharedWorkspaceRole::owner;
    // On any other board mode the responsibilities and creators keep their defaults, so a reader
    // must not take their absence for a collective board on which nobody holds a task.
    if (binding->boardMode == ProjectBoardMode::collective) {
        context.responsibilities = store_.access.countedSharedResponsibilities();
        context.creators = store_.access.collectiveCreators();
    }
    context.contextOnlyItemIDs = store_.access.contextOnlyWorkItemIDs();
    context.contextOwnerNames = store_.access.blockerOwnerNames();
    context.mayEdit = store_.access.collectiveEditPermissions();
    context.toldApartNames = store_.access.toldApartPersonNames();
    return context;
}

std::optional<std::int64_t> SyncSession::sharedBoardAvailableCount() const {
    const auto binding = store_.listing.activeSharedProjectBinding();
    // None and zero differ: none means the active board is not a collective one, zero that it is
    // and has no task available.
    if (!binding || binding->boardMode != ProjectBoardMode::collective) return std::nullopt;
    return store_.board.availableCollectiveTaskCount();
}

const WorkspaceSyncStatus& SyncSession::syncStatus() const { return store_.statusReading.syncStatus(); }

std::optional<SharedWorkspaceRosterProjection> SyncSession::activeSharedRosterProjection() const {
    const auto binding = store_.listing.activeSharedProjectBinding();
    if (!binding) return std::nullopt;
    return SharedWorkspaceRosterProjection(*binding, store_.listing.sharedWorkspaces());
}

SyncSessionProjection SyncSession::syncSessionProjection() const {
    const auto active = store_.listing.activeSharedProjectBinding();
    std::optional<std::string> localEventLogPath = store_.board.projectEventLogPath(store_.board.activeProjectID());
    std::optional<std::int64_t> serverLatestSequence;
    if (active) {
        // Finds the project by workspace id and then project id in the last stored listing. If the
        // listing lacks it, the sequence stays none.
        for (const auto& workspace : store_.listing.sharedWorkspaces()) {
            if (workspace.id != active->workspaceID) continue;
            for (const auto& project : workspace.projects) {
                if (project.id == active->serverProjectID) serverLatestSequence = project.latestSequence;
            }
        }
    }
    // A cursor at 40 with the server at 42 is behind; 42 and 42 is not. An unknown server sequence
    // counts as not behind, so a missing listing entry cannot by itself make the board look
    // outdated.
    const bool behind = active && serverLatestSequence && active->lastServerSequence < *serverLatestSequence;
    const auto phase = store_.statusReading.syncStatus().freshnessPhase(false, active.has_value(), behind);
    std::optional<std::string> viewerPersonID;
    if (const auto member = store_.access.activeSharedMemberForCurrentAccount()) viewerPersonID = member->personID.rawValue;

    return SyncSessionProjection(store_.listing.sharedProjectBindings(), active, phase, store_.statusReading.syncStatus(),
                                 sharedBoardAvailableCount(), store_.statusReading.sharedCachedEventCount(store_.board.activeProjectID()),
                                 std::move(localEventLogPath), serverLatestSequence, std::move(viewerPersonID),
                                 store_.listing.sharedWorkspaces(), store_.listing.hasAcceptedWorkspaceListing());
}

// --- Listing and binding

Task<SharedRefreshOutcome> SyncSession::reconcileSharedBindingsFromServer() {
    // Held by a shared pointer of its own, so the client outlives the waits below even if the
    // account replaces it meanwhile.
    const std::shared_ptr<SharedWorkspacesClienting> client = store_.account.sharedAPIClient();
    if (!client) {
        store_.status.recordSyncSkip(SyncRefreshSkipReason::noClient);
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient);
    }
    const std::optional<AuthSession> session = co_await store_.account.currentSession(std::nullopt);
    if (!session) {
        store_.status.recordSyncSkip(SyncRefreshSkipReason::noToken);
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noToken);
    }

    const SyncSessionScope started = scopeOf(store_);
    const std::string accessToken = session->tokens.accessToken;
    auto listed = co_await client->listWorkspaces(accessToken);
    // The listing request is the only suspension after the scope was taken, and nothing below
    // suspends, so this one comparison covers every write that follows. It comes before the error
    // is looked at: a failure that belongs to an earlier user or project is dropped too, not
    // recorded against the present one.
    if (scopeOf(store_) != started) co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled);

    std::optional<SyncRefreshErrorRecord> failure;
    if (!listed) {
        failure = SyncRefreshErrorRecord{sharedWorkspaceFailureText(listed.error()), store_.account.clockNow(),
                                         SyncRefreshErrorClassifier::classify(listed.error())};
    } else {
        // The same alignment the account refresh makes: names, mode, role, cursor healed.
        auto aligned = SharedProjectBindingPolicy::refreshingMetadata(store_.listing.sharedProjectBindings(), *listed).bindings;
        // The cache is written only when the alignment changed something. The new bindings have to
        // be set first, since the save takes no argument and works from what the listing holds; if
        // it fails they are put back, so memory does not run ahead of what was saved.
        if (aligned != store_.listing.sharedProjectBindings()) {
            auto previous = store_.listing.sharedProjectBindings();
            store_.listing.setSharedProjectBindings(std::move(aligned));
            if (auto saved = store_.listing.saveSharedCache(); !saved) {
                store_.listing.setSharedProjectBindings(std::move(previous));
                failure = SyncRefreshErrorRecord{saved.error(), store_.account.clockNow(), SyncRefreshErrorKind::network};
            }
        }
    }
    // Returns before the new listing is stored or accepted, so after a failed request or save the
    // earlier listing stays in use.
    if (failure) {
        store_.status.recordSharedFailure(failure->message, failure->kind);
        co_return SharedRefreshOutcome::failed();
    }

    // Moved only now, because the alignment above still read it.
    store_.listing.setSharedWorkspaces(std::move(*listed));
    store_.listing.acceptWorkspaceListing();
    // With a shared project active, its status and last error are left alone: a fresh listing does
    // not bring that project's board up to date.
    if (!store_.listing.activeSharedProjectBinding()) {
        store_.status.recordSyncSuccess();
        store_.errors.setLastError(std::nullopt);
    }
    co_return SharedRefreshOutcome::refreshed();
}

SharedProjectBindOutcome SyncSession::bindSharedProject(const UUID& workspaceID, const UUID& serverProjectID,
                                                        const ProjectID& localProjectID) {
    const auto& listing = store_.listing.sharedWorkspaces();
    const auto workspace =
        std::find_if(listing.begin(), listing.end(), [&](const SharedWorkspace& w) { return w.id == workspaceID; });
    if (workspace == listing.end()) {
        // An empty listing cannot tell a wrong id from one not fetched yet, so the caller is told
        // to reconcile. Once the listing has any workspace, an id missing from it is refused
        // outright.
        if (listing.empty()) return SharedProjectBindOutcome::notReconciled(std::string(notReconciledMessage));
        return SharedProjectBindOutcome::refused(std::string(unknownWorkspaceMessage));
    }
    // Only a workspace's first project can be bound.
    if (workspace->projects.empty() || workspace->projects.front().id != serverProjectID) {
        return SharedProjectBindOutcome::refused("No bindable project with that id is in shared workspace \"" +
                                                 workspace->name + "\".");
    }
    const SharedWorkspaceProject& project = workspace->projects.front();
    const ProjectID expected = SharedWorkspaceProjectBinding::canonicalLocalProjectID(serverProjectID);
    // The local id is derived from the server's project id, not chosen: the argument is only
    // checked against it. Past this point the two are equal, and `expected` is used for both.
    if (localProjectID != expected) {
        return SharedProjectBindOutcome::refused("The local project id for this shared project is \"" +
                                                 expected.rawValue + "\", not \"" + localProjectID.rawValue + "\".");
    }

    const auto& bindings = store_.listing.sharedProjectBindings();
    const auto sameProject = std::find_if(bindings.begin(), bindings.end(), [&](const SharedWorkspaceProjectBinding& b) {
        return b.workspaceID == workspace->id && b.serverProjectID == serverProjectID;
    });
    // Asked before the check for a taken local id. A repeated bind would otherwise meet its own
    // earlier binding there and be told that a different project holds the id.
    if (sameProject != bindings.end()) {
        if (sameProject->localProjectID == expected) return SharedProjectBindOutcome::alreadyBound();
        return SharedProjectBindOutcome::refused("This shared project is already bound to \"" +
                                                 sameProject->localProjectID.rawValue + "\".");
    }
    const bool localIDTaken = std::any_of(bindings.begin(), bindings.end(),
                                          [&](const SharedWorkspaceProjectBinding& b) { return b.localProjectID == expected; });
    if (localIDTaken) {
        return SharedProjectBindOutcome::refused("Local project \"" + expected.rawValue +
                                                 "\" is already bound to a different shared project.");
    }

    // Copied before the listing changes, since `bindings` may refer to the listing's own vector
    // and the old rows are needed if the save fails.
    const auto previous = bindings;
    auto grown = previous;
    grown.emplace_back(expected, workspace->id, project.id, workspace->name, project.name, workspace->role, 0,
                       project.boardMode, project.eventContractVersion);
    store_.listing.setSharedProjectBindings(std::move(grown));
    // `failed` is the only unsuccessful outcome after a change was made, so it is the only one
    // that has something to put back; each refusal above returned with the bindings untouched.
    if (auto saved = store_.listing.saveSharedCache(); !saved) {
        store_.listing.setSharedProjectBindings(previous);
        return SharedProjectBindOutcome::failed(saved.error());
    }
    return SharedProjectBindOutcome::bound();
}

Task<void> SyncSession::reloadActiveSharedProject() {
    // Without a sync client this finishes quietly, so its return does not prove that a reload took
    // place.
    if (SharedWorkspaceSyncing* sync = store_.writes.sharedSyncClient()) co_await sync->reloadActiveSharedProject();
}

// --- Board commands

std::optional<std::string> SyncSession::localRefusal(const WorkspaceCommand& command) const {
    // When both checks object, the responsibility sentence is the one shown. None only means that
    // nothing here objects; the server may still refuse.
    if (auto refusal = store_.access.sharedResponsibilityRefusal(command)) return refusal;
    return store_.access.ownerOnlyRefusal(command);
}

Task<SharedBoardCommandOutcome> SyncSession::submitSharedBoardCommand(WorkspaceCommand command) {
    // A clear is never sent as such: it becomes one delete for each completed task the board holds
    // now. Those deletes come back through this function, but as another command type, so the
    // recursion ends there. The local checks are skipped for the clear itself because
    // `submitSharedClear` applies them to each delete.
    if (const auto* clear = std::get_if<WorkspaceCommand::ClearCompletedWorkItems>(&command.value)) {
        std::vector<WorkItemID> itemIDs;
        for (const auto& item : store_.board.clearableCompletedItems()) itemIDs.push_back(item.id);
        const WorkspaceCommandID clearing = clear->commandID;
        co_return co_await submitSharedClear(std::move(itemIDs), clearing);
    }
    if (auto refusal = localRefusal(command)) {
        // The sentence is copied into the last error first, since the next line moves it away.
        store_.errors.setLastError(*refusal);
        co_return SharedBoardCommandOutcome::refused(std::move(*refusal));
    }
    // Read before the command is moved; `outcome` needs the id to find the server's note on this
    // command.
    const WorkspaceCommandID commandID = command.id();
    const SharedWriteResult result = co_await written(std::move(command));
    co_return outcome(result, commandID);
}

Task<SharedWriteResult> SyncSession::written(WorkspaceCommand command) {
    SharedWorkspaceSyncing* sync = store_.writes.sharedSyncClient();
    if (!sync) {
        co_return SharedWriteResult::notLanded(store_.errors.lastError().value_or(std::string(notLandedFallback)));
    }
    // Takes and releases go through the client's own checks of the board before they are
    // queued; every other command is queued as a gesture by the store.
    const auto* claim = command.getIf<WorkspaceCommand::ClaimWorkItem>();
    const auto* release = command.getIf<WorkspaceCommand::ReleaseWorkItem>();
    // `claim` and `release` point into `command`, so it may be moved only on this branch, where
    // both are null. The branches below read their ids from it and must leave it in place.
    if (!claim && !release) {
        SharedWriteResult result = co_await store_.writes.submitSharedWrite(std::move(command), SharedWriteKind::gesture);
        co_return result;
    }
    // (Two statements: GCC 12 mishandles a co_await inside a conditional expression.)
    SharedWriteResult result = SharedWriteResult::landed();
    if (claim) {
        result = co_await sync->claimWorkItemWrite(claim->itemID, claim->commandID);
    } else {
        result = co_await sync->releaseWorkItemWrite(release->itemID, release->commandID);
    }
    // A client that words no failure leaves the sentence of the store's last error.
    if (const auto* miss = std::get_if<SharedWriteResult::NotLanded>(&result.value); miss && miss->message.empty()) {
        result = SharedWriteResult::notLanded(store_.errors.lastError().value_or(std::string(notLandedFallback)));
    }
    co_return result;
}

SharedBoardCommandOutcome SyncSession::outcome(const SharedWriteResult& result, const WorkspaceCommandID& commandID) {
    // The write path notes the server's refusals by command; the note is taken whatever
    // the result, so none outlives the command's answer.
    const std::optional<std::optional<RuleRefusalCode>> noted = store_.statusReading.takeSharedServerRefusal(commandID);
    return std::visit(
        [&](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, SharedWriteResult::Landed>) {
                return SharedBoardCommandOutcome::applied();
            } else if constexpr (std::is_same_v<Case, SharedWriteResult::NotLanded>) {
                return SharedBoardCommandOutcome::failed(value.message);
            } else {
                // The note has two levels. An outer none means no server refusal was noted, so the
                // refusal is reported as a plain one; a note with an empty code inside still means
                // that the server refused, only without naming a rule.
                if (noted) return SharedBoardCommandOutcome::refusedByServer(*noted, value.message);
                return SharedBoardCommandOutcome::refused(value.message);
            }
        },
        result.value);
}

// Works in three stages: predict and order the deletes, send them one after another, then judge
// the collected steps. Only a `Reread` verdict needs a further look at the board before the answer
// is known.
Task<SharedBoardCommandOutcome> SyncSession::submitSharedClear(std::vector<WorkItemID> itemIDs,
                                                               WorkspaceCommandID clearing) {
    std::vector<std::pair<WorkItemID, CompletedClear::Prediction>> predicted;
    // All predictions are made before the first send, so the order rests on one view of the board.
    // `localRefusal` is asked again for each item in the loop, since the board can change during
    // the waits between sends.
    for (const auto& itemID : itemIDs) predicted.emplace_back(itemID, completedDeletePrediction(itemID));
    const auto ordered = CompletedClear::sendingOrder(std::move(predicted));

    std::vector<std::pair<WorkItemID, CompletedClear::Step>> steps;
    int sent = 0;
    for (const auto& [itemID, prediction] : ordered) {
        // Counts only deletes that are sent. With a limit of 3 and five items of which the first
        // is refused here, the next three are sent and the fifth gets no step, so the verdict does
        // not hear of it.
        if (sent >= CompletedClear::deletesPerRequest) break;
        const WorkspaceCommand deletion =
            WorkspaceCommand::DeleteCompletedWorkItem{CompletedClear::itemCommandID(clearing, itemID), itemID};
        std::optional<std::string> refusal = localRefusal(deletion);
        // The prediction speaks only if the local checks had no objection. Items predicted as
        // allowed or unknown are both sent, and the server decides.
        if (const auto* predictedRefusal = std::get_if<CompletedClear::Prediction::Refused>(&prediction.value);
            !refusal && predictedRefusal) {
            refusal = predictedRefusal->message;
        }
        if (refusal) {
            // Sets no last error yet: one refused item does not make the whole clear refused,
            // which is for the verdict to say.
            steps.emplace_back(itemID, CompletedClear::Step::refusedHere(std::move(*refusal)));
            continue;
        }
        ++sent;
        const SharedBoardCommandOutcome outcome = co_await submitSharedBoardCommand(deletion);
        steps.emplace_back(itemID, stepOf(outcome));
    }

    const CompletedClear::Verdict verdict = CompletedClear::verdict(steps);
    if (const auto* failed = std::get_if<CompletedClear::Verdict::Failed>(&verdict.value)) {
        co_return SharedBoardCommandOutcome::failed(failed->message);
    }
    if (const auto* refused = std::get_if<CompletedClear::Verdict::Refused>(&verdict.value)) {
        store_.errors.setLastError(refused->message);
        co_return SharedBoardCommandOutcome::refused(refused->message);
    }
    const auto* reread = std::get_if<CompletedClear::Verdict::Reread>(&verdict.value);
    // Failed, refused and reread are dealt with by now, so what remains counts as applied.
    if (!reread) co_return SharedBoardCommandOutcome::applied();

    // The server refused some deletes and took none: fetch what the writes caused before
    // judging, since a task already gone is what the clear wanted.
    const std::vector<WorkItemID> refusedIDs = reread->refused;
    const std::string message = reread->message;
    const SharedRefreshOutcome polled = co_await store_.statusReading.pollActiveSharedProjectDelta();
    // A skipped poll counts as a failure too: without the newer board nobody can say whether the
    // refused tasks are gone, and calling the clear applied or refused would be a guess.
    if (polled != SharedRefreshOutcome::refreshed()) {
        co_return SharedBoardCommandOutcome::failed(
            store_.statusReading.syncStatus().lastError ? store_.statusReading.syncStatus().lastError->message : std::string(clearNotConfirmedMessage));
    }
    // The test reads the snapshot when it is called, after the poll, and answers true for a task
    // no longer on the board. Judging before the poll would still find tasks that a teammate had
    // deleted.
    const auto judged = CompletedClear::afterReread(
        refusedIDs, message, [this](const WorkItemID& itemID) { return !store_.board.snapshot().workItems.contains(itemID); });
    if (std::holds_alternative<CompletedClear::Verdict::Applied>(judged.value)) {
        co_return SharedBoardCommandOutcome::applied();
    }
    // The person gets the sentence of the original refusal; the reread only decided whether it
    // still matters.
    store_.errors.setLastError(message);
    co_return SharedBoardCommandOutcome::refused(message);
}

CompletedClear::Prediction SyncSession::completedDeletePrediction(const WorkItemID& itemID) const {
    const auto binding = store_.listing.activeSharedProjectBinding();
    // Needs no look at the task: without a shared project, on a personal board or for the
    // project's owner, the delete is predicted to pass.
    if (!binding || binding->boardMode == ProjectBoardMode::personal || binding->role == SharedWorkspaceRole::owner) {
        return CompletedClear::Prediction::allowed();
    }
    const auto& session = store_.account.loadedSession();
    // Unknown is not a refusal. When the session or the task's responsibility is missing, the
    // delete is still sent unless a local check objects.
    if (!session) return CompletedClear::Prediction::unknown();
    const auto responsibility = store_.access.countedResponsibility(itemID);
    if (!responsibility) return CompletedClear::Prediction::unknown();
    // On another person's collective project, a task claimed by the viewer is allowed; one claimed
    // by a teammate, or known to be in any state other than claimed, falls through to the refusal
    // below.
    if (const auto* claimed = std::get_if<CountedResponsibility::Claimed>(&responsibility->value);
        claimed && claimed->holder == session->user.id) {
        return CompletedClear::Prediction::allowed();
    }
    return CompletedClear::Prediction::refused(std::string(completedDeleteRefusal));
}

}  // namespace dovede
