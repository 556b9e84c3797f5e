/*
 * Defines the preview kinds together with their raw names, short labels and hash. The hash goes
 * through the raw name, so the traits table must be specialised before it, and a new kind needs an
 * entry in the table as well as a label.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// How an attached file is previewed; chosen when the file is attached.
enum class AttachmentPreviewKind : std::uint8_t {
    image,
    pdf,
    text,
    nativeApp,
    // TaskAttachment starts with this kind until another is set.
    unsupported,
};

template <>
struct EnumTraits<AttachmentPreviewKind> {
    static constexpr std::string_view typeName = "AttachmentPreviewKind";
    static constexpr std::array cases{
        EnumCase<AttachmentPreviewKind>{AttachmentPreviewKind::image, "image"},
        EnumCase<AttachmentPreviewKind>{AttachmentPreviewKind::pdf, "pdf"},
        EnumCase<AttachmentPreviewKind>{AttachmentPreviewKind::text, "text"},
        EnumCase<AttachmentPreviewKind>{AttachmentPreviewKind::nativeApp, "nativeApp"},
        EnumCase<AttachmentPreviewKind>{AttachmentPreviewKind::unsupported, "unsupported"},
    };
};

// The short label shown for the kind.
constexpr std::string_view title(AttachmentPreviewKind kind) {
    switch (kind) {
        case AttachmentPreviewKind::image: return "Image";
        case AttachmentPreviewKind::pdf: return "PDF";
        case AttachmentPreviewKind::text: return "Text";
        case AttachmentPreviewKind::nativeApp: return "App";
        // Labels are not the raw names: unsupported reads "File" and nativeApp reads "App".
        case AttachmentPreviewKind::unsupported: return "File";
    }
    return {};
}

}  // namespace dovede

// Hashing the name rather than the number keeps the hash independent of the order of the
// enumerators.
template <>
struct std::hash<dovede::AttachmentPreviewKind> {
    std::size_t operator()(dovede::AttachmentPreviewKind value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
