/*
 * Picks the symbol for an attached file. The name's extension is normalised and looked up in a
 * fixed table, and the preview kind decides only when that finds nothing. The views returned point
 * to string literals, so they stay valid after the local extension text is gone.
 */
#include "core/models/attachments/TaskAttachment.hpp"

#include "core/support/text/Text.hpp"

namespace dovede {
namespace {

// The text after the last dot of the last path component, trimmed and lower-cased;
// empty when the component has no dot.
std::string normalisedExtension(std::string_view filename) {
    while (!filename.empty() && filename.back() == '/') filename.remove_suffix(1);
    // Dropping the folders first keeps their dots out of the search: "v1.2/readme" has no
    // extension.
    if (const auto slash = filename.rfind('/'); slash != std::string_view::npos) filename.remove_prefix(slash + 1);
    const auto dot = filename.rfind('.');
    if (dot == std::string_view::npos) return {};
    // Only the last dot counts, so "backup.tar.GZ" gives "gz", while "report." gives empty text.
    return text::lowercased(text::trimmed(filename.substr(dot + 1)));
}

// The extension is written in lower case without its dot, because the lookup compares it exactly
// with the normalised text.
struct ExtensionIcon {
    std::string_view extension;
    std::string_view symbol;
};

// Each extension is listed once, so the first match is the only one. Word-processing
// documents share the plain-text symbol.
constexpr ExtensionIcon extensionIcons[] = {
    {"jpg", "photo"}, {"jpeg", "photo"}, {"png", "photo"}, {"gif", "photo"}, {"heic", "photo"},
    {"webp", "photo"}, {"tiff", "photo"},
    {"pdf", "doc.richtext"},
    {"txt", "doc.text"}, {"text", "doc.text"}, {"md", "doc.text"}, {"markdown", "doc.text"}, {"log", "doc.text"},
    {"csv", "curlybraces.square"}, {"json", "curlybraces.square"}, {"xml", "curlybraces.square"},
    {"yaml", "curlybraces.square"}, {"yml", "curlybraces.square"},
    {"doc", "doc.text"}, {"docx", "doc.text"}, {"pages", "doc.text"}, {"rtf", "doc.text"},
    {"xls", "tablecells"}, {"xlsx", "tablecells"}, {"numbers", "tablecells"},
    {"ppt", "rectangle.on.rectangle"}, {"pptx", "rectangle.on.rectangle"}, {"key", "rectangle.on.rectangle"},
    {"zip", "archivebox"}, {"gz", "archivebox"}, {"tar", "archivebox"}, {"7z", "archivebox"},
    {"mp3", "waveform"}, {"wav", "waveform"}, {"m4a", "waveform"}, {"aac", "waveform"},
    {"mov", "film"}, {"mp4", "film"}, {"m4v", "film"},
};

// The fallback by kind, which is coarser than the table: all text files share one symbol here.
std::string_view previewKindIcon(AttachmentPreviewKind kind) {
    switch (kind) {
        case AttachmentPreviewKind::image: return "photo";
        case AttachmentPreviewKind::pdf: return "doc.richtext";
        case AttachmentPreviewKind::text: return "doc.text";
        case AttachmentPreviewKind::nativeApp: return "doc";
        case AttachmentPreviewKind::unsupported: return "questionmark.document";
    }
    return "questionmark.document";
}

}  // namespace

std::string_view TaskAttachment::fileIconName(std::string_view filename, AttachmentPreviewKind previewKind) {
    const std::string extension = normalisedExtension(filename);
    if (!extension.empty()) {
        for (const auto& entry : extensionIcons) {
            // A match wins over the preview kind: "data.csv" of kind text gets
            // "curlybraces.square", not "doc.text".
            if (entry.extension == extension) return entry.symbol;
        }
    }
    return previewKindIcon(previewKind);
}

}  // namespace dovede
