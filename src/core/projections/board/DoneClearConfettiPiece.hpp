#pragma once

#include <string_view>
#include <vector>

#include "core/models/shell/ThemeColor.hpp"

namespace dovede {

// One piece of a confetti burst: where it flies, how it turns and its look. Derived only
// from the burst's seed text, so redrawing a burst never makes its confetti jump.
struct DoneClearConfettiPiece {
    // The piece's index in its burst.
    int id = 0;
    ThemeColor color;
    double width = 0;
    double height = 0;
    double initialRotationDegrees = 0;
    double finalRotationDegrees = 0;
    // Displacement at the end of the flight, in points; y grows downward.
    double finalOffsetX = 0;
    double finalOffsetY = 0;

    // The seed number of a text: s = (31 s + v) mod 2^31 over its Unicode scalars.
    static long long seedNumber(std::string_view seed);
    // The `count` pieces of a burst seeded with `seed`.
    static std::vector<DoneClearConfettiPiece> pieces(int count, std::string_view seed);

    friend bool operator==(const DoneClearConfettiPiece&, const DoneClearConfettiPiece&) = default;
};

}  // namespace dovede
