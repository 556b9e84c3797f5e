/*
 * Checks that a long paragraph is cut into pieces of at most pieceUnits UTF-16 units without
 * breaking a character, preferably after a space. The cuts are offsets into the paragraph, and
 * neither its start nor its end is among them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/projections/text/DisplayPieces.hpp"

namespace dovede {
namespace display_pieces_tests {

using DisplayPieces::pieceUnits;

std::u16string repeated(std::u16string_view unit, std::size_t times) {
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i) text += unit;
    return text;
}

// Every piece is within the bound and no cut falls inside a character.
void expectWholePieces(const std::u16string& paragraph, const char* name) {
    const auto cuts = DisplayPieces::cuts(paragraph);
    std::size_t start = 0;
    for (const std::size_t cut : cuts) {
        // Cuts must rise strictly, so no piece is empty and the unsigned difference below cannot
        // wrap.
        EXPECT_GT(cut, start) << name;
        EXPECT_LE(cut - start, pieceUnits) << name;
        const char16_t after = paragraph[cut];
        EXPECT_FALSE(after >= 0xDC00 && after <= 0xDFFF) << name << ": a cut inside a surrogate pair at " << cut;
        EXPECT_NE(after, u'\u0301') << name << ": a mark cut from its letter at " << cut;
        start = cut;
    }
    // The last piece runs from the final cut to the end, or is the whole paragraph when there are
    // no cuts, so the loop has not measured it.
    EXPECT_LE(paragraph.size() - start, pieceUnits) << name;
}

TEST(DisplayPieces, ALongParagraphIsCutIntoBoundedPiecesOfWholeCharacters) {
    // Emoji and accented letters take two units each. The leading "a" shifts them by one, so
    // whether the bound is even or odd, one of the two variants has a character straddling it.
    const struct {
        const char* name;
        std::u16string paragraph;
    } cases[] = {
        {"one unbroken run", repeated(u"a", 65'536)},
        {"words", repeated(u"word ", 20'000)},
        {"emoji", repeated(u"\U0001F600", 3'000)},
        {"odd start before emoji", u"a" + repeated(u"\U0001F600", 3'000)},
        {"combined letters", repeated(u"e\u0301", 3'000)},
        {"odd start before combined letters", u"a" + repeated(u"e\u0301", 3'000)},
    };
    for (const auto& c : cases) expectWholePieces(c.paragraph, c.name);
}

TEST(DisplayPieces, ACutFallsAfterASpaceWhereThereIsOne) {
    const std::u16string paragraph = repeated(u"word ", 1'000);
    for (const std::size_t cut : DisplayPieces::cuts(paragraph)) EXPECT_EQ(paragraph[cut - 1], u' ');
}

TEST(DisplayPieces, AParagraphThatFitsIsNotCut) {
    EXPECT_TRUE(DisplayPieces::cuts(repeated(u"a", pieceUnits)).empty());
    EXPECT_EQ(DisplayPieces::cuts(repeated(u"a", pieceUnits + 1)).size(), 1u);
}

}  // namespace display_pieces_tests
}  // namespace dovede
