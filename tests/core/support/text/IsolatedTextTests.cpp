#include <gtest/gtest.h>

#include "core/support/text/IsolatedText.hpp"

namespace dovede {
namespace isolated_text_tests {

TEST(IsolatedText, ControlsAreWrittenOutAndEverythingElseKept) {
    struct Case {
        const char* text;
        const char* shown;
    };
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsolatedText::withVisibleControls(c.text), c.shown);
        EXPECT_EQ(IsolatedText::isolated(c.text), std::string("\u2068") + c.shown + "\u2069");
    }
}

}  // namespace isolated_text_tests
}  // namespace dovede
