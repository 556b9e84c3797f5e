#pragma once

#include <cstddef>

#include "core/models/WorkItemID.hpp"
#include "core/models/WorkStatus.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct ItemMoved {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    WorkStatus status;

    friend bool operator==(const ItemMoved&, const ItemMoved&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::ItemMoved);
