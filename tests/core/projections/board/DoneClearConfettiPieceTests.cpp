/*
 * Checks how a seed string becomes a number and how that number lays out a burst of confetti.
 * seedNumber folds the text into a value of at least 0 and below 2^31, and pieces builds the
 * requested count of pieces by arithmetic on that value and each piece's index. A short seed pins
 * exact results, while a longer one checks ranges and repeatability.
 */
#include <gtest/gtest.h>

#include "core/projections/board/DoneClearConfettiPiece.hpp"
#include "core/models/shell/DovedeColor.hpp"

#include <cmath>

namespace dovede {
namespace done_clear_confetti_piece_tests {

TEST(DoneClearConfettiPiece, SeedNumberFoldsUnicodeScalars) {
    struct Case {
        const char* seed;
        long long number;
    };
    // The expected 96354 comes from multiplying by 31 before adding each scalar: 97, then 97 * 31
    // + 98 = 3105, then 3105 * 31 + 99. Folding bytes would turn U+00E9 into 195 * 31 + 169 = 6214
    // instead of 233. A number of -1 marks a case that gets the range checks alone.
    const std::vector<Case> cases{
        {"", 0},
        {"abc", 96354},
        // One scalar, not its two UTF-8 bytes: U+00E9.
        {"\xC3\xA9", 0xE9},
        // Large enough to wrap at 2^31 many times; still below it.
        {"F3A1C0DE-0000-4000-8000-00000000BEEF", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        const long long number = DoneClearConfettiPiece::seedNumber(c.seed);
        if (c.number >= 0) { EXPECT_EQ(number, c.number); }
        EXPECT_GE(number, 0);
        EXPECT_LT(number, 1LL << 31);
    }
}

TEST(DoneClearConfettiPiece, PiecesFollowTheSeedArithmetic) {
    // The first angle is 96354 % 360 = 234. The second is 137 degrees further on, at 371, which
    // wraps to 11.
    const auto pieces = DoneClearConfettiPiece::pieces(2, "abc");
    ASSERT_EQ(pieces.size(), 2u);
    struct Expected {
        ThemeColor color;
        double width, height, initialRotation, finalRotation, offsetX, offsetY;
    };
    // s = 96354: angle 234°, distance 44, lift 42; then angle 11°, distance 61, lift 19.
    const std::vector<Expected> expected{
        {DovedeColor::positive, 6, 11, 54, 234, -25.862551, -77.596748},
        {DovedeColor::accent, 7, 9, 83, 307, 59.879258, -7.360651},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i].id, static_cast<int>(i));
        EXPECT_EQ(pieces[i].color, expected[i].color);
        EXPECT_EQ(pieces[i].width, expected[i].width);
        EXPECT_EQ(pieces[i].height, expected[i].height);
        EXPECT_EQ(pieces[i].initialRotationDegrees, expected[i].initialRotation);
        EXPECT_EQ(pieces[i].finalRotationDegrees, expected[i].finalRotation);
        // For the first piece, 44 * cos 234° is about -25.8626 and 44 * sin 234° - 42 about
        // -77.5967, so lift is subtracted from y. Trigonometry needs the tolerance; the
        // whole-number sizes and rotations compare exactly.
        EXPECT_NEAR(pieces[i].finalOffsetX, expected[i].offsetX, 1e-5);
        EXPECT_NEAR(pieces[i].finalOffsetY, expected[i].offsetY, 1e-5);
    }
}

TEST(DoneClearConfettiPiece, ABurstIsDeterministicAndStaysInRange) {
    const std::string seed = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    const auto pieces = DoneClearConfettiPiece::pieces(18, seed);
    ASSERT_EQ(pieces.size(), 18u);
    EXPECT_EQ(pieces, DoneClearConfettiPiece::pieces(18, seed));
    const long long s = DoneClearConfettiPiece::seedNumber(seed);
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.id);
        EXPECT_GE(piece.width, 4);
        EXPECT_LE(piece.width, 7);
        EXPECT_GE(piece.height, 7);
        EXPECT_LE(piece.height, 11);
        // Remainders of 0 to 53 and 0 to 33 give distances of 26 to 79 and lifts of 10 to 43. That
        // relies on s not being negative, since % takes the sign of its left operand.
        const double distance = static_cast<double>((s + 17 * piece.id) % 54 + 26);
        const double lift = static_cast<double>((s + 11 * piece.id) % 34 + 10);
        EXPECT_GE(distance, 26);
        EXPECT_LE(distance, 79);
        EXPECT_GE(lift, 10);
        EXPECT_LE(lift, 43);
        // The flight is the distance along the angle, lifted.
        EXPECT_NEAR(std::hypot(piece.finalOffsetX, piece.finalOffsetY + lift), distance, 1e-9);
    }
    EXPECT_NE(DoneClearConfettiPiece::pieces(18, "another seed"), pieces);
}

TEST(DoneClearConfettiPiece, NoCountNoPieces) {
    EXPECT_TRUE(DoneClearConfettiPiece::pieces(0, "abc").empty());
    EXPECT_TRUE(DoneClearConfettiPiece::pieces(-3, "abc").empty());
}

}  // namespace done_clear_confetti_piece_tests
}  // namespace dovede
