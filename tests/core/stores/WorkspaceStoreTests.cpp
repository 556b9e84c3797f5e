/*
 * Drives a workspace store through its sub-stores (selection, agents, attachments, sync, deletion)
 * and checks what it holds and which fields it reports as changed. A StoreHarness supplies the
 * store with a manual scheduler and queue, so time moves only when a test advances it. The
 * observation tests attach a FieldRecorder after the store is built, which keeps construction out
 * of the recorded fields. Later tests cover the resets on a project switch, the starting values,
 * the projection clock and the cancelling of pending work when the store goes away.
 */
#include <gtest/gtest.h>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/agents/UserDefaultsAgentDoneWindowStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/support/platform/InMemoryUserDefaults.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "support/StoreTestSupport.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede {
namespace workspace_store_tests {

using testing::FieldRecorder;
using testing::SnapshotBuilder;
using testing::StoreHarness;
using Field = WorkspaceStore::Field;

// The name goes into both the person's ID and the display name, while the command and time stay
// fixed. Two events made here therefore differ only by the arguments passed, which the history
// comparison below depends on.
WorkspaceEvent personUpserted(std::string id, std::string name) {
    return WorkspaceEvent::PersonUpserted{WorkspaceEventID(std::move(id)), WorkspaceCommandID("command.people"),
                                          testing::at(0), testing::person("person." + name, name)};
}

TEST(WorkspaceStoreObservation, EqualWritesNotifyNobodyAndChangesNotifyOnce) {
    StoreHarness harness;
    auto store = harness.make();
    FieldRecorder recorder(*store);

    // All four writes repeat what a fresh store already holds, including the project list read
    // back from the store itself. This also pins those starting values: a different default would
    // show up as a recorded field.
    store->selection().setSelectedNavigation(NavigationSection::work);
    store->setLastError(std::nullopt);
    store->setProjects(store->projects().list());
    store->selection().setExpandedTaskEditorRequest(std::nullopt);
    EXPECT_TRUE(recorder.fields.empty());

    store->setLastError("Broken");
    store->setLastError("Broken");
    store->selection().setExpandedTaskEditorRequest(ExpandedTaskEditorRequest{WorkItemID("work.a"), 1});
    store->selection().setExpandedTaskEditorRequest(ExpandedTaskEditorRequest{WorkItemID("work.a"), 1});
    // The number is part of the comparison, so going from 1 to 2 for the same work item counts as
    // a new request. Of these five writes the two exact repeats are dropped, which leaves three
    // entries in write order.
    store->selection().setExpandedTaskEditorRequest(ExpandedTaskEditorRequest{WorkItemID("work.a"), 2});
    EXPECT_EQ(recorder.fields, (std::vector<Field>{Field::lastError, Field::expandedTaskEditorRequest,
                                                   Field::expandedTaskEditorRequest}));
}

// Each write is compared with the snapshot left by the one before it, so the order of the
// setSnapshot calls matters and the running count rises by one for each real difference.
TEST(WorkspaceStoreObservation, SnapshotComparisonLooksAtTheWholeHistory) {
    StoreHarness harness;
    WorkspaceSnapshot first;
    first.eventHistory.push_back(personUpserted("event.1", "ada"));
    auto store = harness.make(first);
    FieldRecorder recorder(*store);

    store->setSnapshot(first);
    EXPECT_EQ(recorder.count(Field::snapshot), 0u);

    // Same length and the same last event, but an earlier event differs.
    WorkspaceSnapshot rewritten = first;
    // The store still holds the single event.1, so writing this one changes the length from one to
    // two. The case of equal length comes with sameTail, where kim replaces lin under the same
    // event.0 ID and event.1 stays as it was.
    rewritten.eventHistory.insert(rewritten.eventHistory.begin(), personUpserted("event.0", "lin"));
    WorkspaceSnapshot sameTail;
    sameTail.eventHistory = {personUpserted("event.0", "kim"), personUpserted("event.1", "ada")};
    store->setSnapshot(rewritten);
    EXPECT_EQ(recorder.count(Field::snapshot), 1u);
    store->setSnapshot(sameTail);
    EXPECT_EQ(recorder.count(Field::snapshot), 2u);

    // Only the history differs from the stored snapshot.
    WorkspaceSnapshot longer = store->snapshot();
    // Starting from a copy of the stored snapshot keeps every other part equal, so the third event
    // alone has to trigger the notification.
    longer.eventHistory.push_back(personUpserted("event.2", "ada"));
    store->setSnapshot(longer);
    EXPECT_EQ(recorder.count(Field::snapshot), 3u);
}

TEST(WorkspaceStoreObservation, InPlaceChangesAndReportsSyncAlwaysNotify) {
    StoreHarness harness;
    auto store = harness.make();
    FieldRecorder recorder(*store);

    // Nothing was recorded under either ID, so both clears leave their collections as they were.
    // They are still reported, unlike the equal writes to compared fields such as lastError.
    store->attachments().clearAttachmentUploadProgress(WorkItemID("work.none"));
    store->attachments().clearRemoteAttachmentDownloadFailure(AttachmentID("attachment.none"));
    store->agents().setAgentReportsSyncedAt(std::nullopt);
    EXPECT_EQ(recorder.fields, (std::vector<Field>{Field::attachmentUploadProgressByWorkItem,
                                                   Field::remoteAttachmentDownloadFailures,
                                                   Field::agentReportsSyncedAt}));

    store->attachments().setAttachmentUploadProgress(WorkItemID("work.a"), "a.pdf", "Uploading", 0.5);
    EXPECT_EQ(store->attachments().attachmentUploadProgressByWorkItem().at(WorkItemID("work.a")),
              (AttachmentUploadProgress{"a.pdf", "Uploading", 0.5}));
    store->attachments().recordRemoteAttachmentDownloadFailure(AttachmentID("attachment.a"));
    EXPECT_TRUE(store->attachments().remoteAttachmentDownloadFailures().contains(AttachmentID("attachment.a")));
}

TEST(WorkspaceStoreObservation, ASubscriptionEndsWithItsHandleAndMayOutliveTheStore) {
    StoreHarness harness;
    auto store = harness.make();
    int calls = 0;
    {
        // The handle needs a name to live until the end of the block. Its destructor ends the
        // subscription, so "One" is counted and "Two" is not.
        auto subscription = store->subscribe([&](const WorkspaceStore::FieldSet&) { ++calls; });
        store->setLastError("One");
    }
    store->setLastError("Two");
    EXPECT_EQ(calls, 1);

    auto outliving = store->subscribe([&](const WorkspaceStore::FieldSet&) { ++calls; });
    // The handle is still alive when the store goes away, so cancel has to cope with having no
    // store left to unsubscribe from. The count staying at 1 also shows that tearing down the
    // store does not call the subscriber.
    store.reset();
    outliving.cancel();
    EXPECT_EQ(calls, 1);
}

TEST(WorkspaceStoreHooks, AnotherActiveProjectResetsTheAgentPresentation) {
    StoreHarness harness;
    auto store = harness.make();
    store->selection().setTaskSurfaceKind(TaskSurfaceKind::agents);
    store->agents().setAgentProviderFilter(AgentProvider::claude);
    store->agents().setSelectedAgentTaskID(WorkItemID("work.agent"));
    store->agents().setAgentBoardAcquiredProjectID(ProjectID("project.test"));
    store->selection().setRequestedHeadsUpRowID("row");
    store->sync().noteSharedServerRefusal(WorkspaceCommandID("command.refused"), std::nullopt);

    // The harness starts with project.test active, so this write changes nothing: the generation
    // stays 0, and the agents surface and the noted refusal survive. The resets below hang on a
    // real change of project, not on the call.
    store->setActiveProjectID(ProjectID("project.test"));
    EXPECT_EQ(servicesOf(*store).account.accountScopeGeneration(), 0u);
    EXPECT_EQ(store->selection().taskSurfaceKind(), TaskSurfaceKind::agents);
    EXPECT_EQ(store->sync().sharedServerRefusals().size(), 1u);

    // Attached only now, so the counts at the end cover the switch alone and not the setup writes
    // above.
    FieldRecorder recorder(*store);
    store->setActiveProjectID(ProjectID("project.other"));
    EXPECT_EQ(servicesOf(*store).account.accountScopeGeneration(), 1u);
    EXPECT_EQ(store->selection().taskSurfaceKind(), TaskSurfaceKind::tasks);
    EXPECT_FALSE(store->agents().agentProviderFilter());
    EXPECT_FALSE(store->agents().selectedAgentTaskID());
    EXPECT_FALSE(store->agents().agentBoardAcquiredProjectID());
    EXPECT_FALSE(store->selection().requestedHeadsUpRowID());
    // A refusal noted for the other project's command would answer nothing here.
    EXPECT_TRUE(store->sync().sharedServerRefusals().empty());
    EXPECT_EQ(recorder.count(Field::agentBoardScopeGeneration), 1u);
    // No sync time was set in this test, yet the reset is reported, because a write to this field
    // notifies even when the value stays empty.
    EXPECT_EQ(recorder.count(Field::agentReportsSyncedAt), 1u);
}

TEST(WorkspaceStoreHooks, ADisplayModeChangeChecksTheSelectionOnlyInTheWorkSection) {
    StoreHarness harness;
    auto snapshot = SnapshotBuilder{}.with(testing::item("work.a")).build();
    for (NavigationSection section : {NavigationSection::work, NavigationSection::meetings}) {
        SCOPED_TRACE(std::string(rawValue(section)));
        // A new store for each section keeps the first round's selection out of the second.
        auto store = harness.make(snapshot);
        store->selection().setSelectedNavigation(section);
        // The selection is cleared after the section is set, so the display mode change is the
        // only step left that can fill it. In the work section it picks work.a; in meetings it
        // stays empty.
        store->selection().setSelectedItemID(std::nullopt);
        store->selection().setDisplayMode(WorkspaceDisplayMode::focusLists);
        EXPECT_EQ(store->selection().selectedItemID().has_value(), section == NavigationSection::work);
    }
}

TEST(WorkspaceStoreConstruction, StartsWithTheDefaultsAndTheFirstSelection) {
    StoreHarness harness;
    auto snapshot = SnapshotBuilder{}
                        .with(testing::item("work.old", WorkStatus::backlog, 0))
                        .with(testing::item("work.new", WorkStatus::backlog, 60))
                        .with(testing::item("work.blocked", WorkStatus::backlog, 120))
                        .blocking("work.blocked", testing::blocker())
                        .with(testing::assumption("assumption.old", 0))
                        .with(testing::assumption("assumption.new", 10))
                        .build();
    auto store = harness.make(snapshot);

    // work.blocked has the highest offset, 120, but is passed over for its blocker, so work.new at
    // 60 wins over work.old at 0. Among the assumptions, 10 wins over 0.
    EXPECT_EQ(store->selection().selectedItemID(), WorkItemID("work.new"));
    EXPECT_EQ(store->selection().selectedAssumptionID(), AssumptionID("assumption.new"));
    EXPECT_EQ(store->selection().taskSurfaceKind(), TaskSurfaceKind::tasks);
    EXPECT_FALSE(store->agents().agentProviderFilter());
    EXPECT_EQ(store->agents().agentDoneWindow(), AgentDoneWindow::day);
    EXPECT_EQ(store->selection().creationLane(), WorkLane::backlog);
    EXPECT_FALSE(store->selection().isCreatingTask());
    EXPECT_EQ(store->projectionNow(), harness.scheduler.now());
    EXPECT_EQ(DeletionStore::pendingCompletedDeletionExpiry, 20);
    EXPECT_EQ(store->deletion().completedDeletionTracker(), CompletedDeletionTracker{});
    EXPECT_TRUE(store->sharedBoard().sharedTaskResponsibilityState().isSeeded);
    EXPECT_EQ(store->activeProjectID(), ProjectID("project.test"));
    EXPECT_FALSE(store->loadedAccountEmail());
}

TEST(WorkspaceStoreConstruction, TheDoneWindowComesFromItsStore) {
    StoreHarness harness;
    auto defaults = std::make_shared<InMemoryUserDefaults>();
    auto windows = std::make_shared<UserDefaultsAgentDoneWindowStore>(defaults);
    struct Case {
        std::optional<std::string> stored;
        AgentDoneWindow expected;
    };
    // The cases share one defaults object and nothing removes the key between them, so the case
    // with no stored value has to come first. The unrecognised "3d" gives the same day window as
    // no value at all.
    for (const Case& c : std::vector<Case>{{std::nullopt, AgentDoneWindow::day},
                                           {"48h", AgentDoneWindow::twoDays},
                                           {"7d", AgentDoneWindow::week},
                                           {"3d", AgentDoneWindow::day}}) {
        SCOPED_TRACE(c.stored.value_or("nothing"));
        if (c.stored) defaults->setString(UserDefaultsAgentDoneWindowStore::key, *c.stored);
        auto configuration = harness.configuration();
        configuration.agentDoneWindowStore = windows;
        EXPECT_EQ(harness.make(configuration)->agents().agentDoneWindow(), c.expected);
    }
    // The last case left "3d" under the key, so reading "7d" proves that the save wrote it.
    windows->saveAgentDoneWindow(AgentDoneWindow::week);
    EXPECT_EQ(defaults->string(UserDefaultsAgentDoneWindowStore::key), "7d");
}

TEST(WorkspaceStoreProjectionClock, TicksEverySixtySecondsWithTheStoresClock) {
    StoreHarness harness;
    auto store = harness.make();
    const Instant start = store->projectionNow();
    FieldRecorder recorder(*store);

    harness.scheduler.advance(59, harness.queue);
    EXPECT_EQ(store->projectionNow(), start);
    harness.scheduler.advance(1, harness.queue);
    EXPECT_EQ(store->projectionNow(), start.addingSeconds(60));
    // Advancing by 120 seconds in one go has to deliver two separate ticks, not one jump. With the
    // tick at 60 that makes the three notifications counted below.
    harness.scheduler.advance(120, harness.queue);
    EXPECT_EQ(store->projectionNow(), start.addingSeconds(180));
    EXPECT_EQ(recorder.count(Field::projectionNow), 3u);
}

TEST(WorkspaceStoreProjectionClock, SystemPlaceIsWrittenOnlyWhenItChanges) {
    StoreHarness harness;
    auto store = harness.make();
    FieldRecorder recorder(*store);
    // UTC and en_US are what the harness store already holds, so neither write is recorded.
    // Changing the zone afterwards must leave the locale alone.
    store->setTimeZone(TimeZone::utc());
    store->setLocale("en_US");
    EXPECT_TRUE(recorder.fields.empty());
    store->setTimeZone(TimeZone{"Europe/Berlin"});
    EXPECT_EQ(recorder.fields, std::vector<Field>{Field::projectionTimeZone});
    EXPECT_EQ(store->projectionLocale(), "en_US");
}

// The coroutine keeps references and a raw pointer across its sleep, so the scheduler, queue and
// flag must outlive the task. The flag is written after the suspension, so a task ended while
// sleeping never sets it.
Task<void> sleepThenMark(Scheduler& scheduler, ManualMainQueue& queue, bool* ran) {
    co_await sleep(scheduler, queue, 30);
    *ran = true;
}

TEST(WorkspaceStoreTeardown, CancelsTheClockAndEveryTask) {
    StoreHarness harness;
    bool scopedRan = false;
    {
        // A deletion leaves its undo offer waiting to expire beside the projection clock.
        auto store = harness.make(SnapshotBuilder{}.with(testing::item("work.one")).build());
        store->deletion().deleteWorkItem(WorkItemID("work.one"));
        ASSERT_TRUE(store->deletion().isUndoDeleteExpiryScheduled());
        store->tasks().start(sleepThenMark(harness.scheduler, harness.queue, &scopedRan));
        // The three waits are the projection clock, the undo expiry and the 30-second sleep. This
        // shows that there is something to cancel before the store is destroyed at the end of the
        // block.
        EXPECT_EQ(harness.scheduler.pendingCount(), 3u);
    }
    EXPECT_EQ(harness.scheduler.pendingCount(), 0u);
    // 600 seconds is well past the 30-second sleep, so a task that had survived the store would
    // have set the flag by now.
    harness.scheduler.advance(600, harness.queue);
    EXPECT_FALSE(scopedRan);
}

}  // namespace workspace_store_tests
}  // namespace dovede
