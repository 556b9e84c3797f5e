/*
 * Answers who owns a collective board's task, and whether a viewer does, by running the stored
 * state and membership through TaskOwnership.
 */
#include "core/models/responsibility/AgentOwnershipBasis.hpp"

#include "core/models/responsibility/TaskOwnership.hpp"

namespace dovede {

std::optional<UUID> AgentOwnershipBasis::Collective::owner(const WorkItemID& itemID) const {
    return TaskOwnership::owner(state, itemID, ProjectBoardMode::collective, membership);
}

std::optional<bool> AgentOwnershipBasis::Collective::mayEdit(const WorkItemID& itemID,
                                                             const std::optional<UUID>& viewer) const {
    // Comes before the viewer check, so a task without an active lifecycle gives no answer even
    // without a viewer.
    if (!state.responsibility(itemID)) return std::nullopt;
    if (!viewer) return false;
    return owner(itemID) == viewer;
}

}  // namespace dovede
