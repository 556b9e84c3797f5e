// How many notifications one operation makes, which fields they carry, and what a screen
// that listens to its own fields repaints: one user action or one server batch is told
// once, and the board and who holds its tasks agree at every notification.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/SharedSyncClientFixture.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

namespace dovede::testing {
namespace workspace_store_notification_shape_tests {

using Field = WorkspaceStore::Field;
using FieldSet = WorkspaceStore::FieldSet;

// Every notification of a store, each checked as it is told: the owners are the claimants
// of the responsibility state, and every owned task is on the board.
struct ShapeRecorder {
    const WorkspaceStore& store;
    std::vector<FieldSet> notifications;
    std::vector<std::string> inconsistencies;
    // Declared last on purpose. Members are built in this order and destroyed in reverse, so the
    // lists that the callback fills exist before the subscription starts and outlive it.
    WorkspaceStore::Subscription subscription;

    // The callback holds this recorder's address, so a recorder must not be moved or copied while
    // it listens.
    explicit ShapeRecorder(WorkspaceStore& watched)
        : store(watched), subscription(watched.subscribe([this](const FieldSet& fields) { heard(fields); })) {}

    // Runs inside the notification and so reads the store just as a listening screen would at that
    // moment. Mismatches are collected instead of asserted, and the test compares the list with an
    // empty one at the end.
    void heard(const FieldSet& fields) {
        notifications.push_back(fields);
        if (store.sharedBoard().sharedTaskOwners() != store.sharedBoard().sharedTaskResponsibilityState().owners()) {
            inconsistencies.push_back("owners differ from the responsibility state");
        }
        // Checks one direction only: a task on the board without an owner is fine, an owner whose
        // task is not on the board is not.
        for (const auto& [itemID, owner] : store.sharedBoard().sharedTaskOwners()) {
            if (!store.snapshot().workItems.contains(itemID)) inconsistencies.push_back("owner of " + itemID.rawValue + " off the board");
        }
    }

    // The union over all notifications. It cannot tell one notification from several that add up
    // to the same fields, so the test checks the count separately.
    FieldSet allFields() const {
        FieldSet all;
        for (const auto& fields : notifications) {
            for (auto field : fields.fields()) all.insert(field);
        }
        return all;
    }
    // How many notifications a screen listening to `shown` hears.
    std::size_t repaints(const FieldSet& shown) const {
        // A notification counts once however many of the shown fields it carries. One with
        // {snapshot, selectedItemID} adds 1 for a screen that shows both.
        std::size_t count = 0;
        for (const auto& fields : notifications) count += fields.intersects(shown) ? 1 : 0;
        return count;
    }
};

struct ShapeCase {
    const char* name;
    // Builds the world, then records exactly the operation.
    std::function<void(std::function<ShapeRecorder&(WorkspaceStore&)> record)> run;
    // What the recorder must have heard: the number of notifications, the union of their fields,
    // and how many of them touch a field the board shows.
    std::size_t notifications;
    FieldSet fields;
    std::size_t boardRepaints;
};

// The cases below rely on these three tasks: work.a is dragged, work.b is selected beforehand, and
// work.done is the completed one to delete.
WorkspaceSnapshot localBoard() {
    return SnapshotBuilder{}
        .with(item("work.a"))
        .with(item("work.b", WorkStatus::inMotion))
        .with(item("work.done", WorkStatus::complete))
        .build();
}

// A claim as the server records it on a collective board, by the teammate.
std::vector<SharedWorkspaceEventEnvelope> claimedByTeammate(SharedSyncClientFixture& f, const WorkItemID& itemID) {
    // A fresh command ID that also goes into the event ID, so claims on different tasks do not
    // collide.
    const WorkspaceCommandID commandID = f.nextID();
    // The event itself names no claimant. The owner comes from the user it is recorded under, here
    // the teammate.
    return f.server->record({WorkspaceEvent::WorkItemClaimed{WorkspaceEventID("event.claim." + commandID.rawValue),
                                                              commandID, at(1), itemID}},
                            teammateUser);
}

TEST(WorkspaceStoreNotificationShape, EachOperationIsToldOnceWithTheBoardAndItsOwnersAgreeing) {
    // Each case does its setup before it calls record, so notifications from the setup are not
    // heard. The checks inside a case confirm that the operation really took effect, since the
    // counts alone could not show that.
    const std::vector<ShapeCase> cases{
        {"a card dropped on another lane",
         [](auto record) {
             StoreHarness harness;
             auto store = harness.make(localBoard());
             // Selects a different task first, so that the drop has to move the selection to
             // work.a. That is why selectedItemID is among the expected fields.
             store->selection().selectItem(WorkItemID("work.b"));
             auto& recorder = record(*store);
             store->selection().dropItem(WorkItemID("work.a"), WorkLane::inProgress);
             EXPECT_EQ(store->selection().selectedItemID(), WorkItemID("work.a"));
             EXPECT_EQ(recorder.store.snapshot().workItems.at(WorkItemID("work.a")).status, WorkStatus::inMotion);
         },
         1, FieldSet{Field::snapshot, Field::selectedItemID}, 1},
        {"a task created from the composer",
         [](auto record) {
             StoreHarness harness;
             auto store = harness.make(localBoard());
             // Opens the composer before recording. Creating the task closes it again, which
             // accounts for isCreatingTask in the one notification.
             store->selection().openTaskCreator(WorkLane::backlog);
             record(*store);
             EXPECT_TRUE(store->editing().createWorkItem("New", "", WorkStatus::backlog, ""));
         },
         1, FieldSet{Field::snapshot, Field::selectedItemID, Field::isCreatingTask}, 1},
        {"a completed task deleted",
         [](auto record) {
             StoreHarness harness;
             auto store = harness.make(localBoard());
             record(*store);
             store->deletion().deleteCompletedItem(WorkItemID("work.done"));
             EXPECT_TRUE(store->deletion().canUndoLastDelete());
         },
         1, FieldSet{Field::snapshot, Field::canUndoLastDelete, Field::pendingCompletedDeletionState}, 1},
        {"the deletion undone",
         [](auto record) {
             StoreHarness harness;
             auto store = harness.make(localBoard());
             // The deletion comes before record, so only the undo is measured.
             store->deletion().deleteCompletedItem(WorkItemID("work.done"));
             record(*store);
             store->deletion().undoLastDelete();
             EXPECT_TRUE(store->snapshot().workItems.contains(WorkItemID("work.done")));
         },
         1,
         FieldSet{Field::snapshot, Field::selectedItemID, Field::canUndoLastDelete, Field::undoDeleteRevision},
         1},
        {"a server batch in which a teammate creates and takes a task",
         [](auto record) {
             SharedSyncClientFixture f(ProjectBoardMode::collective);
             const auto created = f.create("Theirs");
             // The creation goes into the batch first and the claim is appended after it, so the
             // claim meets a task that already exists. Applied as two separate steps, they could
             // show the board before its owner is known.
             std::vector<SharedWorkspaceEventEnvelope> batch = f.server->recordCommand(created, teammateUser);
             for (auto& envelope : claimedByTeammate(f, f.createdBy(created))) {
                 batch.push_back(std::move(envelope));
             }
             record(*f.store);
             ASSERT_TRUE(f.run(f.client->applyEvents(batch, f.server->latestSequence(), f.binding())));
             EXPECT_EQ(f.store->sharedBoard().sharedTaskOwners().at(f.createdBy(created)), teammateUser);
         },
         // The first task on an empty board becomes the selection.
         1, FieldSet{Field::snapshot, Field::selectedItemID, Field::sharedTaskOwners, Field::sharedProjectBindings}, 1},
        {"a delta poll that brings nothing",
         [](auto record) {
             SharedSyncClientFixture f(ProjectBoardMode::personal);
             f.store->agents().setAgentBoardAcquiredProjectID(ProjectID("project.test"));
             // Lets work that falls due in this span run before the recorder listens, so it is not
             // counted as part of the poll.
             f.harness.scheduler.advance(60, f.harness.queue);
             record(*f.store);
             EXPECT_TRUE(f.run(f.store->sync().pollActiveSharedProjectDelta())->isRefreshed());
             // The single entry proves that the poll did ask the server, starting from 0, and was
             // not skipped. With no events to apply, only the two sync fields change, and the
             // board has nothing to repaint.
             EXPECT_EQ(f.server->listings, std::vector<std::int64_t>{0});
         },
         1, FieldSet{Field::syncStatus, Field::agentReportsSyncedAt}, 0},
        {"a delta poll that brings a task a teammate created and took",
         [](auto record) {
             SharedSyncClientFixture f(ProjectBoardMode::collective);
             f.store->agents().setAgentBoardAcquiredProjectID(ProjectID("project.test"));
             // The creation and the claim are recorded on the server only. The client first learns
             // of them through the poll.
             const auto created = f.create("Theirs");
             (void)f.server->recordCommand(created, teammateUser);
             (void)claimedByTeammate(f, f.createdBy(created));
             f.harness.scheduler.advance(60, f.harness.queue);
             record(*f.store);
             EXPECT_TRUE(f.run(f.store->sync().pollActiveSharedProjectDelta())->isRefreshed());
             // The cursor has caught up with the server, so the next poll does not start from
             // before these events.
             EXPECT_EQ(f.cursor(), f.server->latestSequence());
             EXPECT_EQ(f.store->sharedBoard().sharedTaskOwners().at(f.createdBy(created)), teammateUser);
         },
         // The poll's sync fields are told with the board it changed.
         1,
         FieldSet{Field::snapshot, Field::selectedItemID, Field::sharedTaskOwners, Field::sharedProjectBindings,
                  Field::syncStatus, Field::agentReportsSyncedAt},
         1},
        {"another account loaded",
         [](auto record) {
             AccountStoreHarness harness;
             auto store = harness.makeStore();
             harness.load(*store, "ann@example.com");
             auto& recorder = record(*store);
             // Called directly and not through the harness, so that the test gets control back
             // before the queue runs and can stop listening between the load and its refresh.
             store->loadWorkspace(AccountStoreHarness::session("bo@example.com"), "https://api.example.com", {});
             // What the load itself changed; the refresh it starts comes after.
             recorder.subscription.cancel();
             // Lets the refresh finish unheard while the store and the harness still exist.
             harness.queue.runUntilIdle();
         },
         1,
         FieldSet{Field::snapshot, Field::projects, Field::activeProjectID, Field::agentReportsSyncedAt,
                  Field::agentBoardScopeGeneration, Field::loadedAccountEmail},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept on the heap because its subscription has captured its address. It outlives the
        // store, which ends with the case's lambda, so the checks after run may read the recorded
        // lists but not recorder->store.
        std::unique_ptr<ShapeRecorder> recorder;
        c.run([&](WorkspaceStore& store) -> ShapeRecorder& {
            recorder = std::make_unique<ShapeRecorder>(store);
            return *recorder;
        });
        // A case that never calls record would otherwise lead to a null dereference below.
        ASSERT_NE(recorder, nullptr);
        EXPECT_EQ(recorder->notifications.size(), c.notifications);
        EXPECT_EQ(recorder->allFields().fields(), c.fields.fields());
        EXPECT_EQ(recorder->repaints(WorkspaceViewFields::board()), c.boardRepaints);
        EXPECT_EQ(recorder->inconsistencies, std::vector<std::string>{});
    }
}

TEST(WorkspaceStoreNotificationShape, ATransactionTellsItsChangesOnceAndNothingWhenNothingChanged) {
    StoreHarness harness;
    auto store = harness.make(localBoard());
    FieldRecorder recorder(*store);
    // transact hands back whatever its callback returns, so the 7 has to come out unchanged.
    const int answer = store->transact([&] {
        store->setLastError(std::string("First"));
        store->selection().setSelectedNavigation(NavigationSection::headsUp);
        // A transaction inside another is part of it.
        store->transact([&] { store->setLastError(std::string("Second")); });
        // Three changes have been made by now, one of them in a nested transaction that has
        // already ended, and still nothing may have been told.
        EXPECT_TRUE(recorder.notifications.empty());
        return 7;
    });
    EXPECT_EQ(answer, 7);
    ASSERT_EQ(recorder.notifications.size(), 1u);
    // lastError was set twice, to "First" and then to "Second", but appears as one field in the
    // one notification.
    EXPECT_EQ(recorder.notifications.front(), (FieldSet{Field::lastError, Field::selectedNavigation}));

    // The value is already "Second", so the transaction changes nothing and the count stays at 1.
    store->transact([&] { store->setLastError(std::string("Second")); });
    EXPECT_EQ(recorder.notifications.size(), 1u);
}

}  // namespace workspace_store_notification_shape_tests
}  // namespace dovede::testing
