#include "core/models/sync/WorkspaceSyncStatus.hpp"

namespace dovede {

void WorkspaceSyncStatus::recordSuccess(Instant at) {
    lastSuccessfulRefreshAt = at;
    lastError.reset();
    lastSkip.reset();
    pendingRefreshArmed = false;
}

void WorkspaceSyncStatus::recordError(std::string message, Instant at, SyncRefreshErrorKind kind) {
    lastError = SyncRefreshErrorRecord{std::move(message), at, kind};
    pendingRefreshArmed = false;
}

void WorkspaceSyncStatus::recordSkip(SyncRefreshSkipReason reason, Instant at) {
    lastSkip = SyncRefreshSkipRecord{reason, at};
    pendingRefreshArmed = reason == SyncRefreshSkipReason::noClient || reason == SyncRefreshSkipReason::noToken;
}

void WorkspaceSyncStatus::recordDeltaPollAttempt(Instant at) { lastDeltaPollAt = at; }

SyncFreshnessPhase WorkspaceSyncStatus::freshnessPhase(bool isWorking, bool isShared, bool isBehind) const {
    if (!isShared) return {SyncFreshnessPhase::Idle{}};
    if (isWorking) return {SyncFreshnessPhase::Syncing{}};
    // A project the server deleted is not out of reach: there is nothing to retry, and the
    // window's own line says it is gone.
    if (lastError && lastError->kind == SyncRefreshErrorKind::workspaceDeleted) return {SyncFreshnessPhase::Idle{}};
    if (lastError) return {SyncFreshnessPhase::OfflineRetrying{}};
    // A board known to be behind the server is not up to date, whatever succeeded last:
    // its load is under way.
    if (lastSuccessfulRefreshAt && isBehind) return {SyncFreshnessPhase::Syncing{}};
    if (lastSuccessfulRefreshAt) return {SyncFreshnessPhase::UpToDate{*lastSuccessfulRefreshAt}};
    return {SyncFreshnessPhase::Idle{}};
}

}  // namespace dovede
