#pragma once

#include <optional>

#include "core/support/time/Instant.hpp"

namespace dovede {

// How often shared state is polled while the window is in front.
namespace SyncCadence {

// The least time between two delta polls of the active project, in seconds.
inline constexpr double foregroundDeltaPollInterval = 90;
// The period of the foreground poll, in seconds.
inline constexpr double notificationPollInterval = 30;

// Whether the active project's delta poll is due: only in the foreground for a shared
// project, at once when it never ran, else once the interval has passed (the interval
// itself counts as due).
bool shouldDeltaPoll(bool isForegroundActive, bool hasActiveSharedProject, const std::optional<Instant>& lastDeltaPollAt,
                     Instant now);
// Whether the full refresh the window's return to the front runs is due: at once when none
// began yet, else once a foreground poll's period has passed since the last one began (the
// period itself counts as due). A window restored again and again within it asks nothing.
bool shouldRefreshOnReturn(const std::optional<Instant>& lastRefreshStartedAt, Instant now);

}  // namespace SyncCadence

}  // namespace dovede
