#pragma once

#include <tuple>

#include "core/models/availability/CalendarDay.hpp"
#include "core/models/timeaway/AvailabilityKind.hpp"
#include "core/models/timeaway/AvailabilityMode.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// What every server record of a period of time away holds first: the period's server
// identifier, the account it is about, the reason, the reachability and both days away
// (the last one inclusive). An own declaration and a roster entry each add what they
// carry beside it, under the same keys for these six.
struct AvailabilityPeriod {
    UUID id;
    UUID userID;
    AvailabilityKind kind;
    AvailabilityMode availability;
    // The first day away.
    CalendarDay startsOn;
    // The last day away, inclusive.
    CalendarDay endsOn;

    static constexpr auto members =
        std::tuple{&AvailabilityPeriod::id,           &AvailabilityPeriod::userID,   &AvailabilityPeriod::kind,
                   &AvailabilityPeriod::availability, &AvailabilityPeriod::startsOn, &AvailabilityPeriod::endsOn};

    friend bool operator==(const AvailabilityPeriod&, const AvailabilityPeriod&) = default;
};

}  // namespace dovede
