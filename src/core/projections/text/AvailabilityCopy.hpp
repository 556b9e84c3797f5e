#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/models/availability/CalendarDay.hpp"

// The user-facing wording of time away.
namespace dovede::AvailabilityCopy {

inline constexpr std::array<std::string_view, 12> monthAbbreviations{
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The day number and the month's abbreviation: "5 Jan". Out-of-range months are clamped
// to January or December.
std::string noteDayLabel(const CalendarDay& day);

// The label of a day in the day field: "Mon 5 Jan 2026".
std::string fieldDayLabel(const CalendarDay& day);

}  // namespace dovede::AvailabilityCopy
