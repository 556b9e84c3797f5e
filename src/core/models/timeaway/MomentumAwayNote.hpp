#pragma once

#include "core/models/availability/CalendarDay.hpp"
#include "core/models/timeaway/AvailabilityKind.hpp"
#include "core/models/timeaway/AvailabilityMode.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One person's away note: the period under way today, or the soonest one coming within
// the window. Worded by `AvailabilityCopy::noteLine`.
struct MomentumAwayNote {
    AvailabilityKind kind = AvailabilityKind::holiday;
    AvailabilityMode availability = AvailabilityMode::unavailable;
    // True when the period covers today; false when it starts later.
    bool isCurrent = false;
    // The last day away of a current period; the first day away of a coming one.
    CalendarDay boundary;

    // Only an absence under way explains why work waits on the person.
    bool explainsWait() const { return isCurrent; }

    friend bool operator==(const MomentumAwayNote&, const MomentumAwayNote&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(static_cast<int>(kind), static_cast<int>(availability), isCurrent, boundary).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumAwayNote);
