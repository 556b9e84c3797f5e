#include "core/models/AgentOwnershipBasis.hpp"

#include "core/models/TaskOwnership.hpp"

namespace dovede::AgentOwnershipBasis {

std::optional<bool> Collective::mayEdit(const WorkItemID& itemID, const std::optional<UUID>& viewer) const {
    if (!state.responsibility(itemID)) return std::nullopt;
    if (!viewer) return false;
    return TaskOwnership::owner(state, itemID, ProjectBoardMode::collective, membership) == viewer;
}

}  // namespace dovede::AgentOwnershipBasis
