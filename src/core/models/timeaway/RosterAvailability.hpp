#pragma once

#include <vector>

#include "core/models/timeaway/WorkspaceAvailabilityEntry.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Everyone's declared time away in one shared workspace, in the order the server listed
// it. Readers check `workspaceID` against the open project's workspace before they use the
// entries: a roster may outlive a switch to another project.
struct RosterAvailability {
    UUID workspaceID;
    std::vector<WorkspaceAvailabilityEntry> entries;

    friend bool operator==(const RosterAvailability&, const RosterAvailability&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(workspaceID, entries).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::RosterAvailability);
