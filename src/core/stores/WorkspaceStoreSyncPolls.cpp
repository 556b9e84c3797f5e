// Keeping shared projects fresh while the window is in front: the foreground tick, the
// full refresh retried with backoff, the active project's delta poll, and starting the
// active project over from the server.
#include <algorithm>
#include <string>

#include "core/models/SyncCadence.hpp"
#include "core/services/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/SharedProjectEventCacheStore.hpp"
#include "core/stores/SharedProjectEventCacheWriter.hpp"
#include "core/stores/SharedWorkScope.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/support/Overloaded.hpp"
#include "core/support/TaskAwaitables.hpp"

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
bool restartCursor(WorkspaceStore& store, const ProjectID& projectID) {
    auto bindings = store.sharedProjectBindings();
    std::size_t index = 0;
    while (index < bindings.size() && bindings[index].localProjectID != projectID) ++index;
    if (index == bindings.size()) return true;
    const std::int64_t previousCursor = bindings[index].lastServerSequence;
    bindings[index].lastServerSequence = 0;
    store.setSharedProjectBindings(bindings);
    auto saved = store.saveSharedCache();
    if (saved) return true;
    bindings[index].lastServerSequence = previousCursor;
    store.setSharedProjectBindings(std::move(bindings));
    store.recordSharedFailure(saved.error(), SyncRefreshErrorKind::network);
    return false;
}

}  // namespace syncpolls_detail

Task<void> WorkspaceStore::pollSharedForeground() {
    if (syncStatus_.pendingRefreshArmed) (void)co_await refreshSharedWorkspaceStateWithRecovery();
    if (sharedNotificationPoll_) {
        const auto poll = sharedNotificationPoll_;
        co_await poll();
    }
    if (SyncCadence::shouldDeltaPoll(true, isActiveProjectShared(), syncStatus_.lastDeltaPollAt, clock_())) {
        (void)co_await pollActiveSharedProjectDelta();
    }
}

Task<SharedRefreshOutcome> WorkspaceStore::refreshSharedWorkspaceStateWithRecovery() {
    if (!sharedSync_) {
        // Every run records how it ended, a skip included.
        recordSyncSkip(SyncRefreshSkipReason::noClient);
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient);
    }
    const std::shared_ptr<SharedWorkspaceSyncing> sync = sharedSync_;
    for (std::int64_t attempt = 0;; ++attempt) {
        SharedRefreshOutcome outcome = co_await sync->refreshSharedWorkspaceStateWithOutcome();
        if (!outcome.isFailed()) co_return outcome;
        // Read afresh: a caller may have changed the policy while the refresh ran.
        const std::optional<double> wait = syncRefreshBackoff_.delay(attempt);
        if (!wait) co_return outcome;
        if (*wait > 0) co_await sleep(runtime_.scheduler, runtime_.mainQueue, *wait);
    }
}

Task<SharedRefreshOutcome> WorkspaceStore::pollActiveSharedProjectDelta() {
    const auto binding = activeSharedProjectBinding();
    if (!binding) {
        recordSyncSkip(SyncRefreshSkipReason::notShared);
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::notShared);
    }
    if (!sharedAPIClient_) {
        recordSyncSkip(SyncRefreshSkipReason::noClient);
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient);
    }
    const SharedWorkScope scope = SharedWorkScope::capture(*this, *binding);
    const auto cancelled = SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled);

    SessionLookup lookup = co_await currentSessionOrThrow();
    if (!lookup) {
        if (std::holds_alternative<SessionLookupCancelled>(lookup.error())) co_return cancelled;
        if (!scope.holds(*this)) co_return cancelled;
        Transaction transaction(*this);
        const WorkspaceSyncStatus before = syncStatus_;
        recordDeltaPollAttempt();
        recordSharedFailure(std::get<AuthError>(lookup.error()));
        finishDeltaPoll(before);
        co_return SharedRefreshOutcome::failed();
    }
    if (!scope.holds(*this)) co_return cancelled;
    if (!*lookup) {
        recordSyncSkip(SyncRefreshSkipReason::noToken);
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noToken);
    }
    const std::string accessToken = (*lookup)->tokens.accessToken;
    const WorkspaceSyncStatus before = syncStatus_;
    recordDeltaPollAttempt();

    const std::shared_ptr<SharedWorkspaceSyncing> sync = sharedSync_;
    // Events above a cursor only make sense on a board built from the events below it: a
    // board painted for another project, or not acquired at all, is rebuilt in full.
    if (agents_->agentBoardAcquiredProjectID() != std::optional<ProjectID>(binding->localProjectID)) {
        if (!sync) co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient);
        co_return co_await sync->reloadActiveSharedProjectWithOutcome();
    }

    const std::shared_ptr<SharedWorkspacesClienting> client = sharedAPIClient_;
    auto listed = co_await client->listEvents(binding->workspaceID, binding->serverProjectID,
                                              binding->lastServerSequence, binding->boardMode, accessToken);
    if (!scope.holds(*this)) co_return cancelled;

    std::optional<SharedWorkspaceAPIError> failure;
    if (!listed) {
        failure = listed.error();
    } else if (!listed->empty()) {
        if (!sync) co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient);
        const std::int64_t latest = latestSequenceOf(*listed);
        auto applied = co_await sync->applySharedEvents(std::move(*listed), latest, *binding);
        if (!scope.holds(*this)) co_return cancelled;
        if (!applied) {
            const SharedEventsApplyFailure& error = applied.error();
            if (error.isCancelled()) co_return cancelled;
            if (const auto* rejected = std::get_if<SharedEventsApplyFailure::Rejected>(&error.value)) {
                Transaction transaction(*this);
                recordSharedFailure(rejected->message, SyncRefreshErrorKind::network);
                finishDeltaPoll(before);
                co_return SharedRefreshOutcome::failed();
            }
            failure = std::get<SharedEventsApplyFailure::Server>(error.value).error;
        }
    }
    if (failure) {
        if (failure->is<SharedWorkspaceAPIError::BaselineRestartRequired>()) {
            agents_->setAgentBoardAcquiredProjectID(std::nullopt);
            if (!sync) co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient);
            co_return co_await sync->reloadActiveSharedProjectWithOutcome();
        }
        Transaction transaction(*this);
        recordSharedFailure(*failure);
        finishDeltaPoll(before);
        co_return SharedRefreshOutcome::failed();
    }

    // A poll that brought nothing changes no board: it is told once, with its sync fields.
    Transaction transaction(*this);
    agents_->setAgentReportsSyncedAt(AgentReportsSync{binding->localProjectID, clock_()});
    recordSyncSuccess();
    setLastError(std::nullopt);
    finishDeltaPoll(before);
    co_return SharedRefreshOutcome::refreshed();
}

void WorkspaceStore::finishDeltaPoll(const WorkspaceSyncStatus& before) {
    // The attempt was recorded without telling anyone; it is told now if the status as a
    // whole differs from before the poll.
    if (!(syncStatus_ == before)) notify(Field::syncStatus);
}

Task<SharedRefreshOutcome> WorkspaceStore::resyncActiveSharedProjectFromServer() {
    const auto binding = activeSharedProjectBinding();
    if (!binding) {
        recordSyncSkip(SyncRefreshSkipReason::notShared);
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::notShared);
    }
    const LogSink log = syncLog_ ? syncLog_ : standardErrorLogSink();
    log(LogRecord{LogLevel::info, "Sync",
                  "resync_from_server project=" + binding->serverProjectID.uuidString() + " dropping cursor " +
                      std::to_string(binding->lastServerSequence) + " → 0 and refetching the full log."});

    // Work in flight for the old generation, a delta poll among it, drops its result.
    agents_->resetAgentPresentation();
    const SharedWorkScope scope = SharedWorkScope::capture(*this, *binding);

    if (!syncpolls_detail::restartCursor(*this, binding->localProjectID)) co_return SharedRefreshOutcome::failed();

    if (runtimePaths_) {
        if (auto cacheURL = runtimePaths_->sharedEventCacheURL(binding->localProjectID)) {
            const syncpolls_detail::CacheRemoval removal{SharedProjectEventCacheStore(*cacheURL)};
            co_await runInBackground(sharedEventCacheWriter().serialExecutor(), runtime_.mainQueue, removal);
        }
    }
    if (!scope.holds(*this)) co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled);

    noteSharedCachedEventCount(std::nullopt, binding->localProjectID);
    if (!sharedSync_) {
        // Every run records how it ended, a skip included.
        recordSyncSkip(SyncRefreshSkipReason::noClient);
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient);
    }
    const std::shared_ptr<SharedWorkspaceSyncing> sync = sharedSync_;
    co_return co_await sync->reloadActiveSharedProjectWithOutcome();
}

}  // namespace dovede
