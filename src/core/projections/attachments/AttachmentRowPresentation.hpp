#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/models/attachments/AttachmentPreviewKind.hpp"
#include "core/models/attachments/AttachmentStorageKind.hpp"

// What a read-only attachment row shows and whether its file may be handed to another
// application.
namespace dovede::AttachmentRowPresentation {

// The line under the file name: the size and kind, " · Remote" for a team file not yet on
// this machine, or "File missing".
std::string detail(std::string_view sizeText, AttachmentPreviewKind kind, AttachmentStorageKind storage,
                   bool fileExists);

// A row that opens files elsewhere can open only a file that is already on this machine.
bool canOpen(AttachmentStorageKind storage, bool fileExists);

// The open button of a task's own attachment row: "Preview" with an eye, or "Open" for a
// file only its own application shows.
std::string_view openSymbol(AttachmentPreviewKind kind);
std::string_view openTooltip(AttachmentPreviewKind kind);
// The replace button: only a file kept on this machine can be replaced; when its file is
// gone the button offers to locate one.
bool canReplace(AttachmentStorageKind storage);
std::string_view replaceTooltip(bool fileExists);

// Files that would run a program (executables, libraries, scripts, desktop launchers,
// installers) are never handed on: the refusal names the file. `mimeTypes` is the file's
// type followed by every type it inherits from.
std::optional<std::string> openRefusal(std::string_view filename, std::span<const std::string> mimeTypes);

}  // namespace dovede::AttachmentRowPresentation
