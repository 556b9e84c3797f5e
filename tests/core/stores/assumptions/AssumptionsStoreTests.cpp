/*
 * Exercises the assumptions store through a full workspace store, with no user interface involved.
 * Each test builds a snapshot, names the signed-in account by email so that commands get an acting
 * person, and then issues commands. Results are read back from the snapshot, the selection, the
 * last entry of the event history, or the change notifications. Commands take effect before they
 * return, so the checks follow them directly.
 */
#include <gtest/gtest.h>

#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "support/StoreTestSupport.hpp"

namespace dovede {
namespace assumptions_store_tests {

using testing::FieldRecorder;
using testing::SnapshotBuilder;
using testing::StoreHarness;

// A store whose viewer is Ann, with one task to link to.
std::unique_ptr<WorkspaceStore> annsStore(StoreHarness& harness) {
    // The email set below has to equal the one given to Ann here, because the viewer is found by
    // matching it with a person on the board.
    auto store = harness.make(SnapshotBuilder{}
                                  .with(testing::person("person.ann", "Ann", "ann@example.com"))
                                  .with(testing::item("work.a"))
                                  .build());
    store->setLoadedAccountEmail("ann@example.com");
    return store;
}

TEST(AssumptionsStore, RaisingAnAssumptionIsToldOnceWithTheBoardAndTheSelection) {
    StoreHarness harness;
    auto store = annsStore(harness);
    // Attached after the store is set up, so whatever setup announces stays out of the count of
    // one.
    FieldRecorder recorder(*store);

    store->assumptions().createAssumption("Budget holds", "", {WorkItemID("work.a")}, std::nullopt, {}, std::nullopt);

    ASSERT_EQ(store->snapshot().assumptions.size(), 1u);
    EXPECT_EQ(store->selection().selectedAssumptionID(), store->snapshot().assumptions.begin()->first);
    // One notification carries both fields, so a listener does not see the new assumption with the
    // old selection still in place.
    ASSERT_EQ(recorder.notifications.size(), 1u);
    EXPECT_TRUE(recorder.notifications.front().contains(WorkspaceStoreField::snapshot));
    EXPECT_TRUE(recorder.notifications.front().contains(WorkspaceStoreField::selectedAssumptionID));
}

TEST(AssumptionsStore, ItsSubscriptionHearsOnlyTheFieldsItWrites) {
    StoreHarness harness;
    auto store = annsStore(harness);
    std::vector<WorkspaceStoreFieldSet> heard;
    auto subscription = store->assumptions().subscribe([&](const WorkspaceStoreFieldSet& changed) {
        heard.push_back(changed);
    });

    // The task surface belongs to the selection store and is not among the assumption fields, so
    // this change must be filtered out.
    store->selection().setTaskSurfaceKind(TaskSurfaceKind::agents);
    EXPECT_TRUE(heard.empty());

    store->assumptions().createAssumption("Budget holds", "", {}, std::nullopt, {}, std::nullopt);
    // Copied by value, because the comment command that follows changes the snapshot this id is
    // read from.
    const AssumptionID created = store->snapshot().assumptions.begin()->first;
    store->assumptions().commentOnAssumption(created, "Checked with finance");
    // One notification for the creation and one for the comment; the surface change added none.
    ASSERT_EQ(heard.size(), 2u);
    for (const auto& changed : heard) EXPECT_TRUE(changed.intersects(AssumptionsStore::fields()));
}

TEST(AssumptionsStore, CommandsCarryTheActingPersonAndTheDefaults) {
    StoreHarness harness;
    auto store = harness.make(SnapshotBuilder{}
                                  .with(testing::person("person.ann", "Ann Lee", "ann@example.com"))
                                  .with(testing::person("person.bo", "Bo"))
                                  .with(testing::item("work.a"))
                                  .build());
    store->setLoadedAccountEmail("ann@example.com");

    store->assumptions().createAssumption("Budget holds", "Q3", {WorkItemID("work.a")}, std::nullopt, {PersonID("person.bo")},
                            std::nullopt);
    ASSERT_EQ(store->snapshot().assumptions.size(), 1u);
    const Assumption created = store->snapshot().assumptions.begin()->second;
    EXPECT_EQ(created.createdBy, PersonID("person.ann"));
    EXPECT_EQ(store->selection().selectedAssumptionID(), created.id);

    // A reason of nothing but spaces counts as no reason, so the event carries the default
    // sentence, and a rejection is recorded as a hard challenge.
    store->assumptions().rejectAssumption(created.id, "   ");
    const auto* challenged = store->snapshot().eventHistory.back().getIf<WorkspaceEvent::AssumptionChallenged>();
    ASSERT_TRUE(challenged);
    EXPECT_EQ(challenged->reason, "Rejected by leader — needs to be worked out.");
    EXPECT_EQ(challenged->type, ChallengeType::hard);
    EXPECT_EQ(challenged->actorID, PersonID("person.ann"));

    store->assumptions().commentOnAssumption(created.id, "Checked");
    const auto* comment = store->snapshot().eventHistory.back().getIf<WorkspaceEvent::AssumptionCommented>();
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->actorID, PersonID("person.ann"));

    // Confirming still works on an assumption that was challenged, and it is recorded as resolved
    // with the outcome kept.
    store->assumptions().confirmAssumption(created.id, "Fine");
    const auto* resolved = store->snapshot().eventHistory.back().getIf<WorkspaceEvent::AssumptionResolved>();
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->outcome, AssumptionResolutionOutcome::kept);
    EXPECT_EQ(resolved->actorID, PersonID("person.ann"));
}

}  // namespace assumptions_store_tests
}  // namespace dovede
