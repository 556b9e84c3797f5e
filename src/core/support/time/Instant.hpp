#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>

#include "core/support/identity/StdHash.hpp"

namespace dovede {

// A point in time: microseconds since 1970-01-01T00:00:00Z. Stored forms cut to whole
// seconds; in memory the sub-second part is kept so that arithmetic stays exact.
struct Instant {
    std::int64_t microsecondsSinceEpoch = 0;

    static constexpr std::int64_t microsecondsPerSecond = 1'000'000;
    // Seconds between the Unix epoch and 2001-01-01T00:00:00Z, the reference date some
    // fixed instants of the system are counted from.
    static constexpr std::int64_t referenceDateUnixSeconds = 978'307'200;

    static constexpr Instant fromUnixMicroseconds(std::int64_t micros) { return Instant{micros}; }
    static constexpr Instant fromUnixSeconds(std::int64_t seconds) {
        return Instant{seconds * microsecondsPerSecond};
    }
    static Instant fromUnixSeconds(double seconds);
    static Instant fromReferenceSeconds(double secondsSince2001);

    double unixSeconds() const;
    // Whole seconds since the epoch, rounded towards negative infinity.
    std::int64_t wholeUnixSeconds() const;
    Instant truncatedToWholeSeconds() const { return fromUnixSeconds(wholeUnixSeconds()); }

    Instant addingSeconds(double seconds) const;
    Instant addingMicroseconds(std::int64_t micros) const { return Instant{microsecondsSinceEpoch + micros}; }
    // this − other, in seconds.
    double secondsSince(Instant other) const;

    friend constexpr auto operator<=>(const Instant&, const Instant&) = default;
};

}  // namespace dovede

template <>
struct std::hash<dovede::Instant> {
    std::size_t operator()(const dovede::Instant& instant) const noexcept {
        return static_cast<std::size_t>(instant.microsecondsSinceEpoch);
    }
};
