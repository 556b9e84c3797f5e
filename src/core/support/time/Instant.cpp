/*
 * Converts between seconds and the microsecond count an instant holds. Seconds given as a double
 * are rounded to the nearest microsecond on the way in, and differences are taken on the integers
 * before dividing, so that large epoch values cost no precision.
 */
#include "core/support/time/Instant.hpp"

#include <cmath>

namespace dovede {

Instant Instant::fromUnixSeconds(double seconds) {
    return Instant{static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(microsecondsPerSecond)))};
}

Instant Instant::fromReferenceSeconds(double secondsSince2001) {
    return fromUnixSeconds(secondsSince2001 + static_cast<double>(referenceDateUnixSeconds));
}

double Instant::unixSeconds() const {
    return static_cast<double>(microsecondsSinceEpoch) / static_cast<double>(microsecondsPerSecond);
}

std::int64_t Instant::wholeUnixSeconds() const {
    std::int64_t seconds = microsecondsSinceEpoch / microsecondsPerSecond;
    // Division truncates towards zero, so a negative remainder needs one step down: -1,500,000
    // microseconds give -1, then -2.
    if (microsecondsSinceEpoch % microsecondsPerSecond < 0) --seconds;
    return seconds;
}

Instant Instant::addingSeconds(double seconds) const {
    return Instant{microsecondsSinceEpoch +
                   static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(microsecondsPerSecond)))};
}

double Instant::secondsSince(Instant other) const {
    return static_cast<double>(microsecondsSinceEpoch - other.microsecondsSinceEpoch) /
           static_cast<double>(microsecondsPerSecond);
}

}  // namespace dovede
