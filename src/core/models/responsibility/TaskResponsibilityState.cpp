/*
 * Builds a responsibility state from a snapshot of active tasks and answers lookups on it. Seeding
 * gives each task an active lifecycle, holding its claim and status, and keeps creators in a
 * separate map. The claim lookups read the lifecycles and skip tasks that are not active, while
 * the creator lookup reads just its own map.
 */
#include "core/models/responsibility/TaskResponsibilityState.hpp"

namespace dovede {

TaskResponsibilityState TaskResponsibilityState::seeded(const std::unordered_map<WorkItemID, WorkItem>& activeItems,
                                                        const std::unordered_map<WorkItemID, UUID>& owners,
                                                        const std::unordered_map<WorkItemID, UUID>& creators) {
    TaskResponsibilityState state;
    state.isSeeded = true;
    // An empty snapshot yields a seeded state that does not count as having loaded a workspace.
    state.didLoadWorkspace = !activeItems.empty();
    // The active items decide which tasks exist: owners or creators recorded for other ids are
    // ignored, and an item without a recorded owner starts unclaimed.
    for (const auto& [id, item] : activeItems) {
        auto owner = owners.find(id);
        auto responsibility = owner == owners.end() ? TaskResponsibility::unclaimed()
                                                    : TaskResponsibility::claimed(owner->second);
        state.lifecycles.emplace(id, Lifecycle::active(std::move(responsibility), item.status));
        if (auto creator = creators.find(id); creator != creators.end()) state.creators.emplace(id, creator->second);
    }
    return state;
}

// Gives no value for both an unknown and a deleted task, so callers cannot tell the two apart; an
// unclaimed active task does give a value.
std::optional<TaskResponsibility> TaskResponsibilityState::responsibility(const WorkItemID& itemID) const {
    auto it = lifecycles.find(itemID);
    if (it == lifecycles.end()) return std::nullopt;
    if (const auto* active = it->second.asActive()) return active->responsibility;
    return std::nullopt;
}

// Does not look at the lifecycle, so a creator still on record is returned even for a task that is
// not active.
std::optional<UUID> TaskResponsibilityState::creator(const WorkItemID& itemID) const {
    auto it = creators.find(itemID);
    if (it == creators.end()) return std::nullopt;
    return it->second;
}

std::unordered_map<WorkItemID, TaskResponsibility> TaskResponsibilityState::responsibilities() const {
    std::unordered_map<WorkItemID, TaskResponsibility> out;
    for (const auto& [id, lifecycle] : lifecycles) {
        if (const auto* active = lifecycle.asActive()) out.emplace(id, active->responsibility);
    }
    return out;
}

std::unordered_map<WorkItemID, UUID> TaskResponsibilityState::owners() const {
    std::unordered_map<WorkItemID, UUID> out;
    for (const auto& [id, lifecycle] : lifecycles) {
        const auto* active = lifecycle.asActive();
        if (!active) continue;
        // Unclaimed tasks drop out here, unlike in responsibilities(): with A claimed, B unclaimed
        // and C deleted, this map holds A alone and the other holds A and B.
        if (auto claimant = active->responsibility.claimantUserID()) out.emplace(id, *claimant);
    }
    return out;
}

}  // namespace dovede
