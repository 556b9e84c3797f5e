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
    EXPECT_TRUE(JsonNesting::isWithinLimit(std::string(256, '[') + std::string(256, ']')));
    EXPECT_FALSE(JsonNesting::isWithinLimit(std::string(257, '{')));
}

}  // namespace json_nesting_tests
}  // namespace dovede
