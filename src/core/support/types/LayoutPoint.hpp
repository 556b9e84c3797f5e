#pragma once

namespace dovede {

// A point in the coordinates of a view's layout: from its top left corner, y growing
// downward. The board's frames and the coach overlay's marks are both in such coordinates.
struct LayoutPoint {
    double x = 0;
    double y = 0;
    friend constexpr bool operator==(const LayoutPoint&, const LayoutPoint&) = default;
};

}  // namespace dovede
