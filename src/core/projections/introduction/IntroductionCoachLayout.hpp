#pragma once

#include <optional>

#include "core/models/introduction/IntroductionCoachRect.hpp"

// Where the coach overlay cuts its spotlight and places its card. Pure; every rectangle
// is in the coordinates of the covered area, whose top-left corner is the origin.
namespace dovede::IntroductionCoachLayout {

// The card is placed as if it were this large, whichever card is shown.
inline constexpr double cardWidth = 360;
inline constexpr double cardHeight = 240;
inline constexpr double edgeMargin = 24;
inline constexpr double spotlightGap = 20;
// How far the spotlight reaches beyond its target, and how far it stays inside the area.
inline constexpr double spotlightPadding = 10;
inline constexpr double containerInset = 8;

// Where the card's top-left corner goes: beside the spotlight (right, left, below, above,
// the first with room), centred without one, and never closer than the margin to the
// area's top or left edge.
IntroductionCoachPoint cardOrigin(double containerWidth, double containerHeight,
                                  const std::optional<IntroductionCoachRect>& spotlight);

// `cardOrigin` for a card of its real size: a card taller or wider than the placement
// assumes is moved up or left until it ends the margin inside the area's bottom and right
// edges, so its buttons stay on screen; never above or left of the margin.
IntroductionCoachPoint cardOriginInside(double containerWidth, double containerHeight,
                                        const std::optional<IntroductionCoachRect>& spotlight, double shownWidth,
                                        double shownHeight);

// The cut-out around a target frame: the frame grown by the padding, kept inside the
// area's inset; none without a frame or when less than 2 points of it remain either way.
std::optional<IntroductionCoachRect> spotlight(double containerWidth, double containerHeight,
                                               const std::optional<IntroductionCoachRect>& targetFrame);

}  // namespace dovede::IntroductionCoachLayout
