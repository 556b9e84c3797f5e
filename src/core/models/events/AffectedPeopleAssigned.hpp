/*
 * Carries the identifiers of people attached to one work item, as one kind of the workspace event
 * union.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct AffectedPeopleAssigned {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    // Order and repeats count in the defaulted equality, so the list {a, b} differs from {b, a}.
    std::vector<PersonID> peopleIDs;

    friend bool operator==(const AffectedPeopleAssigned&, const AffectedPeopleAssigned&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::AffectedPeopleAssigned);
