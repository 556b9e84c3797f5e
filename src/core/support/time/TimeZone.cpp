/*
 * Leaves all zone rules to ICU: a fixed offset is only written as a zone name, and every offset
 * query builds an ICU zone from the name.
 */
#include "core/support/time/TimeZone.hpp"

#include <unicode/timezone.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace dovede {

TimeZone TimeZone::fixedOffset(std::int32_t secondsEastOfUTC) {
    const int totalMinutes = std::abs(secondsEastOfUTC) / 60;
    char buffer[16];
    // The sign is written apart from the magnitude: -19800 seconds are 330 minutes and give
    // "GMT-05:30".
    std::snprintf(buffer, sizeof buffer, "GMT%c%02d:%02d", secondsEastOfUTC < 0 ? '-' : '+', totalMinutes / 60,
                  totalMinutes % 60);
    return TimeZone{buffer};
}

std::int32_t TimeZone::offsetSeconds(Instant at) const {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier)));
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0;
    int32_t dst = 0;
    // ICU takes and returns milliseconds; false says that the time given is UTC, not local.
    zone->getOffset(static_cast<UDate>(at.microsecondsSinceEpoch) / 1000.0, false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    return (raw + dst) / 1000;
}

}  // namespace dovede
