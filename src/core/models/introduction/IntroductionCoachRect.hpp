#pragma once

#include <algorithm>

namespace dovede {

// A rectangle in the coordinates of the area the coach overlay covers (top-left origin).
struct IntroductionCoachRect {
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

    constexpr IntroductionCoachRect insetBy(double amount) const {
        return {x + amount, y + amount, width - 2 * amount, height - 2 * amount};
    }
    // The overlap of the two; its width or height is 0 or less when they do not overlap.
    constexpr IntroductionCoachRect intersected(const IntroductionCoachRect& other) const {
        const double left = std::max(minX(), other.minX());
        const double top = std::max(minY(), other.minY());
        return {left, top, std::min(maxX(), other.maxX()) - left, std::min(maxY(), other.maxY()) - top};
    }

    friend constexpr bool operator==(const IntroductionCoachRect&, const IntroductionCoachRect&) = default;
};

// A point in the same coordinates.
struct IntroductionCoachPoint {
    double x = 0;
    double y = 0;
    friend constexpr bool operator==(const IntroductionCoachPoint&, const IntroductionCoachPoint&) = default;
};

}  // namespace dovede
