#pragma once

#include <optional>
#include <string>

#include "core/models/sync/SyncFreshnessPhase.hpp"
#include "core/models/sync/SyncRefreshErrorRecord.hpp"
#include "core/models/sync/SyncRefreshSkipRecord.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The store's shared sync state: how the last attempts to bring shared state up to date
// went. Every refresh, reload, poll and resynchronisation writes it through the recorders
// below, each one change of the value.
struct WorkspaceSyncStatus {
    std::optional<Instant> lastSuccessfulRefreshAt;
    std::optional<SyncRefreshErrorRecord> lastError;
    std::optional<SyncRefreshSkipRecord> lastSkip;
    // A refresh was skipped for want of a server client or a session: the next foreground
    // poll runs a full refresh.
    bool pendingRefreshArmed = false;
    // When the active project's delta poll last got past its session step.
    std::optional<Instant> lastDeltaPollAt;

    // A success clears the last error and the last skip; an error keeps the last skip and a
    // skip keeps the last error, so a failure shows until a success clears it.
    void recordSuccess(Instant at);
    void recordError(std::string message, Instant at, SyncRefreshErrorKind kind);
    // Arms the pending refresh for a missing client or session, disarms it otherwise.
    void recordSkip(SyncRefreshSkipReason reason, Instant at);
    void recordDeltaPollAttempt(Instant at);
    void disarmPendingRefresh() { pendingRefreshArmed = false; }

    // Idle for a local project; syncing while shared work runs; then offline while an
    // error is recorded (idle when the error is the project's deletion), up to date once a
    // success is, unless the board is known to be behind the server: syncing then. A skip
    // alone never changes it.
    SyncFreshnessPhase freshnessPhase(bool isWorking, bool isShared, bool isBehind) const;

    friend bool operator==(const WorkspaceSyncStatus&, const WorkspaceSyncStatus&) = default;
};

}  // namespace dovede
