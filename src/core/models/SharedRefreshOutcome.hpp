#pragma once

#include <variant>

#include "core/models/SyncRefreshSkipReason.hpp"

namespace dovede {

// How one refresh, reload, poll or resynchronisation of shared state ended: not attempted
// (and why), brought up to date, or attempted and failed (the failure is already recorded
// in the sync status and in the store's `lastError`).
struct SharedRefreshOutcome {
    struct Skipped {
        SyncRefreshSkipReason reason = SyncRefreshSkipReason::noClient;
        friend bool operator==(const Skipped&, const Skipped&) = default;
    };
    struct Refreshed {
        friend bool operator==(const Refreshed&, const Refreshed&) = default;
    };
    struct Failed {
        friend bool operator==(const Failed&, const Failed&) = default;
    };

    std::variant<Skipped, Refreshed, Failed> value;

    static SharedRefreshOutcome skipped(SyncRefreshSkipReason reason) { return {Skipped{reason}}; }
    static SharedRefreshOutcome refreshed() { return {Refreshed{}}; }
    static SharedRefreshOutcome failed() { return {Failed{}}; }

    friend bool operator==(const SharedRefreshOutcome&, const SharedRefreshOutcome&) = default;
};

}  // namespace dovede
