#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/models/attachments/AttachmentPreviewKind.hpp"
#include "core/models/attachments/AttachmentStorageKind.hpp"
#include "core/projections/attachments/AttachmentRowState.hpp"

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

// --- The task's own rows, which also fetch, promote, replace and remove

// The line under the file name, first rule that holds: fetching, a failed download, a
// team file not yet here, a missing file, syncing, waiting to sync, else size and kind.
std::string rowDetail(const AttachmentRowState& state, std::string_view sizeText);
// The detail is in the critical colour, and the icon too, when the file is not here (a team
// file not yet fetched keeps the accent icon).
bool detailIsCritical(const AttachmentRowState& state);
bool iconIsCritical(const AttachmentRowState& state);
std::string_view openButtonSymbol(const AttachmentRowState& state);
std::string_view openButtonTooltip(const AttachmentRowState& state);
// A local file that is here, or any team file (fetched first when needed), while no open runs.
bool openButtonEnabled(const AttachmentRowState& state);

// The button between open and remove: sync to team for a local file a shared project
// lacks, else replace where the host allows it, else none.
struct MiddleButton {
    enum class Kind : std::uint8_t { none, syncToTeam, replace };
    Kind kind = Kind::none;
    std::string_view symbol;
    std::string_view tooltip;
    bool enabled = false;
    friend bool operator==(const MiddleButton&, const MiddleButton&) = default;
};
MiddleButton middleButton(const AttachmentRowState& state, bool allowsReplacement, bool canCreateLocalAttachments,
                          bool isSharedWorkspaceWorking);

// Files that would run a program (executables, libraries, scripts, desktop launchers,
// installers) are never handed on: the refusal names the file. `mimeTypes` is the file's
// type followed by every type it inherits from.
std::optional<std::string> openRefusal(std::string_view filename, std::span<const std::string> mimeTypes);

}  // namespace dovede::AttachmentRowPresentation
