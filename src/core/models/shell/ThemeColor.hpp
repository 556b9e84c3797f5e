#pragma once

namespace dovede {

// A colour in the sRGB space: components and opacity from 0 to 1.
struct ThemeColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double opacity = 1;

    // The same colour with its opacity multiplied by `factor`.
    constexpr ThemeColor withOpacity(double factor) const { return ThemeColor{red, green, blue, opacity * factor}; }

    friend constexpr bool operator==(const ThemeColor&, const ThemeColor&) = default;
};

}  // namespace dovede
