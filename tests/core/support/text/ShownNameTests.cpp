#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/support/text/ShownName.hpp"

namespace dovede {
namespace shown_name_tests {

struct Case {
    const char* name;
    std::string text;
    std::optional<std::string_view> fault;
    std::string cleaned;
};

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t index = 0; index < times; ++index) out += piece;
    return out;
}

// What a name may hold, and what is kept of outside text made into one.
TEST(ShownName, ANameIsOneLineOfVisibleTextOfBoundedLength) {
    const std::vector<Case> cases = {
        {"a plain name", "Ann Lee", std::nullopt, "Ann Lee"},
        {"letters past ASCII", "Zo\u00EB \u00C5ngstr\u00F6m", std::nullopt, "Zo\u00EB \u00C5ngstr\u00F6m"},
        {"right-to-left letters", "\u05D3\u05E0\u05D4", std::nullopt, "\u05D3\u05E0\u05D4"},
        {"spaces around it", "  Ann  ", std::nullopt, "Ann"},
        {"a terminal escape", "Ann\x1b[2J", ShownName::controlSentence, "Ann[2J"},
        {"a line break", "Ann\nAdmin", ShownName::controlSentence, "AnnAdmin"},
        {"a C1 control", "Ann\u0085", ShownName::controlSentence, "Ann"},
        {"DEL", "Ann\x7f", ShownName::controlSentence, "Ann"},
        {"a line separator", "Ann\u2028Admin", ShownName::controlSentence, "AnnAdmin"},
        {"bytes that are not UTF-8", "Ann\xff", ShownName::controlSentence, "Ann"},
        {"a right-to-left override", "\u202Edevorppa", ShownName::directionSentence, "devorppa"},
        {"an isolate", "Ann\u2066x\u2069", ShownName::directionSentence, "Annx"},
        {"a direction mark", "Ann\u200F", ShownName::directionSentence, "Ann"},
        {"only spaces", "   ", ShownName::requiredSentence, ""},
        {"only hidden characters", "\u202E\x1b", ShownName::controlSentence, ""},
        {"200 characters", repeated("\u00E9", 200), std::nullopt, repeated("\u00E9", 200)},
        {"201 characters", repeated("\u00E9", 201), ShownName::tooLongSentence, repeated("\u00E9", 200)},
        {"100,000 characters", repeated("a", 100'000), ShownName::tooLongSentence, repeated("a", 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownName::personNameFault(c.text), c.fault);
        EXPECT_EQ(ShownName::cleaned(c.text, ShownName::maximumPersonNameLength), c.cleaned);
        EXPECT_FALSE(ShownName::personNameFault(ShownName::cleaned(c.text, 200)) &&
                     !ShownName::cleaned(c.text, 200).empty());
    }
    // A cut never leaves a space at the end nor splits a character.
    EXPECT_EQ(ShownName::cleaned("Ann Lee", 4), "Ann");
    EXPECT_EQ(ShownName::cleaned("e\u0301e\u0301", 3), "e\u0301");
}

}  // namespace shown_name_tests
}  // namespace dovede
