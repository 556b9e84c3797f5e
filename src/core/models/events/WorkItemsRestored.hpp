#pragma once

#include <cstddef>
#include <vector>

#include "core/models/WorkItem.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct WorkItemsRestored {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    std::vector<WorkItem> items;

    friend bool operator==(const WorkItemsRestored&, const WorkItemsRestored&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::WorkItemsRestored);
