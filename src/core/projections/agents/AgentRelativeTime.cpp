#include "core/projections/agents/AgentRelativeTime.hpp"

#include <algorithm>
#include <cstdlib>

namespace dovede::AgentRelativeTime {

std::string Bucket::text() const {
    if (unit == Unit::now) return "now";
    if (count == 1) {
        switch (unit) {
            case Unit::day: return "yesterday";
            case Unit::week: return "last week";
            case Unit::month: return "last month";
            case Unit::year: return "last year";
            default: return "1 " + std::string(rawValue(unit)) + " ago";
        }
    }
    return std::to_string(count) + " " + std::string(rawValue(unit)) + "s ago";
}

Bucket bucket(Instant instant, Instant asOf, const ZonedCalendar& calendar) {
    const Instant end = std::min(instant, asOf);
    const auto d = calendar.difference(asOf, end);
    const std::pair<std::int64_t, Unit> components[] = {
        {d.years, Unit::year}, {d.months, Unit::month},   {d.weeks, Unit::week},   {d.days, Unit::day},
        {d.hours, Unit::hour}, {d.minutes, Unit::minute}, {d.seconds, Unit::second},
    };
    for (const auto& [value, unit] : components) {
        if (value != 0) return Bucket{unit, std::llabs(value)};
    }
    return Bucket{Unit::now, 0};
}

std::string since(Instant instant, Instant asOf, const ZonedCalendar& calendar) {
    if (asOf.secondsSince(instant) < 60) return "just now";
    return bucket(instant, asOf, calendar).text();
}

}  // namespace dovede::AgentRelativeTime
