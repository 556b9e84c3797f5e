// The store's sync status: the one place every refresh, reload, poll, resynchronisation
// and shared write records how it went, and the diagnostics the sync status panel reads.
#include <algorithm>

#include "core/models/SyncRefreshErrorClassifier.hpp"
#include "core/stores/WorkspaceEventLogging.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

// Each recorder stamps the store's clock and tells the observers only of a real change.
void WorkspaceStore::recordSyncSuccess() {
    // The change is made on a copy because write needs both the old and the new value to tell a
    // real change.
    WorkspaceSyncStatus next = syncStatus_;
    next.recordSuccess(clock_());
    write(Field::syncStatus, syncStatus_, std::move(next));
}

void WorkspaceStore::recordSyncSkip(SyncRefreshSkipReason reason) {
    WorkspaceSyncStatus next = syncStatus_;
    next.recordSkip(reason, clock_());
    write(Field::syncStatus, syncStatus_, std::move(next));
}

void WorkspaceStore::recordDeltaPollAttempt() {
    // Told with how the poll ends (`finishDeltaPoll`), so that a poll that brings nothing
    // is one notification.
    syncStatus_.recordDeltaPollAttempt(clock_());
}

void WorkspaceStore::disarmPendingSharedRefresh() {
    WorkspaceSyncStatus next = syncStatus_;
    next.disarmPendingRefresh();
    write(Field::syncStatus, syncStatus_, std::move(next));
}

// Writes a default status over the whole record, so an armed pending refresh and the last delta
// poll time go with it.
void WorkspaceStore::resetSyncStatus() { write(Field::syncStatus, syncStatus_, WorkspaceSyncStatus{}); }

void WorkspaceStore::recordSharedFailure(const SharedWorkspaceAPIError& error) {
    recordSharedFailure(sharedMessage(error), SyncRefreshErrorClassifier::classify(error));
}

void WorkspaceStore::recordSharedFailure(const AuthError& error) {
    recordSharedFailure(sessionFailureMessage(SessionLookupFailure(error), "The operation couldn't be completed."),
                        SyncRefreshErrorClassifier::classify(error));
}

// The typed overloads end here once they have a message and a kind. The transaction holds the last
// error and the status together as one change.
void WorkspaceStore::recordSharedFailure(std::string message, SyncRefreshErrorKind kind) {
    Transaction transaction(*this);
    // Must come before the message is moved into recordError, or the last error would be set from
    // a moved-from string.
    setLastError(message);
    WorkspaceSyncStatus next = syncStatus_;
    next.recordError(std::move(message), clock_(), kind);
    write(Field::syncStatus, syncStatus_, std::move(next));
    // Counts each recorded failure, even one whose status equals the status before it.
    ++sharedNetworkFailureCount_;
}

SyncFreshnessPhase WorkspaceStore::syncFreshnessPhase() const {
    return syncStatus_.freshnessPhase(isSharedWorkspaceWorking_, isActiveProjectShared());
}

// --- Diagnostics

std::optional<std::filesystem::path> WorkspaceStore::activeLocalEventLogURL() const {
    if (!projectRepository_) return std::nullopt;
    auto url = projectRepository_->eventLogURL(activeProjectID_);
    if (!url) return std::nullopt;
    return *url;
}

// Loads the whole log to count it, so the cost grows with the log. Zero means a log that was read
// and is empty; nullopt means there is no log or it could not be read.
std::optional<std::int64_t> WorkspaceStore::activeLocalEventCount() const {
    const auto& log = project_.dispatcher().eventLog;
    if (!log) return std::nullopt;
    auto events = log->loadEvents();
    if (!events) return std::nullopt;
    return static_cast<std::int64_t>(events->size());
}

// Answers from the workspace listing the store holds and sends no request. The number is the
// listed project's latestSequence, not the binding's lastServerSequence cursor, so the two can
// differ. Without a binding, a workspace or a matching project the answer is nullopt.
std::optional<std::int64_t> WorkspaceStore::activeServerLatestSequence() const {
    const auto binding = activeSharedProjectBinding();
    if (!binding) return std::nullopt;
    const auto workspace = activeSharedWorkspace();
    if (!workspace) return std::nullopt;
    auto project = std::find_if(workspace->projects.begin(), workspace->projects.end(),
                                [&](const SharedWorkspaceProject& p) { return p.id == binding->serverProjectID; });
    if (project == workspace->projects.end()) return std::nullopt;
    return project->latestSequence;
}

// A project whose count has not been noted gives nullopt, which is distinct from a noted count of
// 0.
std::optional<std::int64_t> WorkspaceStore::activeSharedCachedEventCount() const {
    const auto binding = activeSharedProjectBinding();
    if (!binding) return std::nullopt;
    auto found = sharedCachedEventCounts_.find(binding->localProjectID);
    if (found == sharedCachedEventCounts_.end()) return std::nullopt;
    return found->second;
}

}  // namespace dovede
