#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/models/timeaway/AvailabilityKind.hpp"
#include "core/models/timeaway/AvailabilityMode.hpp"
#include "core/models/availability/CalendarDay.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One period of time away of any member of a shared workspace, from the workspace's roster.
struct WorkspaceAvailabilityEntry {
    UUID id;
    UUID userID;
    AvailabilityKind kind;
    AvailabilityMode availability;
    CalendarDay startsOn;
    CalendarDay endsOn;
    // Links the account to a person of the open project; none takes no part in away notes.
    std::optional<PersonID> personID;
    std::optional<std::string> displayName;
    std::string email;

    static constexpr auto members = std::tuple{
        &WorkspaceAvailabilityEntry::id, &WorkspaceAvailabilityEntry::userID, &WorkspaceAvailabilityEntry::kind,
        &WorkspaceAvailabilityEntry::availability, &WorkspaceAvailabilityEntry::startsOn,
        &WorkspaceAvailabilityEntry::endsOn, &WorkspaceAvailabilityEntry::personID,
        &WorkspaceAvailabilityEntry::displayName, &WorkspaceAvailabilityEntry::email
    };

    friend bool operator==(const WorkspaceAvailabilityEntry&, const WorkspaceAvailabilityEntry&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceAvailabilityEntry);
