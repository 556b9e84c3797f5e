/*
 * Checks how a long text is cut for display. Up to a bound counted in user-perceived characters
 * the text stays as it is; past the bound its start is kept and an ellipsis takes the last place.
 * Elided and isElided are asked about the same texts, so the two answers have to agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/support/text/ShownText.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {
namespace shown_text_tests {

std::string repeated(std::string_view unit, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += unit;
    return text;
}

constexpr std::string_view ellipsis = "\u2026";

TEST(ShownText, ATextWithinTheBoundIsShownUnchanged) {
    const std::string cases[] = {
        "",
        "Waiting on the vendor",
        repeated("a", ShownText::rowLength),
        // Many bytes, few characters: a flag is one character of eight bytes.
        repeated("\U0001F1EB\U0001F1F7", ShownText::rowLength),
        repeated("e\u0301", ShownText::rowLength),
        repeated("\r\n", ShownText::rowLength),
    };
    for (const auto& text : cases) {
        // The label takes the first 40 bytes and may split a character, which does no harm because
        // it is not compared with anything.
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_EQ(ShownText::elided(text), text);
        EXPECT_FALSE(ShownText::isElided(text));
    }
}

// The ellipsis counts toward the bound, so at most rowLength - 1 characters of the text remain.
// The cases with written counts hold only for a bound of 280: 92 * 3 + 2 = 278 characters plus the
// dropped space make 279, as do 69 * 4 + 3 Hebrew letters. In the line ends case everything before
// the cut is white space, so the ellipsis stands alone.
TEST(ShownText, ALongTextShowsItsStartInWholeCharactersEndingInAnEllipsis) {
    const struct {
        const char* name;
        std::string text;
        std::string start;
    } cases[] = {
        {"one unbroken run", std::string(250'000, 'x'), std::string(ShownText::rowLength - 1, 'x')},
        {"one over the bound", std::string(ShownText::rowLength + 1, 'y'), std::string(ShownText::rowLength - 1, 'y')},
        {"flags", repeated("\U0001F1EB\U0001F1F7", 10'000), repeated("\U0001F1EB\U0001F1F7", ShownText::rowLength - 1)},
        {"letters with marks", repeated("e\u0301", 10'000), repeated("e\u0301", ShownText::rowLength - 1)},
        {"line ends", repeated("\r\n", 10'000), ""},
        {"words, the space at the cut dropped", repeated("ab ", 1'000), repeated("ab ", 92) + "ab"},
        {"right to left", repeated("\u05E9\u05DC\u05D5\u05DD", 5'000), repeated("\u05E9\u05DC\u05D5\u05DD", 69) + "\u05E9\u05DC\u05D5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = ShownText::elided(c.text);
        EXPECT_TRUE(ShownText::isElided(c.text));
        EXPECT_EQ(shown, c.start + std::string(ellipsis));
        EXPECT_LE(text::graphemeCount(shown), ShownText::rowLength);
        EXPECT_TRUE(text::isValidUTF8(shown));
    }
}

TEST(ShownText, ABoundOfItsOwnAndBrokenBytesAreKeptToWholeCharacters) {
    EXPECT_EQ(ShownText::elided("abcdef", 4), "abc\u2026");
    EXPECT_EQ(ShownText::elided("abcd", 4), "abcd");
    // A four-byte letter cut by the bytes read is left out whole, never half written.
    const std::string text = repeated("\U0001F600", 5'000);
    const std::string shown = ShownText::elided(text, 10);
    EXPECT_EQ(shown, repeated("\U0001F600", 9) + std::string(ellipsis));
    // Bytes that are not UTF-8 are shown as replacement characters.
    const std::string broken = "bad\xFF" + std::string(1'000, 'z');
    // Six characters: three letters, one replacement for the single bad byte, one z and the
    // ellipsis.
    EXPECT_EQ(ShownText::elided(broken, 6), "bad\uFFFDz\u2026");
}

}  // namespace shown_text_tests
}  // namespace dovede
