/*
 * Formats instants through the given calendar; dayAndTime passes a field skeleton, so the locale
 * decides order and separators, not this code.
 */
#include "core/projections/agents/AgentTaskText.hpp"

namespace dovede::AgentTaskText {

std::string dayAndTime(Instant instant, const ZonedCalendar& calendar) {
    return calendar.formatSkeleton(instant, "MMMdjm");
}

std::string lastReport(Instant instant, const ZonedCalendar& calendar) {
    return "Last report " + calendar.formatShortTime(instant, ZonedCalendar::DateStyle::medium);
}

}  // namespace dovede::AgentTaskText
