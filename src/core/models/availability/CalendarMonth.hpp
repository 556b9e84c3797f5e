#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/models/availability/CalendarDay.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One month of the calendar as the month picker shows it: a title, weekday labels from the
// user's first day of the week, and six weeks of seven days that always hold the whole
// month. Arithmetic is Gregorian in "UTC", so nothing depends on the machine's zone.
//
// Weekday numbers run from 1 (Sunday) to 7 (Saturday); a first weekday outside 1…7 counts
// as Sunday everywhere.
class CalendarMonth {
public:
    static constexpr int rowCount = 6;
    static constexpr int columnCount = 7;

    static constexpr std::array<std::string_view, 12> monthNames{
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    static constexpr std::array<std::string_view, 7> weekdayFullNamesSundayFirst{
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // The first three letters of each full name (Sun, Mon, …).
    static const std::array<std::string_view, 7>& weekdayNames();
    // The first two letters of each full name (Su, Mo, …).
    static const std::array<std::string_view, 7>& weekdayAbbreviations();

    using Grid = std::array<std::array<CalendarDay, columnCount>, rowCount>;

    // Months beyond 12 or below 1 carry into the year: month 13 of 2025 is January 2026.
    CalendarMonth(std::int64_t year, std::int64_t month);
    // The month of the day (normalised the same way; the day number is ignored).
    static CalendarMonth containing(const CalendarDay& day);

    std::int64_t year() const { return year_; }
    std::int64_t month() const { return month_; }

    CalendarDay firstDay() const { return CalendarDay{year_, month_, 1}; }
    int dayCount() const;
    CalendarDay lastDay() const { return CalendarDay{year_, month_, dayCount()}; }
    CalendarMonth adding(std::int64_t months) const;
    bool contains(const CalendarDay& day) const { return day.year == year_ && day.month == month_; }

    // "March 2026".
    std::string title() const;
    // "%04d-%02d", for example "2026-03".
    std::string description() const;

    // 42 consecutive days, row by row, starting on the first weekday on or before the 1st.
    Grid grid(int firstWeekday) const;

    // Seven two-letter labels starting at the first weekday.
    static std::array<std::string_view, 7> weekdayLabels(int firstWeekday);
    // Seven full weekday names starting at the first weekday.
    static std::array<std::string_view, 7> weekdayFullNames(int firstWeekday);

    friend bool operator==(const CalendarMonth&, const CalendarMonth&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(year_, month_).finalize(); }

private:
    std::int64_t year_;
    std::int64_t month_;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::CalendarMonth);
