#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include "core/support/time/Instant.hpp"

namespace dovede {

// A time zone named by its identifier ("UTC", "Europe/Berlin", "GMT+01:00"). Core code
// receives the zone explicitly; nothing in the core reads the machine's zone.
struct TimeZone {
    std::string identifier = "UTC";

    static TimeZone utc() { return TimeZone{"UTC"}; }
    // A zone at a fixed offset east of UTC, in seconds (whole minutes are kept).
    static TimeZone fixedOffset(std::int32_t secondsEastOfUTC);

    // Seconds east of UTC at the given instant (0 for an unknown identifier).
    std::int32_t offsetSeconds(Instant at) const;

    friend bool operator==(const TimeZone&, const TimeZone&) = default;
};

}  // namespace dovede
