/*
 * Builds day labels from fixed English month abbreviations and the calendar's weekday names, the
 * longer label wrapping the shorter one.
 */
#include "core/projections/text/AvailabilityCopy.hpp"

#include <algorithm>
#include <cstdint>

#include "core/models/availability/CalendarMonth.hpp"

namespace dovede::AvailabilityCopy {

std::string noteDayLabel(const CalendarDay& day) {
    const std::int64_t index = std::clamp<std::int64_t>(day.month - 1, 0, 11);
    return std::to_string(day.day) + " " + std::string(monthAbbreviations[static_cast<std::size_t>(index)]);
}

std::string fieldDayLabel(const CalendarDay& day) {
    // Weekday 1 maps to index 0; the clamp keeps an unexpected value within 0 to 6.
    const int index = std::clamp(day.weekday() - 1, 0, 6);
    return std::string(CalendarMonth::weekdayNames()[static_cast<std::size_t>(index)]) + " " + noteDayLabel(day) +
           " " + std::to_string(day.year);
}

}  // namespace dovede::AvailabilityCopy
