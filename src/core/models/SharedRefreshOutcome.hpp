#pragma once

#include <variant>

#include "core/models/SyncRefreshSkipReason.hpp"

namespace dovede {

// How a refresh or reload of shared state went: skipped (and why), refreshed, or failed
// (the failure is recorded where the user sees it).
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

    friend bool operator==(const SharedRefreshOutcome&, const SharedRefreshOutcome&) = default;
};

}  // namespace dovede
