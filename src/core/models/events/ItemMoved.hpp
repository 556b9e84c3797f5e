/*
 * Records the status a work item was moved to.
 */
#pragma once

#include <cstddef>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct ItemMoved {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    // Only the new status is kept, so the previous one has to come from earlier events or from the
    // item itself.
    WorkStatus status;

    friend bool operator==(const ItemMoved&, const ItemMoved&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::ItemMoved);
