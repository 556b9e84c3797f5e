#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/support/files/AttachmentPathComponentSanitizer.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {
namespace attachment_path_component_sanitizer_tests {

using AttachmentPathComponentSanitizer::sanitized;

TEST(AttachmentPathComponentSanitizer, MakesOneSafeComponent) {
    struct Case {
        std::string input;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {" report.pdf ", "report.pdf"},
        {"a/b:c", "a-b-c"},
        {"..notes.txt.", "notes.txt"},
        {"a -- b", "a - b"},
        {"my:file/name.txt", "my-file-name.txt"},
        {"line\tbreak\nname.txt", "line-break-name.txt"},
        {"\u00A0\u3000 spaced \u2028", "spaced"},
        {"soft\u00ADhyphen\u200Bzero", "soft-hyphen-zero"},  // format characters (Cf)
        {"caf\u00E9 r\u00E9sum\u00E9.pdf", "caf\u00E9 r\u00E9sum\u00E9.pdf"},
        {"inner  spaces . and.dots", "inner  spaces . and.dots"},
        {"attachment-blob.4f1c", "attachment-blob.4f1c"},
        // Hostile forms: traversal, separators, NUL, empty.
        {"..", std::nullopt},
        {".", std::nullopt},
        {"---", std::nullopt},
        {"/", std::nullopt},
        {"\\", std::nullopt},
        {"", std::nullopt},
        {" \t\n ", std::nullopt},
        {". - .", std::nullopt},
        {std::string("\0", 1), std::nullopt},
        {"../../etc/passwd", "etc-passwd"},
        {"..\\..\\windows\\win.ini", "windows-win.ini"},
        {"/absolute/path", "absolute-path"},
        {std::string("evil\0.txt", 9), "evil-.txt"},
        {"C:\\x", "C-x"},
        {"\xFF\xFEname", "\uFFFD\uFFFDname"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(sanitized(c.input), c.expected);
    }
}

TEST(AttachmentPathComponentSanitizer, CutsVeryLongNamesToAFileNameWithRoomForStaging) {
    // 300 two-byte scalars: the cut must not split one.
    std::string accented;
    for (int i = 0; i < 300; ++i) accented += "\u00E9";
    auto result = sanitized(accented + ".pdf");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->size(), AttachmentPathComponentSanitizer::maximumByteLength);
    EXPECT_TRUE(text::isValidUTF8(*result));
    EXPECT_LE(("." + *result + ".tmp").size(), 255u);

    // A cut that lands on trailing separators trims them again.
    std::string padded(249, 'a');
    padded += ". -----b";
    EXPECT_EQ(sanitized(padded), std::string(249, 'a'));

    std::string exact(250, 'x');
    EXPECT_EQ(sanitized(exact), exact);
}

TEST(AttachmentPathComponentSanitizer, ResultsAreFixedPointsAndNeverTraverse) {
    const std::string inputs[] = {"../a", "a/..", "...", "a\\..\\b", " ..-.. ", "\u202Eexe.txt", "x\r\ny"};
    for (const auto& input : inputs) {
        SCOPED_TRACE(input);
        auto once = sanitized(input);
        if (!once) continue;
        EXPECT_EQ(sanitized(*once), once);
        EXPECT_EQ(once->find('/'), std::string::npos);
        EXPECT_EQ(once->find('\\'), std::string::npos);
        EXPECT_EQ(once->find('\0'), std::string::npos);
        EXPECT_NE(*once, "..");
        EXPECT_NE(once->front(), '.');
    }
}

}  // namespace attachment_path_component_sanitizer_tests
}  // namespace dovede
