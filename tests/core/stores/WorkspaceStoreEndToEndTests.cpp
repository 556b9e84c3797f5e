/*
 * Takes one account's store through creating, editing, completing, undoing and deleting work,
 * drops it, and loads the same account into a second store built by the same harness. The reloaded
 * snapshot has to equal the copy taken just before the first store went away, so a change held
 * only in memory would make the test fail.
 */
#include <gtest/gtest.h>

#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "support/AccountStoreHarness.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"

namespace dovede {
namespace workspace_store_end_to_end_tests {

using testing::AccountStoreHarness;

// One working session on a local project, then the account signed in again from disk: what
// the user saw is what comes back.
TEST(WorkspaceStoreEndToEnd, ALocalProjectSessionSurvivesASignInFromDisk) {
    AccountStoreHarness harness;
    auto store = harness.makeStore();
    harness.load(*store, "ann@example.com");
    const ProjectID project = *store->projects().createProject("Launch", false);

    const WorkItemID draft = *store->editing().createWorkItem("Draft copy", "", WorkStatus::backlog, "");
    const WorkItemID review = *store->editing().createWorkItem("Review copy", "", WorkStatus::backlog, "");
    const WorkItemID print = *store->editing().createWorkItem("Print", "", WorkStatus::backlog, "");
    store->editing().updateWorkItemCore(draft, "Draft the copy", "Two pages");
    store->editing().moveItem(draft, WorkLane::inProgress);
    // updateSelectedItem takes no id and works on the selection, so the selection has to be set
    // first. The reason is typed with blanks around it and is expected back trimmed.
    store->selection().setSelectedItemID(review);
    store->editing().updateSelectedItem("Review copy", "", WorkStatus::blocked, "  Waiting for legal ", BlockerKind::review, "");
    store->editing().completeItem(print);
    store->editing().completeItem(draft);
    EXPECT_FALSE(store->lastError());

    // Draft and print are both complete here, so one clear covers both and one undo has to reverse
    // it; print is then deleted by itself.
    store->deletion().clearCompletedItems();
    EXPECT_FALSE(store->snapshot().workItems.contains(draft));
    ASSERT_TRUE(store->deletion().canUndoLastDelete());
    store->deletion().undoLastDelete();
    EXPECT_TRUE(store->snapshot().workItems.contains(draft));
    store->deletion().deleteWorkItem(print);
    // No real waiting: the harness's clock moves on 31 seconds, after which the delete can no
    // longer be undone.
    harness.scheduler.advance(31, harness.queue);
    EXPECT_FALSE(store->deletion().canUndoLastDelete());

    store->projects().renameActiveProject("Launch plan");
    // A copy, not a reference, because the store it comes from is destroyed on the next line.
    const WorkspaceSnapshot seen = store->snapshot();
    store.reset();

    auto again = harness.makeStore();
    harness.load(*again, "ann@example.com");
    EXPECT_FALSE(again->lastError());
    EXPECT_EQ(again->activeProjectID(), project);
    EXPECT_EQ(again->projects().activeProject()->name, "Launch plan");
    EXPECT_EQ(again->snapshot(), seen);
    const auto& items = again->snapshot().workItems;
    ASSERT_TRUE(items.contains(draft));
    EXPECT_EQ(items.at(draft).title, "Draft the copy");
    EXPECT_EQ(items.at(draft).status, WorkStatus::complete);
    EXPECT_EQ(items.at(review).status, WorkStatus::blocked);
    ASSERT_TRUE(again->snapshot().blockers.contains(review));
    EXPECT_EQ(again->snapshot().blockers.at(review).reason, "Waiting for legal");
    EXPECT_FALSE(items.contains(print));
}

}  // namespace workspace_store_end_to_end_tests
}  // namespace dovede
