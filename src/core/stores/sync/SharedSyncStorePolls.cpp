// Keeping shared projects fresh while the window is in front: the foreground tick, the
// full refresh retried with backoff, the active project's delta poll, and starting the
// active project over from the server.
#include <algorithm>
#include <string>

#include "core/models/sharing/UnlistedWorkspaceMembers.hpp"
#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/models/sync/SyncCadence.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/storage/caches/SharedProjectEventCacheStore.hpp"
#include "core/storage/caches/SharedProjectEventCacheWriter.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/sync/SharedAccountScope.hpp"
#include "core/sync/SharedWorkScope.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/models/sync/SharedEventsApplyFailure.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/support/time/WorkspaceClock.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede {

namespace {

std::int64_t latestSequenceOf(const std::vector<SharedWorkspaceEventEnvelope>& envelopes) {
    std::int64_t latest = 0;
    for (const auto& envelope : envelopes) latest = std::max(latest, envelope.serverSequence);
    return latest;
}

}  // namespace

// Named, not anonymous, and without lambdas: they are kept in a coroutine's frame.
namespace syncpolls_detail {

// The removal of a project's event cache, run on the cache writer's worker.
struct CacheRemoval {
    SharedProjectEventCacheStore cache;
    void operator()() const { cache.clear(); }
};

// Sets the project's cursor to 0 and saves the bindings; when the save fails the cursor is
// put back and the failure recorded, and false is answered.
bool restartCursor(WorkspaceKernelPort& store, AccountDataFolder& folder, SharedSyncStore& sync, const ProjectID& projectID) {
    auto bindings = store.sharedProjectBindings();
    std::size_t index = 0;
    while (index < bindings.size() && bindings[index].localProjectID != projectID) ++index;
    if (index == bindings.size()) return true;
    const std::int64_t previousCursor = bindings[index].lastServerSequence;
    bindings[index].lastServerSequence = 0;
    store.setSharedProjectBindings(bindings);
    auto saved = folder.saveSharedCache();
    if (saved) return true;
    bindings[index].lastServerSequence = previousCursor;
    store.setSharedProjectBindings(std::move(bindings));
    sync.recordSharedFailure(saved.error(), SyncRefreshErrorKind::network);
    return false;
}

// Lowers a flag when the coroutine that raised it ends, however it ends.
struct FlagLowering {
    explicit FlagLowering(bool& raised) : flag(raised) {}
    bool& flag;
    FlagLowering(const FlagLowering&) = delete;
    FlagLowering& operator=(const FlagLowering&) = delete;
    ~FlagLowering() { flag = false; }
};

// Gives a load's answer when its run ends, however it ends: a run cancelled with the store
// answers its waiters as cancelled rather than leaving them waiting.
struct LoadAnswering {
    explicit LoadAnswering(std::shared_ptr<OneShotValue<SharedRefreshOutcome>> waiting) : answer(std::move(waiting)) {}
    std::shared_ptr<OneShotValue<SharedRefreshOutcome>> answer;
    SharedRefreshOutcome outcome = SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled);
    LoadAnswering(const LoadAnswering&) = delete;
    LoadAnswering& operator=(const LoadAnswering&) = delete;
    ~LoadAnswering() { answer->give(outcome); }
};

// A board superseded again and again while it stays behind is left to the next poll after
// this many rounds in a row, so that a load never spins.
constexpr int maximumRoundsWhileBehind = 4;

}  // namespace syncpolls_detail

Task<void> SharedSyncStore::pollSharedForeground() {
    bool reached = false;
    if (state_.status.pendingRefreshArmed) {
        const SharedRefreshOutcome refreshed = co_await refreshSharedWorkspaceStateWithRecovery();
        reached = refreshed.isRefreshed();
    }
    if (notificationPoll_) {
        const auto poll = notificationPoll_;
        co_await poll();
    }
    // A board the listing shows to be behind is brought up at this tick, not at the cadence's;
    // a load already running is joined rather than doubled.
    if (SyncCadence::shouldDeltaPoll(true, port_.isActiveProjectShared(), state_.status.lastDeltaPollAt, clock_.now()) ||
        isActiveSharedProjectBehind()) {
        const SharedRefreshOutcome polled = co_await loadActiveSharedProject();
        reached = reached || polled.isRefreshed();
    }
    // Edits whose send failed (the server away) are owed until the next flush: the poll
    // that finds the server again sends them, rather than the next click in the editor.
    if (reached) (void)sharedBoard_.sharedEditSession().sendOwedSharedEdits();
}

Task<SharedRefreshOutcome> SharedSyncStore::refreshSharedWorkspaceStateWithRecovery() {
    state_.lastFullRefreshStartedAt = clock_.now();
    if (!account_.sharedSync()) {
        // Every run records how it ended, a skip included.
        recordSyncSkip(SyncRefreshSkipReason::noClient);
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient);
    }
    const std::shared_ptr<SharedWorkspaceSyncing> sync = account_.sharedSync();
    for (std::int64_t attempt = 0;; ++attempt) {
        SharedRefreshOutcome outcome = co_await sync->refreshSharedWorkspaceStateWithOutcome();
        if (outcome.isRefreshed()) co_await refreshUnlistedMembers();
        if (!outcome.isFailed()) co_return outcome;
        // Read afresh: a caller may have changed the policy while the refresh ran.
        const std::optional<double> wait = state_.backoff.delay(attempt);
        if (!wait) co_return outcome;
        if (*wait > 0) co_await sleep(port_.scheduler(), port_.mainQueue(), *wait);
    }
}

Task<void> SharedSyncStore::refreshSharedWorkspaceStateIfDue() {
    if (!SyncCadence::shouldRefreshOnReturn(state_.lastFullRefreshStartedAt, clock_.now())) co_return;
    (void)co_await refreshSharedWorkspaceStateWithRecovery();
}

Task<SharedRefreshOutcome> SharedSyncStore::pollActiveSharedProjectDelta() {
    const auto binding = port_.activeSharedProjectBinding();
    if (!binding) {
        recordSyncSkip(SyncRefreshSkipReason::notShared);
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::notShared);
    }
    if (!account_.sharedAPIClient()) {
        recordSyncSkip(SyncRefreshSkipReason::noClient);
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient);
    }
    const SharedWorkScope scope = SharedWorkScope::capture(port_.sharedSyncPorts(), *binding);
    const auto cancelled = SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled);

    SessionLookup lookup = co_await account_.currentSessionOrThrow();
    if (!lookup) {
        if (std::holds_alternative<SessionLookupCancelled>(lookup.error())) co_return cancelled;
        if (!scope.holds(port_.sharedSyncPorts())) co_return cancelled;
        WorkspaceKernelPort::Transaction transaction(port_);
        const WorkspaceSyncStatus before = state_.status;
        recordDeltaPollAttempt();
        recordSharedFailure(std::get<AuthError>(lookup.error()));
        finishDeltaPoll(before);
        co_return SharedRefreshOutcome::failed();
    }
    if (!scope.holds(port_.sharedSyncPorts())) co_return cancelled;
    if (!*lookup) {
        recordSyncSkip(SyncRefreshSkipReason::noToken);
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noToken);
    }
    const std::string accessToken = (*lookup)->tokens.accessToken;
    const WorkspaceSyncStatus before = state_.status;
    recordDeltaPollAttempt();

    const std::shared_ptr<SharedWorkspaceSyncing> sync = account_.sharedSync();
    // Events above a cursor only make sense on a board built from the events below it: a
    // board painted for another project, or not acquired at all, is rebuilt in full.
    if (state_.acquiredProjectID != std::optional<ProjectID>(binding->localProjectID)) {
        if (!sync) co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient);
        co_return co_await reloadActiveSharedProject(*sync);
    }

    const std::shared_ptr<SharedWorkspacesClienting> client = account_.sharedAPIClient();
    auto listed = co_await client->listEvents(binding->workspaceID, binding->serverProjectID,
                                              binding->lastServerSequence, binding->boardMode, accessToken);
    if (!scope.holds(port_.sharedSyncPorts())) co_return cancelled;

    std::optional<SharedWorkspaceAPIError> failure;
    if (!listed) {
        failure = listed.error();
    } else if (!listed->empty()) {
        if (!sync) co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient);
        const std::int64_t latest = latestSequenceOf(*listed);
        // The poll's ending is told with the board it changed, in the apply's notification.
        bool endedWithTheBatch = false;
        auto applied = co_await sync->applySharedEvents(
            std::move(*listed), latest, *binding,
            refreshedDeltaPollEnding(binding->localProjectID, before, endedWithTheBatch));
        if (!scope.holds(port_.sharedSyncPorts())) co_return cancelled;
        if (applied && endedWithTheBatch) {
            co_await refreshUnlistedMembers();
            co_return SharedRefreshOutcome::refreshed();
        }
        if (!applied) {
            const SharedEventsApplyFailure& error = applied.error();
            if (error.isCancelled()) co_return cancelled;
            if (const auto* rejected = std::get_if<SharedEventsApplyFailure::Rejected>(&error.value)) {
                WorkspaceKernelPort::Transaction transaction(port_);
                recordSharedFailure(rejected->message, SyncRefreshErrorKind::network);
                finishDeltaPoll(before);
                co_return SharedRefreshOutcome::failed();
            }
            failure = std::get<SharedEventsApplyFailure::Server>(error.value).error;
        }
    }
    if (failure) {
        if (failure->is<SharedWorkspaceAPIError::BaselineRestartRequired>()) {
            setAgentBoardAcquiredProjectID(std::nullopt);
            if (!sync) co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient);
            co_return co_await reloadActiveSharedProject(*sync);
        }
        // The project is gone from the server: the window leaves it as the full reload
        // would, whichever of them hears it first. Left to be recorded, the tick would keep
        // polling a board that can never come back.
        if (failure->is<SharedWorkspaceAPIError::WorkspaceDeleted>() &&
            port_.sharedSyncPorts().bindings.canDecideWorkspaceDeletion()) {
            {
                WorkspaceKernelPort::Transaction transaction(port_);
                port_.sharedSyncPorts().bindings.handleWorkspaceDeleted(binding->localProjectID);
                recordSyncSuccess();
                finishDeltaPoll(before);
            }
            // The listing still holds the project as it was: read afresh, as after the
            // owner's own deletion, it says the project is deleted, and the project it
            // moved to is brought up to date. Started rather than awaited: its closing load
            // joins the load this poll may be a round of, which would otherwise wait on it.
            if (account_.sharedSync()) {
                const std::shared_ptr<SharedWorkspaceSyncing> refreshing = account_.sharedSync();
                port_.tasks().start(refreshing->refreshSharedWorkspaceState());
            }
            co_return SharedRefreshOutcome::refreshed();
        }
        WorkspaceKernelPort::Transaction transaction(port_);
        recordSharedFailure(*failure);
        finishDeltaPoll(before);
        co_return SharedRefreshOutcome::failed();
    }

    // A poll that brought nothing changes no board: it is told once, with its sync fields.
    {
        WorkspaceKernelPort::Transaction transaction(port_);
        finishRefreshedDeltaPoll(binding->localProjectID, before);
    }
    co_await refreshUnlistedMembers();
    co_return SharedRefreshOutcome::refreshed();
}

Task<void> SharedSyncStore::refreshUnlistedMembers() {
    if (memberReadInFlight_) {
        memberReadAgain_ = true;
        co_return;
    }
    memberReadInFlight_ = true;
    const syncpolls_detail::FlagLowering lowering(memberReadInFlight_);
    do {
        memberReadAgain_ = false;
        if (state_.unlistedMembers.empty()) co_return;
        const std::shared_ptr<SharedWorkspacesClienting> client = account_.sharedAPIClient();
        if (!client) co_return;
        // Only what was noted before the read began is settled by its answer.
        const UnlistedWorkspaceMembers asked = state_.unlistedMembers;
        const SharedAccountScope scope = SharedAccountScope::capture(account_);
        SessionLookup lookup = co_await account_.currentSessionOrThrow();
        if (!scope.holds(account_) || !lookup || !*lookup) co_return;
        auto listing = co_await client->listWorkspaces((*lookup)->tokens.accessToken);
        if (!scope.holds(account_) || !listing) co_return;
        WorkspaceKernelPort::Transaction transaction(port_);
        port_.setSharedWorkspaces(std::move(*listing));
        if (state_.unlistedMembers.settle(asked)) port_.notify(WorkspaceStoreField::sharedWorkspaces);
    } while (memberReadAgain_);
}

void SharedSyncStore::finishRefreshedDeltaPoll(const ProjectID& projectID, const WorkspaceSyncStatus& before) {
    setAgentReportsSyncedAt(AgentReportsSync{projectID, clock_.now()});
    recordSyncSuccess();
    // A write still owed is not saved because the server read well: the line keeps saying so.
    port_.setLastError(sharedBoard_.owedWriteSentence());
    finishDeltaPoll(before);
}

Closure SharedSyncStore::refreshedDeltaPollEnding(ProjectID projectID, WorkspaceSyncStatus before, bool& ended) {
    return [this, projectID = std::move(projectID), before = std::move(before), &ended] {
        finishRefreshedDeltaPoll(projectID, before);
        ended = true;
    };
}

void SharedSyncStore::finishDeltaPoll(const WorkspaceSyncStatus& before) {
    // The attempt was recorded without telling anyone; it is told now if the status as a
    // whole differs from before the poll.
    if (!(state_.status == before)) port_.notify(WorkspaceStoreField::syncStatus);
}

Task<SharedRefreshOutcome> SharedSyncStore::resyncActiveSharedProjectFromServer() {
    const auto binding = port_.activeSharedProjectBinding();
    if (!binding) {
        recordSyncSkip(SyncRefreshSkipReason::notShared);
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::notShared);
    }
    const LogSink log = log_ ? log_ : standardErrorLogSink();
    log(LogRecord{LogLevel::info, "Sync",
                  "resync_from_server project=" + binding->serverProjectID.uuidString() + " dropping cursor " +
                      std::to_string(binding->lastServerSequence) + " → 0 and refetching the full log."});

    // Work in flight for the old generation, a delta poll among it, drops its result.
    port_.resetAccountScope();
    const SharedWorkScope scope = SharedWorkScope::capture(port_.sharedSyncPorts(), *binding);

    if (!syncpolls_detail::restartCursor(port_, folder_, *this, binding->localProjectID)) co_return SharedRefreshOutcome::failed();

    if (const auto& paths = folder_.runtimePaths()) {
        if (auto cacheURL = paths->sharedEventCacheURL(binding->localProjectID)) {
            const syncpolls_detail::CacheRemoval removal{SharedProjectEventCacheStore(*cacheURL)};
            co_await runInBackground(folder_.sharedEventCacheWriter().serialExecutor(), port_.mainQueue(), removal);
        }
    }
    if (!scope.holds(port_.sharedSyncPorts())) co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled);

    noteSharedCachedEventCount(std::nullopt, binding->localProjectID);
    if (!account_.sharedSync()) {
        // Every run records how it ended, a skip included.
        recordSyncSkip(SyncRefreshSkipReason::noClient);
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient);
    }
    const std::shared_ptr<SharedWorkspaceSyncing> sync = account_.sharedSync();
    co_return co_await reloadActiveSharedProject(*sync);
}

Task<SharedRefreshOutcome> SharedSyncStore::loadActiveSharedProject(bool inFull) {
    const LoadAnswer answer = startOrJoinLoad(inFull);
    co_return co_await awaitValue(answer, port_.mainQueue());
}

void SharedSyncStore::loadActiveSharedProjectIfBehind() {
    if (!isActiveSharedProjectBehind()) return;
    // Shared work under way (a share, an acceptance, a reload) loads the board itself when
    // it ends; a load of this store's own that runs now is joined.
    if (!(load_ && !load_->isGiven()) && port_.isSharedWorkspaceWorking()) return;
    (void)startOrJoinLoad(false);
}

void SharedSyncStore::loadWhenTheBoardOpens(std::function<bool()> boardIsOpen) {
    boardIsOpen_ = std::move(boardIsOpen);
    boardOpening_ = subscribeToFields(port_, {WorkspaceStoreField::selectedNavigation},
                                      [this](const WorkspaceStoreFieldSet&) {
                                          if (!boardIsOpen_ || !boardIsOpen_()) return;
                                          if (port_.activeSharedProjectBinding()) (void)startOrJoinLoad(false);
                                      });
}

void SharedSyncStore::pollWhenOwedWritesLand() {
    sharedBoard_.sharedEditSession().setOwedWriteLanded(
        [this](const WorkspaceCommand& landed) { owedWriteLanded(landed); });
}

void SharedSyncStore::owedWriteLanded(const WorkspaceCommand& landed) {
    // The line spoke of the write that landed, or of nothing: it speaks of what is owed now.
    const auto& line = port_.lastError();
    if (!line || *line == SharedTypedWrite::deferredSentence(landed)) port_.setLastError(sharedBoard_.owedWriteSentence());
    // The failure that put the write off is still on record: a poll tells what is true now.
    if (state_.status.lastError && port_.activeSharedProjectBinding()) (void)startOrJoinLoad(false);
}

SharedSyncStore::LoadAnswer SharedSyncStore::startOrJoinLoad(bool inFull) {
    if (inFull) loadInFull_ = true;
    if (load_ && !load_->isGiven()) {
        loadAgain_ = true;
        return load_;
    }
    load_ = std::make_shared<OneShotValue<SharedRefreshOutcome>>();
    const LoadAnswer answer = load_;
    loadAgain_ = false;
    port_.tasks().start(runLoads(answer));
    return answer;
}

Task<void> SharedSyncStore::runLoads(LoadAnswer answer) {
    syncpolls_detail::LoadAnswering answering(answer);
    const SharedRefreshOutcome superseded = SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled);
    int roundsWhileBehind = 0;
    for (;;) {
        const bool inFull = loadInFull_;
        loadInFull_ = false;
        loadAgain_ = false;
        const auto binding = port_.activeSharedProjectBinding();
        const std::optional<ProjectID> project =
            binding ? std::optional<ProjectID>(binding->localProjectID) : std::nullopt;
        // A board not acquired for this project is rebuilt in full by the delta poll too.
        const bool rebuilds = inFull || state_.acquiredProjectID != project;
        if (inFull && account_.sharedSync()) {
            const std::shared_ptr<SharedWorkspaceSyncing> sync = account_.sharedSync();
            answering.outcome = co_await reloadActiveSharedProject(*sync);
        } else {
            answering.outcome = co_await pollActiveSharedProjectDelta();
        }
        // A load asked in full meanwhile runs unless this round rebuilt the same project in
        // full (another project opened, say, or only the events after the cursor were read).
        const auto open = port_.activeSharedProjectBinding();
        const bool sameProject = project && open && open->localProjectID == *project;
        if (loadInFull_ && !(rebuilds && sameProject)) continue;
        // Asked again otherwise, or superseded by another load: once more while still behind.
        const bool askedAgain = loadAgain_ || loadInFull_ || answering.outcome == superseded;
        if (!askedAgain || !isActiveSharedProjectBehind()) break;
        if (++roundsWhileBehind >= syncpolls_detail::maximumRoundsWhileBehind) break;
    }
    if (load_ == answer) load_.reset();
}

Task<SharedRefreshOutcome> SharedSyncStore::reloadActiveSharedProject(SharedWorkspaceSyncing& sync) {
    const SharedRefreshOutcome outcome = co_await sync.reloadActiveSharedProjectWithOutcome();
    // The rebuilt board noted the claimants its listing lacks; a listing read now settles
    // which of them joined since and which have left.
    if (outcome.isRefreshed()) co_await refreshUnlistedMembers();
    co_return outcome;
}

}  // namespace dovede
