#include "core/projections/attachments/AttachmentPreviewPresentation.hpp"

#include "core/support/text/Text.hpp"

namespace dovede::AttachmentPreviewPresentation {

namespace {

// The bytes without a multi-byte UTF-8 sequence left incomplete at their end.
std::string_view withoutCutCharacter(std::string_view bytes) {
    // A sequence is at most four bytes: look at most three back for its lead byte.
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: keep looking
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? bytes.substr(0, bytes.size() - back) : bytes;
    }
    return bytes;
}

}  // namespace

Area area(AttachmentPreviewKind kind) {
    switch (kind) {
    case AttachmentPreviewKind::image:
        return Area::image;
    case AttachmentPreviewKind::text:
        return Area::text;
    case AttachmentPreviewKind::pdf:
    case AttachmentPreviewKind::nativeApp:
    case AttachmentPreviewKind::unsupported:
        return Area::message;
    }
    return Area::message;
}

std::string text(const std::optional<std::string_view>& bytesRead, std::int64_t recordedByteSize) {
    if (!bytesRead) return std::string(textFailure);
    const bool truncated = recordedByteSize > std::int64_t(textByteLimit);
    std::string_view bytes = bytesRead->substr(0, textByteLimit);
    if (truncated && bytes.size() == textByteLimit) bytes = withoutCutCharacter(bytes);
    if (!text::isValidUTF8(bytes)) return std::string(textFailure);
    std::string shown(bytes);
    if (truncated) shown += "\n\nPreview truncated.";
    return shown;
}

}  // namespace dovede::AttachmentPreviewPresentation
