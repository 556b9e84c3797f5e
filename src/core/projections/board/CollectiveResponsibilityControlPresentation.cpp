/*
 * Builds the take or release row from the card's presentation, giving up first when there is no
 * collective board or no card, since everything after that reads the card.
 */
#include "core/projections/board/CollectiveResponsibilityControlPresentation.hpp"

namespace dovede::CollectiveResponsibilityControlPresentation {

std::optional<CollectiveResponsibilityControlContent> content(
    bool boardIsCollective, const std::optional<CollectiveTaskCardPresentation>& card, bool isSignedIn,
    bool isSharedWorkspaceWorking) {
    if (!boardIsCollective || !card) return std::nullopt;
    CollectiveResponsibilityControlContent control;
    control.label = card->label;
    // False for an absent action too, so a card with neither owner nor action counts as open.
    const bool releases = card->action == CollectiveTaskCardAction::release;
    // Held by nobody: no teammate named and nothing for the viewer to give back.
    control.isOpen = !card->ownerUserID && !releases;
    control.action = card->action;
    if (card->action) control.actionTitle = releases ? releaseTitle : takeTitle;
    // Without an action the button stays disabled whatever the session, and its title keeps its
    // default.
    control.actionEnabled = card->action && isSignedIn && !isSharedWorkspaceWorking;
    return control;
}

}  // namespace dovede::CollectiveResponsibilityControlPresentation
