#include <gtest/gtest.h>

#include "core/support/identity/Sha256.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {
namespace text_tests {

TEST(Text, TrimsUnicodeWhiteSpaceAndLineBreaksFromBothEnds) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"  Ann \n", "Ann"},
        {"\t\r\n", ""},
        {"", ""},
        {"\u00A0\u2003Ann Lee\u3000\u2028", "Ann Lee"},  // no-break, em and ideographic spaces, line separator
        {"\u0085x\u200B", "x\u200B"},                     // zero-width space is not white space
        {"a  b", "a  b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(text::trimmed(c.input), c.expected);
        EXPECT_EQ(text::isBlank(c.input), std::string(c.expected).empty());
    }
}

TEST(Text, CountsUserPerceivedCharacters) {
    EXPECT_EQ(text::graphemeCount("abc"), 3u);
    EXPECT_EQ(text::graphemeCount("a\r\nb"), 3u);
    EXPECT_EQ(text::graphemeCount("e\u0301"), 1u);                    // e + combining acute
    EXPECT_EQ(text::graphemeCount("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 1u);  // family emoji
    EXPECT_EQ(text::graphemeCount("\U0001F1E9\U0001F1EA"), 1u);       // flag
    EXPECT_EQ(text::unicodeScalarCount("e\u0301"), 2u);
    EXPECT_EQ(text::graphemeCount(""), 0u);
}

TEST(Text, ComparesCanonicallyAndFoldsCase) {
    EXPECT_TRUE(text::canonicallyEqual("caf\u00E9", "cafe\u0301"));
    EXPECT_FALSE(text::canonicallyEqual("cafe", "caf\u00E9"));
    // The texts furthest apart in length that are still one text: Hangul syllables written
    // as their jamo take three times the bytes; a Greek letter with three marks nearly so.
    std::string syllables;
    std::string jamo;
    for (int index = 0; index < 1000; ++index) {
        syllables += "\uD55C";
        jamo += "\u1112\u1161\u11AB";
    }
    EXPECT_EQ(jamo.size(), 3 * syllables.size());
    EXPECT_TRUE(text::canonicallyEqual(syllables, jamo));
    EXPECT_TRUE(text::canonicallyEqual("\u1FAF", "\u03A9\u0314\u0342\u0345"));
    // A page-long text is never one with a short one.
    EXPECT_FALSE(text::canonicallyEqual(std::string(250'000, 'x') + "\u00E9", "x\u00E9"));
    EXPECT_EQ(text::caseFolded("Stra\u00DFe"), "strasse");
    EXPECT_EQ(text::lowercased("\u00C9COLE"), "\u00E9cole");
    EXPECT_TRUE(text::isValidUTF8("caf\u00E9"));
    EXPECT_FALSE(text::isValidUTF8("\xC3\x28"));
}

// Blankness and case mapping settle ASCII text without decoding it; the same character
// after a non-ASCII one goes through the Unicode tables, and both must agree for every
// ASCII character (the separators 0x1C to 0x1F are not white space, nor is DEL).
TEST(Text, AnswersASCIIAsTheUnicodeTablesDo) {
    const std::string noBreakSpace = "\u00A0";  // white space, and outside ASCII
    const std::string eAcute = "\u00C9";
    for (int code = 0; code < 0x80; ++code) {
        const std::string character(1, static_cast<char>(code));
        SCOPED_TRACE(code);
        EXPECT_EQ(text::isBlank(character), text::isBlank(noBreakSpace + character));
        EXPECT_EQ(text::isBlank("  " + character + "\t"), text::isBlank(noBreakSpace + "  " + character + "\t"));
        EXPECT_EQ(eAcute + text::uppercased(character), text::uppercased(eAcute + character));
        EXPECT_EQ("\u00E9" + text::lowercased(character), text::lowercased(eAcute + character));
    }
    EXPECT_EQ(text::lowercased("Codex (Desktop) 2"), "codex (desktop) 2");
    EXPECT_EQ(text::uppercased("codex-1_z"), "CODEX-1_Z");
    EXPECT_FALSE(text::isBlank(" \u00A0x"));
    EXPECT_TRUE(text::isBlank(" \u00A0\u3000\n"));
}

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(sha256::hexDigest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256::hexDigest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Uuid, ParsesAndFormatsBothCases) {
    auto parsed = UUID::parse("a7045536-77ee-855f-a928-c5422ddb0987");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->uuidString(), "A7045536-77EE-855F-A928-C5422DDB0987");
    EXPECT_EQ(parsed->lowercaseString(), "a7045536-77ee-855f-a928-c5422ddb0987");
    EXPECT_EQ(UUID::parse("A7045536-77EE-855F-A928-C5422DDB0987"), parsed);
    for (const char* bad : {"", "a7045536-77ee-855f-a928-c5422ddb098", "a7045536x77ee-855f-a928-c5422ddb0987",
                            "g7045536-77ee-855f-a928-c5422ddb0987", "{a7045536-77ee-855f-a928-c5422ddb098}"}) {
        EXPECT_FALSE(UUID::parse(bad)) << bad;
    }
    const UUID fresh = UUID::random();
    EXPECT_NE(fresh, UUID::random());
    EXPECT_EQ(fresh.bytes[6] >> 4, 4);
}

}  // namespace text_tests
}  // namespace dovede
