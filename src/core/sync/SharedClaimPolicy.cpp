/*
 * Each check answers with the sentence to show when the action is refused, or with an empty
 * optional when it finds no objection.
 */
#include "core/sync/SharedClaimPolicy.hpp"

#include "core/sync/ports/SharedSyncPorts.hpp"

namespace dovede::SharedClaimPolicy {

std::optional<std::string> boardRefusal(const SharedSyncPorts& store) {
    const auto binding = store.board.activeSharedProjectBinding();
    if (!binding || binding->boardMode != ProjectBoardMode::collective) return std::string(collectiveBoardMessage);
    return std::nullopt;
}

std::optional<std::string> takeRefusal(const SharedSyncPorts& store, const WorkItemID& itemID) {
    const auto& items = store.board.snapshot().workItems;
    const auto item = items.find(itemID);
    // The end test comes first because item->second may not be read for a missing task.
    if (item == items.end() || item->second.status == WorkStatus::complete) return std::string(activeTaskOnlyMessage);
    return store.access.claimRefusal(itemID);
}

// Refusal is the default here, and each missing piece (lifecycle, active state, claimant, loaded
// session) returns the same sentence.
std::optional<std::string> releaseRefusal(const SharedSyncPorts& store, const WorkItemID& itemID) {
    const std::string refusal(releaseNotAllowedMessage);
    const auto& lifecycles = store.board.sharedTaskResponsibilityState().lifecycles;
    const auto lifecycle = lifecycles.find(itemID);
    if (lifecycle == lifecycles.end()) return refusal;
    const auto* active = lifecycle->second.asActive();
    if (!active) return refusal;
    const auto claimant = active->responsibility.claimantUserID();
    if (!claimant || !store.account.loadedSession()) return refusal;
    const auto binding = store.board.activeSharedProjectBinding();
    // The owner's right is reached only after the tests above, so even the project owner cannot
    // release an unclaimed task or act without a loaded session.
    if (*claimant == store.account.loadedSession()->user.id || (binding && binding->isOwner())) return std::nullopt;
    return refusal;
}

}  // namespace dovede::SharedClaimPolicy
