/*
 * Records that a work item's blocker was cleared.
 */
#pragma once

#include <cstddef>

#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct BlockerCleared {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    // The item is the whole payload: the event does not say which blocker was there before.
    WorkItemID itemID;

    friend bool operator==(const BlockerCleared&, const BlockerCleared&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::BlockerCleared);
