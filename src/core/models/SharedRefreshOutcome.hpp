#pragma once

#include <optional>

#include "core/models/SyncRefreshSkipReason.hpp"

namespace dovede {

// How a refresh or reload of shared state ended: skipped (with the reason), refreshed, or
// failed (the failure is already recorded where the user sees it).
struct SharedRefreshOutcome {
    enum class Kind : std::uint8_t { skipped, refreshed, failed };

    Kind kind = Kind::refreshed;
    // Set exactly when skipped.
    std::optional<SyncRefreshSkipReason> skipReason;

    static SharedRefreshOutcome skipped(SyncRefreshSkipReason reason) { return {Kind::skipped, reason}; }
    static SharedRefreshOutcome refreshed() { return {Kind::refreshed, std::nullopt}; }
    static SharedRefreshOutcome failed() { return {Kind::failed, std::nullopt}; }

    friend bool operator==(const SharedRefreshOutcome&, const SharedRefreshOutcome&) = default;
};

}  // namespace dovede
