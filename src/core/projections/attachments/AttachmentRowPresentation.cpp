/*
 * Turns what is known about an attachment into the row's texts, symbols, critical colours and
 * button states, and decides which files are refused for opening. Each answer is computed afresh
 * from the arguments, so the parts of a row agree only when they are asked with the same state.
 * The functions taking an AttachmentRowState settle fetching and syncing first, then
 * openButtonSymbol, openButtonTooltip and middleButton lean on the simpler ones for the rest.
 * Throughout, a remoteAvailable file that does not exist here counts as still to be fetched, not
 * as missing.
 */
#include "core/projections/attachments/AttachmentRowPresentation.hpp"

#include <algorithm>
#include <array>

#include "core/support/text/IsolatedText.hpp"

namespace dovede::AttachmentRowPresentation {

namespace {

// Types whose "open" means "run": the system would launch them rather than show them.
constexpr std::array<std::string_view, 22> runnableTypes{
    "application/x-executable",
    "application/x-pie-executable",
    "application/x-sharedlib",
    "application/x-object",
    "application/x-desktop",
    "application/x-shellscript",
    "application/x-csh",
    "application/x-perl",
    "application/x-ruby",
    "application/x-python-bytecode",
    "text/x-python",
    "text/x-python3",
    "application/javascript",
    "text/javascript",
    "application/x-ms-dos-executable",
    "application/x-msdownload",
    "application/vnd.microsoft.portable-executable",
    "application/x-msi",
    "application/x-ms-shortcut",
    "application/x-java-archive",
    "application/x-appimage",
    "application/vnd.flatpak",
};

}  // namespace

std::string detail(std::string_view sizeText, AttachmentPreviewKind kind, AttachmentStorageKind storage,
                   bool fileExists) {
    std::string sized = std::string(sizeText) + " · " + std::string(title(kind));
    // Comes before the missing-file check, which would otherwise report a team file not yet
    // fetched as "File missing".
    if (storage == AttachmentStorageKind::remoteAvailable && !fileExists) return sized + " · Remote";
    if (!fileExists) return "File missing";
    return sized;
}

bool canOpen(AttachmentStorageKind storage, bool fileExists) {
    return fileExists &&
           (storage == AttachmentStorageKind::local || storage == AttachmentStorageKind::remoteAvailable);
}

std::string_view openSymbol(AttachmentPreviewKind kind) {
    // Every kind but nativeApp gets the eye, unsupported included; openTooltip splits the kinds
    // the same way, so symbol and tooltip match.
    return kind == AttachmentPreviewKind::nativeApp ? "arrow.up.right.square" : "eye";
}

std::string_view openTooltip(AttachmentPreviewKind kind) {
    return kind == AttachmentPreviewKind::nativeApp ? "Open" : "Preview";
}

bool canReplace(AttachmentStorageKind storage) { return storage == AttachmentStorageKind::local; }

std::string_view replaceTooltip(bool fileExists) { return fileExists ? "Replace" : "Locate Replacement"; }

std::string rowDetail(const AttachmentRowState& state, std::string_view sizeText) {
    const std::string sized = std::string(sizeText) + " · " + std::string(title(state.previewKind));
    // Tested before the failure flag, so a retry under way reads as downloading even while the
    // earlier failure is still set.
    if (state.isResolving) return "Downloading...";
    if (state.hasDownloadFailure) return "Download failed · Retry";
    if (state.storageKind == AttachmentStorageKind::remoteAvailable && !state.fileExists) return sized + " · Remote";
    if (!state.fileExists) return "File missing";
    if (state.isPromoting) return sized + " · Syncing";
    if (state.canPromoteToRemote) return sized + " · Pending sync";
    return sized;
}

// A file the team holds but this computer has not downloaded yet is healthy: "Remote" and
// "Downloading..." read as facts, not warnings. Only a failed download or a missing file is red.
bool detailIsCritical(const AttachmentRowState& state) {
    if (state.fileExists) return false;
    if (state.hasDownloadFailure) return true;
    // With no file and no recorded failure, what remains critical is a file that is not
    // remoteAvailable and is not being looked for at the moment.
    return state.storageKind != AttachmentStorageKind::remoteAvailable && !state.isResolving;
}

bool iconIsCritical(const AttachmentRowState& state) {
    // Download failures do not count here: a team file whose download failed has a critical detail
    // line beside an icon that is not critical.
    return !state.fileExists && state.storageKind != AttachmentStorageKind::remoteAvailable;
}

std::string_view openButtonSymbol(const AttachmentRowState& state) {
    // Pressing the button would download the file first, so the arrow takes precedence over the
    // symbols for opening or previewing.
    const bool fetches = state.storageKind == AttachmentStorageKind::remoteAvailable && !state.fileExists;
    if (state.isResolving || fetches) return "arrow.down.circle";
    if (state.opensExternallyOnly) return "arrow.up.right.square";
    return openSymbol(state.previewKind);
}

std::string_view openButtonTooltip(const AttachmentRowState& state) {
    if (state.hasDownloadFailure) return "Retry Download";
    if (state.storageKind == AttachmentStorageKind::remoteAvailable && !state.fileExists) return "Download";
    if (state.opensExternallyOnly) return "Open";
    return openTooltip(state.previewKind);
}

bool openButtonEnabled(const AttachmentRowState& state) {
    // Keeps a second open from starting while one is still running, whatever the storage kind.
    if (state.isResolving) return false;
    return (state.storageKind == AttachmentStorageKind::local && state.fileExists) ||
           state.storageKind == AttachmentStorageKind::remoteAvailable;
}

MiddleButton middleButton(const AttachmentRowState& state, bool allowsReplacement, bool canCreateLocalAttachments,
                          bool isSharedWorkspaceWorking) {
    // Syncing takes precedence over replacing, even where the host allows both. While it runs the
    // button stays in place, disabled and with the filled symbol, and other work on the shared
    // workspace disables it too.
    if (state.canPromoteToRemote) {
        return MiddleButton{MiddleButton::Kind::syncToTeam,
                            state.isPromoting ? "icloud.and.arrow.up.fill" : "icloud.and.arrow.up",
                            state.isPromoting ? "Syncing to Team" : "Sync to Team",
                            !state.isPromoting && !isSharedWorkspaceWorking};
    }
    if (allowsReplacement) {
        // Where replacement is allowed, a team file still gets this button, but disabled, because
        // canReplace accepts only local storage.
        return MiddleButton{MiddleButton::Kind::replace, "arrow.triangle.2.circlepath", replaceTooltip(state.fileExists),
                            canReplace(state.storageKind) && canCreateLocalAttachments};
    }
    return {};
}

std::optional<std::string> openRefusal(std::string_view filename, std::span<const std::string> mimeTypes) {
    // One match anywhere in the list is enough, so a type missing from the table is still refused
    // when it inherits from "application/x-shellscript". The comparison is exact, and an empty
    // list leads to no refusal.
    const bool runnable = std::any_of(mimeTypes.begin(), mimeTypes.end(), [](const std::string& type) {
        return std::find(runnableTypes.begin(), runnableTypes.end(), type) != runnableTypes.end();
    });
    if (!runnable) return std::nullopt;
    return "\u201C" + IsolatedText::isolated(filename) + "\u201D was not opened: it is a program or script, and Dovede never runs files.";
}

}  // namespace dovede::AttachmentRowPresentation
