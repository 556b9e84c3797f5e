/*
 * Settles an attachment's content-type text and preview kind from the platform's type for the file
 * and a fixed table keyed by extension. metadata resolves the type once and derives both answers
 * from it: the type falls back from the file itself to its extension, and the kind falls back from
 * the type to the table. The two functions ending in ForFilename ask the table alone. No state is
 * kept between calls, and where the table has no row for a name it yields nativeApp and
 * "application/octet-stream".
 */
#include "core/projections/attachments/AttachmentPreviewClassifier.hpp"

#include <array>

#include "core/support/text/Text.hpp"

namespace dovede::AttachmentPreviewClassifier {

namespace {

struct ExtensionRow {
    std::string_view extension;
    AttachmentPreviewKind kind;
    std::string_view contentType;
};

// Extensions stand in lower case and without the dot, because rowFor compares them exactly with
// what fileExtension returns; a row spelled "PDF" would never match.
constexpr std::array extensionTable{
    ExtensionRow{"jpg", AttachmentPreviewKind::image, "image/jpeg"},
    ExtensionRow{"jpeg", AttachmentPreviewKind::image, "image/jpeg"},
    ExtensionRow{"png", AttachmentPreviewKind::image, "image/png"},
    ExtensionRow{"gif", AttachmentPreviewKind::image, "image/gif"},
    ExtensionRow{"heic", AttachmentPreviewKind::image, "image/heic"},
    ExtensionRow{"webp", AttachmentPreviewKind::image, "image/webp"},
    ExtensionRow{"tiff", AttachmentPreviewKind::image, "image/tiff"},
    ExtensionRow{"pdf", AttachmentPreviewKind::pdf, "application/pdf"},
    ExtensionRow{"txt", AttachmentPreviewKind::text, "text/plain"},
    ExtensionRow{"text", AttachmentPreviewKind::text, "text/plain"},
    // Recorded as the type identifier the original platform gives log files.
    ExtensionRow{"log", AttachmentPreviewKind::text, "com.apple.log"},
    ExtensionRow{"md", AttachmentPreviewKind::text, "text/markdown"},
    ExtensionRow{"markdown", AttachmentPreviewKind::text, "text/markdown"},
    ExtensionRow{"csv", AttachmentPreviewKind::text, "text/csv"},
    ExtensionRow{"json", AttachmentPreviewKind::text, "application/json"},
    ExtensionRow{"xml", AttachmentPreviewKind::text, "application/xml"},
    ExtensionRow{"yaml", AttachmentPreviewKind::text, "application/x-yaml"},
    ExtensionRow{"yml", AttachmentPreviewKind::text, "application/x-yaml"},
    ExtensionRow{"doc", AttachmentPreviewKind::nativeApp, "application/msword"},
    ExtensionRow{"docx", AttachmentPreviewKind::nativeApp,
                 "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    ExtensionRow{"xls", AttachmentPreviewKind::nativeApp, "application/vnd.ms-excel"},
    ExtensionRow{"xlsx", AttachmentPreviewKind::nativeApp,
                 "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    ExtensionRow{"ppt", AttachmentPreviewKind::nativeApp, "application/vnd.ms-powerpoint"},
    ExtensionRow{"pptx", AttachmentPreviewKind::nativeApp,
                 "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    ExtensionRow{"pages", AttachmentPreviewKind::nativeApp, "application/x-iwork-pages-sffpages"},
    ExtensionRow{"numbers", AttachmentPreviewKind::nativeApp, "application/x-iwork-numbers-sffnumbers"},
    ExtensionRow{"key", AttachmentPreviewKind::nativeApp, "application/x-iwork-keynote-sffkey"},
};

// The pointer leads into the constant table, so it stays valid for the whole run; null means no
// row matched. "Report.PDF" finds the pdf row, while "archive.tar.gz" is looked up as "gz" and
// finds none. A name without a dot finds none either, since no row has an empty extension.
const ExtensionRow* rowFor(std::string_view filename) {
    const std::string extension = fileExtension(filename);
    for (const ExtensionRow& row : extensionTable) {
        if (row.extension == extension) return &row;
    }
    return nullptr;
}

std::string_view lastPathComponent(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string fileExtension(std::string_view pathOrFilename) {
    // Directories are cut off first, so that a dot in one is not taken for the start of an
    // extension: "/a/b.d/readme" gives an empty text, not "d/readme".
    const std::string_view name = lastPathComponent(pathOrFilename);
    const auto dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return {};
    return text::lowercased(text::trimmed(name.substr(dot + 1)));
}

std::optional<UniformType> contentType(const std::string& path, const AttachmentContentTypeResolving& types) {
    // The extension is tried only when the file itself yields no type. The result can still be
    // empty, which contentTypeString and previewKind both accept.
    if (auto recorded = types.contentTypeOfFile(path)) return recorded;
    return types.contentTypeForExtension(fileExtension(path));
}

std::string contentTypeString(const std::optional<UniformType>& type) {
    if (!type) return "application/octet-stream";
    if (type->preferredMIMEType) return *type->preferredMIMEType;
    return type->identifier;
}

AttachmentPreviewKind previewKind(const std::optional<UniformType>& type, std::string_view filename) {
    // A type with none of these traits leaves the choice to the name: "notes.md" with such a type
    // previews as text, although contentTypeString still reports the type itself.
    if (type) {
        if (type->conformsToImage) return AttachmentPreviewKind::image;
        if (type->conformsToPDF) return AttachmentPreviewKind::pdf;
        if (type->conformsToPlainText || type->conformsToText) return AttachmentPreviewKind::text;
    }
    return previewKindForFilename(filename);
}

AttachmentPreviewKind previewKindForFilename(std::string_view filename) {
    const ExtensionRow* row = rowFor(filename);
    return row ? row->kind : AttachmentPreviewKind::nativeApp;
}

std::string contentTypeForFilename(std::string_view filename) {
    const ExtensionRow* row = rowFor(filename);
    return std::string(row ? row->contentType : "application/octet-stream");
}

std::pair<std::string, AttachmentPreviewKind> metadata(const std::string& path,
                                                       const AttachmentContentTypeResolving& types) {
    const auto type = contentType(path, types);
    return {contentTypeString(type), previewKind(type, lastPathComponent(path))};
}

}  // namespace dovede::AttachmentPreviewClassifier
