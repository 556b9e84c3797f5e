// The number bound every JSON reader keeps: a run of number bytes outside strings past the
// bound is found wherever it lies, in whole text and in text read piece by piece, and
// nothing inside a string counts.

#include <gtest/gtest.h>

#include <string>

#include "core/support/types/JsonNumberLength.hpp"

namespace dovede {
namespace json_number_length_tests {

using JsonNumberLength::isWithinLimit;
using JsonNumberLength::Scanner;

TEST(JsonNumberLength, ANumberPastTheBoundIsFoundWhereverItLiesAndNothingInAStringCounts) {
    constexpr std::size_t limit = 8;
    const std::string filler(100, ' ');
    struct Case {
        const char* name;
        std::string text;
        bool within;
    };
    const Case cases[] = {
        {"a number at the bound", R"({"a":1.234567})", true},
        {"a number one byte past", R"({"a":1.2345678})", false},
        {"a negative number with an exponent past", R"([-1.5e+1234])", false},
        {"a number past, after a long text", filler + R"({"a":123456789})", false},
        {"a number past at the very end", filler + "123456789", false},
        {"a number past at the very start", "123456789" + filler, false},
        {"digits in a string", R"({"a":"1234567890123456789"})", true},
        {"digits after an escaped quote in a string", R"({"a":"\"1234567890123"})", true},
        {"digits after an escaped backslash ending a string", R"({"a":"\\",)" + filler + "[1234567890]}", false},
        {"numbers at the bound side by side", "[12345678,12345678," + filler + "12345678]", true},
        {"a key that is all digits", R"({"1234567890123":1})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isWithinLimit(c.text, limit), c.within);
        // Read piece by piece, split at every place: the same answer, and the number cut at
        // the bound.
        for (std::size_t split = 0; split <= c.text.size(); ++split) {
            Scanner scanner(limit);
            const std::size_t first = scanner.scan(std::string_view(c.text).substr(0, split));
            const std::size_t kept =
                first < split ? first : split + scanner.scan(std::string_view(c.text).substr(split));
            EXPECT_EQ(scanner.refused(), !c.within) << "split at " << split;
            if (!c.within) {
                // What was kept ends with the bound's worth of the number.
                ASSERT_GE(kept, limit);
                for (std::size_t at = kept - limit; at < kept; ++at) {
                    EXPECT_TRUE(JsonNumberLength::continuesNumber(c.text[at]));
                }
            } else {
                EXPECT_EQ(kept, c.text.size());
            }
        }
    }
}

TEST(JsonNumberLength, TheBoundIsFarPastAnyNumberTheApplicationWrites) {
    EXPECT_TRUE(isWithinLimit(R"({"a":-9223372036854775808,"b":18446744073709551615,"c":-2.2250738585072014e-308})"));
    EXPECT_TRUE(isWithinLimit("[" + std::string(JsonNumberLength::longestNumber, '1') + "]"));
    EXPECT_FALSE(isWithinLimit("[" + std::string(JsonNumberLength::longestNumber + 1, '1') + "]"));
}

}  // namespace json_number_length_tests
}  // namespace dovede
