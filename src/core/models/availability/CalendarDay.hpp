#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/time/TimeZone.hpp"

namespace dovede {

// A local calendar date of the Gregorian calendar, without time or zone. The three numbers
// are stored as given: nothing is checked or normalised on construction, and operations
// that need a real date read an out-of-range month or day as carrying into the next
// unit (month 13 of 2026 is January 2027, 30 February is 2 March), as the calendar does.
//
// Day arithmetic is proleptic Gregorian in "UTC", so it never depends on the user's zone;
// only the conversions between a day and an instant take a zone.
struct CalendarDay {
    std::int64_t year = 1970;
    std::int64_t month = 1;
    std::int64_t day = 1;

    // The day on which the instant falls in the zone.
    static CalendarDay from(Instant instant, const TimeZone& zone);

    // The day a "yyyy-MM-dd" text names (four, two and two ASCII digits); none for any other
    // text and for a day the calendar does not have (2026-02-29, 2026-04-31).
    static std::optional<CalendarDay> fromISO(std::string_view text);

    // "%04d-%02d-%02d" of the stored numbers.
    std::string iso() const;
    std::string description() const { return iso(); }

    // The first instant of this day in the zone; the Unix epoch when the day lies beyond
    // the range of instants.
    Instant startOfDay(const TimeZone& zone) const;

    // The day that many days later (earlier for a negative count); the day itself when the
    // result would lie beyond the range of instants.
    CalendarDay adding(std::int64_t days) const;

    // Whole days from this day to the other, positive when the other is later; 0 when
    // either lies beyond the range of instants.
    std::int64_t daysUntil(const CalendarDay& other) const;

    // 1 = Sunday … 7 = Saturday.
    int weekday() const;

    // Days since 1970-01-01 of this day, reading out-of-range months and days leniently;
    // none when the day lies beyond the range of instants.
    std::optional<std::int64_t> daysSinceEpoch() const;

    friend bool operator==(const CalendarDay&, const CalendarDay&) = default;
    // Earlier days first: by year, then month, then day, on the stored numbers.
    friend auto operator<=>(const CalendarDay&, const CalendarDay&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(year, month, day).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::CalendarDay);
