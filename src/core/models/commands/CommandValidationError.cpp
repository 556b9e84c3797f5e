/*
 * Turns a validation error into the English sentence shown for it. The error holds one of many
 * cases in a variant, and a visitor picks the sentence by case. Some sentences are fixed, some
 * include an identifier, number or list from the case, and two cases bring their whole message
 * with them.
 */
#include "core/models/commands/CommandValidationError.hpp"

#include <string>
#include <type_traits>

#include "core/support/types/Overloaded.hpp"

namespace dovede {
namespace {

// Puts the separator between neighbours only: "a" and "b" with ", " give "a, b", a single text
// comes back unchanged, and an empty list gives empty text.
std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += separator;
        out += texts[i];
    }
    return out;
}

}  // namespace

// InvalidDependency and InvalidAssumptionTransition return their stored message word for word, so
// its wording is settled where the error is created.
std::string CommandValidationError::errorDescription() const {
    using E = CommandValidationError;
    // There is no catch-all handler, so a case added to the variant does not compile until it gets
    // a sentence here. Each handler states std::string as its result because std::visit needs one
    // common type, and bare literals would otherwise be deduced as character pointers.
    return std::visit(
        Overloaded{
            [](const E::MissingGeneratedWorkItemID& e) -> std::string {
                // The identifier shown is the command's, since no task identifier exists to name.
                return "The task could not be created because no identifier was generated for it (" +
                       e.commandID.rawValue + ").";
            },
            [](const E::ItemNotFound& e) -> std::string { return "Work item not found: " + e.itemID.rawValue + "."; },
            [](const E::PersonNotFound& e) -> std::string { return "Person not found: " + e.personID.rawValue + "."; },
            [](const E::MeetingNotFound& e) -> std::string {
                return "Meeting not found: " + e.meetingID.rawValue + ".";
            },
            [](const E::AssumptionNotFound& e) -> std::string {
                return "Assumption not found: " + e.assumptionID.rawValue + ".";
            },
            [](const E::UnsupportedIntroductionVersion& e) -> std::string {
                // The number is written in decimal: version 3 reads "Start Here version 3 is not
                // supported by this app."
                return "Start Here version " + std::to_string(e.version) + " is not supported by this app.";
            },
            [](const E::InvalidDependency& e) -> std::string { return e.message; },
            [](const E::InvalidAssumptionTransition& e) -> std::string { return e.message; },
            [](const E::OrphanedReferences& e) -> std::string {
                // References "a" and "b" read "Missing references: a, b."
                return "Missing references: " + joined(e.references, ", ") + ".";
            },
            [](const E::WorkspaceAlreadyLoaded&) -> std::string { return "The sample workspace is already loaded."; },
            [](const E::IntroductionRequiresEmptyWorkspace&) -> std::string {
                return "Start Here can only be prepared in an empty project.";
            },
            [](const E::EmptyTitle&) -> std::string { return "Title cannot be empty."; },
            [](const E::EmptyReason&) -> std::string { return "Reason cannot be empty."; },
            [](const E::EmptyComment&) -> std::string { return "Comment cannot be empty."; },
            [](const E::EmptyName&) -> std::string { return "Name cannot be empty."; },
            [](const E::EmptyAttachmentFilename&) -> std::string { return "Attachment filename cannot be empty."; },
            [](const E::InvalidAttachmentSize&) -> std::string {
                return "Attachment file size must be greater than zero.";
            },
            [](const E::AttachmentWorkItemMismatch&) -> std::string {
                return "Attachment does not belong to the selected task.";
            },
            [](const E::UnsupportedAttachmentStorage&) -> std::string {
                return "Only local attachments are available in this version.";
            },
            [](const E::SharedResponsibilityRequiresCollectiveProject&) -> std::string {
                // One sentence serves both taking and releasing, as the case does not tell them
                // apart here.
                return "Taking or releasing a task requires a shared Collective board project.";
            },
            [](const E::InvalidMeetingDuration&) -> std::string {
                return "Meeting duration must be greater than zero.";
            },
            [](const E::InvalidText&) -> std::string { return "Text must be valid UTF-8."; },
        },
        value);
}

}  // namespace dovede
