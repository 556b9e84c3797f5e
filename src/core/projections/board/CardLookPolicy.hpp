#pragma once

#include <vector>

#include "core/models/board/BoardRect.hpp"
#include "core/projections/board/CardLook.hpp"
#include "core/models/board/CardStripe.hpp"

namespace dovede::CardLookPolicy {

inline constexpr double cornerRadius = 26;
inline constexpr double padding = 16;
inline constexpr double stripeSpacing = 20;
inline constexpr double stripeWidth = 7;

// The look of a card. Selection or hover emphasises it; a task held by a teammate is grey
// and striped. Only selection changes the border; the task's lane or status never does.
CardLook look(bool isSelected, bool isHovering, bool isTeammateOwned);

// The stripes over a teammate's card in `rect`: 45-degree lines from lower left to upper
// right, 20 apart, the first one a height left of the rectangle so that the lower-left
// corner is covered, the last at or before its right edge. The card's clip trims them.
std::vector<CardStripe> stripes(const BoardRect& rect);

}  // namespace dovede::CardLookPolicy
