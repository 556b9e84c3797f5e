/*
 * Checks which area of the sheet each preview kind is shown in, and what text appears for the
 * bytes read from a file. The text depends on both those bytes and the recorded file size, so a
 * cut is noticed even when the bytes alone look complete.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/projections/attachments/AttachmentPreviewPresentation.hpp"

namespace dovede {
namespace attachment_preview_presentation_tests {

namespace P = AttachmentPreviewPresentation;

TEST(AttachmentPreviewPresentation, OnlyImagesAndTextArePreviewedInTheSheet) {
    EXPECT_EQ(P::area(AttachmentPreviewKind::image), P::Area::image);
    EXPECT_EQ(P::area(AttachmentPreviewKind::text), P::Area::text);
    for (auto kind : {AttachmentPreviewKind::pdf, AttachmentPreviewKind::nativeApp, AttachmentPreviewKind::unsupported}) {
        EXPECT_EQ(P::area(kind), P::Area::message);
    }
}

TEST(AttachmentPreviewPresentation, TextIsShownUpToTheLimitAndSaysWhenItWasCut) {
    const std::string limit(P::textByteLimit, 'a');
    const std::string note = "\n\nPreview truncated.";
    // "é" is two bytes: the last one read is cut off by the limit.
    const std::string cutAccent = std::string(P::textByteLimit - 1, 'a') + "\xC3";
    struct Case {
        const char* name;
        std::optional<std::string> read;
        std::int64_t recorded;
        std::string shown;
    };
    // A recorded size above the number of bytes read adds the note: 5 bytes of "short" against
    // 1,000,000 do, while the accents row has 3 + 2 + 1 + 3 = 9 bytes against 9 and does not.
    const std::vector<Case> cases{
        {"exactly the limit", limit, std::int64_t(P::textByteLimit), limit},
        {"one byte over the limit", limit, std::int64_t(P::textByteLimit) + 1, limit + note},
        {"an empty file", std::string(), 0, ""},
        {"a short file recorded as large", std::string("short"), 1'000'000, "short" + note},
        {"accents", std::string("café ☕"), 9, "café ☕"},
        {"not UTF-8 (Latin-1)", std::string("caf\xE9"), 4, "Text preview could not be loaded."},
        {"a file that could not be read", std::nullopt, 10, "Text preview could not be loaded."},
        {"a character cut by the limit", cutAccent, std::int64_t(P::textByteLimit) + 1,
         std::string(P::textByteLimit - 1, 'a') + note},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The view borrows from the row's string, which outlives the call. An empty file stays
        // distinct from a failed read, which is nullopt.
        const auto read = c.read ? std::optional<std::string_view>(*c.read) : std::nullopt;
        EXPECT_EQ(P::text(read, c.recorded), c.shown);
    }
}

}  // namespace attachment_preview_presentation_tests
}  // namespace dovede
