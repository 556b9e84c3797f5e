/*
 * Runs assumption commands against a store whose account address belongs to one of two people, and
 * reads the resulting events back from the end of the history to see who they name as the actor. A
 * second test pins down which fields of some plain records start out unset or empty.
 */
#include <gtest/gtest.h>

#include "core/models/CompletedDeletionTracker.hpp"
#include "core/models/DoneClearPendingRemovalState.hpp"
#include "support/FakeSharedWorkspaceSync.hpp"
#include "support/StoreTestSupport.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"

namespace dovede {
namespace workspace_store_people_tests {

using testing::SnapshotBuilder;
using testing::StoreHarness;

// Only Ann has an address, so the account address set in the test below can match nobody but her.
// Bo is there to be named without being the actor.
WorkspaceSnapshot team() {
    return SnapshotBuilder{}
        .with(testing::person("person.ann", "Ann Lee", "ann@example.com"))
        .with(testing::person("person.bo", "Bo"))
        .build();
}

TEST(WorkspaceStoreAssumptions, CommandsCarryTheActingPersonAndTheDefaults) {
    StoreHarness harness;
    auto snapshot = team();
    snapshot.workItems[WorkItemID("work.a")] = testing::item("work.a");
    auto store = harness.make(snapshot);
    store->setLoadedAccountEmail("ann@example.com");

    store->assumptions().createAssumption("Budget holds", "Q3", {WorkItemID("work.a")}, std::nullopt, {PersonID("person.bo")},
                            std::nullopt);
    ASSERT_EQ(store->snapshot().assumptions.size(), 1u);
    // A copy, because the commands that follow change the snapshot it comes from.
    const Assumption created = store->snapshot().assumptions.begin()->second;
    EXPECT_EQ(created.createdBy, PersonID("person.ann"));
    EXPECT_EQ(store->selection().selectedAssumptionID(), created.id);

    // A reason made up of spaces counts as none, so the event must carry the default sentence.
    store->assumptions().rejectAssumption(created.id, "   ");
    // Each command is checked right after it runs, while its event is still the last one. getIf
    // gives null for another event type, hence the fatal check before the fields are read.
    const auto* challenged = store->snapshot().eventHistory.back().getIf<WorkspaceEvent::AssumptionChallenged>();
    ASSERT_TRUE(challenged);
    EXPECT_EQ(challenged->reason, "Rejected by leader — needs to be worked out.");
    EXPECT_EQ(challenged->type, ChallengeType::hard);
    EXPECT_EQ(challenged->actorID, PersonID("person.ann"));

    store->assumptions().commentOnAssumption(created.id, "Checked");
    const auto* comment = store->snapshot().eventHistory.back().getIf<WorkspaceEvent::AssumptionCommented>();
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->actorID, PersonID("person.ann"));

    store->assumptions().confirmAssumption(created.id, "Fine");
    const auto* resolved = store->snapshot().eventHistory.back().getIf<WorkspaceEvent::AssumptionResolved>();
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->outcome, AssumptionResolutionOutcome::kept);
    EXPECT_EQ(resolved->actorID, PersonID("person.ann"));
}

TEST(CoreRecordDefaults, BuildersLeaveOptionalFieldsUnset) {
    Blocker blocker{BlockerKind::review, "Needs review", {}, {}, "Review", "Check"};
    // Joined with ||, so a single field that is set makes the whole expression true and fails the
    // check.
    EXPECT_FALSE(blocker.ownerID || blocker.waitingSince || blocker.episodeID || blocker.episodeOpenedAt ||
                 blocker.lifecycleSchemaVersion || blocker.mentions);
    EXPECT_TRUE(CompletedDeletionTracker{}.lastUndoableDeletedItems.empty());
    EXPECT_FALSE(CompletedDeletionTracker{}.undoDeleteExpiresAt);
    EXPECT_EQ(CompletedDeletionTracker{}.sharedRunID, 0);
    EXPECT_TRUE(DoneClearPendingRemovalState{}.itemIDs.empty());
    EXPECT_FALSE(TaskSurfaceInput{}.boardMode || TaskSurfaceInput{}.currentAuthUserID);
}

}  // namespace workspace_store_people_tests
}  // namespace dovede
