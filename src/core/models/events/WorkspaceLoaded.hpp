/*
 * Holds the event that brings in a workspace's people, work items and meetings, owned by value, so
 * copying it copies all three lists.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "core/models/blockers/Meeting.hpp"
#include "core/models/people/Person.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct WorkspaceLoaded {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    std::vector<Person> people;
    std::vector<WorkItem> workItems;
    std::vector<Meeting> meetings;

    friend bool operator==(const WorkspaceLoaded&, const WorkspaceLoaded&) = default;
    // Must agree with the equality above: events that compare equal have to hash equal.
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::WorkspaceLoaded);
