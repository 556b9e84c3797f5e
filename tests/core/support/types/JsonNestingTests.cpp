/*
 * Checks the count of how deeply JSON text nests, made without parsing it. One group of cases asks
 * whether a whole text stays within a limit; the other feeds the same text in pieces to a Scanner,
 * which carries its state from one scan call to the next, and compares depth and elements with the
 * answer for the whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/support/types/JsonNesting.hpp"

namespace dovede {
namespace json_nesting_tests {

TEST(JsonNesting, CountsOnlyBracketsOutsideStrings) {
    struct Case {
        std::string name;
        std::string text;
        std::size_t limit;
        bool within;
    };
    const std::string deep = std::string(3, '[') + std::string(3, ']');
    // Depth is what is open at one time, not the number of brackets: the siblings case has five
    // opening brackets but reaches depth 2, while the mixed case opens four inside one another and
    // exceeds 3.
    const Case cases[] = {
        {"flat", R"({"a":1,"b":[1,2]})", 2, true},
        {"exactly at the limit", deep, 3, true},
        {"one over", deep, 2, false},
        {"objects and arrays mixed", R"({"a":[{"b":[]}]})", 3, false},
        {"siblings do not add up", "[[],[],[],[]]", 2, true},
        {"brackets in a string", R"(["[[[[{{{{"])", 1, true},
        {"escaped quote keeps the string open", R"(["\"[[[["])", 1, true},
        {"escaped backslash closes it", R"(["\\",[[]]])", 2, false},
        {"unclosed opening run", std::string(100'000, '['), 256, false},
        {"stray closers are the parser's business", "]]]][[", 2, true},
        {"empty", "", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonNesting::isWithinLimit(c.text, c.limit), c.within);
    }
    // Without a limit given, 256 levels pass and 257 do not, even when nothing is closed.
    EXPECT_TRUE(JsonNesting::isWithinLimit(std::string(256, '[') + std::string(256, ']')));
    EXPECT_FALSE(JsonNesting::isWithinLimit(std::string(257, '{')));
}

// Counted as a file's pieces arrive, the text holds what it holds whole, wherever the pieces
// are cut: inside a string, between a backslash and what it escapes, in a run of brackets.
TEST(JsonNesting, CountsTheSameWhereverTheTextIsCut) {
    const struct {
        const char* name;
        const char* text;
        std::size_t limit;
    } cases[] = {
        {"members and elements", R"({"a":1,"b":[1,2,{"c":[]}]})", 256},
        {"commas and brackets in strings", R"(["a,[b","{c,",[1]])", 256},
        {"escaped quotes and backslashes", R"(["",[","\",[[1,2]],"\\"[,"])", 256},
        {"deeper than the limit, then more", "[[[[1,2],3],4],5,[6,7]]", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string_view text(c.text);
        const auto whole = JsonNesting::extent(text, c.limit);
        // Both ends are included, so an empty piece before or after the text must change nothing.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE(cut);
            JsonNesting::Scanner scanner(c.limit);
            scanner.scan(text.substr(0, cut));
            scanner.scan(text.substr(cut));
            EXPECT_EQ(scanner.extent().depth, whole.depth);
            EXPECT_EQ(scanner.extent().elements, whole.elements);
        }
        JsonNesting::Scanner byteByByte(c.limit);
        // The view points at the loop's own byte, so the scanner has to carry on from its state
        // and not from earlier text.
        for (const char b : text) byteByByte.scan(std::string_view(&b, 1));
        EXPECT_EQ(byteByByte.extent().elements, whole.elements);
    }
}

}  // namespace json_nesting_tests
}  // namespace dovede
