#pragma once

#include <string>

#include "core/support/time/Instant.hpp"
#include "core/support/time/ZonedCalendar.hpp"

// Absolute times on the agents board, in the calendar's locale and zone.
namespace dovede::AgentTaskText {

// Day, abbreviated month, hour (in the locale's hour cycle) and minute: no year,
// weekday or seconds.
std::string dayAndTime(Instant instant, const ZonedCalendar& calendar);
// "Last report " and the locale's medium date with its short time.
std::string lastReport(Instant instant, const ZonedCalendar& calendar);

}  // namespace dovede::AgentTaskText
