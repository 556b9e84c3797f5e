#pragma once

namespace dovede {

// A point on the board, in points from its top left corner; y grows downward.
struct BoardPoint {
    double x = 0;
    double y = 0;
    friend constexpr bool operator==(const BoardPoint&, const BoardPoint&) = default;
};

}  // namespace dovede
