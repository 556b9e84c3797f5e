#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/projections/text/OpenFailurePresentation.hpp"

namespace dovede {
namespace open_failure_presentation_tests {

// Only a whole target that cannot pass for an option is handed to another program; the
// refusal names the target in an isolate of its own and says why.
TEST(OpenFailurePresentation, RefusesOptionsAndTargetsThatAreNotWhole) {
    const std::string option = ": it would be read as an option, not as a file or an address.";
    const std::string notWhole = ": it is not a full address or file path.";
    struct Case {
        const char* argument;
        bool whole;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"https://example.com/a?b=c", true, std::nullopt},
        {"/home/ann/plan.pdf", true, std::nullopt},
        // A dash inside, or past the start, is the target's own.
        {"/tmp/-rf", true, std::nullopt},
        {"--help", true, "Dovede did not open \u2068--help\u2069" + option},
        {"-", true, "Dovede did not open \u2068-\u2069" + option},
        {"--help", false, "Dovede did not open \u2068--help\u2069" + option},
        {"plan.pdf", false, "Dovede did not open \u2068plan.pdf\u2069" + notWhole},
        {"", false, "Dovede did not open \u2068\u2069" + notWhole},
        {"", true, "Dovede did not open \u2068\u2069" + notWhole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(OpenFailurePresentation::refusal(c.argument, c.whole), c.refusal);
    }
}

}  // namespace open_failure_presentation_tests
}  // namespace dovede
