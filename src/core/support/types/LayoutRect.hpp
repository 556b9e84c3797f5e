#pragma once

#include <algorithm>

#include "core/support/types/LayoutPoint.hpp"

namespace dovede {

// A rectangle in the coordinates of a view's layout (LayoutPoint): a card's frame on the
// board, a mark under the coach overlay.
struct LayoutRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr double minX() const { return x; }
    constexpr double maxX() const { return x + width; }
    constexpr double midX() const { return x + width / 2; }
    constexpr double minY() const { return y; }
    constexpr double maxY() const { return y + height; }
    constexpr double midY() const { return y + height / 2; }
    constexpr LayoutPoint center() const { return LayoutPoint{midX(), midY()}; }

    constexpr LayoutRect insetBy(double amount) const {
        return {x + amount, y + amount, width - 2 * amount, height - 2 * amount};
    }
    // The overlap of the two; its width or height is 0 or less when they do not overlap.
    constexpr LayoutRect intersected(const LayoutRect& other) const {
        const double left = std::max(minX(), other.minX());
        const double top = std::max(minY(), other.minY());
        return {left, top, std::min(maxX(), other.maxX()) - left, std::min(maxY(), other.maxY()) - top};
    }

    friend constexpr bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

}  // namespace dovede
