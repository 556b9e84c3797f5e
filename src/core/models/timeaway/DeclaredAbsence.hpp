#pragma once

#include "core/models/availability/CalendarDay.hpp"
#include "core/models/timeaway/AvailabilityKind.hpp"
#include "core/models/timeaway/AvailabilityMode.hpp"
#include "core/models/timeaway/AvailabilityPeriod.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// What the away notes read of a period, whether it is the viewer's own declaration or an
// entry of a workspace's roster: the reason, the reachability and both days away
// (inclusive).
struct DeclaredAbsence {
    AvailabilityKind kind = AvailabilityKind::holiday;
    AvailabilityMode availability = AvailabilityMode::unavailable;
    CalendarDay startsOn;
    CalendarDay endsOn;

    // Of an own declaration or a roster entry alike.
    static DeclaredAbsence of(const AvailabilityPeriod& period) {
        return {period.kind, period.availability, period.startsOn, period.endsOn};
    }

    friend bool operator==(const DeclaredAbsence&, const DeclaredAbsence&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(static_cast<int>(kind), static_cast<int>(availability), startsOn, endsOn).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::DeclaredAbsence);
