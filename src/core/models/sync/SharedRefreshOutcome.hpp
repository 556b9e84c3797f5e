#pragma once

#include <optional>
#include <variant>

#include "core/models/sync/SyncRefreshSkipReason.hpp"

namespace dovede {

// How one refresh, reload, poll or resynchronisation of shared state ended: skipped
// without fetching anything (and why), brought up to date, or failed (the failure is
// already recorded in the sync status and in the store's `lastError`).
struct SharedRefreshOutcome {
    struct Skipped {
        SyncRefreshSkipReason reason = SyncRefreshSkipReason::cancelled;
        friend bool operator==(const Skipped&, const Skipped&) = default;
    };
    struct Refreshed {
        friend bool operator==(const Refreshed&, const Refreshed&) = default;
    };
    struct Failed {
        friend bool operator==(const Failed&, const Failed&) = default;
    };

    using Value = std::variant<Skipped, Refreshed, Failed>;
    Value value = Refreshed{};

    static SharedRefreshOutcome skipped(SyncRefreshSkipReason reason) { return {Skipped{reason}}; }
    static SharedRefreshOutcome refreshed() { return {Refreshed{}}; }
    static SharedRefreshOutcome failed() { return {Failed{}}; }

    bool isRefreshed() const { return std::holds_alternative<Refreshed>(value); }
    bool isFailed() const { return std::holds_alternative<Failed>(value); }
    // The reason exactly when skipped.
    std::optional<SyncRefreshSkipReason> skipReason() const {
        if (const auto* skipped = std::get_if<Skipped>(&value)) return skipped->reason;
        return std::nullopt;
    }

    friend bool operator==(const SharedRefreshOutcome&, const SharedRefreshOutcome&) = default;
};

}  // namespace dovede
