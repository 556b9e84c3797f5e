#pragma once

#include "core/support/types/LayoutPoint.hpp"

namespace dovede {

// A point on the board, in points from its top left corner; y grows downward.
using BoardPoint = LayoutPoint;

}  // namespace dovede
