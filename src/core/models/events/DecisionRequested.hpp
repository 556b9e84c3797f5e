/*
 * Records a request for a decision on one work item.
 */
#pragma once

#include <cstddef>
#include <string>

#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

namespace dovede::events {

struct DecisionRequested {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    // Plain text with no separate marker for a missing reason; an empty string is simply an empty
    // reason.
    std::string reason;

    friend bool operator==(const DecisionRequested&, const DecisionRequested&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::DecisionRequested);
