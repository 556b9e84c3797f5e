#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/sharing/ProjectMembership.hpp"
#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// What the store knows, at one moment, about who is responsible for the open project's
// tasks; the agent ownership rules decide from it alone.
struct AgentOwnershipBasis {
    // What the owner checks of a collective board stand on: the folded claim state and
    // the project's membership.
    struct Collective {
        TaskResponsibilityState state;
        ProjectMembership membership;

        // The task's owner on the collective board: an active claimant, else an active
        // creator, else the project's owner.
        std::optional<UUID> owner(const WorkItemID& itemID) const;
        // Whether the viewer owns the task: no answer for a task without an active
        // lifecycle, false without a viewer, otherwise whether the task's owner on the
        // collective board is the viewer.
        std::optional<bool> mayEdit(const WorkItemID& itemID, const std::optional<UUID>& viewer) const;

        friend bool operator==(const Collective&, const Collective&) = default;
    };

    // Absent when the open project is not shared.
    std::optional<ProjectBoardMode> boardMode;
    // Tasks held only as read-only context; nobody owns them here.
    std::unordered_set<WorkItemID> contextOnlyIDs;
    // The account recorded as each task's owner; read only off collective boards.
    std::unordered_map<WorkItemID, UUID> recordedOwners;
    // Absent off collective boards, and on one while its claims or roster are unknown.
    std::optional<Collective> collective;
    // Names of the people who own tasks' blockers, for the heads-up rows.
    std::unordered_map<WorkItemID, std::string> blockerOwnerNames;
    // The responsibility state folded from the history, when the store holds one.
    std::optional<TaskResponsibilityState> folded;

    friend bool operator==(const AgentOwnershipBasis&, const AgentOwnershipBasis&) = default;
};

}  // namespace dovede
