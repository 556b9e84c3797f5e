#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/models/people/PersonID.hpp"
#include "core/models/timeaway/AvailabilityPeriod.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One period of time away of any member of a shared workspace, from the workspace's roster:
// the period and who the member is.
struct WorkspaceAvailabilityEntry : AvailabilityPeriod {
    // Links the account to a person of the open project; none takes no part in away notes.
    std::optional<PersonID> personID;
    std::optional<std::string> displayName;
    std::string email;

    static constexpr auto members = std::tuple_cat(
        AvailabilityPeriod::members, std::tuple{&WorkspaceAvailabilityEntry::personID,
                                                &WorkspaceAvailabilityEntry::displayName, &WorkspaceAvailabilityEntry::email});

    friend bool operator==(const WorkspaceAvailabilityEntry&, const WorkspaceAvailabilityEntry&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceAvailabilityEntry);
