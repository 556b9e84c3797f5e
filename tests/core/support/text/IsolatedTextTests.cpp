/*
 * Checks how text from elsewhere is made fit to draw inside a label. Control characters, direction
 * marks and line separators are first written out as visible codes, then the result is wrapped in
 * a pair of isolate marks so that its direction does not affect the text around it. The bounded
 * form also cuts long names, and its test strips the marks again before comparing.
 */
#include <gtest/gtest.h>

#include "core/support/text/IsolatedText.hpp"

namespace dovede {
namespace isolated_text_tests {

TEST(IsolatedText, ControlsAreWrittenOutAndEverythingElseKept) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // Each broken byte becomes its own U+FFFD: the cut-off sequence E2 80 gives two, not one. Only
    // the escape character itself is written out, so the "[31m" after it stays as ordinary text.
    const Case cases[] = {
        {"", ""},
        {"Ann", "Ann"},
        {"\u05D3\u05E0\u05D4 and \u00E9", "\u05D3\u05E0\u05D4 and \u00E9"},  // right-to-left letters stay letters
        {"\u202Egnp.exe", "[U+202E]gnp.exe"},
        {"a\u202Ab\u202Bc\u202Cd\u202De", "a[U+202A]b[U+202B]c[U+202C]d[U+202D]e"},
        {"\u2066\u2067\u2068\u2069", "[U+2066][U+2067][U+2068][U+2069]"},
        {"\u200E\u200F\u061C", "[U+200E][U+200F][U+061C]"},
        {"zero\u200Bwidth", "zero\u200Bwidth"},  // not a direction control
        {"bad\xFF\xC0", "bad\uFFFD\uFFFD"},
        {"cut\xE2\x80", "cut\uFFFD\uFFFD"},
        {"emoji \U0001F600", "emoji \U0001F600"},
        // Control characters would draw as boxes, or nothing.
        {"tab\there", "tab[U+0009]here"},
        {"two\nlines\r", "two[U+000A]lines[U+000D]"},
        {"bell\x07 del\x7F", "bell[U+0007] del[U+007F]"},
        {"c1\u0085\u009B", "c1[U+0085][U+009B]"},
        {"\x1B[31mred", "[U+001B][31mred"},
        // A label breaks its line at these, and would show only the first part.
        {"Spring\u2028catalogue", "Spring[U+2028]catalogue"},
        {"one\u2029two", "one[U+2029]two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsolatedText::withVisibleControls(c.text), c.shown);
        // The text's own isolate marks have been written out by now, so a U+2069 inside it cannot
        // close the wrapping early.
        EXPECT_EQ(IsolatedText::isolated(c.text), std::string("\u2068") + c.shown + "\u2069");
    }
}

// Counts characters by skipping UTF-8 continuation bytes, which have the form 10xxxxxx. For é,
// bytes C3 A9, only C3 is counted, giving 1.
std::size_t codePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

// The isolate marks stripped: what the label draws.
std::string inside(const std::string& shown) {
    const std::string open = "\u2068";
    const std::string close = "\u2069";
    // An ASSERT cannot be used in a function that returns a value, so a missing mark is recorded
    // as a failure and the function carries on.
    EXPECT_TRUE(shown.starts_with(open) && shown.ends_with(close)) << shown;
    return shown.substr(open.size(), shown.size() - open.size() - close.size());
}

TEST(IsolatedText, BoundedNamesAreIsolatedAndCutToTheBoundWithAnEllipsis) {
    const std::size_t bound = IsolatedText::boundedLength;
    const std::string atBound(bound, 'a');
    const std::string overBound(bound + 1, 'a');
    const std::string huge(100000, 'n');
    const std::string wideAtBound = [&] {
        std::string text;
        // Two bytes for each character make this twice the bound in bytes, so it would be cut if
        // bytes were counted.
        for (std::size_t at = 0; at < bound; ++at) text += "\u00E9";
        return text;
    }();
    const std::string controlsOnly = [] {
        std::string text;
        for (int at = 0; at < 1000; ++at) text += "\u202E";
        return text;
    }();
    struct Case {
        const char* label;
        std::string text;
        std::string shown;
    };
    // The ellipsis takes one of the places within the bound, which is why a cut name keeps bound -
    // 1 letters.
    const Case cases[] = {
        {"short", "Ana", "Ana"},
        {"override written out", "\u202Eoll\u202C", "[U+202E]oll[U+202C]"},
        {"escape written out", "\x1B]0;x\x07", "[U+001B]]0;x[U+0007]"},
        {"separator written out", "Spring\u2028cat", "Spring[U+2028]cat"},
        {"exactly at the bound stays whole", atBound, atBound},
        {"one over the bound is cut", overBound, std::string(bound - 1, 'a') + "\u2026"},
        {"a long name is cut", huge, std::string(bound - 1, 'n') + "\u2026"},
        {"characters, not bytes, are counted", wideAtBound, wideAtBound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(inside(IsolatedText::bounded(c.text)), c.shown);
    }
    // A written-out control is never cut through: the cut falls before it.
    const std::string cut = inside(IsolatedText::bounded(controlsOnly));
    EXPECT_TRUE(cut.ends_with("[U+202E]\u2026")) << cut.substr(cut.size() - 20);
    // At most the bound, not exactly: a written-out control is eight characters long, so cutting
    // before one can leave places unused.
    EXPECT_LE(codePoints(cut), bound);
    // No raw override may be left either, since a single one would still turn the text drawn after
    // it.
    EXPECT_EQ(cut.find("\u202E"), std::string::npos);
}

}  // namespace isolated_text_tests
}  // namespace dovede
