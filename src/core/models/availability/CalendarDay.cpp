#include "core/models/availability/CalendarDay.hpp"

#include <algorithm>
#include <cstdio>

#include "core/support/time/CivilDate.hpp"

namespace dovede {
namespace {

constexpr std::int64_t secondsPerDay = 86'400;
// Days on either side of 1970-01-01 that instants can still hold with room for any zone
// offset (about 273,000 years).
constexpr std::int64_t dayLimit = 100'000'000;
constexpr std::int64_t yearLimit = 270'000;

constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Whether -limit <= value <= limit, without negating `value`: the negation of the smallest
// 64-bit integer overflows, and a day decoded from a file may hold any value.
constexpr bool within(std::int64_t value, std::int64_t limit) { return value >= -limit && value <= limit; }

bool isUTC(const TimeZone& zone) { return zone.identifier == "UTC" || zone.identifier == "GMT"; }

}  // namespace

std::optional<std::int64_t> CalendarDay::daysSinceEpoch() const {
    if (!within(year, yearLimit) || !within(month, 12 * yearLimit) || !within(day, 2 * dayLimit)) {
        return std::nullopt;
    }
    const std::int64_t carry = floorDiv(month - 1, 12);
    const std::int64_t normalisedYear = year + carry;
    const int normalisedMonth = static_cast<int>(month - 1 - 12 * carry + 1);
    const std::int64_t days = civil::daysFromCivil(normalisedYear, normalisedMonth, 1) + (day - 1);
    if (!within(days, dayLimit)) return std::nullopt;
    return days;
}

CalendarDay CalendarDay::from(Instant instant, const TimeZone& zone) {
    const std::int64_t offset = isUTC(zone) ? 0 : zone.offsetSeconds(instant);
    const std::int64_t localSeconds = instant.wholeUnixSeconds() + offset;
    const auto date = civil::civilFromDays(floorDiv(localSeconds, secondsPerDay));
    return CalendarDay{date.year, date.month, date.day};
}

std::string CalendarDay::iso() const {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day));
    return buffer;
}

Instant CalendarDay::startOfDay(const TimeZone& zone) const {
    const auto days = daysSinceEpoch();
    if (!days) return Instant{};
    const std::int64_t localMidnight = *days * secondsPerDay;
    if (isUTC(zone)) return Instant::fromUnixSeconds(localMidnight);

    const auto offsetAt = [&zone](std::int64_t unixSeconds) -> std::int64_t {
        return zone.offsetSeconds(Instant::fromUnixSeconds(unixSeconds));
    };
    // Midnight maps to an instant under one of the offsets in force around it. When it
    // occurs twice (clocks set back across midnight) the day begins at the earlier one.
    const std::int64_t offsetBefore = offsetAt(localMidnight - secondsPerDay);
    const std::int64_t offsetAfter = offsetAt(localMidnight + secondsPerDay);
    const std::int64_t offsetAtMidnight = offsetAt(localMidnight);
    std::optional<std::int64_t> earliest;
    for (const std::int64_t offset : {offsetBefore, offsetAfter, offsetAtMidnight}) {
        const std::int64_t candidate = localMidnight - offset;
        if (offsetAt(candidate) == offset && (!earliest || candidate < *earliest)) earliest = candidate;
    }
    if (earliest) return Instant::fromUnixSeconds(*earliest);

    // Midnight is skipped (clocks set forward across it): the day begins at the change,
    // the first instant whose local time is at or after midnight.
    if (offsetAfter <= offsetBefore) return Instant::fromUnixSeconds(localMidnight - offsetAtMidnight);
    std::int64_t low = localMidnight - offsetAfter;   // local time before midnight
    std::int64_t high = localMidnight - offsetBefore; // local time after midnight
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (middle + offsetAt(middle) >= localMidnight) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return Instant::fromUnixSeconds(high);
}

CalendarDay CalendarDay::adding(std::int64_t count) const {
    const auto days = daysSinceEpoch();
    if (!days) return *this;
    // Both terms are bounded before they are added, so the sum cannot overflow.
    if (!within(count, 2 * dayLimit)) return *this;
    const std::int64_t shifted = *days + count;
    if (!within(shifted, dayLimit)) return *this;
    const auto date = civil::civilFromDays(shifted);
    return CalendarDay{date.year, date.month, date.day};
}

std::int64_t CalendarDay::daysUntil(const CalendarDay& other) const {
    const auto from = daysSinceEpoch();
    const auto to = other.daysSinceEpoch();
    // Both counts are bounded by the day limit, so the difference cannot overflow.
    return from && to ? *to - *from : 0;
}

int CalendarDay::weekday() const {
    // A day beyond the range of instants begins, like every failed conversion, at the
    // epoch, which was a Thursday.
    return civil::weekdayFromDays(daysSinceEpoch().value_or(0));
}

}  // namespace dovede

namespace dovede {

std::optional<CalendarDay> CalendarDay::fromISO(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t length) -> std::optional<std::int64_t> {
        std::int64_t value = 0;
        for (std::size_t i = from; i < from + length; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto year = number(0, 4);
    const auto month = number(5, 2);
    const auto day = number(8, 2);
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1) return std::nullopt;
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const std::int64_t length = *month == 2 && leap ? 29 : lengths[*month - 1];
    if (*day > length) return std::nullopt;
    return CalendarDay{*year, *month, *day};
}

}  // namespace dovede
