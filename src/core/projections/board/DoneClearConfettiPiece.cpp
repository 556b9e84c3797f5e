/*
 * Makes a confetti burst repeatable: the seed text is hashed to one number, and each piece derives
 * its colour, size, turn and flight from that number and its own index. No random source or clock
 * is involved, so equal seed and count give equal pieces.
 */
#include "core/projections/board/DoneClearConfettiPiece.hpp"

#include <unicode/utf8.h>

#include <array>
#include <cmath>
#include <numbers>

#include "core/models/shell/DovedeColor.hpp"

namespace dovede {

namespace {

constexpr std::array<ThemeColor, 6> confettiPalette{
    DovedeColor::positive, DovedeColor::accent, DovedeColor::warning, DovedeColor::info,
    ThemeColor{0.82, 0.36, 0.38}, ThemeColor{0.96, 0.76, 0.28},
};

}  // namespace

long long DoneClearConfettiPiece::seedNumber(std::string_view seed) {
    constexpr long long modulus = 1LL << 31;
    long long s = 0;
    std::int32_t offset = 0;
    const auto length = static_cast<std::int32_t>(seed.size());
    while (offset < length) {
        UChar32 scalar = 0;
        // Ill-formed bytes read as U+FFFD and still advance the offset, so the loop ends on any
        // input.
        U8_NEXT_OR_FFFD(reinterpret_cast<const std::uint8_t*>(seed.data()), offset, length, scalar);
        // Reducing at every step keeps s below 2^31, so the product fits in 64 bits. "ab" gives
        // 97, then 31 * 97 + 98 = 3105.
        s = (31 * s + scalar) % modulus;
    }
    return s;
}

std::vector<DoneClearConfettiPiece> DoneClearConfettiPiece::pieces(int count, std::string_view seed) {
    const long long s = seedNumber(seed);
    std::vector<DoneClearConfettiPiece> result;
    // Must precede the reserve, where a negative count would turn into a huge size.
    if (count <= 0) return result;
    result.reserve(static_cast<std::size_t>(count));
    for (long long i = 0; i < count; ++i) {
        const double angle = static_cast<double>((s + 137 * i) % 360) * std::numbers::pi / 180.0;
        // Distance spans 26 to 79 and lift 10 to 43; subtracting the lift below shifts the end
        // point upward.
        const double distance = static_cast<double>((s + 17 * i) % 54 + 26);
        const double lift = static_cast<double>((s + 11 * i) % 34 + 10);
        DoneClearConfettiPiece piece;
        piece.id = static_cast<int>(i);
        piece.color = confettiPalette[static_cast<std::size_t>((s + i) % 6)];
        piece.width = static_cast<double>((s + i) % 4 + 4);
        piece.height = static_cast<double>((s + 3 * i) % 5 + 7);
        piece.initialRotationDegrees = static_cast<double>((s + 29 * i) % 180);
        piece.finalRotationDegrees = static_cast<double>((s + 73 * i) % 540);
        piece.finalOffsetX = std::cos(angle) * distance;
        piece.finalOffsetY = std::sin(angle) * distance - lift;
        result.push_back(piece);
    }
    return result;
}

}  // namespace dovede
