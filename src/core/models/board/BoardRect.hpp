#pragma once

#include "core/support/types/LayoutRect.hpp"

namespace dovede {

// A rectangle on the board (a card's frame), in the board's coordinates.
using BoardRect = LayoutRect;

}  // namespace dovede
