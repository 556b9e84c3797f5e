/*
 * Converts between calendar dates and day counts with integer arithmetic alone, in eras of 400
 * years or 146097 days. Both directions count years from March, so the leap day comes last and
 * month lengths follow one formula.
 */
#pragma once

#include <cstdint>

// Proleptic Gregorian date arithmetic on day counts since 1970-01-01 (H. Hinnant's
// algorithms), for places that must not depend on any time zone.
namespace dovede::civil {

struct YearMonthDay {
    std::int64_t year;
    int month;  // 1…12
    int day;    // 1…31
};

// 1970-01-01 becomes year 1969, era 4, year 369 of the era and day 306 of the year; 584388 +
// 135080 - 719468 gives 0.
constexpr std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    // Division truncates towards zero, so negative years are shifted first: year -1 falls in era
    // -1 as its year 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<std::int64_t>(year - era * 400);
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

constexpr YearMonthDay civilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months counted from March: 0 is March, 10 is January and 11 is February, which belong to the
    // next calendar year.
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return YearMonthDay{yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

constexpr bool isLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int daysInMonth(std::int64_t year, int month) {
    constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year)) return 29;
    return lengths[(month - 1) % 12];
}

// 1 = Sunday … 7 = Saturday, for a day count since 1970-01-01 (a Thursday).
constexpr int weekdayFromDays(std::int64_t days) {
    // Adding 7 lifts negative remainders and 4 places the Thursday: day 0 returns 5, day -1
    // returns 4.
    const std::int64_t zeroIsSunday = ((days % 7) + 7 + 4) % 7;
    return static_cast<int>(zeroIsSunday) + 1;
}

}  // namespace dovede::civil
