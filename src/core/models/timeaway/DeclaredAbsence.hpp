#pragma once

#include "core/models/availability/CalendarDay.hpp"
#include "core/models/timeaway/AvailabilityKind.hpp"
#include "core/models/timeaway/AvailabilityMode.hpp"
#include "core/models/timeaway/PersonAvailabilityDeclaration.hpp"
#include "core/models/timeaway/WorkspaceAvailabilityEntry.hpp"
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

    static DeclaredAbsence of(const PersonAvailabilityDeclaration& declaration) {
        return {declaration.kind, declaration.availability, declaration.startsOn, declaration.endsOn};
    }
    static DeclaredAbsence of(const WorkspaceAvailabilityEntry& entry) {
        return {entry.kind, entry.availability, entry.startsOn, entry.endsOn};
    }

    friend bool operator==(const DeclaredAbsence&, const DeclaredAbsence&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(static_cast<int>(kind), static_cast<int>(availability), startsOn, endsOn).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::DeclaredAbsence);
