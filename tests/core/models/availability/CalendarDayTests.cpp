#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <unordered_set>

#include "core/json/Iso8601.hpp"
#include "core/models/availability/CalendarDay.hpp"

namespace dovede {
namespace calendar_day_tests {

Instant at(const char* text) {
    auto instant = iso8601::parseInternetDateTime(text, false);
    if (!instant) throw std::invalid_argument(text);
    return *instant;
}

TEST(CalendarDay, StoresItsNumbersUncheckedAndWritesThemPadded) {
    struct Case {
        CalendarDay day;
        const char* iso;
    };
    const Case cases[] = {
        {{2027, 3, 5}, "2027-03-05"},
        {{7, 3, 5}, "0007-03-05"},
        {{2026, 2, 30}, "2026-02-30"},
        {{2026, 13, 0}, "2026-13-00"},
        {{12345, 10, 31}, "12345-10-31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iso);
        EXPECT_EQ(c.day.iso(), c.iso);
        EXPECT_EQ(c.day.description(), c.iso);
    }
}

TEST(CalendarDay, ComparesAndOrdersByTheStoredNumbers) {
    const CalendarDay newYearsEve{2026, 12, 31};
    const CalendarDay newYear{2027, 1, 1};
    EXPECT_LT(newYearsEve, newYear);
    EXPECT_LT((CalendarDay{2026, 3, 9}), (CalendarDay{2026, 3, 10}));
    EXPECT_LT((CalendarDay{2026, 3, 31}), (CalendarDay{2026, 4, 1}));
    // Equal dates written differently are different values: nothing is normalised.
    EXPECT_NE((CalendarDay{2026, 13, 1}), newYear);
    EXPECT_GT((CalendarDay{2026, 13, 1}), newYearsEve);

    const std::unordered_set<CalendarDay> days{newYear, CalendarDay{2027, 1, 1}, newYearsEve};
    EXPECT_EQ(days.size(), 2u);
}

TEST(CalendarDay, AddsWholeDaysInTheGregorianCalendar) {
    struct Case {
        CalendarDay from;
        std::int64_t days;
        CalendarDay expected;
    };
    const Case cases[] = {
        {{2026, 12, 31}, 1, {2027, 1, 1}},
        {{2028, 3, 1}, -1, {2028, 2, 29}},
        {{2026, 3, 1}, -1, {2026, 2, 28}},
        {{1900, 3, 1}, -1, {1900, 2, 28}},
        {{2000, 3, 1}, -1, {2000, 2, 29}},
        {{2026, 3, 14}, 0, {2026, 3, 14}},
        {{2026, 3, 1}, 365, {2027, 3, 1}},
        {{1970, 1, 1}, -1, {1969, 12, 31}},
        // Spanning the switch to summer time in most zones: still one day per step.
        {{2026, 3, 28}, 2, {2026, 3, 30}},
        // Days that do not exist carry into the next month or year before the step.
        {{2026, 2, 30}, 0, {2026, 3, 2}},
        {{2026, 13, 1}, 1, {2027, 1, 2}},
        {{2026, 1, 0}, 0, {2025, 12, 31}},
        // Beyond the range of instants the day stays as it is.
        {{2026, 3, 14}, std::numeric_limits<std::int64_t>::max(), {2026, 3, 14}},
        {{2026, 3, 14}, std::numeric_limits<std::int64_t>::min(), {2026, 3, 14}},
        {{std::numeric_limits<std::int64_t>::max(), 1, 1}, 1, {std::numeric_limits<std::int64_t>::max(), 1, 1}},
        {{2026, std::numeric_limits<std::int64_t>::min(), 1}, 1, {2026, std::numeric_limits<std::int64_t>::min(), 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.iso() + " + " + std::to_string(c.days));
        EXPECT_EQ(c.from.adding(c.days), c.expected);
    }
}

TEST(CalendarDay, CountsWholeDaysUntilAnotherDay) {
    struct Case {
        CalendarDay from;
        CalendarDay to;
        std::int64_t days;
    };
    const Case cases[] = {
        {{2026, 3, 1}, {2027, 3, 1}, 365},
        {{2027, 3, 1}, {2026, 3, 1}, -365},
        {{2026, 3, 1}, {2026, 3, 1}, 0},
        {{2027, 1, 1}, {2028, 1, 2}, 366},
        {{2028, 2, 28}, {2028, 3, 1}, 2},
        {{2026, 12, 31}, {2027, 1, 1}, 1},
        // A day beyond the range of instants counts nothing rather than overflowing.
        {{std::numeric_limits<std::int64_t>::max(), 1, 1}, {2026, 1, 1}, 0},
        {{2026, 1, 1}, {std::numeric_limits<std::int64_t>::min(), 1, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.iso() + " until " + c.to.iso());
        EXPECT_EQ(c.from.daysUntil(c.to), c.days);
        if (c.days != 0) {
            EXPECT_EQ(c.from.adding(c.days), c.to);
        }
    }
}

TEST(CalendarDay, WeekdaysRunFromSundayToSaturday) {
    struct Case {
        CalendarDay day;
        int weekday;
    };
    const Case cases[] = {
        {{2026, 3, 1}, 1},    {{2026, 1, 5}, 2},     {{1970, 1, 1}, 5},
        {{1969, 12, 31}, 4},  {{2026, 3, 7}, 7},     {{2000, 2, 29}, 3},
        {{1600, 1, 1}, 7},    {{2026, 2, 29}, 1},  // read as 1 March
        {{std::numeric_limits<std::int64_t>::max(), 1, 1}, 5},  // beyond instants: the epoch's Thursday
        // The smallest 64-bit numbers have no positive counterpart: they are out of range
        // without ever being negated (the sanitizer build traps any overflow here).
        {{std::numeric_limits<std::int64_t>::min(), 1, 1}, 5},
        {{2026, std::numeric_limits<std::int64_t>::min(), 1}, 5},
        {{2026, 1, std::numeric_limits<std::int64_t>::min()}, 5},
        {{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min(),
          std::numeric_limits<std::int64_t>::min()},
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.iso());
        EXPECT_EQ(c.day.weekday(), c.weekday);
    }
}

TEST(CalendarDay, TheDayOfAnInstantDependsOnTheZone) {
    struct Case {
        const char* instant;
        TimeZone zone;
        CalendarDay expected;
    };
    const Case cases[] = {
        {"2027-03-05T23:30:00Z", TimeZone::utc(), {2027, 3, 5}},
        {"2027-03-05T23:30:00Z", TimeZone::fixedOffset(3600), {2027, 3, 6}},
        {"2027-03-05T03:00:00Z", TimeZone::fixedOffset(-5 * 3600), {2027, 3, 4}},
        {"1969-12-31T23:59:59Z", TimeZone::utc(), {1969, 12, 31}},
        {"2026-03-29T22:30:00Z", TimeZone{"Europe/Berlin"}, {2026, 3, 30}},
        {"2026-03-28T22:30:00Z", TimeZone{"Europe/Berlin"}, {2026, 3, 28}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.instant) + " in " + c.zone.identifier);
        EXPECT_EQ(CalendarDay::from(at(c.instant), c.zone), c.expected);
    }
    // Sub-second instants just before midnight still belong to the earlier day.
    EXPECT_EQ(CalendarDay::from(Instant::fromUnixMicroseconds(-1), TimeZone::utc()), (CalendarDay{1969, 12, 31}));
}

TEST(CalendarDay, StartOfDayIsTheFirstInstantOfTheDayInTheZone) {
    struct Case {
        CalendarDay day;
        TimeZone zone;
        const char* expected;
    };
    const Case cases[] = {
        {{2027, 3, 5}, TimeZone::utc(), "2027-03-05T00:00:00Z"},
        {{2027, 3, 5}, TimeZone::fixedOffset(3600), "2027-03-04T23:00:00Z"},
        {{2027, 3, 5}, TimeZone::fixedOffset(-5 * 3600), "2027-03-05T05:00:00Z"},
        {{2026, 3, 29}, TimeZone{"Europe/Berlin"}, "2026-03-28T23:00:00Z"},
        {{2026, 3, 30}, TimeZone{"Europe/Berlin"}, "2026-03-29T22:00:00Z"},
        {{2026, 10, 25}, TimeZone{"Europe/Berlin"}, "2026-10-24T22:00:00Z"},
        // Clocks went forward at midnight: the day began at 01:00, the moment of the change.
        {{2018, 11, 4}, TimeZone{"America/Sao_Paulo"}, "2018-11-04T03:00:00Z"},
        // Clocks went back from 01:00 to midnight: the day began at the first midnight.
        {{2023, 11, 5}, TimeZone{"America/Havana"}, "2023-11-05T04:00:00Z"},
        // A day that does not exist starts where the calendar carries it.
        {{2026, 2, 29}, TimeZone::utc(), "2026-03-01T00:00:00Z"},
        {{std::numeric_limits<std::int64_t>::max(), 1, 1}, TimeZone::utc(), "1970-01-01T00:00:00Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.iso() + " in " + c.zone.identifier);
        const Instant start = c.day.startOfDay(c.zone);
        EXPECT_EQ(iso8601::format(start), c.expected);
        if (c.day.daysSinceEpoch() && c.day.day <= 28) {
            EXPECT_EQ(CalendarDay::from(start, c.zone), c.day);
            EXPECT_NE(CalendarDay::from(start.addingSeconds(-1), c.zone), c.day);
        }
    }
}

}  // namespace calendar_day_tests
}  // namespace dovede
