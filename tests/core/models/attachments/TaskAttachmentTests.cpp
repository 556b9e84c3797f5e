/*
 * Pins the JSON form of a task attachment, the raw texts of its two kind enums, and the choice of
 * a file icon. The JSON tests start from one sample attachment and its exact canonical text, then
 * remove or replace a single key to see which decoding error comes back. The icon test is a table
 * from file name and preview kind to icon name. Stored data depends on the spellings used here, so
 * changing a raw value or a key changes what can be read back.
 */
#include <gtest/gtest.h>

#include "core/models/attachments/AttachmentPreviewKindJson.hpp"
#include "core/models/attachments/AttachmentStorageKindJson.hpp"
#include "core/models/attachments/TaskAttachmentJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace task_attachment_tests {

using testing::quoted;

using Kind = json::DecodingError::Kind;

// The reference date is 2001-01-01T00:00:00Z: 9272 days of 86400 seconds plus 43200 for noon give
// 801144000.
const Instant kNoon = Instant::fromReferenceSeconds(801'144'000);  // 2026-05-22T12:00:00Z

// The size of 5000000000 is above 4294967295, so a byte count squeezed into 32 bits anywhere on
// the way to JSON and back would show up as a mismatch.
TaskAttachment attachment(std::optional<PersonID> createdBy) {
    return TaskAttachment{AttachmentID("attachment.1"), WorkItemID("work.a"), AttachmentBlobID("blob.1"),
                          "Plan v2.pdf", "application/pdf", 5'000'000'000, AttachmentPreviewKind::pdf,
                          AttachmentStorageKind::remoteMissing, kNoon, std::move(createdBy)};
}

// Compared as plain text, so the keys must stand in alphabetical order with no spaces. It doubles
// as the valid starting object for the decoding tests below.
constexpr const char* kWithoutCreator =
    R"({"blobID":"blob.1","byteSize":5000000000,"contentType":"application/pdf","createdAt":"2026-05-22T12:00:00Z",)"
    R"("filename":"Plan v2.pdf","id":"attachment.1","previewKind":"pdf","storageKind":"remoteMissing",)"
    R"("workItemID":"work.a"})";

TEST(TaskAttachment, CreatorIsWrittenOnlyWhenPresent) {
    EXPECT_EQ(testing::canonicalJSON(attachment(std::nullopt)), kWithoutCreator);
    EXPECT_EQ(testing::roundTrip(attachment(std::nullopt)), attachment(std::nullopt));

    const auto withCreator = attachment(PersonID("person.x"));
    EXPECT_EQ(testing::canonicalJSON(withCreator),
              R"({"blobID":"blob.1","byteSize":5000000000,"contentType":"application/pdf",)"
              R"("createdAt":"2026-05-22T12:00:00Z","createdBy":"person.x","filename":"Plan v2.pdf",)"
              R"("id":"attachment.1","previewKind":"pdf","storageKind":"remoteMissing","workItemID":"work.a"})");
    EXPECT_EQ(testing::roundTrip(withCreator), withCreator);
    EXPECT_NE(withCreator, attachment(std::nullopt));

    // A null creator must read the same as a missing one, and an unknown key must not make
    // decoding fail. Both are put into one object, which has to equal the attachment without a
    // creator.
    auto nullCreator = testing::parseJson(kWithoutCreator);
    nullCreator["createdBy"] = nullptr;
    nullCreator["thumbnail"] = "ignored";
    auto decoded = json::decode<TaskAttachment>(nullCreator);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, attachment(std::nullopt));
}

TEST(TaskAttachment, NineKeysAreRequiredAndKindsMustBeKnown) {
    // These are the keys of the sample without a creator; createdBy is left out because it may be
    // absent.
    for (const char* key : {"id", "workItemID", "blobID", "filename", "contentType", "byteSize", "previewKind",
                            "storageKind", "createdAt"}) {
        SCOPED_TRACE(key);
        // Parsed afresh for each key so that exactly one is missing. Reusing the object would pile
        // up the removals, and a later key could pass on the strength of an earlier one.
        auto object = testing::parseJson(kWithoutCreator);
        object.erase(key);
        auto decoded = json::decode<TaskAttachment>(object);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, Kind::keyNotFound);
    }

    struct Case {
        const char* key;
        const char* value;
        Kind kind;
    };
    // The values are JSON source text, so R"("12")" is a string where a number belongs. A wrong
    // JSON type gives typeMismatch, while a string outside the vocabulary gives dataCorrupted;
    // "PDF" fails that way because the raw text is "pdf". The creator is optional but not lenient:
    // a number there is an error and is not treated as absent.
    const Case cases[] = {
        {"byteSize", R"("12")", Kind::typeMismatch},
        {"previewKind", R"("PDF")", Kind::dataCorrupted},
        {"storageKind", R"("remote")", Kind::dataCorrupted},
        {"createdBy", "7", Kind::typeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto object = testing::parseJson(kWithoutCreator);
        object[c.key] = testing::parseJson(c.value);
        auto decoded = json::decode<TaskAttachment>(object);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
        // The path must name the offending key itself, so a failure deep in a record can be traced
        // to its field.
        EXPECT_EQ(decoded.error().codingPath, c.key);
    }
}

TEST(TaskAttachment, KindsHaveExactRawTextsAndPreviewTitles) {
    struct Preview {
        AttachmentPreviewKind kind;
        const char* raw;
        const char* title;
    };
    // Raw text and title are separate vocabularies: nativeApp is titled "App" and unsupported is
    // titled "File", so neither can be derived from the other by changing case.
    const Preview previews[] = {
        {AttachmentPreviewKind::image, "image", "Image"},
        {AttachmentPreviewKind::pdf, "pdf", "PDF"},
        {AttachmentPreviewKind::text, "text", "Text"},
        {AttachmentPreviewKind::nativeApp, "nativeApp", "App"},
        {AttachmentPreviewKind::unsupported, "unsupported", "File"},
    };
    for (const auto& p : previews) {
        SCOPED_TRACE(p.raw);
        EXPECT_EQ(fromRawValue<AttachmentPreviewKind>(p.raw), p.kind);
        EXPECT_EQ(title(p.kind), p.title);
        EXPECT_EQ(testing::canonicalJSON(p.kind), quoted(p.raw));
    }
    // The storage kinds have no title to check, so each text is taken through the enum and back,
    // then through JSON.
    for (const char* raw : {"local", "remotePending", "remoteAvailable", "remoteMissing"}) {
        SCOPED_TRACE(raw);
        auto kind = fromRawValue<AttachmentStorageKind>(raw);
        ASSERT_TRUE(kind);
        EXPECT_EQ(rawValue(*kind), raw);
        EXPECT_EQ(testing::roundTrip(*kind), *kind);
    }
    // Raw texts are matched with case. "Image" is the title of a preview kind, and a title must
    // not be accepted as a raw value.
    EXPECT_FALSE(fromRawValue<AttachmentPreviewKind>("Image"));
    EXPECT_FALSE(fromRawValue<AttachmentStorageKind>("Local"));
}

TEST(TaskAttachment, FileIconComesFromTheLastExtensionThenThePreviewKind) {
    using P = AttachmentPreviewKind;
    struct Case {
        const char* filename;
        P kind;
        const char* icon;
    };
    // Rows pair a name with a preview kind that would give another icon wherever that proves which
    // one decided. "backup.tar.gz" is looked up as gz, and "archive.zip/notes" has no extension
    // because the zip belongs to the folder. Blanks around the extension are dropped, so
    // "notes.TXT " is found as txt. Near misses stay unknown: tiff is in the table but tif is not,
    // so "photo.tif" uses its kind.
    const Case cases[] = {
        // One extension of each group; the preview kind is ignored when the extension is known.
        {"scan.JPG", P::unsupported, "photo"},
        {"a.jpeg", P::unsupported, "photo"},
        {"a.png", P::unsupported, "photo"},
        {"a.gif", P::unsupported, "photo"},
        {"a.heic", P::unsupported, "photo"},
        {"a.webp", P::unsupported, "photo"},
        {"a.tiff", P::unsupported, "photo"},
        {"a.pdf", P::image, "doc.richtext"},
        {"notes.TXT ", P::unsupported, "doc.text"},
        {"a.text", P::unsupported, "doc.text"},
        {"README.md", P::unsupported, "doc.text"},
        {"a.markdown", P::unsupported, "doc.text"},
        {"a.log", P::unsupported, "doc.text"},
        {"a.csv", P::text, "curlybraces.square"},
        {"a.json", P::text, "curlybraces.square"},
        {"a.xml", P::text, "curlybraces.square"},
        {"a.yaml", P::text, "curlybraces.square"},
        {"a.yml", P::text, "curlybraces.square"},
        {"a.doc", P::nativeApp, "doc.text"},
        {"letter.docx", P::nativeApp, "doc.text"},
        {"a.pages", P::nativeApp, "doc.text"},
        {"a.rtf", P::nativeApp, "doc.text"},
        {"a.xls", P::nativeApp, "tablecells"},
        {"a.xlsx", P::nativeApp, "tablecells"},
        {"budget.numbers", P::nativeApp, "tablecells"},
        {"a.ppt", P::nativeApp, "rectangle.on.rectangle"},
        {"a.pptx", P::nativeApp, "rectangle.on.rectangle"},
        {"deck.key", P::nativeApp, "rectangle.on.rectangle"},
        {"a.zip", P::unsupported, "archivebox"},
        {"backup.tar.gz", P::unsupported, "archivebox"},
        {"a.tar", P::unsupported, "archivebox"},
        {"a.7z", P::unsupported, "archivebox"},
        {"a.mp3", P::unsupported, "waveform"},
        {"a.wav", P::unsupported, "waveform"},
        {"a.m4a", P::unsupported, "waveform"},
        {"a.aac", P::unsupported, "waveform"},
        {"a.mov", P::unsupported, "film"},
        {"a.mp4", P::unsupported, "film"},
        {"a.m4v", P::unsupported, "film"},
        // Unknown or missing extensions fall through to the preview kind.
        {"Makefile", P::image, "photo"},
        {"Makefile", P::pdf, "doc.richtext"},
        {"Makefile", P::text, "doc.text"},
        {"Makefile", P::nativeApp, "doc"},
        {"Makefile", P::unsupported, "questionmark.document"},
        {"logo.svg", P::image, "photo"},
        {"logo.svg", P::nativeApp, "doc"},
        {"photo.tif", P::unsupported, "questionmark.document"},
        {"photo.jfif", P::unsupported, "questionmark.document"},
        {"trailing.", P::text, "doc.text"},
        {"", P::unsupported, "questionmark.document"},
        // Only the last path component counts, and its last extension.
        {"archive.zip/notes", P::unsupported, "questionmark.document"},
        {"folder.v2/report.pdf", P::unsupported, "doc.richtext"},
        {"report.pdf.txt", P::unsupported, "doc.text"},
        {"report.txt.backup", P::unsupported, "questionmark.document"},
        // Lower-casing is Unicode-aware but the table holds ASCII only.
        {"x.M4A", P::unsupported, "waveform"},
        {"x.\tpng\n", P::unsupported, "photo"},
    };
    for (const auto& c : cases) {
        // Several rows share the name "Makefile", so the kind is added to tell them apart in a
        // failure message.
        SCOPED_TRACE(std::string(c.filename) + " / " + std::string(rawValue(c.kind)));
        EXPECT_EQ(TaskAttachment::fileIconName(c.filename, c.kind), c.icon);
    }
    // The member form uses the attachment's own name and kind; "Plan v2.pdf" also shows that a
    // space in the name does no harm.
    EXPECT_EQ(attachment(std::nullopt).fileIconName(), "doc.richtext");
}

}  // namespace task_attachment_tests
}  // namespace dovede
