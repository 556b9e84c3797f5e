#pragma once

#include <cstddef>
#include <vector>

#include "core/models/PersonID.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct AffectedPeopleAssigned {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    std::vector<PersonID> peopleIDs;

    friend bool operator==(const AffectedPeopleAssigned&, const AffectedPeopleAssigned&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::AffectedPeopleAssigned);
