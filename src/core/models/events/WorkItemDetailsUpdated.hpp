/*
 * Carries the editable details of one work item together, with an optional change to its
 * dependencies.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/models/blockers/WorkItemDependencyDeltaV2.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede::events {

struct WorkItemDetailsUpdated {
    WorkspaceEventID id;
    WorkspaceCommandID commandID;
    Instant at;
    WorkItemID itemID;
    // This and the next three members are not optional, so an event has no way to mark one of them
    // as left unchanged.
    std::string title;
    std::string summary;
    WorkStatus status;
    std::string suggestedRecovery;
    // Empty when the event carries no dependency change, which equality keeps distinct from a
    // present delta.
    std::optional<WorkItemDependencyDeltaV2> dependencyDeltaV2;

    friend bool operator==(const WorkItemDetailsUpdated&, const WorkItemDetailsUpdated&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::events

DOVEDE_STD_HASH(dovede::events::WorkItemDetailsUpdated);
