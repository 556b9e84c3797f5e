#pragma once

#include <cstddef>

#include "core/models/agents/tasks/AgentTaskChange.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/types/Boxed.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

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
