#pragma once

#include <cstddef>

#include "core/models/WorkItem.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct WorkItemCreated {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItem item;

    friend bool operator==(const WorkItemCreated&, const WorkItemCreated&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::WorkItemCreated);
