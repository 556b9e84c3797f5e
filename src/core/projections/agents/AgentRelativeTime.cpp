/*
 * Reduces the span between two instants to one unit and a count, then words it. `bucket` does the
 * reduction, `Bucket::text` the wording, and `since` puts a "just now" threshold in front of both.
 * `nextChange` starts from the same bucket to tell when the wording should be looked at again.
 */
#include "core/projections/agents/AgentRelativeTime.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace dovede::AgentRelativeTime {

// A count of one has its own wording from day upwards, while clock units keep the number: one day
// is "yesterday", one hour "1 hour ago", three hours "3 hours ago".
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
    // Clamping makes a future instant a zero span, which falls through to `now`.
    const Instant end = std::min(instant, asOf);
    const auto d = calendar.difference(asOf, end);
    const std::pair<std::int64_t, Unit> components[] = {
        {d.years, Unit::year}, {d.months, Unit::month},   {d.weeks, Unit::week},   {d.days, Unit::day},
        {d.hours, Unit::hour}, {d.minutes, Unit::minute}, {d.seconds, Unit::second},
    };
    for (const auto& [value, unit] : components) {
        // The first non-zero unit wins and the rest is dropped: 1 day 3 hours is one day. The
        // difference runs backwards from `asOf`, so its sign is removed.
        if (value != 0) return Bucket{unit, std::llabs(value)};
    }
    return Bucket{Unit::now, 0};
}

Instant nextChange(Instant instant, Instant asOf, const ZonedCalendar& calendar) {
    const Bucket now = bucket(instant, asOf, calendar);
    // Clock units step by elapsed time from the report, a second, minute or hour at a time.
    const auto stepped = [&](double unitSeconds) {
        const double elapsed = std::max(asOf.secondsSince(instant), 0.0);
        // Adding one after the floor keeps the step strictly ahead: at exactly 60 seconds with a
        // 60-second unit, steps is 2 and the change falls 120 seconds after the report.
        const double steps = std::floor(elapsed / unitSeconds) + 1;
        return instant.addingSeconds(steps * unitSeconds);
    };
    std::optional<Instant> next;
    switch (now.unit) {
        case Unit::now:
        case Unit::second: next = stepped(1); break;
        case Unit::minute: next = stepped(60); break;
        case Unit::hour: next = stepped(3600); break;
        // Calendar days rather than 86400-second steps, so a clock change doesn't shift the
        // moment. "yesterday" lasts until two days after the report.
        case Unit::day: next = calendar.addingDays(instant, static_cast<int>(now.count) + 1); break;
        case Unit::week: next = calendar.addingDays(instant, static_cast<int>(now.count + 1) * 7); break;
        case Unit::month:
        case Unit::year: next = calendar.addingDays(asOf, 1); break;
    }
    // A calendar that gives nothing, or a step that lands on or before `asOf` across a
    // clock change, is looked at again a second later.
    if (!next || !(*next > asOf)) return asOf.addingSeconds(1);
    return *next;
}

std::string since(Instant instant, Instant asOf, const ZonedCalendar& calendar) {
    // A future instant gives a negative span and also reads "just now".
    if (asOf.secondsSince(instant) < 60) return "just now";
    return bucket(instant, asOf, calendar).text();
}

}  // namespace dovede::AgentRelativeTime
