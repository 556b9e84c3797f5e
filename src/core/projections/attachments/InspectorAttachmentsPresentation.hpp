#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The attachments part of the task form and its file chooser.
namespace dovede::InspectorAttachmentsPresentation {

inline constexpr std::string_view sectionTitle = "Attachments";

// The header's count: the number and " files", for one file and none too.
inline std::string headerText(std::size_t count) { return std::to_string(count) + " files"; }
inline constexpr std::string_view addTooltip = "Add Attachment";

// The empty section's notice, shown when the task has no file and none is uploading.
constexpr std::string_view emptyNotice(bool canAdd) {
    return canAdd ? "Drop files here or use +." : "No files attached.";
}
constexpr bool showsEmptyNotice(std::size_t attachmentCount, bool uploading) {
    return attachmentCount == 0 && !uploading;
}

// The line under a file picked for a task still being created.
inline constexpr std::string_view draftDetail = "Will attach when the task is created";
// Its symbol: a plain document, whatever the file turns out to be once imported.
inline constexpr std::string_view draftSymbol = "doc";

// The chooser's confirm button: "Add" when several files may be chosen (adding to a task
// or to the composer), "Replace" when one file takes an attachment's place.
constexpr std::string_view chooserConfirmTitle(bool allowsMultipleSelection) {
    return allowsMultipleSelection ? "Add" : "Replace";
}

}  // namespace dovede::InspectorAttachmentsPresentation
