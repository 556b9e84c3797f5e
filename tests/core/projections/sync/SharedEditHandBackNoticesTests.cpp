/*
 * Checks which notices appear for edits handed back to the person who typed them, and in what
 * words. Hand-backs are built directly and passed to two functions: notices returns one for each
 * of them here, while workSurfaceNotices drops decisions and comments on assumptions. The last
 * test passes the same list to the stranded presentation too, since the wording depends on whether
 * the project can be opened.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/projections/sync/SharedEditHandBackPresentation.hpp"
#include "core/projections/sync/StrandedHandBackPresentation.hpp"

// Which notices stand where: what was typed in Varid Ez is told there and not over the
// tasks, and a project's hand-backs from when it was deleted say, once it is restored and
// open again, that it was restored.
namespace dovede {
namespace shared_edit_hand_back_notices_tests {

const ProjectID poster("project.poster");

// The item and project are fixed, and the project is the one the tests ask about, so a notice is
// left out because of its command and not because of where it belongs.
SharedEditHandBack handBack(std::int64_t id, std::optional<WorkspaceCommand> command, std::string message,
                            std::optional<std::string> title = std::nullopt) {
    SharedEditHandBack back;
    back.id = id;
    back.itemID = WorkItemID("work.poster");
    back.title = std::move(title);
    back.message = std::move(message);
    back.projectID = poster;
    back.command = std::move(command);
    return back;
}

TEST(SharedEditHandBackNotices, WhatWasTypedInVaridEzIsToldThereAlone) {
    const AssumptionID printer("assumption.printer");
    // The kind of command decides, not the subject: CreateAssumption also concerns an assumption,
    // yet it stays because it was typed in the task inspector. The last entry has no command and
    // counts as a task's edit.
    const std::vector<SharedEditHandBack> handBacks{
        handBack(1, WorkspaceCommand::ResolveAssumption{WorkspaceCommandID("c1"), printer, std::nullopt,
                                                        AssumptionResolutionOutcome::kept, "Forty"},
                 "A decision"),
        handBack(2, WorkspaceCommand::CommentOnAssumption{WorkspaceCommandID("c2"), printer, std::nullopt, "Hm"},
                 "A comment"),
        handBack(3, WorkspaceCommand::CreateAssumption{WorkspaceCommandID("c3"), "The van comes", "", std::nullopt,
                                                       {WorkItemID("work.poster")}, std::nullopt, {}, std::nullopt},
                 "An assumption row of the task inspector"),
        handBack(4, std::nullopt, "A task's edit", "Print the poster"),
    };
    // The snapshot is empty, so the outcome rests on the hand-backs alone and no task or
    // assumption has to be found in it.
    const WorkspaceSnapshot snapshot;
    std::vector<std::int64_t> onTasks;
    for (const auto& notice : SharedEditHandBackPresentation::workSurfaceNotices(handBacks, poster, snapshot)) {
        onTasks.push_back(notice.handBackID);
    }
    // Of the ids 1 to 4 the first two are dropped, and the rest keep the order they came in.
    EXPECT_EQ(onTasks, (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(SharedEditHandBackPresentation::notices(handBacks, poster, snapshot).size(), 4u);
}

TEST(SharedEditHandBackNotices, AHandBackFromWhenItsProjectWasDeletedSaysItWasRestored) {
    // The first message is exactly deletedSentence, which is what sets it apart; the second is an
    // ordinary message and must come through unchanged as the headline.
    const std::vector<SharedEditHandBack> handBacks{
        handBack(1, std::nullopt, std::string(StrandedHandBackPresentation::deletedSentence), "Print the poster"),
        handBack(2, std::nullopt, "Someone else changed this task while you were typing.", "Print the poster"),
    };
    const auto notices = SharedEditHandBackPresentation::notices(handBacks, poster, WorkspaceSnapshot{});
    // An ASSERT, because the lines after it index both notices.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].headline, StrandedHandBackPresentation::restoredSentence);
    EXPECT_EQ(notices[0].userText, "Print the poster");
    EXPECT_EQ(notices[1].headline, handBacks[1].message);
    // While it cannot be opened, Settings › Projects still says it was deleted.
    const auto stranded = StrandedHandBackPresentation::notices(handBacks, {}, {{poster, "Poster"}});
    ASSERT_FALSE(stranded.empty());
    // A search instead of an equality, so the headline may hold other words around the sentence.
    EXPECT_NE(stranded.front().headline.find(StrandedHandBackPresentation::deletedSentence), std::string::npos);
}

}  // namespace shared_edit_hand_back_notices_tests
}  // namespace dovede
