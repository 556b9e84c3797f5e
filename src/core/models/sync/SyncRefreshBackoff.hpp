#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace dovede {

// The retry policy of a failed full refresh: waits of `baseDelay` times `multiplier` to
// the power of the retry number, capped at `maxDelay`, for `maxAttempts` retries after the
// first run.
struct SyncRefreshBackoff {
    double baseDelay = 2;
    double multiplier = 3;
    double maxDelay = 30;
    std::int64_t maxAttempts = 4;

    // 2, 6, 18 and 30 seconds, then no further retry.
    static constexpr SyncRefreshBackoff standard() { return {}; }

    // The wait before retry `attempt` (counted from 0) in seconds; none when no retry is
    // due.
    std::optional<double> delay(std::int64_t attempt) const {
        if (attempt < 0 || attempt >= maxAttempts) return std::nullopt;
        return std::min(baseDelay * std::pow(multiplier, static_cast<double>(attempt)), maxDelay);
    }

    friend bool operator==(const SyncRefreshBackoff&, const SyncRefreshBackoff&) = default;
};

}  // namespace dovede
