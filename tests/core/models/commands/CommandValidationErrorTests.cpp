/*
 * Fixes the sentence shown for each validation error, the equality of errors, and the way a
 * command context stores its identifiers. An error is one of several cases, some with a payload
 * that goes into the sentence and some with a fixed text. The context takes its time and event
 * identifiers first and treats the remaining identifiers as optional.
 */
#include <gtest/gtest.h>

#include "core/models/commands/CommandValidationError.hpp"
#include "core/models/commands/WorkspaceCommandContext.hpp"

namespace dovede {
namespace command_validation_error_tests {

using Error = CommandValidationError;

TEST(CommandValidationError, EveryCaseGivesItsSentence) {
    struct Case {
        Error error;
        const char* sentence;
    };
    // Cases with a payload are built by a named function, the others by wrapping their empty
    // struct. Identifiers and numbers are placed inside a sentence, while the texts for an invalid
    // dependency or transition are returned just as given. Numbers are written without grouping,
    // so 1234567 gets no separators, and a negative version keeps its sign. Missing references are
    // joined with a comma and a blank: {a, b} gives "a, b", and a single one has no comma.
    const Case cases[] = {
        {Error::missingGeneratedWorkItemID(WorkspaceCommandID("command.x")),
         "The task could not be created because no identifier was generated for it (command.x)."},
        {Error::itemNotFound(WorkItemID("work.1")), "Work item not found: work.1."},
        {Error::personNotFound(PersonID("person.1")), "Person not found: person.1."},
        {Error::meetingNotFound(MeetingID("meeting.1")), "Meeting not found: meeting.1."},
        {Error::assumptionNotFound(AssumptionID("assumption.1")), "Assumption not found: assumption.1."},
        {Error::unsupportedIntroductionVersion(3), "Start Here version 3 is not supported by this app."},
        {Error::unsupportedIntroductionVersion(-1), "Start Here version -1 is not supported by this app."},
        {Error::unsupportedIntroductionVersion(1234567), "Start Here version 1234567 is not supported by this app."},
        {Error::invalidDependency("A work item cannot depend on itself."), "A work item cannot depend on itself."},
        {Error::invalidAssumptionTransition("Only operating assumptions can be challenged."),
         "Only operating assumptions can be challenged."},
        {Error::orphanedReferences({"a", "b"}), "Missing references: a, b."},
        {Error::orphanedReferences({"missing-event-id-2"}), "Missing references: missing-event-id-2."},
        {Error{Error::WorkspaceAlreadyLoaded{}}, "The sample workspace is already loaded."},
        {Error{Error::IntroductionRequiresEmptyWorkspace{}}, "Start Here can only be prepared in an empty project."},
        {Error{Error::EmptyTitle{}}, "Title cannot be empty."},
        {Error{Error::EmptyReason{}}, "Reason cannot be empty."},
        {Error{Error::EmptyComment{}}, "Comment cannot be empty."},
        {Error{Error::EmptyName{}}, "Name cannot be empty."},
        {Error{Error::EmptyAttachmentFilename{}}, "Attachment filename cannot be empty."},
        {Error{Error::InvalidAttachmentSize{}}, "Attachment file size must be greater than zero."},
        {Error{Error::AttachmentWorkItemMismatch{}}, "Attachment does not belong to the selected task."},
        {Error{Error::UnsupportedAttachmentStorage{}}, "Only local attachments are available in this version."},
        {Error{Error::SharedResponsibilityRequiresCollectiveProject{}},
         "Taking or releasing a task requires a shared Collective board project."},
        {Error{Error::InvalidMeetingDuration{}}, "Meeting duration must be greater than zero."},
        {Error{Error::InvalidText{}}, "Text must be valid UTF-8."},
    };
    for (const auto& c : cases) {
        // The sentences are compared whole, so a change of wording or punctuation in the product
        // needs the same change in the table.
        EXPECT_EQ(c.error.errorDescription(), c.sentence);
    }
}

TEST(CommandValidationError, EqualityNeedsTheSameCaseAndPayload) {
    // The list of references is compared in order, so the same two names the other way round make
    // a different error.
    EXPECT_NE(Error::orphanedReferences({"a", "b"}), Error::orphanedReferences({"b", "a"}));
    EXPECT_EQ(Error::orphanedReferences({"a", "b"}), Error::orphanedReferences({"a", "b"}));
    // The case counts as well as the text: both errors carry "x" and still differ.
    EXPECT_NE(Error::itemNotFound(WorkItemID("x")), Error::personNotFound(PersonID("x")));
    EXPECT_NE(Error::invalidDependency("x"), Error::invalidAssumptionTransition("x"));
}

TEST(WorkspaceCommandContext, StoresWhatItIsGivenAndLeavesTheRestAbsent) {
    const WorkspaceCommandContext context(Instant::fromUnixSeconds(std::int64_t{10}), {WorkspaceEventID("event.a")});
    EXPECT_EQ(context.now, Instant::fromUnixSeconds(std::int64_t{10}));
    EXPECT_EQ(context.eventIDs, std::vector<WorkspaceEventID>{WorkspaceEventID("event.a")});
    // One identifier that is set makes the whole chain true, so this single check covers all eight
    // optional fields.
    EXPECT_FALSE(context.workItemID || context.personID || context.meetingID || context.assumptionID ||
                 context.challengeID || context.threadEntryID || context.attachmentID || context.attachmentBlobID);

    // The arguments go by position: six absent identifiers have to stand between the event
    // identifiers and the two for the attachment. A new parameter put in before them would shift
    // this call.
    WorkspaceCommandContext attaching(Instant{}, {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                      std::nullopt, std::nullopt, AttachmentID("attachment.1"),
                                      AttachmentBlobID("attachment-blob.1"));
    EXPECT_EQ(attaching.attachmentID, AttachmentID("attachment.1"));
    EXPECT_EQ(attaching.attachmentBlobID, AttachmentBlobID("attachment-blob.1"));
    // A context that is not const can still be given an identifier after it was built.
    attaching.workItemID = WorkItemID("work.1");
    EXPECT_EQ(attaching.workItemID, WorkItemID("work.1"));
}

}  // namespace command_validation_error_tests
}  // namespace dovede
