#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "support/SharedDeviceHarness.hpp"
#include "support/TaskRunning.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

// A member who has just joined a project sees the tasks the owner made before the
// invitation was accepted, without waiting for a poll: two accounts, each with its own
// store and data folder, over real HTTP against the development server in this process.
namespace dovede {
namespace joined_project_board_server_tests {

using testing::Board;
using testing::boardOf;

struct Joining : testing::SharedDeviceHarness {
    Joining()
        : SharedDeviceHarness([](devserver::DevServerOptions& options) {
              options.sleeper = [](std::chrono::milliseconds) {};
          }) {}
};

std::vector<std::string> titlesOf(const Board& board) {
    std::vector<std::string> titles;
    for (const auto& [id, task] : board) titles.push_back(task.title);
    std::sort(titles.begin(), titles.end());
    return titles;
}

TEST(JoinedProjectBoard, TheOwnersTasksAreOnTheBoardRightAfterAcceptance) {
    for (const auto mode : {ProjectBoardMode::collective, ProjectBoardMode::personal}) {
        SCOPED_TRACE(mode == ProjectBoardMode::collective ? "collective" : "personal");
        Joining wire;
        const auto annAccount = wire.signUp("ann@example.com");
        const auto bobAccount = wire.signUp("bob@example.com");
        auto ann = wire.open(annAccount, wire.folder / "ann");
        auto bob = wire.open(bobAccount, wire.folder / "bob");

        ASSERT_EQ(wire.run(ann->sharing().createAndShareProject("Fair", mode, std::nullopt)), std::nullopt);
        const auto binding = ann->activeSharedProjectBinding();
        ASSERT_TRUE(binding);
        ASSERT_EQ(wire.run(ann->sharing().inviteToWorkspace(binding->workspaceID, "bob@example.com")), std::nullopt);
        for (const char* title : {"Book the hall", "Print posters", "Order chairs", "Call the band"}) {
            ASSERT_TRUE(wire.run(ann->editing().createWorkItemAndWait(title, "", WorkStatus::backlog, "")));
        }
        ASSERT_EQ(titlesOf(boardOf(*ann.store)).size(), 4u);

        // Bob has his own board open and has polled recently, as a window in front does.
        wire.run(bob->sync().refreshSharedWorkspaceStateWithRecovery());
        ASSERT_EQ(bob->sharing().pendingInvitations().size(), 1u);
        const auto invite = bob->sharing().pendingInvitations().front().projectInvite();
        ASSERT_TRUE(invite);
        // Looked at the moment the acceptance ends, before anything it left running is
        // let finish: the window shows the board then.
        const auto accepted = runToEnd(bob->sharing().acceptSharedInvite(*invite), wire.queue);
        ASSERT_TRUE(accepted);
        EXPECT_EQ(*accepted, InvitationAcceptOutcome::accepted(true));

        EXPECT_EQ(bob->activeProjectID(), ann->activeProjectID());
        const std::vector<std::string> expected{"Book the hall", "Call the band", "Order chairs", "Print posters"};
        EXPECT_EQ(titlesOf(boardOf(*bob.store)), expected);
        EXPECT_EQ(bob->activeSharedProjectBinding()->lastServerSequence,
                  ann->activeSharedProjectBinding()->lastServerSequence);
        EXPECT_FALSE(bob->lastError()) << *bob->lastError();
        EXPECT_TRUE(std::holds_alternative<SyncFreshnessPhase::UpToDate>(bob->sync().syncFreshnessPhase().value));
        wire.settle();
    }
}

// The tester's road: bob joins while the project is still empty, ann then makes four tasks,
// and bob, still in Settings where he accepted, opens Tasks. The board shows them then, with
// no poll and no time passing; and whenever bob's store knows the board to be behind the
// server (the listing a refresh reads says so), the chip says so rather than "Updated".
TEST(JoinedProjectBoard, TasksMadeAfterJoiningAreOnTheBoardWhenTasksOpens) {
    Joining wire;
    const auto annAccount = wire.signUp("ann@example.com");
    const auto bobAccount = wire.signUp("bob@example.com");
    auto ann = wire.open(annAccount, wire.folder / "ann");
    auto bob = wire.open(bobAccount, wire.folder / "bob");

    ASSERT_EQ(wire.run(ann->sharing().createAndShareProject("Fair", ProjectBoardMode::collective, std::nullopt)),
              std::nullopt);
    const auto binding = ann->activeSharedProjectBinding();
    ASSERT_TRUE(binding);
    ASSERT_EQ(wire.run(ann->sharing().inviteToWorkspace(binding->workspaceID, "bob@example.com")), std::nullopt);

    bob->selection().setSelectedNavigation(NavigationSection::settings);
    wire.run(bob->sync().refreshSharedWorkspaceStateWithRecovery());
    ASSERT_EQ(bob->sharing().pendingInvitations().size(), 1u);
    const auto invite = bob->sharing().pendingInvitations().front().projectInvite();
    ASSERT_TRUE(invite);
    ASSERT_EQ(runToEnd(bob->sharing().acceptSharedInvite(*invite), wire.queue), InvitationAcceptOutcome::accepted(true));
    ASSERT_TRUE(titlesOf(boardOf(*bob.store)).empty());

    std::vector<std::string> updatedWhileBehind;
    auto watching = bob->subscribe([&](const WorkspaceStoreFieldSet&) {
        if (!bob->sync().isActiveSharedProjectBehind()) return;
        if (std::holds_alternative<SyncFreshnessPhase::UpToDate>(bob->sync().syncFreshnessPhase().value)) {
            updatedWhileBehind.push_back(std::to_string(titlesOf(boardOf(*bob.store)).size()) + " tasks shown");
        }
    });
    for (const char* title : {"Book the hall", "Print posters", "Order chairs", "Call the band"}) {
        ASSERT_TRUE(wire.run(ann->editing().createWorkItemAndWait(title, "", WorkStatus::backlog, "")));
    }

    const Instant before = wire.scheduler.now();
    bob->selection().setSelectedNavigation(NavigationSection::work);
    wire.queue.runUntilIdle();
    EXPECT_EQ(wire.scheduler.now(), before) << "no time passed";
    const std::vector<std::string> expected{"Book the hall", "Call the band", "Order chairs", "Print posters"};
    EXPECT_EQ(titlesOf(boardOf(*bob.store)), expected);
    EXPECT_EQ(bob->activeSharedProjectBinding()->lastServerSequence,
              ann->activeSharedProjectBinding()->lastServerSequence);
    EXPECT_TRUE(std::holds_alternative<SyncFreshnessPhase::UpToDate>(bob->sync().syncFreshnessPhase().value));

    // Ann makes one more; bob's window reads the listing (back in Settings), which shows
    // the board behind: it is loaded then, and "Updated" is never said meanwhile.
    ASSERT_TRUE(wire.run(ann->editing().createWorkItemAndWait("Hire a van", "", WorkStatus::backlog, "")));
    bob->selection().setSelectedNavigation(NavigationSection::settings);
    wire.run(bob->sync().refreshSharedWorkspaceStateWithRecovery());
    EXPECT_EQ(titlesOf(boardOf(*bob.store)).size(), 5u);
    EXPECT_TRUE(updatedWhileBehind.empty()) << updatedWhileBehind.front();
    EXPECT_FALSE(bob->lastError()) << *bob->lastError();
    wire.settle();
}

}  // namespace joined_project_board_server_tests
}  // namespace dovede
