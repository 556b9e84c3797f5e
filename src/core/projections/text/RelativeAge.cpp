/*
 * Words an age in a single unit and tells how long that wording holds. Both functions must keep
 * the same minute, hour and day thresholds.
 */
#include "core/projections/text/RelativeAge.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dovede {

std::string relativeAge(Instant from, Instant to) {
    const std::int64_t seconds =
        std::max<std::int64_t>(to.microsecondsSinceEpoch - from.microsecondsSinceEpoch, 0) / Instant::microsecondsPerSecond;
    const std::int64_t hours = seconds / 3600;
    if (hours >= 24) return std::to_string(hours / 24) + "d ago";
    if (hours >= 1) return std::to_string(hours) + "h ago";
    const std::int64_t minutes = seconds / 60;
    if (minutes >= 1) return std::to_string(minutes) + "m ago";
    return "just now";
}

double secondsUntilRelativeAgeChanges(Instant from, Instant to) {
    const double elapsed =
        static_cast<double>(to.microsecondsSinceEpoch - from.microsecondsSinceEpoch) / Instant::microsecondsPerSecond;
    // A later `from` reads "just now" until a minute after it.
    if (elapsed < 60) return 60 - elapsed;
    // At 3700 seconds the step is 3600 and 100 are used up, so "1h ago" holds for 3500 more.
    // Exactly on a threshold the whole step is returned, never zero.
    const double step = elapsed < 3600 ? 60 : elapsed < 86'400 ? 3600 : 86'400;
    return step - std::fmod(elapsed, step);
}

}  // namespace dovede
