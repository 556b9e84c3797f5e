#pragma once

#include "core/support/types/LayoutPoint.hpp"
#include "core/support/types/LayoutRect.hpp"

namespace dovede {

// A rectangle in the coordinates of the area the coach overlay covers (top-left origin).
using IntroductionCoachRect = LayoutRect;
// A point in the same coordinates.
using IntroductionCoachPoint = LayoutPoint;

}  // namespace dovede
