/*
 * Decides the ownership label and the offered action of a collective card, then refines its
 * wording once names are known. A card starts from forResponsibility or contextOnly.
 * resolvingOwnerName then returns a copy with a better label, while creatorLine yields a separate
 * line for open tasks. Names pass through IsolatedText::bounded before they enter a text.
 */
#include "core/models/board/CollectiveTaskCardPresentation.hpp"

#include <variant>

#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

CollectiveTaskCardPresentation CollectiveTaskCardPresentation::forResponsibility(
    const CountedResponsibility& responsibility, WorkStatus status, const std::optional<UUID>& viewerUserID,
    bool viewerIsProjectOwner, std::optional<bool> mayEdit, const std::optional<UUID>& creatorUserID) {
    CollectiveTaskCardPresentation card;
    // Set before the branches, so claimed and open cards alike carry both facts.
    card.mayEdit = mayEdit;
    card.creatorUserID = creatorUserID;
    if (const auto* claimed = std::get_if<CountedResponsibility::Claimed>(&responsibility.value)) {
        // With nobody signed in this is false, so a claimed task then reads as a teammate's.
        if (viewerUserID && *viewerUserID == claimed->holder) {
            card.label = "Yours";
            card.action = CollectiveTaskCardAction::release;
        } else {
            card.label = unresolvedOwnerLabel;
            card.ownerUserID = claimed->holder;
            if (viewerIsProjectOwner) card.action = CollectiveTaskCardAction::release;
        }
        return card;
    }
    // A lapsed claim no longer counts: the task is open to anyone, like an unclaimed one.
    if (status == WorkStatus::complete) {
        // A finished task that nobody holds offers no action, as there is nothing left to take.
        card.label = unclaimedDoneLabel;
    } else {
        card.label = availableLabel;
        card.action = CollectiveTaskCardAction::take;
    }
    return card;
}

CollectiveTaskCardPresentation CollectiveTaskCardPresentation::contextOnly(
    const std::optional<std::string>& ownerName) {
    // A member's name is theirs and may hold anything: it is drawn isolated and bounded.
    const std::string name =
        ownerName && !ownerName->empty() ? IsolatedText::bounded(*ownerName) : std::string("Teammate");
    CollectiveTaskCardPresentation card;
    card.label = name + "'s task \u00b7 Read only";
    card.isContextOnly = true;
    return card;
}

CollectiveTaskCardPresentation CollectiveTaskCardPresentation::resolvingOwnerName(
    const std::optional<std::string>& ownerName) const {
    // Cards without an owner, such as the viewer's own, keep their label whatever name is passed.
    if (!ownerUserID || !ownerName) return *this;
    std::string name = text::trimmed(*ownerName);
    if (name.empty()) return *this;
    CollectiveTaskCardPresentation card = *this;
    card.label = IsolatedText::bounded(name);
    return card;
}

std::optional<std::string> CollectiveTaskCardPresentation::creatorLine(
    const std::function<std::optional<std::string>(const UUID&)>& name) const {
    // The label itself tells an open task from a finished unclaimed one or the viewer's own, so
    // creatorLine relies on `availableLabel` staying unchanged on the card.
    if (ownerUserID || isContextOnly || label != availableLabel || !creatorUserID) return std::nullopt;
    const auto resolved = name(*creatorUserID);
    if (!resolved) return std::nullopt;
    std::string trimmedName = text::trimmed(*resolved);
    if (trimmedName.empty()) return std::nullopt;
    return "Created by " + IsolatedText::bounded(trimmedName);
}

}  // namespace dovede
