#include "core/sync/SyncSession.hpp"

#include "core/models/sync/SyncRefreshErrorClassifier.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/projections/sync/SharedProjectBindingPolicy.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/sync/SharedWorkspaceFailureText.hpp"
#include "core/sync/SyncSessionStoring.hpp"

namespace dovede {

// (Outside the anonymous namespace: coroutine frames hold one.)
// What shared work started in, compared again after each suspension: another scope
// generation, user, server or binding means the work is stale and drops its result.
struct SyncSessionScope {
    std::uint64_t generation = 0;
    std::optional<UUID> userID;
    std::optional<std::string> serverAddress;
    std::optional<ProjectID> localProjectID;
    std::optional<UUID> workspaceID;
    std::optional<UUID> serverProjectID;
    std::optional<ProjectBoardMode> boardMode;
    std::optional<std::int64_t> eventContractVersion;

    friend bool operator==(const SyncSessionScope&, const SyncSessionScope&) = default;
};

static SyncSessionScope scopeOf(const SyncSessionStoring& store) {
    SyncSessionScope scope;
    scope.generation = store.accountScopeGeneration();
    if (const auto& session = store.loadedSession()) scope.userID = session->user.id;
    if (const auto& client = store.sharedAPIClient()) scope.serverAddress = client->baseURL();
    if (const auto binding = store.activeSharedProjectBinding()) {
        scope.localProjectID = binding->localProjectID;
        scope.workspaceID = binding->workspaceID;
        scope.serverProjectID = binding->serverProjectID;
        scope.boardMode = binding->boardMode;
        scope.eventContractVersion = binding->eventContractVersion;
    }
    return scope;
}

namespace {

Task<std::expected<AuthSession, AuthError>> provide(AuthSession session) { co_return session; }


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
    return store_.attachSyncSession(paths, apiBaseURLString);
}

void SyncSession::openWindow(const SyncSessionAuthorization& authorization) {
    const auto& previousUser = store_.syncAuthorizationUserID();
    const bool userChanged = previousUser && *previousUser != authorization.userID;
    const bool boardIsForeign =
        store_.activeSharedProjectBinding().has_value() && sharedBoardLoadedFor_ != authorization.userID;
    if (userChanged) {
        store_.forgetWorkspaceListing();
        store_.dropAvailabilityAnswers();
    }
    if (boardIsForeign) releaseSharedFocus();
    if (userChanged || boardIsForeign) {
        store_.resetSyncStatus();
        store_.setLastError(std::nullopt);
    }

    store_.requireWorkspaceListing(authorization.userID);
    AuthSession session{AuthUser{authorization.userID, "", std::nullopt, Instant::fromUnixSeconds(std::int64_t{0})},
                        AuthTokens{authorization.accessToken, ""}};
    store_.setLoadedSession(session);
    store_.setSessionProvider([session] { return provide(session); });
}

void SyncSession::closeWindow() {
    store_.setSessionProvider(nullptr);
    store_.setLoadedSession(std::nullopt);
}

// --- Focus

void SyncSession::focusSharedProject(const SharedWorkspaceProjectBinding& binding) {
    sharedBoardLoadedFor_ = store_.syncAuthorizationUserID();
    if (store_.activeProjectID() == binding.localProjectID) return;
    // Changing the active project resets the agent presentation, which raises the scope
    // generation: work still running for the previous board drops its results.
    store_.setActiveProjectID(binding.localProjectID);
    store_.setSnapshot(WorkspaceSnapshot::empty());
    store_.setSharedTaskResponsibilityState(TaskResponsibilityState{});
    store_.setSharedTaskOwners({});
}

void SyncSession::releaseSharedFocus() {
    if (!store_.activeSharedProjectBinding()) return;
    store_.setActiveProjectID(ProjectID(std::string(defaultProjectID)));
    store_.setSnapshot(WorkspaceSnapshot::empty());
    store_.setSharedTaskResponsibilityState(TaskResponsibilityState{});
    store_.setSharedTaskOwners({});
    sharedBoardLoadedFor_.reset();
}

// --- Read-only views

std::optional<SharedWorkspaceProjectBinding> SyncSession::sharedBinding(const ProjectID& projectID) const {
    return store_.sharedProjectBinding(projectID);
}

bool SyncSession::sharedBoardBelongs(const UUID& userID) const {
    if (!store_.activeSharedProjectBinding()) return true;
    return sharedBoardLoadedFor_ == userID;
}

std::optional<CollectiveBoardContext> SyncSession::sharedBoardContext() const {
    const auto binding = store_.activeSharedProjectBinding();
    if (!binding) return std::nullopt;
    CollectiveBoardContext context;
    if (const auto& session = store_.loadedSession()) context.viewerUserID = session->user.id;
    context.viewerIsProjectOwner = binding->role == SharedWorkspaceRole::owner;
    if (binding->boardMode == ProjectBoardMode::collective) {
        context.responsibilities = store_.countedSharedResponsibilities();
        context.creators = store_.collectiveCreators();
    }
    context.contextOnlyItemIDs = store_.contextOnlyWorkItemIDs();
    context.contextOwnerNames = store_.blockerOwnerNames();
    context.mayEdit = store_.collectiveEditPermissions();
    return context;
}

std::optional<std::int64_t> SyncSession::sharedBoardAvailableCount() const {
    const auto binding = store_.activeSharedProjectBinding();
    if (!binding || binding->boardMode != ProjectBoardMode::collective) return std::nullopt;
    return store_.availableCollectiveTaskCount();
}

const WorkspaceSyncStatus& SyncSession::syncStatus() const { return store_.syncStatus(); }

std::optional<SharedWorkspaceRosterProjection> SyncSession::activeSharedRosterProjection() const {
    const auto binding = store_.activeSharedProjectBinding();
    if (!binding) return std::nullopt;
    return SharedWorkspaceRosterProjection(*binding, store_.sharedWorkspaces());
}

SyncSessionProjection SyncSession::syncSessionProjection() const {
    const auto active = store_.activeSharedProjectBinding();
    const auto phase = store_.syncStatus().freshnessPhase(false, active.has_value());

    std::optional<std::string> localEventLogPath = store_.projectEventLogPath(store_.activeProjectID());
    std::optional<std::int64_t> serverLatestSequence;
    if (active) {
        for (const auto& workspace : store_.sharedWorkspaces()) {
            if (workspace.id != active->workspaceID) continue;
            for (const auto& project : workspace.projects) {
                if (project.id == active->serverProjectID) serverLatestSequence = project.latestSequence;
            }
        }
    }
    std::optional<std::string> viewerPersonID;
    if (const auto member = store_.activeSharedMemberForCurrentAccount()) viewerPersonID = member->personID.rawValue;

    return SyncSessionProjection(store_.sharedProjectBindings(), active, phase, store_.syncStatus(),
                                 sharedBoardAvailableCount(), store_.sharedCachedEventCount(store_.activeProjectID()),
                                 std::move(localEventLogPath), serverLatestSequence, std::move(viewerPersonID),
                                 store_.sharedWorkspaces(), store_.hasAcceptedWorkspaceListing());
}

// --- Listing and binding

Task<SharedRefreshOutcome> SyncSession::reconcileSharedBindingsFromServer() {
    const std::shared_ptr<SharedWorkspacesClienting> client = store_.sharedAPIClient();
    if (!client) {
        store_.recordSyncSkip(SyncRefreshSkipReason::noClient);
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient);
    }
    const std::optional<AuthSession> session = co_await store_.currentSession(std::nullopt);
    if (!session) {
        store_.recordSyncSkip(SyncRefreshSkipReason::noToken);
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noToken);
    }

    const SyncSessionScope started = scopeOf(store_);
    const std::string accessToken = session->tokens.accessToken;
    auto listed = co_await client->listWorkspaces(accessToken);
    if (scopeOf(store_) != started) co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled);

    std::optional<SyncRefreshErrorRecord> failure;
    if (!listed) {
        failure = SyncRefreshErrorRecord{sharedWorkspaceFailureText(listed.error()), store_.clockNow(),
                                         SyncRefreshErrorClassifier::classify(listed.error())};
    } else {
        // The same alignment the account refresh makes: names, mode, role, cursor healed.
        auto aligned = SharedProjectBindingPolicy::refreshingMetadata(store_.sharedProjectBindings(), *listed).bindings;
        if (aligned != store_.sharedProjectBindings()) {
            auto previous = store_.sharedProjectBindings();
            store_.setSharedProjectBindings(std::move(aligned));
            if (auto saved = store_.saveSharedCache(); !saved) {
                store_.setSharedProjectBindings(std::move(previous));
                failure = SyncRefreshErrorRecord{saved.error(), store_.clockNow(), SyncRefreshErrorKind::network};
            }
        }
    }
    if (failure) {
        store_.recordSharedFailure(failure->message, failure->kind);
        co_return SharedRefreshOutcome::failed();
    }

    store_.setSharedWorkspaces(std::move(*listed));
    store_.acceptWorkspaceListing();
    if (!store_.activeSharedProjectBinding()) {
        store_.recordSyncSuccess();
        store_.setLastError(std::nullopt);
    }
    co_return SharedRefreshOutcome::refreshed();
}

SharedProjectBindOutcome SyncSession::bindSharedProject(const UUID& workspaceID, const UUID& serverProjectID,
                                                        const ProjectID& localProjectID) {
    const auto& listing = store_.sharedWorkspaces();
    const auto workspace =
        std::find_if(listing.begin(), listing.end(), [&](const SharedWorkspace& w) { return w.id == workspaceID; });
    if (workspace == listing.end()) {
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
    if (localProjectID != expected) {
        return SharedProjectBindOutcome::refused("The local project id for this shared project is \"" +
                                                 expected.rawValue + "\", not \"" + localProjectID.rawValue + "\".");
    }

    const auto& bindings = store_.sharedProjectBindings();
    const auto sameProject = std::find_if(bindings.begin(), bindings.end(), [&](const SharedWorkspaceProjectBinding& b) {
        return b.workspaceID == workspace->id && b.serverProjectID == serverProjectID;
    });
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

    const auto previous = bindings;
    auto grown = previous;
    grown.emplace_back(expected, workspace->id, project.id, workspace->name, project.name, workspace->role, 0,
                       project.boardMode, project.eventContractVersion);
    store_.setSharedProjectBindings(std::move(grown));
    if (auto saved = store_.saveSharedCache(); !saved) {
        store_.setSharedProjectBindings(previous);
        return SharedProjectBindOutcome::failed(saved.error());
    }
    return SharedProjectBindOutcome::bound();
}

Task<void> SyncSession::reloadActiveSharedProject() {
    if (SharedWorkspaceSyncing* sync = store_.sharedSyncClient()) co_await sync->reloadActiveSharedProject();
}

// --- Board commands

std::optional<std::string> SyncSession::localRefusal(const WorkspaceCommand& command) const {
    if (auto refusal = store_.sharedResponsibilityRefusal(command)) return refusal;
    return store_.ownerOnlyRefusal(command);
}

Task<SharedBoardCommandOutcome> SyncSession::submitSharedBoardCommand(WorkspaceCommand command) {
    if (const auto* clear = std::get_if<WorkspaceCommand::ClearCompletedWorkItems>(&command.value)) {
        std::vector<WorkItemID> itemIDs;
        for (const auto& item : store_.clearableCompletedItems()) itemIDs.push_back(item.id);
        const WorkspaceCommandID clearing = clear->commandID;
        co_return co_await submitSharedClear(std::move(itemIDs), clearing);
    }
    if (auto refusal = localRefusal(command)) {
        store_.setLastError(*refusal);
        co_return SharedBoardCommandOutcome::refused(std::move(*refusal));
    }
    const WorkspaceCommandID commandID = command.id();
    const SharedWriteResult result = co_await written(std::move(command));
    co_return outcome(result, commandID);
}

Task<SharedWriteResult> SyncSession::written(WorkspaceCommand command) {
    SharedWorkspaceSyncing* sync = store_.sharedSyncClient();
    if (!sync) {
        co_return SharedWriteResult::notLanded(store_.lastError().value_or(std::string(notLandedFallback)));
    }
    // Takes and releases go through the client's own checks of the board before they are
    // queued; every other command is queued as a gesture by the store.
    const auto* claim = command.getIf<WorkspaceCommand::ClaimWorkItem>();
    const auto* release = command.getIf<WorkspaceCommand::ReleaseWorkItem>();
    if (!claim && !release) {
        SharedWriteResult result = co_await store_.submitSharedWrite(std::move(command), SharedWriteKind::gesture);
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
        result = SharedWriteResult::notLanded(store_.lastError().value_or(std::string(notLandedFallback)));
    }
    co_return result;
}

SharedBoardCommandOutcome SyncSession::outcome(const SharedWriteResult& result, const WorkspaceCommandID& commandID) {
    // The write path notes the server's refusals by command; the note is taken whatever
    // the result, so none outlives the command's answer.
    const std::optional<std::optional<RuleRefusalCode>> noted = store_.takeSharedServerRefusal(commandID);
    return std::visit(
        [&](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, SharedWriteResult::Landed>) {
                return SharedBoardCommandOutcome::applied();
            } else if constexpr (std::is_same_v<Case, SharedWriteResult::NotLanded>) {
                return SharedBoardCommandOutcome::failed(value.message);
            } else {
                if (noted) return SharedBoardCommandOutcome::refusedByServer(*noted, value.message);
                return SharedBoardCommandOutcome::refused(value.message);
            }
        },
        result.value);
}

Task<SharedBoardCommandOutcome> SyncSession::submitSharedClear(std::vector<WorkItemID> itemIDs,
                                                               WorkspaceCommandID clearing) {
    std::vector<std::pair<WorkItemID, CompletedClear::Prediction>> predicted;
    for (const auto& itemID : itemIDs) predicted.emplace_back(itemID, completedDeletePrediction(itemID));
    const auto ordered = CompletedClear::sendingOrder(std::move(predicted));

    std::vector<std::pair<WorkItemID, CompletedClear::Step>> steps;
    int sent = 0;
    for (const auto& [itemID, prediction] : ordered) {
        if (sent >= CompletedClear::deletesPerRequest) break;
        const WorkspaceCommand deletion =
            WorkspaceCommand::DeleteCompletedWorkItem{CompletedClear::itemCommandID(clearing, itemID), itemID};
        std::optional<std::string> refusal = localRefusal(deletion);
        if (const auto* predictedRefusal = std::get_if<CompletedClear::Prediction::Refused>(&prediction.value);
            !refusal && predictedRefusal) {
            refusal = predictedRefusal->message;
        }
        if (refusal) {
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
        store_.setLastError(refused->message);
        co_return SharedBoardCommandOutcome::refused(refused->message);
    }
    const auto* reread = std::get_if<CompletedClear::Verdict::Reread>(&verdict.value);
    if (!reread) co_return SharedBoardCommandOutcome::applied();

    // The server refused some deletes and took none: fetch what the writes caused before
    // judging, since a task already gone is what the clear wanted.
    const std::vector<WorkItemID> refusedIDs = reread->refused;
    const std::string message = reread->message;
    const SharedRefreshOutcome polled = co_await store_.pollActiveSharedProjectDelta();
    if (polled != SharedRefreshOutcome::refreshed()) {
        co_return SharedBoardCommandOutcome::failed(
            store_.syncStatus().lastError ? store_.syncStatus().lastError->message : std::string(clearNotConfirmedMessage));
    }
    const auto judged = CompletedClear::afterReread(
        refusedIDs, message, [this](const WorkItemID& itemID) { return !store_.snapshot().workItems.contains(itemID); });
    if (std::holds_alternative<CompletedClear::Verdict::Applied>(judged.value)) {
        co_return SharedBoardCommandOutcome::applied();
    }
    store_.setLastError(message);
    co_return SharedBoardCommandOutcome::refused(message);
}

CompletedClear::Prediction SyncSession::completedDeletePrediction(const WorkItemID& itemID) const {
    const auto binding = store_.activeSharedProjectBinding();
    if (!binding || binding->boardMode == ProjectBoardMode::personal || binding->role == SharedWorkspaceRole::owner) {
        return CompletedClear::Prediction::allowed();
    }
    const auto& session = store_.loadedSession();
    if (!session) return CompletedClear::Prediction::unknown();
    const auto responsibility = store_.countedResponsibility(itemID);
    if (!responsibility) return CompletedClear::Prediction::unknown();
    if (const auto* claimed = std::get_if<CountedResponsibility::Claimed>(&responsibility->value);
        claimed && claimed->holder == session->user.id) {
        return CompletedClear::Prediction::allowed();
    }
    return CompletedClear::Prediction::refused(std::string(completedDeleteRefusal));
}

}  // namespace dovede
