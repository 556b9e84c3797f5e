#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/attachments/AttachmentPreviewKind.hpp"

// What the attachment preview sheet shows: an image fitted to the area, the beginning of a
// text file, or a message in place of a preview.
namespace dovede::AttachmentPreviewPresentation {

enum class Area { image, text, message };

// Images and text are shown in the sheet; every other kind gets the message.
Area area(AttachmentPreviewKind kind);

// A text preview never reads more than this many bytes of the file.
inline constexpr std::size_t textByteLimit = 262'144;
inline constexpr std::string_view textFailure = "Text preview could not be loaded.";
inline constexpr std::string_view imageFailure = "Image could not be loaded.";
inline constexpr std::string_view nativeAppMessage = "Open this file in its native app.";
inline constexpr std::string_view doneTitle = "Done";

// The help tag of a picture shown inline in the task editor: "Preview " and the file name,
// nothing after it.
inline std::string inlineImageHelp(std::string_view filename) { return "Preview " + std::string(filename); }

// The text shown for the bytes read from the start of the file (none when the file could
// not be opened or read) and the attachment's recorded size: the bytes as UTF-8, with
// "Preview truncated." after them when the recorded size is over the limit, or the
// failure sentence when they are not UTF-8. A character cut by the limit is left out.
std::string text(const std::optional<std::string_view>& bytesRead, std::int64_t recordedByteSize);

}  // namespace dovede::AttachmentPreviewPresentation
