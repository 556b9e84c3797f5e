/*
 * Carries a new work item in full.
 */
#pragma once

#include <cstddef>

#include "core/models/workspace/WorkItem.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct WorkItemCreated {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    // The item's identifier is inside this value, so code looking for an itemID member across
    // event kinds will not find one here.
    WorkItem item;

    friend bool operator==(const WorkItemCreated&, const WorkItemCreated&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::WorkItemCreated);
