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

}  // namespace SyncCadence

}  // namespace dovede
