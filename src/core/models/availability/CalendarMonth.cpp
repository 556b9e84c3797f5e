/*
 * Reduces a year and month to one normalised pair and derives the title, the day count and the
 * six-week grid from it. The constructor and `adding` share a 128-bit month index, so carrying
 * across years is handled in one place. Afterwards the month is in 1…12, which the name lookup and
 * the day count rely on. Weekday labels are views into the static full names, cut to length and
 * then rotated to the first weekday.
 */
#include "core/models/availability/CalendarMonth.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <tuple>
#include <utility>

#include "core/support/time/CivilDate.hpp"

namespace dovede {
namespace {

using Wide = __int128;

// Normalises 12 × year + (month − 1) back into a year and a month in 1…12. Years that
// would leave the 64-bit range are held at its ends.
std::pair<std::int64_t, std::int64_t> normalised(Wide monthIndex) {
    Wide year = monthIndex / 12;
    // Division truncates towards zero, so a negative index that is no multiple of 12 needs one
    // year less. Month 0 of year 0 has index −1: the year goes from 0 to −1 and the month becomes
    // −1 + 12 + 1 = 12, December.
    if (monthIndex % 12 != 0 && monthIndex < 0) year -= 1;
    const Wide month = monthIndex - 12 * year + 1;
    constexpr Wide lowest = std::numeric_limits<std::int64_t>::min();
    constexpr Wide highest = std::numeric_limits<std::int64_t>::max();
    // Clamped only after the month is computed, so the month keeps its place in the year even when
    // the year is held at an end.
    if (year < lowest) year = lowest;
    if (year > highest) year = highest;
    return {static_cast<std::int64_t>(year), static_cast<std::int64_t>(month)};
}

// Multiplying as `Wide` matters: 12 × year would overflow 64 bits for large years.
Wide monthIndex(std::int64_t year, std::int64_t month) { return Wide{12} * year + (Wide{month} - 1); }

int validFirstWeekday(int firstWeekday) { return firstWeekday >= 1 && firstWeekday <= 7 ? firstWeekday : 1; }

std::array<std::string_view, 7> prefixes(std::size_t length) {
    std::array<std::string_view, 7> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The views point into static constant text, so they stay valid after this returns.
        out[i] = CalendarMonth::weekdayFullNamesSundayFirst[i].substr(0, length);
    }
    return out;
}

std::array<std::string_view, 7> rotated(const std::array<std::string_view, 7>& names, int firstWeekday) {
    if (firstWeekday < 1 || firstWeekday > 7) return names;
    std::array<std::string_view, 7> out;
    // With first weekday 2, entry 0 takes names[1] (Monday) and entry 6 wraps round to names[0]
    // (Sunday).
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = names[(i + firstWeekday - 1) % 7];
    return out;
}

}  // namespace

const std::array<std::string_view, 7>& CalendarMonth::weekdayNames() {
    static const auto names = prefixes(3);
    return names;
}

const std::array<std::string_view, 7>& CalendarMonth::weekdayAbbreviations() {
    static const auto names = prefixes(2);
    return names;
}

CalendarMonth::CalendarMonth(std::int64_t year, std::int64_t month) {
    std::tie(year_, month_) = normalised(monthIndex(year, month));
}

CalendarMonth CalendarMonth::containing(const CalendarDay& day) { return CalendarMonth(day.year, day.month); }

CalendarMonth CalendarMonth::adding(std::int64_t months) const {
    // The sum is formed in 128 bits, so no 64-bit step count can overflow it. The constructor
    // normalises the result again, which leaves it unchanged.
    const auto [year, month] = normalised(monthIndex(year_, month_) + months);
    return CalendarMonth(year, month);
}

int CalendarMonth::dayCount() const {
    // Leap years are computed directly, so this holds for every representable year.
    return civil::daysInMonth(year_, static_cast<int>(month_));
}

std::string CalendarMonth::title() const {
    return std::string(monthNames[static_cast<std::size_t>(month_ - 1)]) + " " + std::to_string(year_);
}

std::string CalendarMonth::description() const {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld", static_cast<long long>(year_),
                  static_cast<long long>(month_));
    return buffer;
}

CalendarMonth::Grid CalendarMonth::grid(int firstWeekday) const {
    const int first = validFirstWeekday(firstWeekday);
    const CalendarDay start = firstDay();
    // Days shown before the 1st. Adding 7 keeps the remainder from going negative: a Sunday 1st
    // (1) in a week starting on Monday (2) gives (1 − 2 + 7) % 7 = 6. At most 6 + 31 = 37 cells
    // are needed, so 42 hold the whole month.
    const int lead = (start.weekday() - first + 7) % 7;
    const CalendarDay firstCell = start.adding(-lead);
    Grid out;
    for (int row = 0; row < rowCount; ++row) {
        for (int column = 0; column < columnCount; ++column) {
            // A day the calendar cannot reach comes back as the first cell itself.
            out[row][column] = firstCell.adding(columnCount * row + column);
        }
    }
    return out;
}

std::array<std::string_view, 7> CalendarMonth::weekdayLabels(int firstWeekday) {
    return rotated(weekdayAbbreviations(), firstWeekday);
}

std::array<std::string_view, 7> CalendarMonth::weekdayFullNames(int firstWeekday) {
    std::array<std::string_view, 7> names;
    std::copy(weekdayFullNamesSundayFirst.begin(), weekdayFullNamesSundayFirst.end(), names.begin());
    return rotated(names, firstWeekday);
}

}  // namespace dovede
