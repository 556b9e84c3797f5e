/*
 * Pins down how an attachment gets its preview kind and its content type string. Table-driven
 * cases run the classifier on a bare filename, on an already resolved type paired with a filename,
 * and on a path looked up through a fake resolver. The recurring rule is precedence: a type with a
 * recognised family decides the kind, and the filename's extension decides only when there is no
 * such type. The fake also records its extension lookups, so the order of questions is checked
 * along with the answers.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/projections/attachments/AttachmentPreviewClassifier.hpp"

namespace dovede {
namespace attachment_preview_classifier_tests {

using Kind = AttachmentPreviewKind;
namespace Classifier = AttachmentPreviewClassifier;

// Both of the last two flags are set here, while the rich text type further down sets only the
// last one and is still expected to be text.
const UniformType plainText{"public.plain-text", "text/plain", false, false, true, true};
const UniformType png{"public.png", "image/png", true, false, false, false};
// With no MIME type and every family flag false, this value exercises two fallbacks: the content
// type string becomes the identifier, and the preview kind is left to the filename.
const UniformType noMime{"com.example.private", std::nullopt, false, false, false, false};

// Types the platform would report: by file path, then by extension.
struct FakeTypes final : AttachmentContentTypeResolving {
    std::map<std::string, UniformType> byFile;
    // The transparent comparator lets find take a string_view directly, without building a
    // temporary std::string key.
    std::map<std::string, UniformType, std::less<>> byExtension;
    // Mutable because the lookup that appends to it is const in the interface.
    mutable std::vector<std::string> askedExtensions;

    std::optional<UniformType> contentTypeOfFile(const std::string& path) const override {
        auto found = byFile.find(path);
        if (found == byFile.end()) return std::nullopt;
        return found->second;
    }
    std::optional<UniformType> contentTypeForExtension(std::string_view extension) const override {
        // Recorded before the search, so a lookup that finds nothing still counts as asked.
        askedExtensions.emplace_back(extension);
        auto found = byExtension.find(extension);
        if (found == byExtension.end()) return std::nullopt;
        return found->second;
    }
};

TEST(AttachmentPreviewClassifier, ByFilename) {
    struct Case {
        const char* name;
        Kind kind;
        const char* contentType;
    };
    // The rows also fix how the extension is read: case and a trailing space are ignored
    // ("Report.PDF " is a pdf), only the last suffix counts ("backup.tar.gz" is not known by
    // "tar"), and a dot in a folder name is no extension ("folder.png/notes"). A missing, empty or
    // unlisted extension gives nativeApp with application/octet-stream.
    const std::vector<Case> cases{
        {"photo.JPG", Kind::image, "image/jpeg"},      {"a.jpeg", Kind::image, "image/jpeg"},
        {"a.png", Kind::image, "image/png"},           {"a.gif", Kind::image, "image/gif"},
        {"a.heic", Kind::image, "image/heic"},         {"a.webp", Kind::image, "image/webp"},
        {"a.tiff", Kind::image, "image/tiff"},         {"Report.PDF ", Kind::pdf, "application/pdf"},
        {"a.txt", Kind::text, "text/plain"},           {"a.text", Kind::text, "text/plain"},
        {"server.log", Kind::text, "com.apple.log"},   {"a.md", Kind::text, "text/markdown"},
        {"a.markdown", Kind::text, "text/markdown"},   {"a.csv", Kind::text, "text/csv"},
        {"a.json", Kind::text, "application/json"},    {"a.xml", Kind::text, "application/xml"},
        {"a.yaml", Kind::text, "application/x-yaml"},  {"a.yml", Kind::text, "application/x-yaml"},
        {"a.doc", Kind::nativeApp, "application/msword"},
        {"a.docx", Kind::nativeApp, "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"a.xls", Kind::nativeApp, "application/vnd.ms-excel"},
        {"a.xlsx", Kind::nativeApp, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"a.ppt", Kind::nativeApp, "application/vnd.ms-powerpoint"},
        {"a.pptx", Kind::nativeApp, "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"a.pages", Kind::nativeApp, "application/x-iwork-pages-sffpages"},
        {"a.numbers", Kind::nativeApp, "application/x-iwork-numbers-sffnumbers"},
        {"a.key", Kind::nativeApp, "application/x-iwork-keynote-sffkey"},
        {"backup.tar.gz", Kind::nativeApp, "application/octet-stream"},
        {"Makefile", Kind::nativeApp, "application/octet-stream"},
        {"trailing.", Kind::nativeApp, "application/octet-stream"},
        {"folder.png/notes", Kind::nativeApp, "application/octet-stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Classifier::previewKindForFilename(c.name), c.kind);
        EXPECT_EQ(Classifier::contentTypeForFilename(c.name), c.contentType);
    }
}

TEST(AttachmentPreviewClassifier, ContentTypeString) {
    // The order of preference is MIME type, then identifier, with the generic binary type only
    // when there is no type at all.
    EXPECT_EQ(Classifier::contentTypeString(std::nullopt), "application/octet-stream");
    EXPECT_EQ(Classifier::contentTypeString(png), "image/png");
    EXPECT_EQ(Classifier::contentTypeString(noMime), "com.example.private");
}

TEST(AttachmentPreviewClassifier, TheTypeWinsOverTheName) {
    struct Case {
        const char* name;
        std::optional<UniformType> type;
        const char* filename;
        Kind kind;
    };
    const UniformType pdf{"com.adobe.pdf", "application/pdf", false, true, false, false};
    const UniformType richText{"public.rtf", "text/rtf", false, false, false, true};
    // In the first row the name alone would give nativeApp, yet the plain text type makes it text.
    // With noMime and "x.png" the type is present but has no family, so the extension makes it an
    // image.
    const std::vector<Case> cases{
        {"plain text named .docx", plainText, "notes.docx", Kind::text},
        {"image named .txt", png, "x.txt", Kind::image},
        {"pdf without extension", pdf, "scan", Kind::pdf},
        {"text family", richText, "letter.rtf", Kind::text},
        {"a type of no family leaves it to the name", noMime, "x.png", Kind::image},
        {"no type: the name decides", std::nullopt, "x.csv", Kind::text},
        {"no type, no extension", std::nullopt, "README", Kind::nativeApp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Classifier::previewKind(c.type, c.filename), c.kind);
    }
}

TEST(AttachmentPreviewClassifier, MetadataAsksTheFileThenTheExtension) {
    FakeTypes types;
    types.byFile["/data/notes.docx"] = plainText;
    types.byExtension["png"] = png;

    EXPECT_EQ(Classifier::metadata("/data/notes.docx", types), std::make_pair(std::string("text/plain"), Kind::text));
    // Must run before the next metadata call, which adds an entry to the same list.
    EXPECT_TRUE(types.askedExtensions.empty()) << "the file's own type answered";

    EXPECT_EQ(Classifier::metadata("/data/Shot.PNG", types), std::make_pair(std::string("image/png"), Kind::image));
    // The extension reaches the resolver in lower case, "PNG" as "png", and is asked for once.
    EXPECT_EQ(types.askedExtensions, std::vector<std::string>{"png"});

    EXPECT_EQ(Classifier::metadata("/data/archive.tar.gz", types),
              std::make_pair(std::string("application/octet-stream"), Kind::nativeApp));
    // The two halves of the result can come from different sources: no type is found for "md", so
    // the content type is generic, while the name still makes the kind text.
    EXPECT_EQ(Classifier::metadata("/data/readme.md", types),
              std::make_pair(std::string("application/octet-stream"), Kind::text));
}

}  // namespace attachment_preview_classifier_tests
}  // namespace dovede
