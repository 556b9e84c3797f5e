#pragma once

#include <cstddef>
#include <optional>

#include "core/models/WorkItemID.hpp"
#include "core/models/WorkItemReleaseCause.hpp"
#include "core/models/WorkItemReleaseReason.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"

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
