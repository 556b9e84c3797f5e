/*
 * Checks the rules for attachments and assumptions that are still drafts in the task editor.
 * Chosen files become drafts after the ones already listed are left out, and assumption drafts are
 * filtered by whether their title holds text. Each draft carries an id that is part of its
 * equality, so two drafts with the same content still count as different rows.
 */
#include <gtest/gtest.h>

#include "core/projections/inspector/TaskEditorDraftLogic.hpp"

namespace dovede {
namespace task_editor_draft_logic_tests {

// Reduces drafts to their urls, in order, because the ids made for new drafts cannot be written
// down in an expected list.
std::vector<std::string> urlsOf(const std::vector<DraftTaskAttachment>& drafts) {
    std::vector<std::string> urls;
    for (const auto& draft : drafts) urls.push_back(draft.url);
    return urls;
}

TEST(TaskEditorDraftLogic, NewDraftAttachmentsSkipKnownFilesAndKeepRepeatsOfOneCall) {
    const std::vector<DraftTaskAttachment> existing{DraftTaskAttachment::make("/tmp/a.pdf")};
    // Only the existing list is used to leave files out: a.pdf is dropped, while b.png, chosen
    // twice in this one call, gives two drafts.
    const auto drafts = TaskEditorDraftLogic::newDraftAttachments(
        {"/tmp/b.png", "/tmp/a.pdf", "/tmp/c.txt", "/tmp/b.png"}, existing);
    EXPECT_EQ(urlsOf(drafts), (std::vector<std::string>{"/tmp/b.png", "/tmp/c.txt", "/tmp/b.png"}));
    EXPECT_NE(drafts[0].id, drafts[2].id);
    EXPECT_NE(drafts[0], drafts[2]);
    EXPECT_TRUE(TaskEditorDraftLogic::newDraftAttachments({}, existing).empty());
}

TEST(TaskEditorDraftLogic, DraftAttachmentFilename) {
    struct Case {
        const char* url;
        const char* filename;
    };
    for (const Case& c : std::vector<Case>{{"/home/ana/Plan.pdf", "Plan.pdf"},
                                           {"/home/ana/folder/", "attachment"},
                                           {"", "attachment"},
                                           {"notes.txt", "notes.txt"}}) {
        SCOPED_TRACE(c.url);
        // The outer parentheses are needed because the preprocessor would otherwise split the
        // macro's arguments at the comma inside the braces.
        EXPECT_EQ((DraftTaskAttachment{UUID{}, c.url}.filename()), c.filename);
    }
}

TEST(TaskEditorDraftLogic, AssumptionDraftsCountOnlyByTitle) {
    // A title made only of spaces, a newline and a tab counts as empty, and the name "Ana" beside
    // it does not save the draft.
    const DraftAssumption blank{UUID{}, " \n\t", "Ana"};
    const DraftAssumption kept = DraftAssumption::make("Budget holds", "");
    const DraftAssumption spaced = DraftAssumption::make("  x ", "Bo");
    // The kept drafts come back in their order and unchanged: "  x " keeps its spaces, since
    // trimming serves only the test for emptiness.
    EXPECT_EQ(TaskEditorDraftLogic::nonEmptyAssumptionDrafts({blank, kept, blank, spaced}),
              (std::vector<DraftAssumption>{kept, spaced}));
    EXPECT_TRUE(TaskEditorDraftLogic::hasAssumptionDraft({blank, kept}));
    EXPECT_FALSE(TaskEditorDraftLogic::hasAssumptionDraft({blank, blank}));
    EXPECT_FALSE(TaskEditorDraftLogic::hasAssumptionDraft({}));
    EXPECT_NE(DraftAssumption::make("t", "b").id, DraftAssumption::make("t", "b").id);
}

}  // namespace task_editor_draft_logic_tests
}  // namespace dovede
