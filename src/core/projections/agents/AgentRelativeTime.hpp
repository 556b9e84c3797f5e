#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/support/time/Instant.hpp"
#include "core/support/types/RawValueEnum.hpp"
#include "core/support/time/ZonedCalendar.hpp"

// How long ago an instant was, as the single largest whole calendar unit in the board's
// time zone ("1 minute ago", "yesterday", "last week"). The clock reading and the zone
// are always arguments.
namespace dovede::AgentRelativeTime {

enum class Unit : std::uint8_t { now, second, minute, hour, day, week, month, year };

struct Bucket {
    Unit unit = Unit::now;
    std::int64_t count = 0;

    std::string text() const;

    friend bool operator==(const Bucket&, const Bucket&) = default;
};

// An instant later than `asOf` counts as `asOf`.
Bucket bucket(Instant instant, Instant asOf, const ZonedCalendar& calendar);
// The first instant after `asOf` at which the bucket of `instant` reads otherwise: a card
// showing "34 seconds ago" is told again a second later, "1 hour ago" at the next whole
// hour since the report. Months and years are looked at again a day later.
Instant nextChange(Instant instant, Instant asOf, const ZonedCalendar& calendar);
// "just now" within a minute of `asOf` (or after it), else the bucket's text.
std::string since(Instant instant, Instant asOf, const ZonedCalendar& calendar);

}  // namespace dovede::AgentRelativeTime

namespace dovede {
template <>
struct EnumTraits<AgentRelativeTime::Unit> {
    using Unit = AgentRelativeTime::Unit;
    static constexpr std::string_view typeName = "Unit";
    static constexpr std::array cases{
        EnumCase<Unit>{Unit::now, "now"},       EnumCase<Unit>{Unit::second, "second"},
        EnumCase<Unit>{Unit::minute, "minute"}, EnumCase<Unit>{Unit::hour, "hour"},
        EnumCase<Unit>{Unit::day, "day"},       EnumCase<Unit>{Unit::week, "week"},
        EnumCase<Unit>{Unit::month, "month"},   EnumCase<Unit>{Unit::year, "year"},
    };
};
}  // namespace dovede
