/*
 * Answers whether a poll or a refresh is due by comparing the seconds since the last one with a
 * fixed interval; the caller keeps the times and passes them in.
 */
#include "core/models/sync/SyncCadence.hpp"

namespace dovede::SyncCadence {

bool shouldDeltaPoll(bool isForegroundActive, bool hasActiveSharedProject, const std::optional<Instant>& lastDeltaPollAt,
                     Instant now) {
    if (!isForegroundActive || !hasActiveSharedProject) return false;
    if (!lastDeltaPollAt) return true;
    // With an interval of 90, 89.9 seconds is too early and 90 is due.
    return now.secondsSince(*lastDeltaPollAt) >= foregroundDeltaPollInterval;
}

bool shouldRefreshOnReturn(const std::optional<Instant>& lastRefreshStartedAt, Instant now) {
    if (!lastRefreshStartedAt) return true;
    return now.secondsSince(*lastRefreshStartedAt) >= notificationPollInterval;
}

}  // namespace dovede::SyncCadence
