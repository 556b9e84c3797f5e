/*
 * Decides from plain values when a lane header offers and reveals its clear control, and how its
 * title reads; the result of `offersClearControl` is meant as `offered` in the two hover
 * functions.
 */
#include "core/projections/board/BoardColumnHeaderPolicy.hpp"

#include "core/support/text/Text.hpp"

namespace dovede::BoardColumnHeaderPolicy {

bool offersClearControl(WorkLane lane, bool canClearCompleted, std::size_t cardCount) {
    return canClearCompleted && lane == WorkLane::done && cardCount > 0;
}

bool revealsClearControl(bool offered, bool isHovered, bool isFocused) { return offered && (isHovered || isFocused); }

bool clearHoverReport(bool offered, bool isHovered) { return offered && isHovered; }

std::string displayedTitle(std::string_view title) { return text::uppercased(title); }

}  // namespace dovede::BoardColumnHeaderPolicy
