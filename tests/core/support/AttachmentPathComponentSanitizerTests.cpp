#include <gtest/gtest.h>

#include "core/support/AttachmentPathComponentSanitizer.hpp"

namespace dovede {
namespace {

TEST(AttachmentPathComponentSanitizerTest, MakesOneSafeComponent) {
    struct Case {
        const char* name;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases{
        {" report.pdf ", "report.pdf"},
        {"a/b:c", "a-b-c"},
        {"..notes.txt.", "notes.txt"},
        {"a -- b", "a - b"},
        {"../../etc/passwd", "etc-passwd"},
        {"..\\..\\boot.ini", "boot.ini"},
        {"tab\there\x7f", "tab-here"},
        {"zero\u200Bwidth", "zero-width"},
        {"caf\u00e9 menu.pdf", "caf\u00e9 menu.pdf"},
        {"bad\xff" "byte", "bad\uFFFD" "byte"},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"---", std::nullopt},
        {" \n ", std::nullopt},
        {"/", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AttachmentPathComponentSanitizer::sanitized(c.name), c.expected);
    }
}

}  // namespace
}  // namespace dovede
