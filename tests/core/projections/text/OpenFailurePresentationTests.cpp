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

// Every sentence names what it was given bounded, whatever its length: a page-long address
// costs the sentence a name's length, its start still there to be recognised.
TEST(OpenFailurePresentation, NamesTheTargetBoundedWhateverItsLength) {
    const std::string longAddress = "-https://example.com/" + std::string(1'000'000, 'a');
    const std::string longPath = "/home/ann/" + std::string(1'000'000, 'b') + ".pdf";
    const std::string sentences[] = {
        *OpenFailurePresentation::refusal(longAddress, true),
        *OpenFailurePresentation::refusal(longAddress.substr(1), false),
        OpenFailurePresentation::noApplication(longPath),
        OpenFailurePresentation::tooManyRunning(longPath, 8),
    };
    for (const std::string& sentence : sentences) {
        SCOPED_TRACE(sentence.substr(0, 80));
        EXPECT_LT(sentence.size(), std::size_t{2000});
        EXPECT_TRUE(sentence.find("\u2068-https://example.com/aaa") != std::string::npos ||
                    sentence.find("\u2068https://example.com/aaa") != std::string::npos ||
                    sentence.find("\u2068/home/ann/bbb") != std::string::npos);
        EXPECT_NE(sentence.find("\u2026\u2069"), std::string::npos);
    }
    EXPECT_EQ(OpenFailurePresentation::tooManyRunning("plan.pdf", 8),
              "Dovede did not open \u2068plan.pdf\u2069: it is still waiting on 8 apps it started for other files and "
              "links. Close one of them and try again.");
}

}  // namespace open_failure_presentation_tests
}  // namespace dovede
