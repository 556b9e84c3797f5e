/*
 * Links two work items, one of which unblocks the other.
 */
#pragma once

#include <cstddef>

#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct UnblockingTaskLinked {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    // Both identifiers share one type, so the compiler does not notice if they are swapped: the
    // unblocking item comes first, the blocked one second.
    WorkItemID blockedItemID;

    friend bool operator==(const UnblockingTaskLinked&, const UnblockingTaskLinked&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::UnblockingTaskLinked);
