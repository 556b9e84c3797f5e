#pragma once

#include <cstddef>

#include "core/models/AgentTaskChange.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Boxed.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct AgentTaskUpdated {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    // Boxed: the largest payload of any event kind, and a rare one; held inline it would
    // make every event of a history as large.
    Boxed<AgentTaskChange> change;

    friend bool operator==(const AgentTaskUpdated&, const AgentTaskUpdated&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::AgentTaskUpdated);
