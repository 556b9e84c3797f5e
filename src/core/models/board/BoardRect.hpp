#pragma once

#include "core/models/board/BoardPoint.hpp"

namespace dovede {

// A rectangle on the board (a card's frame), in the board's coordinates.
struct BoardRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr double minX() const { return x; }
    constexpr double maxX() const { return x + width; }
    constexpr double minY() const { return y; }
    constexpr BoardPoint center() const { return BoardPoint{x + width / 2, y + height / 2}; }

    friend constexpr bool operator==(const BoardRect&, const BoardRect&) = default;
};

}  // namespace dovede
