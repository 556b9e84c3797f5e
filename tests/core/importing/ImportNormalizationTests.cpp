/*
 * Pins down the text rules that imports compare by: which characters are trimmed, when two
 * spellings count as equal, how length is measured and which strings are decimals. The tests share
 * no state and feed UTF-8 literals straight to the functions. Header identities build on the
 * trimming and composition expected of generic ones and add case folding.
 */
#include <gtest/gtest.h>

#include "core/importing/ImportDecimal.hpp"
#include "core/importing/ImportNormalization.hpp"

namespace dovede {
namespace import_normalization_tests {

TEST(ImportNormalization, TheTrimSetIsSpaceSeparatorsLineAndParagraphSeparatorsAndTheControls) {
    const char32_t trimmed[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x2005,
                                0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (char32_t c : trimmed) EXPECT_TRUE(ImportNormalization::isTrimmed(c)) << std::hex << static_cast<int>(c);
    // Near misses of the trim set: 0x08 and 0x0E lie just outside tab to carriage return, and
    // zero-width characters stay because they are not space separators.
    const char32_t kept[] = {0x08, 0x0E, 0x1C, 0x1F, 0x180E, 0x200B, 0x200D, 0x2060, 0xFEFF, 'a', 0x0301};
    for (char32_t c : kept) EXPECT_FALSE(ImportNormalization::isTrimmed(c)) << std::hex << static_cast<int>(c);

    struct Case {
        const char* label;
        std::string text;
        std::string expected;
    };
    // Some literals are split in two because a hex escape swallows every hex digit after it:
    // "\x8Ba" would be read as one oversized escape.
    const Case cases[] = {
        {"no-break spaces and line separators", "\xC2\xA0\xE2\x80\xA8 a b \xC2\x85\xE3\x80\x80", "a b"},
        {"zero-width space stays", "\xE2\x80\x8B" "a ", "\xE2\x80\x8B" "a"},
        {"a mark after a space stays", "a \xCC\x81", "a \xCC\x81"},
        {"only white space", " \t\r\n\xE2\x80\xA9", ""},
        {"a stray byte is never trimmed", " \xFF ", "\xFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ImportNormalization::trimmed(c.text), c.expected);
        // Blank must mean exactly that trimming leaves nothing, so both functions have to share
        // one trim set.
        EXPECT_EQ(ImportNormalization::isBlank(c.text), c.expected.empty());
    }
}

TEST(ImportNormalization, IdentitiesComposeAndHeadersAlsoFoldCase) {
    EXPECT_EQ(ImportNormalization::genericIdentity("  Cafe\xCC\x81\n"), "Caf\xC3\xA9");
    EXPECT_EQ(ImportNormalization::genericIdentity("Done"), "Done");
    EXPECT_EQ(ImportNormalization::header("\tSTATUS "), "status");
    EXPECT_EQ(ImportNormalization::header(" \r\n "), "");
    EXPECT_EQ(ImportNormalization::header("E\xCC\x81TAT"), "\xC3\xA9tat");
    // Default folding, not the Turkic rule: dotted capital I keeps its dot as a mark.
    EXPECT_EQ(ImportNormalization::header("I"), "i");
    // Full folding can lengthen text: the single sharp s becomes two letters.
    EXPECT_EQ(ImportNormalization::header("STRA\xC3\x9F" "E"), "strasse");
    // Widths and accents are not folded.
    EXPECT_EQ(ImportNormalization::header("\xEF\xBC\xA1"), "\xEF\xBD\x81");
    EXPECT_NE(ImportNormalization::header("\xC3\xA9"), "e");
    for (const char* text : {"Issue Type", " \xC3\x89tat ", "\xC4\xB0"}) {
        EXPECT_EQ(ImportNormalization::jiraIdentity(text), ImportNormalization::header(text));
    }
}

TEST(ImportNormalization, MeasuresAndEquivalence) {
    // Four scalars taking 1, 2, 3 and 4 bytes in UTF-8, hence 10 bytes.
    EXPECT_EQ(ImportNormalization::scalarCount("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), 4u);
    EXPECT_EQ(ImportNormalization::byteCount("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), 10u);
    EXPECT_TRUE(ImportNormalization::canonicallyEqual("Cafe\xCC\x81", "Caf\xC3\xA9"));
    // U+037E, the Greek question mark, canonically decomposes to a semicolon.
    EXPECT_TRUE(ImportNormalization::canonicallyEqual("\xCD\xBE", ";"));
    EXPECT_FALSE(ImportNormalization::canonicallyEqual("cafe", "Cafe"));
}

TEST(ImportNormalization, DecimalsTakeOneSignAndDigitsOnly) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> expected;
    };
    // The largest int64 parses, and one more gives nullopt instead of wrapping. Leading zeros are
    // accepted, but surrounding space is not trimmed here.
    const Case cases[] = {
        {"2", 2}, {"+2", 2}, {"-3", -3}, {"007", 7}, {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt}, {"", std::nullopt}, {"+", std::nullopt}, {"+-1", std::nullopt},
        {"1.5", std::nullopt}, {" 1", std::nullopt}, {"two", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(importDecimal(c.text), c.expected) << c.text;
}

}  // namespace import_normalization_tests
}  // namespace dovede
