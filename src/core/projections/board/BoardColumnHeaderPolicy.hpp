#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/models/board/WorkLane.hpp"

namespace dovede::BoardColumnHeaderPolicy {

// The clear control sits only in a Done header with cards, for a user who may clear.
bool offersClearControl(WorkLane lane, bool canClearCompleted, std::size_t cardCount);
// An offered control shows while the header is hovered or the control has keyboard
// focus; otherwise it is invisible but keeps its place.
bool revealsClearControl(bool offered, bool isHovered, bool isFocused);
// What the header tells the board about hover: true only while the pointer is inside
// and the control is offered, so the board's clear tooltip follows the control.
bool clearHoverReport(bool offered, bool isHovered);
// A lane title as the header shows it: in capitals; the title itself is unchanged.
std::string displayedTitle(std::string_view title);

}  // namespace dovede::BoardColumnHeaderPolicy
