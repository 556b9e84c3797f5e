/*
 * Carries the blocker of one work item as a complete value.
 */
#pragma once

#include <cstddef>

#include "core/models/blockers/Blocker.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct BlockerUpdated {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    // Not optional: an event of this kind holds a blocker, and the removal of one is a separate
    // kind, BlockerCleared.
    Blocker blocker;

    friend bool operator==(const BlockerUpdated&, const BlockerUpdated&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::BlockerUpdated);
