#pragma once

#include <variant>

#include "core/support/time/Instant.hpp"

namespace dovede {

// Where shared sync stands, as the store derives it from its sync status.
struct SyncFreshnessPhase {
    struct UpToDate {
        Instant since;
        friend bool operator==(const UpToDate&, const UpToDate&) = default;
    };
    struct Syncing {
        friend bool operator==(const Syncing&, const Syncing&) = default;
    };
    struct OfflineRetrying {
        friend bool operator==(const OfflineRetrying&, const OfflineRetrying&) = default;
    };
    struct Idle {
        friend bool operator==(const Idle&, const Idle&) = default;
    };

    std::variant<UpToDate, Syncing, OfflineRetrying, Idle> value = Idle{};

    friend bool operator==(const SyncFreshnessPhase&, const SyncFreshnessPhase&) = default;
};

}  // namespace dovede
