/*
 * Chooses the tones and words of a card's collective block, each function a pure choice on its one
 * argument, so chip and button can be drawn independently.
 */
#include "core/projections/board/CollectiveCardBlockPresentation.hpp"

#include "core/models/shell/DovedeColor.hpp"

namespace dovede::CollectiveCardBlockPresentation {

Tone chipTone(const std::optional<CollectiveTaskCardAction>& action) {
    // An empty optional never equals `take`, so a card without an action falls through to the
    // accent tone, just as `release` does.
    if (action == CollectiveTaskCardAction::take) return Tone{DovedeColor::positive, DovedeColor::positiveWash};
    return Tone{DovedeColor::accent, DovedeColor::accentWash};
}

std::string actionTitle(CollectiveTaskCardAction action) {
    return action == CollectiveTaskCardAction::take ? "Take task" : "Release";
}

Tone actionTone(bool enabled) {
    return enabled ? Tone{DovedeColor::accent, DovedeColor::accentWash} : Tone{DovedeColor::inkFaint, DovedeColor::quiet};
}

std::string actionHint(bool enabled) {
    return enabled ? std::string() : std::string("Shared workspace actions require a signed-in online session.");
}

}  // namespace dovede::CollectiveCardBlockPresentation
