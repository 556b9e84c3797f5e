/*
 * Pins down how a calendar month is built from a year and month number, moved, measured, printed
 * and laid out as a six-week grid. The tests run tables of cases through CalendarMonth, and
 * several check one method against another instead of against fixed values alone. Weekday numbers
 * run from 1 for Sunday to 7 for Saturday, and anything outside that range is expected to act as
 * 1. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_set>

#include "core/models/availability/CalendarMonth.hpp"

namespace dovede {
namespace calendar_month_tests {

using Labels = std::array<std::string_view, 7>;

// The carry matches a floor division of month - 1 by 12: for 2026/-12 that is -13, which floors to
// -2 years with 11 left over, so December 2024. Rounding towards zero would leave 2026/0 in the
// wrong year.
TEST(CalendarMonth, MonthsOutsideTheYearCarryIntoTheYear) {
    struct Case {
        std::int64_t year, month;
        std::int64_t expectedYear, expectedMonth;
    };
    // The last two rows sit at the edges of the integer range. A year already at the maximum stays
    // there although month 13 would carry it up, and for the smallest month a plain month - 1
    // would overflow.
    const Case cases[] = {
        {2026, 3, 2026, 3},     {2025, 13, 2026, 1},    {2026, 0, 2025, 12},
        {2026, -11, 2025, 1},   {2026, -12, 2024, 12},  {2026, 25, 2028, 1},
        {2026, 24, 2027, 12},   {0, 0, -1, 12},
        {std::numeric_limits<std::int64_t>::max(), 13, std::numeric_limits<std::int64_t>::max(), 1},
        {2026, std::numeric_limits<std::int64_t>::min(), 2026 - 768614336404564651, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month));
        const CalendarMonth month(c.year, c.month);
        EXPECT_EQ(month.year(), c.expectedYear);
        EXPECT_EQ(month.month(), c.expectedMonth);
        // The day is given the raw month, so containing() has to carry it just as the constructor
        // does. Day 17 exists in every month and cannot spill into the next.
        EXPECT_EQ(CalendarMonth::containing(CalendarDay{c.year, c.month, 17}), month);
    }
}

TEST(CalendarMonth, AddsMonthsAcrossYears) {
    const CalendarMonth january(2026, 1);
    EXPECT_EQ(january.adding(0), january);
    EXPECT_EQ(january.adding(-1), CalendarMonth(2025, 12));
    EXPECT_EQ(january.adding(11), CalendarMonth(2026, 12));
    EXPECT_EQ(january.adding(12), CalendarMonth(2027, 1));
    EXPECT_EQ(CalendarMonth(2025, 12).adding(-12), CalendarMonth(2024, 12));
    // The largest 64-bit value leaves 7 when divided by 12, and seven months after December is
    // July. Adding it directly to December's own month number would overflow.
    EXPECT_EQ(CalendarMonth(2026, 12).adding(std::numeric_limits<std::int64_t>::max()).month(), 7);
}

TEST(CalendarMonth, CountsTheDaysOfEachMonth) {
    struct Case {
        CalendarMonth month;
        int days;
    };
    // 1900 divides by 100 but not by 400, so it is no leap year, while 2000 is one.
    const Case cases[] = {
        {{2025, 12}, 31}, {{2026, 4}, 30}, {{2024, 2}, 29}, {{2025, 2}, 28},
        {{1900, 2}, 28},  {{2000, 2}, 29}, {{2026, 1}, 31}, {{2026, 13}, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month.description());
        EXPECT_EQ(c.month.dayCount(), c.days);
        EXPECT_EQ(c.month.firstDay(), (CalendarDay{c.month.year(), c.month.month(), 1}));
        EXPECT_EQ(c.month.lastDay(), (CalendarDay{c.month.year(), c.month.month(), c.days}));
        // Checks the day count against day and month arithmetic: 29 February 2024 plus one day
        // must be 1 March 2024.
        EXPECT_EQ(c.month.lastDay().adding(1), c.month.adding(1).firstDay());
    }
}

TEST(CalendarMonth, TitleAndDescription) {
    struct Case {
        CalendarMonth month;
        const char* title;
        const char* description;
    };
    // The title prints the year as it is, while the description pads it to four digits.
    const Case cases[] = {
        {{2026, 1}, "January 2026", "2026-01"},
        {{2026, 3}, "March 2026", "2026-03"},
        {{2025, 24}, "December 2026", "2026-12"},
        {{7, 9}, "September 7", "0007-09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.month.title(), c.title);
        EXPECT_EQ(c.month.description(), c.description);
    }
}

// The days shown before the month number (weekday of day 1 - first weekday) mod 7. For March 2026
// with weeks from Monday that is (1 - 2) mod 7 = 6, so the grid opens on 23 February and, 41 days
// later, closes on 5 April.
TEST(CalendarMonth, GridHoldsSixWeeksFromTheFirstWeekday) {
    struct Case {
        CalendarMonth month;
        int firstWeekday;
        CalendarDay first, last;
    };
    // March 2026 begins on a Sunday.
    const Case cases[] = {
        {{2026, 3}, 2, {2026, 2, 23}, {2026, 4, 5}},
        {{2026, 3}, 1, {2026, 3, 1}, {2026, 4, 11}},
        {{2026, 3}, 0, {2026, 3, 1}, {2026, 4, 11}},
        {{2026, 3}, 8, {2026, 3, 1}, {2026, 4, 11}},
        {{2026, 3}, -3, {2026, 3, 1}, {2026, 4, 11}},
        {{2026, 3}, 7, {2026, 2, 28}, {2026, 4, 10}},
        // February 2026 begins on a Sunday and has exactly four weeks.
        {{2026, 2}, 1, {2026, 2, 1}, {2026, 3, 14}},
        // January 2026 begins on a Thursday.
        {{2026, 1}, 2, {2025, 12, 29}, {2026, 2, 8}},
        {{2026, 1}, 5, {2026, 1, 1}, {2026, 2, 11}},
        {{2026, 1}, 6, {2025, 12, 26}, {2026, 2, 5}},
        // August 2026 begins on a Saturday: 31 days starting in the last column need six rows.
        {{2026, 8}, 1, {2026, 7, 26}, {2026, 9, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month.description() + " from weekday " + std::to_string(c.firstWeekday));
        const auto grid = c.month.grid(c.firstWeekday);
        EXPECT_EQ(grid[0][0], c.first);
        EXPECT_EQ(grid[5][6], c.last);
        // Values out of range are not wrapped round: wrapping would turn 0 into Saturday, but
        // Sunday is expected.
        const int expectedFirstWeekday = c.firstWeekday >= 1 && c.firstWeekday <= 7 ? c.firstWeekday : 1;
        EXPECT_EQ(grid[0][0].weekday(), expectedFirstWeekday);

        int inMonth = 0;
        // Follows the cells in reading order, so a day skipped or repeated at the edge of a row or
        // month fails.
        CalendarDay expected = c.first;
        for (const auto& row : grid) {
            for (const auto& cell : row) {
                EXPECT_EQ(cell, expected);
                expected = expected.adding(1);
                inMonth += c.month.contains(cell) ? 1 : 0;
            }
        }
        EXPECT_EQ(inMonth, c.month.dayCount());
    }
}

TEST(CalendarMonth, ContainsOnlyItsOwnDays) {
    const CalendarMonth march(2026, 3);
    EXPECT_TRUE(march.contains(CalendarDay{2026, 3, 1}));
    EXPECT_TRUE(march.contains(CalendarDay{2026, 3, 31}));
    EXPECT_FALSE(march.contains(CalendarDay{2026, 2, 28}));
    EXPECT_FALSE(march.contains(CalendarDay{2026, 4, 1}));
    EXPECT_FALSE(march.contains(CalendarDay{2027, 3, 1}));
}

TEST(CalendarMonth, WeekdayLabelsStartAtTheFirstWeekday) {
    struct Case {
        int firstWeekday;
        Labels labels;
        std::string_view firstFullName, lastFullName;
    };
    // Each row is the Sunday-first list rotated until the chosen weekday leads.
    const Case cases[] = {
        {1, {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}, "Sunday", "Saturday"},
        {2, {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"}, "Monday", "Sunday"},
        {7, {"Sa", "Su", "Mo", "Tu", "We", "Th", "Fr"}, "Saturday", "Friday"},
        {0, {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}, "Sunday", "Saturday"},
        {8, {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}, "Sunday", "Saturday"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstWeekday);
        EXPECT_EQ(CalendarMonth::weekdayLabels(c.firstWeekday), c.labels);
        const auto full = CalendarMonth::weekdayFullNames(c.firstWeekday);
        EXPECT_EQ(full.front(), c.firstFullName);
        EXPECT_EQ(full.back(), c.lastFullName);
    }
    EXPECT_EQ(CalendarMonth::weekdayNames(), (Labels{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
}

// 2025/13 and 2026/1 are one month once carried, so three insertions leave two entries. Equality
// and hash must both use the carried values.
TEST(CalendarMonth, EqualMonthsHashAlike) {
    const std::unordered_set<CalendarMonth> months{CalendarMonth(2025, 13), CalendarMonth(2026, 1),
                                                   CalendarMonth(2026, 2)};
    EXPECT_EQ(months.size(), 2u);
}

}  // namespace calendar_month_tests
}  // namespace dovede
