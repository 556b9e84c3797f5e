// The import session's entry, its operations and the bookkeeping of its effect tasks.
#include "core/stores/importing/ImportsStore.hpp"

#include <algorithm>

#include "core/importing/ImportLimits.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/importing/ImportsEffectContext.hpp"
#include "core/storage/imports/PendingWorkspaceImportStoring.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/sync/SharedAccountScope.hpp"
#include "core/support/concurrency/MainQueue.hpp"

namespace dovede {

using State = ImportSessionState;
using Event = ImportEvent;
using Effect = ImportEffect;

ImportsStore::ImportsStore(WorkspaceKernelPort& port, ProjectsStore& projects, SignedInAccount& account, AccountDataFolder& folder)
    : port_(port), projects_(projects), account_(account), folder_(folder), uuid_([] { return UUID::random(); }) {}

ImportsStore::~ImportsStore() {
    // An analysis on the background executor may outlive the store. It shares ownership of this
    // flag, so setting it here still reaches its next poll.
    for (auto& [id, running] : tasks_) running->context->cancelled->store(true);
}

WorkspaceStoreFieldSet ImportsStore::fields() { return {WorkspaceStoreField::importSessionState}; }

WorkspaceStoreSubscription ImportsStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    return subscribeToFields(port_, fields(), std::move(observer));
}

void ImportsStore::setState(ImportSessionState value) {
    port_.write(WorkspaceStoreField::importSessionState, state_, std::move(value));
}

void ImportsStore::configureWorkspaceImportFileReader(std::shared_ptr<WorkspaceImportFileReading> reader) {
    reader_ = std::move(reader);
}

// --- The entry and the interpreter

void ImportsStore::sendWorkspaceImportEvent(const ImportEvent& event) {
    // The new state is stored before the first effect is interpreted, so an effect that reads the
    // session sees the state that asked for it. The effects are walked in the local result, not in
    // the session's state.
    auto reduced = ImportSessionReducer::reduce(state_, event);
    setState(std::move(reduced.state));
    for (const auto& effect : reduced.effects) interpret(effect);
}

void ImportsStore::interpret(const ImportEffect& effect) {
    if (const auto* cancel = effect.as<Effect::CancelAnalysis>()) {
        // Extracting takes the whole index entry out, so the set of task identifiers stays intact
        // while its tasks are cancelled. An unknown generation gives an empty node and nothing
        // happens.
        auto node = analysisTasks_.extract(cancel->generation);
        if (!node.empty()) cancelTasks(node.mapped());
        return;
    }
    if (const auto* cancel = effect.as<Effect::CancelAttempt>()) {
        auto node = attemptTasks_.extract(cancel->attemptID);
        if (!node.empty()) cancelTasks(node.mapped());
        return;
    }
    // Drawn directly, not from `uuid_`, so effect tasks do not use up identifiers from an
    // installed source.
    const UUID taskID = UUID::random();
    // An effect may carry an attempt, a generation, or neither. With neither it is listed in
    // `tasks_` alone, where no cancel effect finds it and only a reset or the destructor stops it.
    const auto attemptID = effect.attemptID();
    const auto generation = effect.generation();
    // The account scope, receipt store and client are taken now, not when the body starts, so a
    // later account switch cannot change what this task works with.
    auto context = std::make_shared<EffectContext>(EffectContext{
        SharedAccountScope::capture(account_), folder_.pendingWorkspaceImportStore(),
        account_.sharedAPIClient(), std::make_shared<std::atomic<bool>>(false)});
    auto running = std::make_unique<Running>();
    running->context = context;
    running->task = perform(effect, context);
    tasks_.emplace(taskID, std::move(running));
    if (attemptID) attemptTasks_[*attemptID].insert(taskID);
    if (generation) analysisTasks_[*generation].insert(taskID);
    // Registered now; the body starts behind the code running on the main thread, so a
    // cancel later in the same list reaches it before it has done anything.
    port_.mainQueue().post([this, lifetime = port_.lifetimeHandle(), taskID, attemptID, generation] {
        // Must come first: `this` may already be gone when the queue gets here, and the handle is
        // the only thing that can be asked.
        if (lifetime.expired()) return;
        const auto found = tasks_.find(taskID);
        // A cancel or reset before this point has removed the entry, so the body never starts.
        if (found == tasks_.end()) return;
        found->second->task.start([this, taskID, attemptID, generation] { finish(taskID, attemptID, generation); });
    });
}

void ImportsStore::cancelTasks(const std::unordered_set<UUID>& taskIDs) {
    for (const auto& taskID : taskIDs) {
        // The extracted node owns the task until the end of this pass, so it is still alive while
        // it is cancelled. Identifiers no longer in `tasks_` are skipped.
        auto node = tasks_.extract(taskID);
        if (node.empty()) continue;
        // The flag is what background work polls; cancelling the task alone would not set it.
        node.mapped()->context->cancelled->store(true);
        node.mapped()->task.cancel();
    }
}

void ImportsStore::finish(const UUID& taskID, std::optional<ImportAttemptID> attemptID,
                          std::optional<ImportAnalysisGeneration> generation) {
    // Removes the task from one index and drops the key with its last task, so the index does not
    // grow with past attempts. With two tasks under an attempt, the first finish leaves one and
    // the second removes the entry. A key already taken out by a cancel is ignored.
    const auto unlist = [&](auto& index, const auto& stamp) {
        const auto found = index.find(stamp);
        if (found == index.end()) return;
        found->second.erase(taskID);
        if (found->second.empty()) index.erase(found);
    };
    if (attemptID) unlist(attemptTasks_, *attemptID);
    if (generation) unlist(analysisTasks_, *generation);
    // Last: the task being finished is owned here.
    tasks_.erase(taskID);
}

std::size_t ImportsStore::attemptTaskCount(const ImportAttemptID& attemptID) const {
    const auto found = attemptTasks_.find(attemptID);
    // Looks up with `find`, so asking about an unknown attempt gives 0 and adds no entry.
    return found == attemptTasks_.end() ? 0 : found->second.size();
}

std::size_t ImportsStore::analysisTaskCount(ImportAnalysisGeneration generation) const {
    const auto found = analysisTasks_.find(generation);
    return found == analysisTasks_.end() ? 0 : found->second.size();
}

// --- The operations

WorkspaceImportQuotaPreview ImportsStore::workspaceImportQuotaPreview(std::int64_t requestedProjects) const {
    const auto& workspaces = port_.sharedWorkspaces();
    // Only workspaces the account owns and that are not deleted use up the quota; membership in
    // someone else's does not count.
    const auto owned = std::count_if(workspaces.begin(), workspaces.end(), [](const SharedWorkspace& workspace) {
        return workspace.role == SharedWorkspaceRole::owner && !workspace.deletedAt;
    });
    const std::int64_t limit = ImportLimits::maximumOwnedWorkspaces;
    // The remainder never goes below zero: were the limit 5, owning 3 would leave 2 and owning 7
    // would leave 0. The requested number is passed through and not compared with the remainder
    // here.
    return {requestedProjects, owned <= limit ? limit - owned : 0, limit};
}

// Increments before use, so the first generation after construction or a reset is 1 and 0 is never
// handed out.
ImportAnalysisGeneration ImportsStore::nextGeneration() { return ImportAnalysisGeneration{++generation_}; }

std::optional<PendingWorkspaceImportV1> ImportsStore::pendingReceiptInState() const {
    const auto* required = state_.as<State::RecoveryRequired>();
    if (!required) return std::nullopt;
    // Only the requirement to choose the source again yields a receipt here. A sign-in requirement
    // holds one too, but the callers of this method are refused in that case.
    if (const auto* reselect = std::get_if<ImportRecoveryRequirement::ReselectSource>(&required->requirement.value))
        return reselect->receipt;
    return std::nullopt;
}

// GCC 12 at -O2 takes the preset's enumerator for uninitialised when the selection's
// variant is moved into the event (it is always set: the member has a default).
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
void ImportsStore::selectWorkspaceImportFile(ImportFileSelection selection) {
    Event::Selected selected{ImportAnalysisRequest{nextGeneration(), std::move(selection), std::nullopt}};
    sendWorkspaceImportEvent(Event{std::move(selected)});
}

void ImportsStore::reselectPendingWorkspaceImportFile(ImportFileSelection selection) {
    auto receipt = pendingReceiptInState();
    // Checked before a generation is taken, so a refused call leaves the counter as it was.
    if (!receipt) return;
    // Carrying the receipt in the request is what sets this apart from a fresh selection, which
    // passes none.
    Event::Selected selected{ImportAnalysisRequest{nextGeneration(), std::move(selection), std::move(receipt)}};
    sendWorkspaceImportEvent(Event{std::move(selected)});
}
#pragma GCC diagnostic pop

void ImportsStore::updateWorkspaceImportMapping(ImportDraft draft) {
    const auto generation = nextGeneration();
    sendWorkspaceImportEvent(Event{Event::MappingChanged{generation, std::move(draft)}});
}

void ImportsStore::updateWorkspaceImportGenericConfiguration(GenericCSVConfiguration configuration) {
    const auto generation = nextGeneration();
    sendWorkspaceImportEvent(Event{Event::GenericMappingChanged{generation, std::move(configuration)}});
}

void ImportsStore::showWorkspaceImportPreview() {
    const auto* mapping = state_.as<State::Mapping>();
    if (!mapping) return;
    sendWorkspaceImportEvent(Event{Event::PreviewRequested{mapping->mapping.generation}});
}

ImportsStore::ResumeResult ImportsStore::resumePendingWorkspaceImportFromMapping() {
    const auto* stage = state_.as<State::Mapping>();
    const auto* plan = stage ? stage->mapping.analysis->validation.value() : nullptr;
    // A running analysis refuses the resume as well, because the plan held now may be about to be
    // replaced.
    if (!stage || !stage->mapping.recoveryReceipt || !plan || stage->mapping.isAnalysing)
        return std::unexpected(WorkspaceImportRecoveryError::noPendingRecovery);
    // Copied, because sending the event replaces the state that `stage` and `plan` point into. For
    // the same reason the loop returns right after the send.
    const auto receipt = *stage->mapping.recoveryReceipt;
    bool anyCandidate = false;
    for (const auto& intent : plan->intents().elements()) {
        // The cheap fingerprint comparison comes first; a request is built only for intents from
        // the receipt's own source.
        if (intent.source.sourceFingerprint != receipt.sourceFingerprint) continue;
        anyCandidate = true;
        // Built under the receipt's client import identifier, not a new one, so the resumed
        // request keeps the identity the receipt was stored with.
        auto request = BoundedWorkspaceImportRequest::make(receipt.clientImportID, intent);
        if (!request) return std::unexpected(request.error());
        if (request->normalizedContentDigest() != receipt.normalizedContentDigest) continue;
        sendWorkspaceImportEvent(Event{Event::Recover{PendingWorkspaceImport(receipt, std::move(*request), 0)}});
        return {};
    }
    // Tells two failures apart. If no intent shares the fingerprint, the source is wrong; if one
    // does but its digest differs, the file matches and the mapped content does not.
    return std::unexpected(anyCandidate ? WorkspaceImportRecoveryError::normalizedDigestMismatch
                                        : WorkspaceImportRecoveryError::sourceFingerprintMismatch);
}

// The single-intent counterpart of the resume from mapping: same checks in the same order, but the
// receipt comes from the recovery stage, so it works only while the source is asked for again.
ImportsStore::ResumeResult ImportsStore::resumePendingWorkspaceImport(const ImportCommitIntentV1& intent) {
    const auto receipt = pendingReceiptInState();
    if (!receipt) return std::unexpected(WorkspaceImportRecoveryError::noPendingRecovery);
    if (intent.source.sourceFingerprint != receipt->sourceFingerprint)
        return std::unexpected(WorkspaceImportRecoveryError::sourceFingerprintMismatch);
    auto request = BoundedWorkspaceImportRequest::make(receipt->clientImportID, intent);
    if (!request) return std::unexpected(request.error());
    if (request->normalizedContentDigest() != receipt->normalizedContentDigest)
        return std::unexpected(WorkspaceImportRecoveryError::normalizedDigestMismatch);
    sendWorkspaceImportEvent(Event{Event::Recover{PendingWorkspaceImport(*receipt, std::move(*request), 0)}});
    return {};
}

std::expected<void, ImportRequestBuildFailure> ImportsStore::startWorkspaceImport(const ValidatedImportPlan& plan) {
    ImportRun run;
    std::int64_t index = 0;
    for (const auto& intent : plan.intents().elements()) {
        // Identifiers are drawn client import first, then attempt, per destination: two
        // destinations draw c0, a0, c1, a1. An installed source must supply them in that order.
        const UUID clientImportID = uuid_();
        auto request = BoundedWorkspaceImportRequest::make(clientImportID, intent);
        // All requests are built before the one event is sent, so a failure at the second
        // destination also leaves the first uncommitted, though three identifiers have been drawn
        // by then.
        if (!request) return std::unexpected(request.error());
        const ImportAttemptID attemptID{uuid_()};
        run.destinations.push_back(ImportDestinationRun::make(
            index++, std::nullopt, ImportDestinationState{ImportDestinationState::Pending{std::move(*request), attemptID}}));
    }
    sendWorkspaceImportEvent(Event{Event::CommitPrepared{std::move(run)}});
    return {};
}

void ImportsStore::performWorkspaceImportAction(std::int64_t destinationIndex, ImportUserAction action) {
    sendWorkspaceImportEvent(Event{Event::UserAction{destinationIndex, action}});
}

void ImportsStore::cancelWorkspaceImport() { sendWorkspaceImportEvent(Event{Event::Cancel{}}); }

void ImportsStore::beginNewWorkspaceImport() {
    const bool resets = std::visit(
        [](const auto& stage) {
            using S = std::decay_t<decltype(stage)>;
            // Of the recovery stages only an existing import may be left this way. The others keep
            // the session, so a pending receipt's question is not dropped by starting anew.
            if constexpr (std::is_same_v<S, State::RecoveryRequired>) {
                return std::holds_alternative<ImportRecoveryRequirement::ExistingImport>(stage.requirement.value);
            } else {
                return std::is_same_v<S, State::PreparationFailed> || std::is_same_v<S, State::Mapping> ||
                       std::is_same_v<S, State::Preview> || std::is_same_v<S, State::Finished>;
            }
        },
        state_.value);
    if (resets) resetWorkspaceImportSession();
}

void ImportsStore::resetWorkspaceImportSession() {
    // Moved to a local first, so the members are already empty while the tasks are cancelled. The
    // tasks are destroyed on return, after the state is back to selecting.
    auto tasks = std::move(tasks_);
    tasks_.clear();
    attemptTasks_.clear();
    analysisTasks_.clear();
    for (auto& [id, running] : tasks) {
        running->context->cancelled->store(true);
        running->task.cancel();
    }
    // Set directly, not through the reducer, so a reset produces no effects of its own.
    setState(State{State::Selecting{}});
    generation_ = 0;
}

void ImportsStore::restorePendingWorkspaceImportIfPresent() {
    // Restoring is allowed only from the selecting stage, so it cannot displace a session already
    // under way.
    if (!state_.is<State::Selecting>()) return;
    sendWorkspaceImportEvent(Event{Event::RestorePendingReceipt{}});
}

void ImportsStore::retryPendingWorkspaceImportStatusCheck() {
    const auto* required = state_.as<State::RecoveryRequired>();
    if (!required) return;
    std::optional<PendingWorkspaceImportV1> receipt;
    if (const auto* signIn = std::get_if<ImportRecoveryRequirement::SignIn>(&required->requirement.value))
        receipt = signIn->receipt;
    if (const auto* reselect = std::get_if<ImportRecoveryRequirement::ReselectSource>(&required->requirement.value))
        receipt = reselect->receipt;
    if (!receipt) return;
    // No request is passed, since the file is not at hand; the receipt alone identifies the
    // import. The two resume operations pass a rebuilt request instead.
    sendWorkspaceImportEvent(Event{Event::Recover{PendingWorkspaceImport(*receipt, std::nullopt, 0)}});
}

void ImportsStore::discardCorruptPendingWorkspaceImport() {
    const auto* required = state_.as<State::RecoveryRequired>();
    if (!required || !std::holds_alternative<ImportRecoveryRequirement::CorruptReceipt>(required->requirement.value))
        return;
    const auto receipts = folder_.pendingWorkspaceImportStore();
    // Without a receipt store there is nothing to delete, and the session still returns to
    // selecting.
    if (receipts) {
        const auto removed = receipts->removeDamaged();
        // On a failed removal the session stays at the corrupt receipt, so the user sees the error
        // and can try again.
        if (!removed) {
            port_.setLastError(removed.error().errorDescription());
            return;
        }
    }
    // A file that reads again by now is recovered as any receipt found at start.
    setState(State{State::Selecting{}});
    // Works only after the state was set to selecting, as the restore returns at once in any other
    // stage.
    restorePendingWorkspaceImportIfPresent();
}

}  // namespace dovede
