/*
 * Words the doesn't-hold button and the outcome pill; a pause count below one, negative included,
 * gets the wording without a number, and one gets the singular.
 */
#include "core/projections/headsup/HeadsUpDecisionPresentation.hpp"

#include "core/support/text/Text.hpp"

namespace dovede::HeadsUpDecisionPresentation {

std::string pauseLabel(std::int64_t pauseCount) {
    if (pauseCount < 1) return "Doesn't hold \u2014 pause linked work";
    return "Doesn't hold \u2014 pause " + std::to_string(pauseCount) + (pauseCount == 1 ? " task" : " tasks");
}

std::string outcomePillText(RecentlyDecidedItem::Outcome outcome) { return text::uppercased(label(outcome)); }

}  // namespace dovede::HeadsUpDecisionPresentation
