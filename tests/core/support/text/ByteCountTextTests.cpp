/*
 * Checks the text shown for a file size: decimal units, the wording for zero and single bytes,
 * rounding, and negative counts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/support/text/ByteCountText.hpp"

namespace dovede {
namespace byte_count_text_tests {

TEST(ByteCountText, WritesFileSizesInDecimalUnits) {
    struct Case {
        std::int64_t bytes;
        std::string expected;
    };
    // Kilobytes are rounded to whole numbers, so 1'499 gives 1 KB and 1'500 gives 2 KB. Larger
    // units keep decimals, as in 52.4 MB and 1.25 GB, and drop trailing zeros.
    const Case cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1'000, "1 KB"},
        {1'499, "1 KB"},
        {1'500, "2 KB"},
        {999'499, "999 KB"},
        {999'999, "1 MB"},  // rounding carries into the next unit
        {1'000'000, "1 MB"},
        {52'428'800, "52.4 MB"},
        {52'428'801, "52.4 MB"},
        {1'250'000'000, "1.25 GB"},
        {2'000'000'000, "2 GB"},
        {1'500'000'000'000, "1.5 TB"},
        {-1'000, "-1 KB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ByteCountText::fileStyle(c.bytes), c.expected);
    }
}

}  // namespace byte_count_text_tests
}  // namespace dovede
