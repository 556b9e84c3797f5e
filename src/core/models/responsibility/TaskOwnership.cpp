/*
 * Works out who holds, owns and may edit a task by joining its folded claim with the board mode
 * and the membership. The single and the bulk lookup share one helper, so both judge a claim the
 * same way. Ownership builds on the counted claim and adds the creator and project owner as
 * fallbacks, and the edit check compares that owner with the viewer.
 */
#include "core/models/responsibility/TaskOwnership.hpp"

namespace dovede::TaskOwnership {
namespace {

// Lapsing needs a collective board and a known membership: a claim by an inactive member counts as
// lapsed there, but as claimed on a personal board or when no membership is given.
CountedResponsibility counted(const TaskResponsibility& responsibility, ProjectBoardMode mode,
                              const std::optional<ProjectMembership>& membership) {
    auto claimant = responsibility.claimantUserID();
    if (!claimant) return CountedResponsibility::unclaimed();
    if (mode == ProjectBoardMode::collective && membership && !membership->isActive(*claimant)) {
        return CountedResponsibility::lapsed(*claimant);
    }
    return CountedResponsibility::claimed(*claimant);
}

}  // namespace

std::optional<CountedResponsibility> countedResponsibility(const TaskResponsibilityState& state,
                                                           const WorkItemID& itemID, ProjectBoardMode mode,
                                                           const std::optional<ProjectMembership>& membership) {
    auto responsibility = state.responsibility(itemID);
    if (!responsibility) return std::nullopt;
    return counted(*responsibility, mode, membership);
}

std::unordered_map<WorkItemID, CountedResponsibility> countedResponsibilities(
    const TaskResponsibilityState& state, ProjectBoardMode mode, const std::optional<ProjectMembership>& membership) {
    std::unordered_map<WorkItemID, CountedResponsibility> out;
    for (const auto& [id, lifecycle] : state.lifecycles) {
        // Deleted tasks have no active lifecycle and are left out, matching the absent answer of
        // the single lookup.
        if (const auto* active = lifecycle.asActive()) out.emplace(id, counted(active->responsibility, mode, membership));
    }
    return out;
}

std::optional<UUID> owner(const TaskResponsibilityState& state, const WorkItemID& itemID, ProjectBoardMode mode,
                          const ProjectMembership& membership) {
    auto responsibility = countedResponsibility(state, itemID, mode, membership);
    if (!responsibility) return std::nullopt;
    if (auto claimant = responsibility->claimantUserID()) return claimant;
    // The fallbacks below are for collective boards; on a personal board a task without a counted
    // claimant has no owner.
    if (mode == ProjectBoardMode::personal) return std::nullopt;
    auto creator = state.creator(itemID);
    // A creator who is no longer active is passed over: if A created an unclaimed task and then
    // left, the project's owner becomes its owner.
    if (creator && membership.isActive(*creator)) return creator;
    return membership.ownerUserID;
}

bool mayEdit(const TaskResponsibilityState& state, const WorkItemID& itemID, const std::optional<UUID>& viewer,
             ProjectBoardMode mode, const ProjectMembership& membership) {
    if (!viewer) return false;
    auto taskOwner = owner(state, itemID, mode, membership);
    // Tests for an owner before comparing, so a task without one can be edited by nobody.
    return taskOwner && *taskOwner == *viewer;
}

}  // namespace dovede::TaskOwnership
