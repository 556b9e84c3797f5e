/*
 * Exercises the store's deletion part through a real WorkspaceStore whose clock and queue the
 * tests drive by hand. The first tests look at which completed tasks a clear may take and how it
 * is recorded, the next at local deletion, where tasks go at once and an undo offer stays open for
 * 30 seconds. The last ones use a shared project: cards are hidden through a pending set while one
 * deletion after another is written, and an undo has to deal with writes that have landed, are
 * under way or were not sent. Time moves when a test calls scheduler.advance, so the order of
 * advances and commands decides each outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "support/SharedStoreFixture.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/AccountDataFolder.hpp"

namespace dovede {
namespace workspace_store_deletion_tests {

using testing::SharedStore;
using testing::SnapshotBuilder;
using testing::StoreHarness;
using Command = WorkspaceCommand;
using Kind = WorkspaceCommandKind;
using IDs = std::unordered_set<WorkItemID>;

// Compared with lastError character by character, so a change of the refusal's wording has to be
// made here as well.
const std::string readOnlyStory =
    "Veze's task is read-only. You can track its progress, but only its owner can edit or move it.";

// Keeps the order of the items, so a comparison of two such lists also checks the order of
// deletion.
std::vector<WorkItemID> idsOf(const std::vector<WorkItem>& items) {
    std::vector<WorkItemID> ids;
    for (const auto& item : items) ids.push_back(item.id);
    return ids;
}

// For checks where the order does not matter; duplicates collapse too, so a set comparison would
// not notice an id listed twice.
IDs setOf(const std::vector<WorkItemID>& ids) { return IDs(ids.begin(), ids.end()); }

bool contains(const std::vector<WorkItemID>& ids, const WorkItemID& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Gives null both for an empty history and when the newest event is of another type, so a non-null
// answer proves that the last thing recorded was an Event. The pointer leads into the store's own
// snapshot; read it before the store changes again.
template <typename Event>
const Event* lastEvent(const WorkspaceStore& store) {
    const auto& history = store.snapshot().eventHistory;
    return history.empty() ? nullptr : history.back().getIf<Event>();
}

// Three completed tasks and an open one.
WorkspaceSnapshot doneLane() {
    // The open task is the one a clear has to leave behind: four tasks before, one after. Each
    // call builds an equal snapshot, so a test can call it again to check that nothing changed.
    return SnapshotBuilder{}
        .with(testing::item("work.one", WorkStatus::complete, 3))
        .with(testing::item("work.two", WorkStatus::complete, 2))
        .with(testing::item("work.three", WorkStatus::complete, 1))
        .with(testing::item("work.open", WorkStatus::inMotion))
        .build();
}

// Makes a store whose catalog holds the project "project.intro"; in such a store the tests expect
// the send-to-print task to be read-only, while the rest of the lane behaves as usual.
std::unique_ptr<WorkspaceStore> introductionStore(StoreHarness& harness, WorkspaceSnapshot snapshot) {
    auto configuration = harness.configuration(std::move(snapshot));
    configuration.projectCatalog = StoreHarness::catalog(ProjectID("project.intro"), 1);
    return harness.make(std::move(configuration));
}

// --- What a clear removes

TEST(WorkspaceStoreClearPlan, ProtectedTasksTurnTheClearIntoAListedDeletion) {
    {
        SCOPED_TRACE("nothing protected");
        StoreHarness harness;
        auto store = harness.make(doneLane());
        EXPECT_EQ(setOf(idsOf(store->deletion().clearableCompletedItems())),
                  (IDs{WorkItemID("work.one"), WorkItemID("work.two"), WorkItemID("work.three")}));
        // With no completed task held back the plan is clearAll, and the clear is then recorded as
        // CompletedWorkItemsDeleted; the next case gets a list and a WorkItemsDeleted event
        // instead.
        EXPECT_EQ(store->deletion().completedClearPlan(), CompletedClear::clearAll());
        store->deletion().clearCompletedItems();
        ASSERT_NE(lastEvent<WorkspaceEvent::CompletedWorkItemsDeleted>(*store), nullptr);
        EXPECT_EQ(store->snapshot().workItems.size(), 1u);
    }
    {
        SCOPED_TRACE("a read-only story task");
        StoreHarness harness;
        auto snapshot = doneLane();
        snapshot.workItems[WorkItemID("work.introduction.send-to-print")] =
            testing::item("work.introduction.send-to-print", WorkStatus::complete);
        auto store = introductionStore(harness, snapshot);
        const auto clearable = idsOf(store->deletion().clearableCompletedItems());
        EXPECT_EQ(setOf(clearable),
                  (IDs{WorkItemID("work.one"), WorkItemID("work.two"), WorkItemID("work.three")}));
        // Unlike the set comparison above, this one needs the plan to list the ids in the order
        // clearableCompletedItems gives them.
        EXPECT_EQ(store->deletion().completedClearPlan(), CompletedClear::each(clearable));

        store->deletion().clearCompletedItems();
        const auto* deleted = lastEvent<WorkspaceEvent::WorkItemsDeleted>(*store);
        ASSERT_NE(deleted, nullptr);
        EXPECT_EQ(idsOf(deleted->items), clearable);
        EXPECT_TRUE(store->snapshot().workItems.contains(WorkItemID("work.introduction.send-to-print")));
        // Leaving the read-only task out of a clear is not a refusal, so no error is reported.
        // Deleting that same card by itself does report one, as a later test shows.
        EXPECT_EQ(store->lastError(), std::nullopt);
    }
    {
        SCOPED_TRACE("agent tasks on their own surface");
        StoreHarness harness;
        auto configuration = harness.configuration(
            SnapshotBuilder{doneLane()}.with(testing::item("work.agent", WorkStatus::complete)).agentWork("work.agent").build());
        // The agent task is complete as well, but with this flag it is not among the clearable
        // ones. The clear therefore has to name its tasks, since clearing the whole lane would
        // reach one that this lane does not offer.
        configuration.separatesAgentTasks = true;
        auto store = harness.make(std::move(configuration));
        const auto clearable = idsOf(store->deletion().clearableCompletedItems());
        EXPECT_FALSE(contains(clearable, WorkItemID("work.agent")));
        EXPECT_EQ(store->deletion().completedClearPlan(), CompletedClear::each(clearable));
    }
}

TEST(WorkspaceStoreClearPlan, AnEmptyDoneLaneIsNotCleared) {
    StoreHarness harness;
    auto store = harness.make(SnapshotBuilder{}.with(testing::item("work.open")).build());
    store->deletion().clearCompletedItems();
    // A clear that finds nothing must not record an event, or the history would hold a deletion of
    // zero tasks and the user would be offered an undo with nothing behind it.
    EXPECT_TRUE(store->snapshot().eventHistory.empty());
    EXPECT_FALSE(store->deletion().canUndoLastDelete());
    EXPECT_EQ(store->deletion().undoableDeletedItemCount(), 0u);
}

// --- Local deletion and undo

TEST(WorkspaceStoreLocalDeletion, AClearCanBeUndoneWithinTheWindow) {
    StoreHarness harness;
    auto store = harness.make(doneLane());
    // Copied before the clear, because afterwards the store no longer holds the tasks and the undo
    // is checked against them.
    const auto cleared = store->deletion().clearableCompletedItems();
    store->deletion().clearCompletedItems();
    EXPECT_TRUE(store->deletion().canUndoLastDelete());
    EXPECT_EQ(store->deletion().undoableDeletedItemCount(), 3u);
    // The pending set only hides tasks that still exist; locally they are gone at once.
    EXPECT_FALSE(store->deletion().pendingCompletedDeletionState().isActive());

    // One second short of the 30-second window, so the offer is still open; the test of the
    // window's end finds it closed at 30.
    harness.scheduler.advance(29, harness.queue);
    // Opened so that the undo has something to close: it must leave the task creator and select
    // the first restored task.
    store->selection().openTaskCreator(WorkLane::backlog);
    store->deletion().undoLastDelete();
    // Compares whole items and not just ids, so a restored task that lost a field would be
    // noticed.
    for (const auto& item : cleared) EXPECT_EQ(store->snapshot().workItems.at(item.id), item);
    EXPECT_EQ(store->selection().selectedItemID(), cleared.front().id);
    EXPECT_FALSE(store->selection().isCreatingTask());
    EXPECT_EQ(store->deletion().undoDeleteRevision(), 1);
    EXPECT_FALSE(store->deletion().canUndoLastDelete());
    EXPECT_EQ(store->deletion().undoableDeletedItemCount(), 0u);

    // Nothing is left to undo.
    const auto history = store->snapshot().eventHistory.size();
    store->deletion().undoLastDelete();
    EXPECT_EQ(store->snapshot().eventHistory.size(), history);
    EXPECT_EQ(store->deletion().undoDeleteRevision(), 1);
}

TEST(WorkspaceStoreLocalDeletion, TheDeletionStoresSubscriptionHearsEachDeletionAndUndoOnce) {
    StoreHarness harness;
    auto store = harness.make(doneLane());
    // One entry for each notification, so the size tells how often the subscriber was called and
    // the last entry what changed then.
    std::vector<WorkspaceStore::FieldSet> heard;
    auto subscription =
        store->deletion().subscribe([&](const WorkspaceStore::FieldSet& changed) { heard.push_back(changed); });
    store->selection().setSelectedNavigation(NavigationSection::headsUp);
    EXPECT_TRUE(heard.empty()) << "a field of the kernel is not the deletion store's";

    store->deletion().deleteCompletedItem(WorkItemID("work.one"));
    ASSERT_EQ(heard.size(), 1u) << "the board and the undo offer are told together";
    EXPECT_TRUE(heard.back().contains(WorkspaceStore::Field::snapshot));
    EXPECT_TRUE(heard.back().contains(WorkspaceStore::Field::canUndoLastDelete));

    // The undo brings the task back and raises the revision in one go, which again has to reach
    // the subscriber as a single call.
    store->deletion().undoLastDelete();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard.back().contains(WorkspaceStore::Field::undoDeleteRevision));
}

TEST(WorkspaceStoreLocalDeletion, TheUndoOfferEndsAfterItsWindow) {
    StoreHarness harness;
    auto store = harness.make(doneLane());
    store->deletion().deleteCompletedItem(WorkItemID("work.one"));
    EXPECT_TRUE(store->deletion().canUndoLastDelete());
    // The window does not include its end: at 29 seconds the offer stands, at exactly 30 it is
    // gone.
    harness.scheduler.advance(30, harness.queue);
    EXPECT_FALSE(store->deletion().canUndoLastDelete());
    // Takes the clock to 31 seconds. The undo that follows comes too late and does nothing, and
    // the second deletion below starts its window at 31.
    harness.scheduler.advance(1, harness.queue);
    store->deletion().undoLastDelete();
    EXPECT_FALSE(store->snapshot().workItems.contains(WorkItemID("work.one")));
    EXPECT_EQ(store->deletion().undoDeleteRevision(), 0);

    // Checked against the clock too, should the timer not have run yet.
    store->deletion().deleteCompletedItem(WorkItemID("work.two"));
    // The scheduler stays at 31 here, so its timer cannot end the offer; the time handed in does.
    // The window runs from 31 to 61, so 60 is still inside it and 61 is not.
    store->deletion().expireUndoDeleteIfNeeded(testing::at(31 + 29));
    EXPECT_TRUE(store->deletion().canUndoLastDelete());
    store->deletion().expireUndoDeleteIfNeeded(testing::at(31 + 30));
    EXPECT_FALSE(store->deletion().canUndoLastDelete());
}

TEST(WorkspaceStoreLocalDeletion, ANegativeWindowEndsTheOfferAtOnce) {
    StoreHarness harness;
    auto configuration = harness.configuration(doneLane());
    configuration.undoDeleteWindow = -5;
    auto store = harness.make(std::move(configuration));
    store->deletion().deleteCompletedItem(WorkItemID("work.one"));
    // Moves no time but lets what is already due run. The offer is gone after it, so a window of
    // -5 is treated as one that has run out and not as one without an end.
    harness.scheduler.advance(0, harness.queue);
    EXPECT_FALSE(store->deletion().canUndoLastDelete());
}

TEST(WorkspaceStoreLocalDeletion, OnlyTheLastDeleteCanBeUndone) {
    StoreHarness harness;
    auto store = harness.make(doneLane());
    store->deletion().deleteCompletedItem(WorkItemID("work.one"));
    // The first offer would end at 30 seconds, the second, made at 20, ends at 50.
    harness.scheduler.advance(20, harness.queue);
    store->deletion().deleteCompletedItem(WorkItemID("work.two"));
    EXPECT_EQ(store->deletion().undoableDeletedItemCount(), 1u);
    // The second offer runs its own full window.
    harness.scheduler.advance(20, harness.queue);
    // The clock is at 40, past the end of the first window. A timer left over from the first
    // deletion would have closed the second offer at 30, so a new deletion has to do away with the
    // old timer.
    EXPECT_TRUE(store->deletion().canUndoLastDelete());
    // The second deletion replaced the first in the offer, so work.one stays deleted for good.
    store->deletion().undoLastDelete();
    EXPECT_TRUE(store->snapshot().workItems.contains(WorkItemID("work.two")));
    EXPECT_FALSE(store->snapshot().workItems.contains(WorkItemID("work.one")));
}

TEST(WorkspaceStoreLocalDeletion, AnUndoRestoresBlockersLinksDependenciesAndAttachmentsToo) {
    TaskAttachment attachment;
    attachment.id = AttachmentID("attachment.plan");
    attachment.workItemID = WorkItemID("work.blocked");
    attachment.blobID = AttachmentBlobID("blob.plan");
    attachment.filename = "plan.pdf";
    attachment.contentType = "application/pdf";
    attachment.byteSize = 40;
    attachment.createdAt = testing::at(-60);
    // Puts work.blocked in the middle of a chain, helper to blocked to waiting. Deleting it takes
    // away its blocker, its attachment, a link on either side and an entry in another task's
    // dependencies, and the undo has to bring back each of them.
    auto snapshot = SnapshotBuilder{}
                        .with(testing::item("work.helper", WorkStatus::inMotion))
                        .with(testing::item("work.blocked", WorkStatus::blocked))
                        .with(testing::item("work.waiting", WorkStatus::waiting))
                        .with(testing::person("person.pat", "Pat"))
                        .blocking("work.blocked", testing::blocker(PersonID("person.pat"), testing::at(-3600)))
                        .blocking("work.waiting", testing::blocker())
                        .link("work.helper", "work.blocked")
                        .link("work.blocked", "work.waiting")
                        .build();
    snapshot.attachmentsByWorkItem[WorkItemID("work.blocked")] = {attachment};
    // The deleted task comes first in this list. An undo that merely appended it would give
    // helper, blocked and fail the comparison at the end, so its place has to be restored too.
    const std::vector<WorkItemID> waitingDependencies{WorkItemID("work.blocked"), WorkItemID("work.helper")};
    snapshot.workItems[WorkItemID("work.waiting")].dependencyIDs = waitingDependencies;

    StoreHarness harness;
    // The local snapshot is not moved from, because it serves as the picture of the state before
    // the deletion.
    auto store = harness.make(snapshot);
    store->deletion().deleteWorkItem(WorkItemID("work.blocked"));
    EXPECT_EQ(store->snapshot().workItems.at(WorkItemID("work.waiting")).dependencyIDs,
              std::vector<WorkItemID>{WorkItemID("work.helper")});
    ASSERT_FALSE(store->snapshot().workItems.contains(WorkItemID("work.blocked")));
    // Both links had work.blocked at one end, so none is left once it is gone.
    EXPECT_TRUE(store->snapshot().unblockingLinks.empty());
    EXPECT_TRUE(store->deletion().canUndoLastDelete());

    store->deletion().undoLastDelete();
    const auto& restored = store->snapshot();
    EXPECT_EQ(store->lastError(), std::nullopt);
    ASSERT_TRUE(restored.workItems.contains(WorkItemID("work.blocked")));
    EXPECT_EQ(restored.workItems.at(WorkItemID("work.blocked")).status, WorkStatus::blocked);
    ASSERT_TRUE(restored.blockers.contains(WorkItemID("work.blocked")));
    const auto& blocker = restored.blockers.at(WorkItemID("work.blocked"));
    const auto& original = snapshot.blockers.at(WorkItemID("work.blocked"));
    // Kind, reason and owner are compared one by one; the blocker's other fields are not checked
    // here.
    EXPECT_EQ(blocker.kind, original.kind);
    EXPECT_EQ(blocker.reason, original.reason);
    EXPECT_EQ(blocker.ownerID, original.ownerID);
    EXPECT_EQ(restored.unblockingLinks, snapshot.unblockingLinks);
    EXPECT_EQ(restored.workItems.at(WorkItemID("work.waiting")).dependencyIDs, waitingDependencies);
    EXPECT_EQ(restored.attachmentsByWorkItem.at(WorkItemID("work.blocked")), std::vector<TaskAttachment>{attachment});
    EXPECT_EQ(store->deletion().undoDeleteRevision(), 1);
}

TEST(WorkspaceStoreLocalDeletion, AnUndoThatChangesNothingKeepsTheOffer) {
    StoreHarness harness;
    auto store = harness.make(doneLane());
    store->deletion().deleteCompletedItem(WorkItemID("work.one"));
    servicesOf(*store).folder.setLocalDataUnavailableMessage("Local workspace data is unavailable.");
    store->deletion().undoLastDelete();
    EXPECT_EQ(store->lastError(), "Local workspace data is unavailable.");
    // The failed undo must not use up the offer, or the task could not be brought back once the
    // folder is available again. The revision stays at 0 for the same reason: it counts undos that
    // took effect.
    EXPECT_TRUE(store->deletion().canUndoLastDelete());
    EXPECT_EQ(store->deletion().undoDeleteRevision(), 0);

    // Without the message the offer kept from before works as if the first attempt had not been
    // made.
    servicesOf(*store).folder.setLocalDataUnavailableMessage(std::nullopt);
    store->deletion().undoLastDelete();
    EXPECT_TRUE(store->snapshot().workItems.contains(WorkItemID("work.one")));
    EXPECT_EQ(store->deletion().undoDeleteRevision(), 1);
}

TEST(WorkspaceStoreLocalDeletion, ARefusedLocalDeletionOffersNoUndo) {
    StoreHarness harness;
    auto store = harness.make(doneLane());
    servicesOf(*store).folder.setLocalDataUnavailableMessage("Local workspace data is unavailable.");
    // The three ways to delete, a clear, a completed card and a plain task, are tried in turn,
    // since each of them could wrongly open an undo offer for tasks that were never removed.
    store->deletion().clearCompletedItems();
    store->deletion().deleteCompletedItem(WorkItemID("work.one"));
    store->deletion().deleteWorkItem(WorkItemID("work.open"));
    EXPECT_EQ(store->lastError(), "Local workspace data is unavailable.");
    EXPECT_FALSE(store->deletion().canUndoLastDelete());
    EXPECT_EQ(store->snapshot(), doneLane());
}

TEST(WorkspaceStoreLocalDeletion, DeletingCardsSkipsWhatMayNotOrNeedNotBeDeleted) {
    StoreHarness harness;
    auto snapshot = doneLane();
    snapshot.workItems[WorkItemID("work.introduction.send-to-print")] =
        testing::item("work.introduction.send-to-print", WorkStatus::complete);
    auto store = introductionStore(harness, snapshot);

    // A completed-card delete needs a completed task.
    store->deletion().deleteCompletedItem(WorkItemID("work.open"));
    // An open task and an unknown id are passed over without an event or an offer.
    store->deletion().deleteCompletedItem(WorkItemID("work.missing"));
    EXPECT_TRUE(store->snapshot().eventHistory.empty());
    EXPECT_FALSE(store->deletion().canUndoLastDelete());
    // A read-only card is different: it is completed and exists, so the user is told why it stays.
    store->deletion().deleteCompletedItem(WorkItemID("work.introduction.send-to-print"));
    EXPECT_EQ(store->lastError(), readOnlyStory);
    EXPECT_TRUE(store->snapshot().eventHistory.empty());

    // A task list loses its read-only tasks (naming the first) and its unknown ones.
    store->setLastError(std::nullopt);
    // A list of nothing but unknown ids comes down to an empty one, which must not be recorded as
    // a deletion.
    store->deletion().deleteWorkItems({WorkItemID("work.missing")});
    EXPECT_TRUE(store->snapshot().eventHistory.empty());
    store->deletion().deleteWorkItems({WorkItemID("work.introduction.send-to-print"), WorkItemID("work.open"),
                            WorkItemID("work.missing"), WorkItemID("work.one")});
    const auto* deleted = lastEvent<WorkspaceEvent::WorkItemsDeleted>(*store);
    ASSERT_NE(deleted, nullptr);
    // Two of the four ids drop out and the others keep the order of the request. work.open is
    // deleted here, because a list deletion does not ask for a completed task.
    EXPECT_EQ(idsOf(deleted->items), (std::vector<WorkItemID>{WorkItemID("work.open"), WorkItemID("work.one")}));
    // The deletion's own success clears the refusal it followed.
    EXPECT_EQ(store->lastError(), std::nullopt);
    EXPECT_EQ(store->deletion().undoableDeletedItemCount(), 2u);
    EXPECT_TRUE(store->snapshot().workItems.contains(WorkItemID("work.introduction.send-to-print")));
}

// --- Shared deletion

struct SharedDeletion : ::testing::Test {
    // Declared first because members are built in order: shared is made from the harness, and
    // store is a reference into shared.
    StoreHarness harness;
    SharedStore shared{harness, doneLane(), ProjectBoardMode::personal};
    WorkspaceStore& store = *shared.store;
    // The tasks in the order a clear sends them, so id(0) is the first deletion to travel and
    // id(2) the last.
    std::vector<WorkItem> cleared;

    void SetUp() override {
        // A personal board lets its viewer clear only the viewer's own tasks, so the tasks are
        // given to the viewer before the clearable ones are read below.
        shared.holders({{"work.one", testing::viewerUser},
                        {"work.two", testing::viewerUser},
                        {"work.three", testing::viewerUser},
                        {"work.open", testing::viewerUser}});
        // From here on a write that lands also changes the store's snapshot; the tests rely on it
        // when they count the tasks left.
        shared.applyLandedWrites();
        // Each write takes 5 seconds. A clear of three tasks thus lands at 5, 10 and 15, and the
        // advances in the tests are chosen around these times.
        shared.sync->writeDelay = 5;
        cleared = store.deletion().clearableCompletedItems();
        ASSERT_EQ(cleared.size(), 3u);
    }

    // The tasks hidden from the board while their deletion is not settled, which is not the same
    // as the tasks missing from the snapshot.
    IDs pending() const { return store.deletion().pendingCompletedDeletionState().itemIDs; }
    const WorkItemID& id(std::size_t index) const { return cleared[index].id; }
    // Lists the deletions sent so far in order, including one still under way or one that failed,
    // and checks on the way that each was sent as a user's gesture.
    std::vector<WorkItemID> deletedIDs() const {
        std::vector<WorkItemID> ids;
        for (const auto& write : shared.sync->writes) {
            if (const auto* deletion = write.command.getIf<Command::DeleteCompletedWorkItem>()) {
                EXPECT_EQ(write.kind, SharedWriteKind::gesture);
                ids.push_back(deletion->itemID);
            }
        }
        return ids;
    }
};

TEST_F(SharedDeletion, TheCardsVanishAtOnceAndTheDeletionsTravelOneAtATime) {
    store.deletion().clearCompletedItems();
    EXPECT_EQ(pending(), (IDs{id(0), id(1), id(2)}));
    EXPECT_TRUE(store.deletion().canUndoLastDelete());
    EXPECT_EQ(deletedIDs(), std::vector<WorkItemID>{id(0)});
    // The cards are hidden through the pending set alone; the snapshot keeps the four tasks until
    // the writes land.
    EXPECT_EQ(store.snapshot().workItems.size(), 4u);

    // The first deletion lands at 5 seconds. Its id leaves the pending set, and only then is the
    // second one sent.
    harness.scheduler.advance(5, harness.queue);
    EXPECT_EQ(pending(), (IDs{id(1), id(2)}));
    EXPECT_EQ(deletedIDs(), (std::vector<WorkItemID>{id(0), id(1)}));
    harness.scheduler.advance(10, harness.queue);
    EXPECT_EQ(deletedIDs(), (std::vector<WorkItemID>{id(0), id(1), id(2)}));
    EXPECT_FALSE(store.deletion().pendingCompletedDeletionState().isActive());
    // An expiry timer left behind after the last landing could cut short the pending set of a
    // later clear.
    EXPECT_FALSE(store.deletion().isPendingCompletedDeletionExpiryScheduled());
    EXPECT_EQ(store.snapshot().workItems.size(), 1u);
}

TEST_F(SharedDeletion, AFailedWriteDoesNotStopTheRunAndItsCardReturnsAfterTwentySeconds) {
    // One answer for each write in turn: the second deletion fails, the others land.
    shared.sync->script = {true, false, true};
    store.deletion().clearCompletedItems();
    harness.scheduler.advance(15, harness.queue);
    EXPECT_EQ(deletedIDs(), (std::vector<WorkItemID>{id(0), id(1), id(2)}));
    // At 15 seconds the run is over. The failed card stays hidden although its task still exists,
    // until the pending set expires.
    EXPECT_EQ(pending(), IDs{id(1)});
    EXPECT_TRUE(store.snapshot().workItems.contains(id(1)));

    // This makes 19.9 seconds since the clear, and the next step 20.0. The time counts from the
    // clear and not from the failure at 10 seconds, which would put the end at 30.
    harness.scheduler.advance(4.9, harness.queue);
    EXPECT_EQ(pending(), IDs{id(1)});
    harness.scheduler.advance(0.1, harness.queue);
    EXPECT_FALSE(store.deletion().pendingCompletedDeletionState().isActive());

    // The undo offer still lists it; restoring skips it, as the server still has it.
    harness.scheduler.advance(5, harness.queue);
    // The clock is at 25 seconds, so the 30-second offer is still open although the pending set
    // has expired.
    store.deletion().undoLastDelete();
    const auto* restore = shared.sync->writes.back().command.getIf<Command::RestoreWorkItems>();
    ASSERT_NE(restore, nullptr);
    EXPECT_EQ(idsOf(restore->items), (std::vector<WorkItemID>{id(0), id(2)}));
}

TEST_F(SharedDeletion, UndoRestoresWhatLandedAndStopsTheRestEvenMidWrite) {
    store.deletion().clearCompletedItems();
    // The first deletion landed at 5 s; the second is on its way until 10 s.
    harness.scheduler.advance(7, harness.queue);
    ASSERT_EQ(deletedIDs(), (std::vector<WorkItemID>{id(0), id(1)}));
    store.selection().openTaskCreator(WorkLane::backlog);
    store.deletion().undoLastDelete();

    // Two deletions and the undo. The undo is sent right away, without waiting for the second
    // deletion, and so can carry only the task whose deletion has landed.
    ASSERT_EQ(shared.sync->writes.size(), 3u);
    const auto& undo = shared.sync->writes[2];
    EXPECT_EQ(undo.kind, SharedWriteKind::gesture);
    ASSERT_TRUE(undo.command.is<Command::RestoreWorkItems>());
    EXPECT_EQ(undo.command.getIf<Command::RestoreWorkItems>()->items, std::vector<WorkItem>{cleared[0]});
    EXPECT_EQ(store.selection().selectedItemID(), id(0));
    EXPECT_FALSE(store.selection().isCreatingTask());
    // The undo counts as done as soon as it is asked for; the revision does not wait for the
    // restore to land.
    EXPECT_EQ(store.deletion().undoDeleteRevision(), 1);
    EXPECT_FALSE(store.deletion().canUndoLastDelete());
    EXPECT_FALSE(store.deletion().pendingCompletedDeletionState().isActive());

    // The write in flight still finishes; having landed, its task is put back on its own.
    harness.scheduler.advance(30, harness.queue);
    ASSERT_EQ(shared.sync->writes.size(), 4u);
    const auto& followUp = shared.sync->writes[3];
    // The restore the user asked for was sent as a gesture, while this one, which the store sends
    // by itself once the late deletion lands, is marked as a follow-up.
    EXPECT_EQ(followUp.kind, SharedWriteKind::followUp);
    ASSERT_TRUE(followUp.command.is<Command::RestoreWorkItems>());
    EXPECT_EQ(followUp.command.getIf<Command::RestoreWorkItems>()->items, std::vector<WorkItem>{cleared[1]});
    // The third task was never sent.
    EXPECT_EQ(deletedIDs(), (std::vector<WorkItemID>{id(0), id(1)}));
    for (const auto& item : cleared) EXPECT_TRUE(store.snapshot().workItems.contains(item.id));
}

TEST_F(SharedDeletion, AWriteInFlightThatDoesNotLandNeedsNoRestore) {
    shared.sync->script = {false};
    store.deletion().deleteCompletedItem(id(0));
    EXPECT_EQ(pending(), IDs{id(0)});
    EXPECT_EQ(store.deletion().undoableDeletedItemCount(), 1u);
    // Comes while the write is still under way, before the store can know that it will fail.
    store.deletion().undoLastDelete();
    harness.scheduler.advance(30, harness.queue);
    // The deletion stays the only write: its task was never removed on the server, so a restore
    // would put back something that is still there.
    EXPECT_EQ(shared.writtenKinds(), std::vector<Kind>{Kind::deleteCompletedWorkItem});
    EXPECT_EQ(store.deletion().undoDeleteRevision(), 1);
    EXPECT_EQ(store.selection().selectedItemID(), id(0));
}

TEST_F(SharedDeletion, ANewClearReplacesTheRunningOne) {
    store.deletion().deleteCompletedItem(id(0));
    // One second in, the first deletion is under way and will not land until 5 seconds.
    harness.scheduler.advance(1, harness.queue);
    store.deletion().clearCompletedItems();
    harness.scheduler.advance(60, harness.queue);
    // The first deletion was in flight; it landed, and since its run had been replaced the
    // task is put back while the new run deletes the other two.
    std::vector<WorkItemID> deleted = deletedIDs();
    // The replacing clear must not send the deletion under way a second time. The order of the
    // other two is left open.
    EXPECT_EQ(std::count(deleted.begin(), deleted.end(), id(0)), 1);
    EXPECT_TRUE(contains(deleted, id(1)));
    EXPECT_TRUE(contains(deleted, id(2)));
}

TEST_F(SharedDeletion, ATaskReopenedMeanwhileIsNotDeleted) {
    store.deletion().clearCompletedItems();
    WorkspaceSnapshot reopened = store.snapshot();
    // Stands in for a change that arrives from elsewhere: the second task is open again while it
    // waits for its turn.
    reopened.workItems[id(1)].status = WorkStatus::inMotion;
    store.setSnapshot(reopened);
    // Drops the reopened task from the pending set, so its card shows again and the run passes
    // over it.
    store.deletion().reconcilePendingCompletedDeletion();
    EXPECT_EQ(pending(), (IDs{id(0), id(2)}));
    harness.scheduler.advance(30, harness.queue);
    EXPECT_EQ(deletedIDs(), (std::vector<WorkItemID>{id(0), id(2)}));
}

TEST_F(SharedDeletion, LeavingTheProjectStopsTheRunWithoutRestoring) {
    store.deletion().clearCompletedItems();
    harness.scheduler.advance(2, harness.queue);
    // What a project switch does to this state.
    store.setSharedProjectBindings({testing::sharedBinding(ProjectBoardMode::personal, testing::otherWorkspaceID)});
    store.deletion().clearUndoableDelete();
    store.deletion().clearPendingCompletedDeletion(std::nullopt);
    EXPECT_FALSE(store.deletion().canUndoLastDelete());
    EXPECT_FALSE(store.deletion().pendingCompletedDeletionState().isActive());
    EXPECT_FALSE(store.deletion().isPendingCompletedDeletionExpiryScheduled());

    harness.scheduler.advance(60, harness.queue);
    // The deletion sent at the start still lands, but no restore follows and the two waiting tasks
    // are never sent. After a project switch the run must not write into the project it left, nor
    // into the new one.
    EXPECT_EQ(shared.writtenKinds(), std::vector<Kind>{Kind::deleteCompletedWorkItem});
}

TEST_F(SharedDeletion, DeletingTaskListsIsForLocalProjectsOnly) {
    EXPECT_FALSE(store.deletion().supportsWorkItemDeletion());
    // Neither a list nor a single task is accepted in a shared project, even though the ids are
    // the viewer's own. There, completed cards and clears are the ways to delete.
    store.deletion().deleteWorkItems({id(0), WorkItemID("work.open")});
    store.deletion().deleteWorkItem(id(1));
    harness.scheduler.advance(10, harness.queue);
    EXPECT_TRUE(shared.sync->writes.empty());
    EXPECT_FALSE(store.deletion().canUndoLastDelete());
    EXPECT_EQ(store.snapshot(), doneLane());
}

TEST(WorkspaceStoreSharedDeletion, ACollectiveBoardClearsItsBoardAndNotAnotherMembersReadOnlyTasks) {
    StoreHarness harness;
    SharedStore personal(harness, doneLane(), ProjectBoardMode::personal);
    // On a personal board only the viewer's own tasks are theirs to clear.
    personal.holders({{"work.one", testing::viewerUser}, {"work.two", testing::teammateUser}});
    // work.two belongs to a teammate and work.three was given no holder; neither is offered to the
    // viewer.
    EXPECT_EQ(idsOf(personal.store->deletion().clearableCompletedItems()), std::vector<WorkItemID>{WorkItemID("work.one")});
    personal.store->deletion().deleteCompletedItem(WorkItemID("work.two"));
    // The name stands between the Unicode characters FSI and PDI, which keep its writing direction
    // from disturbing the sentence around it. They are part of the text and have to match.
    EXPECT_EQ(personal.store->lastError(), "\u2068mate\u2069's task is read-only. You can track its progress, but only "
                                           "its owner can edit or move it.");
    // The refusal comes before anything is sent, so there is neither a write nor an offer to take
    // it back.
    EXPECT_FALSE(personal.store->deletion().canUndoLastDelete());
    EXPECT_TRUE(personal.sync->writes.empty());
}

}  // namespace workspace_store_deletion_tests
}  // namespace dovede
