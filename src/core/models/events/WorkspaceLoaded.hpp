#pragma once

#include <cstddef>
#include <vector>

#include "core/models/Meeting.hpp"
#include "core/models/Person.hpp"
#include "core/models/WorkItem.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct WorkspaceLoaded {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    std::vector<Person> people;
    std::vector<WorkItem> workItems;
    std::vector<Meeting> meetings;

    friend bool operator==(const WorkspaceLoaded&, const WorkspaceLoaded&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::WorkspaceLoaded);
