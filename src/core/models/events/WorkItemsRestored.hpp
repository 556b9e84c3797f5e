/*
 * Carries work items that were brought back, several in one event.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "core/models/workspace/WorkItem.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct WorkItemsRestored {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    // Full items instead of identifiers, so the event itself holds the contents to restore. Their
    // order takes part in equality.
    std::vector<WorkItem> items;

    friend bool operator==(const WorkItemsRestored&, const WorkItemsRestored&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::WorkItemsRestored);
