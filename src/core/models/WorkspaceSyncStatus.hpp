#pragma once

#include <optional>

#include "core/models/SyncRefreshErrorRecord.hpp"
#include "core/models/SyncRefreshSkipRecord.hpp"
#include "core/support/Instant.hpp"

namespace dovede {

// The store's shared sync state.
struct WorkspaceSyncStatus {
    std::optional<Instant> lastSuccessfulRefreshAt;
    std::optional<SyncRefreshErrorRecord> lastError;
    std::optional<SyncRefreshSkipRecord> lastSkip;
    bool pendingRefreshArmed = false;
    std::optional<Instant> lastDeltaPollAt;

    friend bool operator==(const WorkspaceSyncStatus&, const WorkspaceSyncStatus&) = default;
};

}  // namespace dovede
