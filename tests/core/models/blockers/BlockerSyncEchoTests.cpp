/*
 * Checks how an editor tells its own saves, coming back through a sync, from changes made
 * elsewhere. recordPersisted notes the saved reason and owner for a task, and syncedWhat and
 * shouldAdoptOwner compare arriving values with those notes. Both also update the notes, so the
 * order of calls matters and a repeated call can give another answer. syncedWhat returns no value
 * for an echo and otherwise the text that the field should show.
 */
#include <gtest/gtest.h>

#include "core/models/blockers/BlockerSyncEcho.hpp"

namespace dovede {
namespace blocker_sync_echo_tests {

const WorkItemID taskA("work.a");
const WorkItemID taskB("work.b");
const PersonID ana("person.ana");
const PersonID bo("person.bo");

// The reasons go in oldest first, which decides what a later echo drops.
BlockerSyncEcho recorded(const std::vector<std::string>& reasons, const WorkItemID& item = taskA) {
    BlockerSyncEcho echo;
    for (const auto& reason : reasons) echo.recordPersisted(reason, ana, item);
    return echo;
}

TEST(BlockerSyncEcho, RecordingKeepsTheNewest64ReasonsOfOneTask) {
    BlockerSyncEcho echo;
    // One save more than the limit, so r1 has to go and r2 to r65 remain.
    for (int i = 1; i <= 65; ++i) echo.recordPersisted("r" + std::to_string(i), std::nullopt, taskA);
    ASSERT_EQ(echo.pendingReasons.size(), BlockerSyncEcho::pendingReasonLimit);
    EXPECT_EQ(echo.pendingReasons.front(), "r2");
    EXPECT_EQ(echo.pendingReasons.back(), "r65");

    // A save for another task starts the list afresh, and an absent reason is stored as an empty
    // string.
    echo.recordPersisted(std::nullopt, std::nullopt, taskB);
    EXPECT_EQ(echo.reasonItemID, taskB);
    EXPECT_EQ(echo.pendingReasons, std::vector<std::string>{""});
}

TEST(BlockerSyncEcho, SyncedWhat) {
    struct Case {
        const char* name;
        std::optional<BlockerKind> kind;
        std::optional<std::string> reason;
        WorkItemID item;
        std::optional<std::string> what;
        std::vector<std::string> pendingAfter;
    };
    const std::vector<std::string> five{"a", "b", "c", "d", "e"};
    // An echo removes itself and the older entries: "c" leaves "d" and "e". Review, meeting and a
    // missing kind give empty text without using up an entry, even though "c" is on the list.
    const std::vector<Case> cases{
        {"echo of the third save drops it and the older", BlockerKind::dependency, "c", taskA, std::nullopt, {"d", "e"}},
        {"echo of the oldest save", BlockerKind::decision, "a", taskA, std::nullopt, {"b", "c", "d", "e"}},
        {"news from elsewhere is shown", BlockerKind::dependency, "z", taskA, "z", five},
        {"the kind's title empties the field", BlockerKind::decision, "Decision Needed", taskA, "", five},
        {"dependency title", BlockerKind::dependency, "Dependency", taskA, "", five},
        {"review never fills what", BlockerKind::review, "c", taskA, "", five},
        {"meeting never fills what", BlockerKind::meeting, "z", taskA, "", five},
        {"no kind empties what", std::nullopt, "c", taskA, "", five},
        {"another task's reason is no echo", BlockerKind::dependency, "c", taskB, "c", five},
        {"absent reason reads as empty", BlockerKind::dependency, std::nullopt, taskA, "", five},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because syncedWhat can shorten the list.
        BlockerSyncEcho echo = recorded(five);
        EXPECT_EQ(echo.syncedWhat(c.kind, c.reason, c.item), c.what);
        EXPECT_EQ(echo.pendingReasons, c.pendingAfter);
    }
}

TEST(BlockerSyncEcho, ASecondArrivalOfAnEchoedReasonIsNews) {
    BlockerSyncEcho echo = recorded({"a", "b", "c"});
    EXPECT_EQ(echo.syncedWhat(BlockerKind::dependency, "b", taskA), std::nullopt);
    // The first arrival took "a" and "b" off the list, so the same text now counts as a change
    // from elsewhere.
    EXPECT_EQ(echo.syncedWhat(BlockerKind::dependency, "b", taskA), "b");
    EXPECT_EQ(echo.pendingReasons, std::vector<std::string>{"c"});
}

TEST(BlockerSyncEcho, ANewTaskArrivingTakesOverTheReasonsTaskButKeepsThem) {
    BlockerSyncEcho echo = recorded({"a"});
    // The reason was saved for task A, so the same text arriving for task B is not an echo.
    EXPECT_EQ(echo.syncedWhat(BlockerKind::dependency, "a", taskB), "a");
    EXPECT_EQ(echo.reasonItemID, taskB);
    EXPECT_EQ(echo.pendingReasons, std::vector<std::string>{"a"});
    // Now the list counts for task B.
    EXPECT_EQ(echo.syncedWhat(BlockerKind::dependency, "a", taskB), std::nullopt);
}

TEST(BlockerSyncEcho, ShouldAdoptOwner) {
    BlockerSyncEcho echo;
    echo.recordPersisted("x", ana, taskA);
    EXPECT_FALSE(echo.shouldAdoptOwner(ana, taskA));
    EXPECT_TRUE(echo.shouldAdoptOwner(bo, taskA));
    // The call before this one has already noted bo as the owner, so there is nothing left to
    // adopt. The answers below build on each other in the same way.
    EXPECT_FALSE(echo.shouldAdoptOwner(bo, taskA));
    EXPECT_TRUE(echo.shouldAdoptOwner(bo, taskB));
    EXPECT_TRUE(echo.shouldAdoptOwner(std::nullopt, taskB));
    EXPECT_FALSE(echo.shouldAdoptOwner(std::nullopt, taskB));

    BlockerSyncEcho fresh;
    // Nothing noted yet differs from having noted no owner, so a first arrival without an owner is
    // adopted.
    EXPECT_TRUE(fresh.shouldAdoptOwner(std::nullopt, taskA));
}

TEST(BlockerSyncEcho, ResetForgetsEverything) {
    BlockerSyncEcho echo = recorded({"a", "b"});
    echo.reset();
    EXPECT_EQ(echo, BlockerSyncEcho{});
    EXPECT_TRUE(echo.shouldAdoptOwner(ana, taskA));
}

}  // namespace blocker_sync_echo_tests
}  // namespace dovede
