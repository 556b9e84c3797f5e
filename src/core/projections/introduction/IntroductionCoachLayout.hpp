#pragma once

#include <optional>

#include "core/models/introduction/IntroductionCoachRect.hpp"
#include "core/models/introduction/IntroductionCoachTarget.hpp"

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

// Whether the step pointing at the target asks the person to type into it: the keyboard
// then goes to the target as the step shows, so the first keys typed land there and not
// on whatever control held the keyboard before.
bool targetTakesKeyboard(const IntroductionCoachTarget& target);

// Whether the card's main button and its secondary button stand side by side in the
// room the card gives them; otherwise the secondary one goes on a line of its own under
// the main one, so that neither is drawn over the other.
bool buttonsShareRow(double availableWidth, double primaryWidth, double secondaryWidth, double spacing);

}  // namespace dovede::IntroductionCoachLayout
