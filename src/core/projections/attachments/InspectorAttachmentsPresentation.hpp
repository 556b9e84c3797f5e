#pragma once

#include <string_view>

// The attachments part of the task form and its file chooser.
namespace dovede::InspectorAttachmentsPresentation {

inline constexpr std::string_view sectionTitle = "Attachments";

// The chooser's confirm button: "Add" when several files may be chosen (adding to a task
// or to the composer), "Replace" when one file takes an attachment's place.
constexpr std::string_view chooserConfirmTitle(bool allowsMultipleSelection) {
    return allowsMultipleSelection ? "Add" : "Replace";
}

}  // namespace dovede::InspectorAttachmentsPresentation
