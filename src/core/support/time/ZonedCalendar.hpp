#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/support/time/Instant.hpp"
#include "core/support/time/TimeZone.hpp"

namespace dovede {

// A Gregorian calendar set to one time zone, with date formatting in one locale (its own
// calendar, that zone). Day boundaries and calendar steps are decided by the Gregorian
// calendar whatever the locale says. Nothing here reads the machine's zone, locale or
// clock. Formatters are made on first use and kept, so one calendar serves a whole build.
class ZonedCalendar {
public:
    // `localeIdentifier` is an ICU or BCP 47 locale name ("en_US", "de-DE").
    ZonedCalendar(const TimeZone& zone, std::string_view localeIdentifier);
    ~ZonedCalendar();
    ZonedCalendar(ZonedCalendar&&) noexcept;
    ZonedCalendar& operator=(ZonedCalendar&&) noexcept;
    ZonedCalendar(const ZonedCalendar&) = delete;
    ZonedCalendar& operator=(const ZonedCalendar&) = delete;

    const TimeZone& zone() const;
    const std::string& localeIdentifier() const;

    bool isSameDay(Instant lhs, Instant rhs) const;
    // The instant `days` calendar days away (wall-clock time kept where the zone allows);
    // absent when the calendar cannot compute it.
    std::optional<Instant> addingDays(Instant instant, int days) const;
    Instant startOfDay(Instant instant) const;
    // The start of the next day: the end of the day that holds `instant`.
    Instant endOfDay(Instant instant) const;

    // The calendar difference from `from` to `to`, taken together: whole years, then
    // whole months of what remains, whole weeks, days, hours, minutes and seconds.
    // Negative components when `to` is earlier; fractions of a second are dropped.
    struct Difference {
        std::int64_t years = 0;
        std::int64_t months = 0;
        std::int64_t weeks = 0;
        std::int64_t days = 0;
        std::int64_t hours = 0;
        std::int64_t minutes = 0;
        std::int64_t seconds = 0;
    };
    Difference difference(Instant from, Instant to) const;

    // The instant formatted from a CLDR skeleton ("MMMdjm"): the locale arranges the fields.
    std::string formatSkeleton(Instant instant, std::string_view skeleton) const;
    enum class DateStyle { none, medium };
    // The locale's medium date (or no date) with its short time.
    std::string formatShortTime(Instant instant, DateStyle date) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dovede
