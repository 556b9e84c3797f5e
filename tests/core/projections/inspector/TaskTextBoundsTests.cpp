#include <gtest/gtest.h>

#include <string>

#include "core/projections/inspector/TaskTextBounds.hpp"

namespace dovede {
namespace task_text_bounds_tests {

namespace B = TaskTextBounds;

std::u16string repeated(std::u16string_view unit, std::size_t times) {
    std::u16string text;
    text.reserve(unit.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += unit;
    return text;
}

TEST(TaskTextBounds, ASummaryAdditionIsCutAtTheByteLimitOnAWholeCharacter) {
    struct Case {
        const char* name;
        std::u16string text, replaced, added;
        std::size_t kept;
        bool cut;
    };
    const std::u16string almost = repeated(u"a", 65'535);
    const Case cases[] = {
        {"fits exactly", u"", u"", repeated(u"a", 65'536), 65'536, false},
        {"one byte over", u"", u"", repeated(u"a", 65'537), 65'536, true},
        // "é" is two bytes: one byte of room keeps none of it.
        {"a two-byte letter does not fit one byte", almost, u"", u"é", 0, true},
        // U+1F600 is four bytes in two UTF-16 units: never half of it.
        {"a surrogate pair is kept whole or not at all", repeated(u"a", 65'534), u"", u"\U0001F600", 0, true},
        // "e" and a combining acute accent make one character of three bytes.
        {"a combined letter is not split from its mark", repeated(u"a", 65'534), u"", u"e\u0301", 0, true},
        {"the letter before a cut combined letter is kept", repeated(u"a", 65'533), u"", u"xe\u0301", 1, true},
        {"the selection replaced makes room", almost, u"aaaa", u"bbbbb", 5, false},
        {"a full summary takes nothing more", repeated(u"a", 65'536), u"", u"b", 0, true},
        // A teammate's text from before the limit is shown and kept, but not added to.
        {"text already past the limit takes nothing", repeated(u"a", 70'000), u"", u"b", 0, true},
    };
    for (const Case& c : cases) {
        const B::Addition addition = B::summaryAddition(c.text, c.replaced, c.added);
        EXPECT_EQ(addition.keptUnits, c.kept) << c.name;
        EXPECT_EQ(addition.notice.has_value(), c.cut) << c.name;
    }
}

TEST(TaskTextBounds, ATitleAdditionIsCutAtTheCharacterLimit) {
    struct Case {
        const char* name;
        std::u16string text, added;
        std::size_t kept;
    };
    const Case cases[] = {
        {"fits exactly", repeated(u"a", 999), u"b", 1},
        {"cut at a thousand", u"", repeated(u"b", 1'500), 1'000},
        // Characters, not UTF-16 units: a thousand emoji fit, two units each.
        {"emoji count once each", u"", repeated(u"\U0001F600", 1'200), 2'000},
        {"full", repeated(u"a", 1'000), u"b", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(B::titleAddition(c.text, u"", c.added).keptUnits, c.kept) << c.name;
}

TEST(TaskTextBounds, TheNoticeSaysWhetherTheAdditionWasCutOrRefused) {
    EXPECT_EQ(B::summaryAddition(u"", u"", repeated(u"a", 65'537)).notice,
              "Cut to fit: a summary holds up to 65,536 bytes of text.");
    EXPECT_EQ(B::summaryAddition(repeated(u"a", 65'536), u"", u"b").notice,
              "The summary is full: it holds up to 65,536 bytes of text.");
    EXPECT_EQ(B::titleAddition(u"", u"", repeated(u"a", 1'001)).notice, "Cut to fit: a title holds up to 1,000 characters.");
    EXPECT_EQ(B::titleAddition(repeated(u"a", 1'000), u"", u"b").notice,
              "The title is full: it holds up to 1,000 characters.");
    EXPECT_FALSE(B::titleAddition(u"", u"", u"").notice.has_value());
}

TEST(TaskTextBounds, AHugeAdditionIsCutLikeAFullOne) {
    // Ten million units: only the part that could be kept is read.
    const std::u16string huge = repeated(u"ab cd", 2'000'000);
    const B::Addition addition = B::summaryAddition(u"", u"", huge);
    EXPECT_EQ(addition.keptUnits, 65'536u);
    EXPECT_TRUE(addition.notice.has_value());
}

TEST(TaskTextBounds, TextIsMeasuredAsItIsSaved) {
    EXPECT_EQ(B::utf8Bytes(u"aé€\U0001F600"), 1u + 2u + 3u + 4u);
    EXPECT_EQ(B::scalars(u"aé€\U0001F600"), 4u);
    // A lone surrogate is saved as the replacement character, three bytes.
    EXPECT_EQ(B::utf8Bytes(std::u16string(1, char16_t{0xD800})), 3u);
}

}  // namespace task_text_bounds_tests
}  // namespace dovede
