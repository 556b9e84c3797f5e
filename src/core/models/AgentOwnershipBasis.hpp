#pragma once

#include <optional>

#include "core/models/ProjectMembership.hpp"
#include "core/models/TaskResponsibilityState.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/support/Uuid.hpp"

namespace dovede::AgentOwnershipBasis {

// What the owner checks of a collective board stand on: the folded claim state and the
// project's membership.
struct Collective {
    TaskResponsibilityState state;
    ProjectMembership membership;

    // Whether the viewer owns the task: no answer for a task without an active
    // lifecycle, false without a viewer, otherwise whether the task's owner on the
    // collective board is the viewer.
    std::optional<bool> mayEdit(const WorkItemID& itemID, const std::optional<UUID>& viewer) const;

    friend bool operator==(const Collective&, const Collective&) = default;
};

}  // namespace dovede::AgentOwnershipBasis
