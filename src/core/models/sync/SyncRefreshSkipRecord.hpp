#pragma once

#include "core/models/sync/SyncRefreshSkipReason.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The last refresh that was skipped.
struct SyncRefreshSkipRecord {
    SyncRefreshSkipReason reason = SyncRefreshSkipReason::noClient;
    Instant at;

    friend bool operator==(const SyncRefreshSkipRecord&, const SyncRefreshSkipRecord&) = default;
};

}  // namespace dovede
