#pragma once

#include <cstddef>
#include <optional>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkItemReleaseCause.hpp"
#include "core/models/workspace/WorkItemReleaseReason.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct WorkItemReleased {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    WorkItemReleaseReason reason;
    // Read leniently: a cause this build does not know (or any value that is not a cause)
    // reads as absent, so that causes added later do not fail the whole event.
    std::optional<WorkItemReleaseCause> cause;

    friend bool operator==(const WorkItemReleased&, const WorkItemReleased&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::WorkItemReleased);
