/*
 * Runs the task editing operations against local and shared stores and checks what they leave
 * behind. A local store applies a command to its own snapshot, so those tests read tasks,
 * blockers, links and the event history. A shared store hands commands to a sync object, so those
 * tests read the recorded writes and, for creations, play the server's answer through a callback.
 * Shared tests set who holds which task before they edit, and creations that are waited for give
 * their result only once the queue or the virtual scheduler has been run. Selection and composer
 * are checked along the way, because accepted and refused operations treat them differently.
 */
#include <gtest/gtest.h>

#include "support/SharedStoreFixture.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

namespace dovede {
namespace workspace_store_task_operations_tests {

using testing::SharedStore;
using testing::SnapshotBuilder;
using testing::StoreHarness;
using Command = WorkspaceCommand;
using EventKind = std::size_t;

// The position of an event case in the union, to compare histories by kind.
template <typename Case>
EventKind kindOf() {
    // Builds a union value holding an empty Case just to read its index, so a case must be default
    // constructible and occur once in the union. The result can be compared with the index of a
    // recorded event.
    return WorkspaceEvent::Value(std::in_place_type<Case>).index();
}

const std::string takeBeforeDone = "Take this task before moving it to Done.";
// Refused edits of text or blockers get this short sentence; a refused move to another status has
// a longer one that also advises taking the task.
const std::string ownerOnly = "Only this task's owner can change it.";

// Keeps the order of the history, so comparisons check the sequence as well as the kinds. A start
// beyond the end gives an empty list.
std::vector<EventKind> eventKinds(const WorkspaceStore& store, std::size_t from = 0) {
    std::vector<EventKind> kinds;
    const auto& history = store.snapshot().eventHistory;
    for (std::size_t index = from; index < history.size(); ++index) kinds.push_back(history[index].value.index());
    return kinds;
}

// A blocked task "work.blocked" (its blocker owned by "person.pat") and the task that
// unblocks it, "work.helper", in progress.
WorkspaceSnapshot blockedPair() {
    // work.idle has neither a blocker nor a link. Tests use it where clearing should find nothing
    // to do, and as a selection that shows whether an operation changed it.
    return SnapshotBuilder{}
        .with(testing::item("work.helper", WorkStatus::inMotion))
        .with(testing::item("work.blocked", WorkStatus::blocked))
        .with(testing::item("work.idle"))
        .with(testing::person("person.pat", "Pat"))
        .blocking("work.blocked", testing::blocker(PersonID("person.pat"), testing::at(-3600)))
        .link("work.helper", "work.blocked")
        .build();
}

// --- Lane moves

TEST(WorkspaceStoreLaneMoves, AMoveSendsTheLanesStatusOnlyWhenTheLaneChanges) {
    struct Case {
        WorkStatus from;
        WorkLane to;
        // Empty when the drop should send nothing.
        std::optional<WorkStatus> sent;
    };
    // A lane holds several statuses, and a drop inside the same lane must not flatten the finer
    // one: blocked dropped on In Progress stays blocked. recentlyUnblocked dropped on Backlog does
    // send a status, because it belongs to a different lane.
    const std::vector<Case> cases{
        {WorkStatus::backlog, WorkLane::done, WorkStatus::complete},
        {WorkStatus::waiting, WorkLane::inProgress, WorkStatus::inMotion},
        {WorkStatus::complete, WorkLane::backlog, WorkStatus::backlog},
        {WorkStatus::recentlyUnblocked, WorkLane::backlog, WorkStatus::backlog},
        {WorkStatus::blocked, WorkLane::inProgress, std::nullopt},
        {WorkStatus::meetingRequired, WorkLane::backlog, std::nullopt},
        {WorkStatus::complete, WorkLane::done, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.from)) + " to " + std::string(rawValue(c.to)));
        StoreHarness harness;
        SharedStore shared(harness, SnapshotBuilder{}.with(testing::item("work.a", c.from)).build(),
                           ProjectBoardMode::personal);
        shared.holders({{"work.a", testing::viewerUser}});
        auto& store = *shared.store;
        store.selection().openTaskCreator(WorkLane::backlog);

        store.editing().moveItem(WorkItemID("work.a"), c.to);
        // A drop without a change of lane counts as no move at all, so the open composer and the
        // empty selection stay as they were.
        if (!c.sent) {
            EXPECT_TRUE(shared.sync->writes.empty());
            EXPECT_TRUE(store.selection().isCreatingTask());
            EXPECT_EQ(store.selection().selectedItemID(), std::nullopt);
            continue;
        }
        ASSERT_EQ(shared.sync->writes.size(), 1u);
        const auto* sent = shared.sync->writes.front().command.getIf<Command::MoveItem>();
        // getIf gives null for a command of another kind, so this has to stop the test before the
        // fields are read.
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->itemID, WorkItemID("work.a"));
        EXPECT_EQ(sent->status, *c.sent);
        EXPECT_EQ(store.selection().selectedItemID(), WorkItemID("work.a"));
        EXPECT_FALSE(store.selection().isCreatingTask());
    }
}

TEST(WorkspaceStoreLaneMoves, RefusalsEndTheMoveWithTheirSentence) {
    StoreHarness harness;
    SharedStore shared(harness,
                       SnapshotBuilder{}.with(testing::item("work.own")).with(testing::item("work.theirs")).build(),
                       ProjectBoardMode::collective);
    // Written out by hand because the test needs two different records: one task unclaimed but
    // created by the viewer, the other claimed by a teammate.
    TaskResponsibilityState state;
    state.lifecycles.emplace(WorkItemID("work.own"), TaskResponsibilityState::Lifecycle::active(
                                                         TaskResponsibility::unclaimed(), WorkStatus::backlog));
    state.lifecycles.emplace(WorkItemID("work.theirs"),
                             TaskResponsibilityState::Lifecycle::active(
                                 TaskResponsibility::claimed(testing::teammateUser), WorkStatus::backlog));
    state.creators.emplace(WorkItemID("work.own"), testing::viewerUser);
    state.didLoadWorkspace = true;
    auto& store = *shared.store;
    store.sharedBoard().setSharedTaskResponsibilityState(state);
    // Remembered before the first attempt, to show that neither refusal moves the selection.
    const auto selected = store.selection().selectedItemID();

    // Having created the task is not enough to finish it; it has to be claimed first.
    store.editing().moveItem(WorkItemID("work.own"), WorkLane::done);
    EXPECT_EQ(store.lastError(), takeBeforeDone);
    // completeItem takes a different way in but meets the same check, and here the other member's
    // claim decides before the rule about Done.
    store.editing().completeItem(WorkItemID("work.theirs"));
    EXPECT_EQ(store.lastError(),
              "This task is assigned to another member. Ask them or the project owner to release it first.");
    EXPECT_EQ(store.selection().selectedItemID(), selected);
    EXPECT_TRUE(shared.sync->writes.empty());

    // Into progress the viewer's own unclaimed task may go (the server claims it).
    store.editing().moveItem(WorkItemID("work.own"), WorkLane::inProgress);
    // The count goes from zero to one, so only this move was sent and the two refused ones left
    // nothing queued.
    EXPECT_EQ(shared.sync->writes.size(), 1u);
    // A task that does not exist is not moved.
    store.editing().moveItem(WorkItemID("work.missing"), WorkLane::done);
    // Still one: the missing task is dropped without a write.
    EXPECT_EQ(shared.sync->writes.size(), 1u);
}

TEST(WorkspaceStoreLaneMoves, FinishingTheUnblockingTaskOffersToClearTheBlocker) {
    for (const bool viaMove : {true, false}) {
        SCOPED_TRACE(viaMove ? "moveItem" : "completeItem");
        StoreHarness harness;
        auto store = harness.make(blockedPair());
        // Selecting an unrelated task first makes the two routes distinguishable afterwards.
        store->selection().selectItem(WorkItemID("work.idle"));
        if (viaMove) {
            store->editing().moveItem(WorkItemID("work.helper"), WorkLane::done);
        } else {
            store->editing().completeItem(WorkItemID("work.helper"));
        }
        EXPECT_EQ(store->snapshot().workItems.at(WorkItemID("work.helper")).status, WorkStatus::complete);
        // The link from work.helper to work.blocked is what raises the question. The store leaves
        // it pending for the user to answer, whichever route finished the task.
        ASSERT_TRUE(store->selection().pendingUnblockingConfirmation());
        // Completing leaves the selection alone; a move selects the moved card.
        EXPECT_EQ(store->selection().selectedItemID(), viaMove ? WorkItemID("work.helper") : WorkItemID("work.idle"));
    }
}

// --- Creating

TEST(WorkspaceStoreCreate, ALocalCreationSelectsTheTaskAndLinksItToTheTaskItUnblocks) {
    StoreHarness harness;
    auto store = harness.make(blockedPair());
    // The composer remembers which task is to be unblocked; the creation call below does not name
    // it. It therefore has to be opened this way before each creation that should link.
    store->selection().openTaskCreatorToUnblock(WorkItemID("work.blocked"), WorkLane::inProgress);

    // The outer optional tells whether the callback has run, the inner one whether a task was
    // created. A single optional could not tell a refusal from a task still waiting.
    std::optional<std::optional<WorkItemID>> result;
    auto task = store->editing().createWorkItemAndWait("  Call the vendor ", "", WorkStatus::inMotion, "");
    task.start([&](std::optional<WorkItemID> created) { result = created; });
    harness.queue.runUntilIdle();
    ASSERT_TRUE(result && *result);
    const WorkItemID created = **result;
    // The title is stored without its outer spaces.
    EXPECT_EQ(store->snapshot().workItems.at(created).title, "Call the vendor");
    EXPECT_EQ(store->selection().selectedItemID(), created);
    EXPECT_FALSE(store->selection().isCreatingTask());
    // Links are keyed by the task that does the unblocking, so several tasks can point to the same
    // blocked one, as work.helper and this new task do.
    EXPECT_EQ(store->snapshot().unblockingLinks.at(created), WorkItemID("work.blocked"));

    // The synchronous variant links too, once the main queue runs.
    store->selection().openTaskCreatorToUnblock(WorkItemID("work.blocked"), WorkLane::backlog);
    // The id is returned directly, but the link is made later on the queue, which has to run
    // before the link is read.
    const auto second = store->editing().createWorkItem("Second", "", WorkStatus::backlog, "");
    ASSERT_TRUE(second);
    harness.queue.runUntilIdle();
    EXPECT_EQ(store->snapshot().unblockingLinks.at(*second), WorkItemID("work.blocked"));
    EXPECT_EQ(store->selection().selectedItemID(), second);

    // A refused creation answers nothing and keeps the composer open.
    store->selection().openTaskCreator(WorkLane::backlog);
    // Three spaces trim down to an empty title, which is refused like a missing one.
    EXPECT_EQ(store->editing().createWorkItem("   ", "", WorkStatus::backlog, ""), std::nullopt);
    EXPECT_EQ(store->lastError(), "Title cannot be empty.");
    EXPECT_TRUE(store->selection().isCreatingTask());
}

// The server's answer to a landed creation: the task, under the creation's command.
void createOnLanding(SharedStore& shared) {
    // The callback refers to shared and is stored inside its sync, so shared must stay in place
    // while writes can still land. Commands other than creations are passed over; otherwise the
    // link that follows a creation would be answered with a task too.
    shared.sync->onLanded = [&shared](const WorkspaceCommand& command) {
        const auto* create = command.getIf<Command::CreateWorkItem>();
        if (!create) return;
        WorkItem item = testing::item("work.server", create->status);
        item.title = create->title;
        // Starts from a copy of the current snapshot so the existing tasks and links survive when
        // the whole snapshot is replaced.
        WorkspaceSnapshot next = shared.store->snapshot();
        next.workItems[item.id] = item;
        // The server chooses the id work.server, which the client cannot know beforehand. The
        // command ID in this event ties the new task to the request that caused it.
        next.eventHistory.push_back(WorkspaceEvent::WorkItemCreated{WorkspaceEventID("event.server"), create->commandID,
                                                                    testing::at(0), item});
        shared.store->setSnapshot(std::move(next));
    };
}

TEST(WorkspaceStoreCreate, ASharedCreationWaitsForTheServerThenLinks) {
    for (const bool lands : {true, false}) {
        SCOPED_TRACE(lands ? "landed" : "not landed");
        StoreHarness harness;
        SharedStore shared(harness, blockedPair(), ProjectBoardMode::personal);
        shared.holders({{"work.blocked", testing::viewerUser}});
        // With a delay of 2 the creation is still pending right after the start. The later advance
        // of 10 leaves room for the creation and for the link sent after it, even if each takes
        // the full delay.
        shared.sync->writeDelay = 2;
        shared.sync->lands = lands;
        createOnLanding(shared);
        auto& store = *shared.store;
        store.selection().openTaskCreatorToUnblock(WorkItemID("work.blocked"), WorkLane::backlog);

        std::optional<std::optional<WorkItemID>> result;
        auto task = store.editing().createWorkItemAndWait("Ask legal", "", WorkStatus::backlog, "");
        task.start([&](std::optional<WorkItemID> created) { result = created; });
        EXPECT_FALSE(result);
        harness.scheduler.advance(10, harness.queue);
        ASSERT_TRUE(result);
        // A creation that never landed has no task to select or link, so the composer stays open
        // and the creation remains the only write.
        if (!lands) {
            EXPECT_EQ(*result, std::nullopt);
            EXPECT_TRUE(store.selection().isCreatingTask());
            EXPECT_EQ(store.selection().selectedItemID(), std::nullopt);
            EXPECT_EQ(shared.writtenKinds(), std::vector<WorkspaceCommandKind>{WorkspaceCommandKind::createWorkItem});
            continue;
        }
        EXPECT_EQ(*result, WorkItemID("work.server"));
        EXPECT_EQ(store.selection().selectedItemID(), WorkItemID("work.server"));
        EXPECT_FALSE(store.selection().isCreatingTask());
        ASSERT_EQ(shared.sync->writes.size(), 2u);
        // The creation is the user's own action and is sent as a gesture; the link is sent by the
        // store as a consequence and is marked as a follow-up.
        EXPECT_EQ(shared.sync->writes[0].kind, SharedWriteKind::gesture);
        // The store makes up the link's command ID, so the expected command borrows it from the
        // actual one. What is really compared is the kind of command and the two task ids.
        EXPECT_EQ(shared.sync->writes[1].command,
                  Command(Command::LinkUnblockingTask{shared.sync->writes[1].command.id(), WorkItemID("work.server"),
                                                      WorkItemID("work.blocked")}));
        EXPECT_EQ(shared.sync->writes[1].kind, SharedWriteKind::followUp);
    }
}

TEST(WorkspaceStoreCreate, TheSynchronousSharedCreationAnswersNothingAndMakesNoLink) {
    StoreHarness harness;
    SharedStore shared(harness, blockedPair(), ProjectBoardMode::personal);
    shared.holders({{"work.blocked", testing::viewerUser}});
    createOnLanding(shared);
    shared.store->selection().openTaskCreatorToUnblock(WorkItemID("work.blocked"), WorkLane::backlog);

    // Nothing is returned because the server has not answered yet, not because the creation was
    // refused. Callers that need the id have to use the waiting variant.
    EXPECT_EQ(shared.store->editing().createWorkItem("Ask legal", "", WorkStatus::backlog, ""), std::nullopt);
    harness.scheduler.advance(10, harness.queue);
    EXPECT_EQ(shared.writtenKinds(), std::vector<WorkspaceCommandKind>{WorkspaceCommandKind::createWorkItem});
    // The new task is still selected once it lands, although the link that the composer asked for
    // is not made.
    EXPECT_EQ(shared.store->selection().selectedItemID(), WorkItemID("work.server"));
}

TEST(WorkspaceStoreCreate, ACollectiveBoardRefusesACreationBeforeAnythingIsSent) {
    StoreHarness harness;
    SharedStore shared(harness, {}, ProjectBoardMode::collective);
    shared.holders({});
    std::optional<std::optional<WorkItemID>> result;
    auto task = shared.store->editing().createWorkItemAndWait("Done already", "", WorkStatus::complete, "");
    task.start([&](std::optional<WorkItemID> created) { result = created; });
    // Running the queue without advancing the scheduler is enough, since a creation refused by the
    // board does not wait for a server.
    harness.queue.runUntilIdle();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, std::nullopt);
    EXPECT_EQ(shared.store->lastError(), takeBeforeDone);
    EXPECT_TRUE(shared.sync->writes.empty());
}

// --- Text, details and blockers

TEST(WorkspaceStoreTaskEdits, TextIsSavedOnlyWhenItChanged) {
    StoreHarness harness;
    auto store = harness.make(SnapshotBuilder{}.with(testing::item("work.a")).build());
    // Read from the snapshot so that the first call passes exactly the stored text.
    const std::string title = store->snapshot().workItems.at(WorkItemID("work.a")).title;

    store->editing().updateWorkItemCore(WorkItemID("work.a"), title, "");
    store->editing().updateWorkItemCore(WorkItemID("work.missing"), "Other", "");
    EXPECT_TRUE(store->snapshot().eventHistory.empty());

    // A new summary alone counts as a change, even with the same title.
    store->editing().updateWorkItemCore(WorkItemID("work.a"), title, "More detail");
    EXPECT_EQ(eventKinds(*store), std::vector<EventKind>{kindOf<WorkspaceEvent::WorkItemTextUpdated>()});
    EXPECT_EQ(store->snapshot().workItems.at(WorkItemID("work.a")).summary, "More detail");
}

TEST(WorkspaceStoreTaskEdits, AnotherMembersTaskIsNotEdited) {
    StoreHarness harness;
    SharedStore shared(harness, blockedPair(), ProjectBoardMode::collective);
    shared.holders({{"work.blocked", testing::teammateUser}});
    auto& store = *shared.store;
    store.editing().updateWorkItemCore(WorkItemID("work.blocked"), "Mine now", "");
    EXPECT_EQ(store.lastError(), ownerOnly);
    // Cleared between the attempts. The expected sentence is the same each time, so an old error
    // would let the next check pass without a refusal.
    store.setLastError(std::nullopt);
    store.editing().updateBlocker(WorkItemID("work.blocked"), BlockerKind::decision, "Decide", std::nullopt);
    EXPECT_EQ(store.lastError(), ownerOnly);
    store.setLastError(std::nullopt);
    // updateSelectedItem takes no id and acts on the selection, so the task has to be selected
    // first.
    store.selection().selectItem(WorkItemID("work.blocked"));
    store.editing().updateSelectedItem("Mine now", "", WorkStatus::blocked, "Reason", BlockerKind::dependency, "");
    EXPECT_EQ(store.lastError(), ownerOnly);
    EXPECT_TRUE(shared.sync->writes.empty());
}

TEST(WorkspaceStoreTaskEdits, SavingDetailsSavesOrClearsTheBlockerAfterTheDetails) {
    struct Case {
        const char* name;
        const char* item;
        WorkStatus status;
        std::string reason;
        // In the order they are recorded, which differs between the rows.
        std::vector<EventKind> events;
        // The blocker left on the task: its reason and owner.
        std::optional<std::pair<std::string, std::optional<PersonID>>> blocker;
    };
    // For a status that can carry a blocker, the details are recorded first and the blocker is
    // updated or cleared after them. For complete and inMotion the clearing comes first, and the
    // reason is ignored even though it says "Still waiting". The last row shows that no clearing
    // is recorded for a task without a blocker.
    const std::vector<Case> cases{
        {"waiting with a blank reason clears", "work.blocked", WorkStatus::waiting, " \n ",
         {kindOf<WorkspaceEvent::WorkItemDetailsUpdated>(), kindOf<WorkspaceEvent::BlockerCleared>()}, std::nullopt},
        // A status that takes no blocker clears it with the details themselves.
        {"done clears", "work.blocked", WorkStatus::complete, "Still waiting",
         {kindOf<WorkspaceEvent::BlockerCleared>(), kindOf<WorkspaceEvent::WorkItemDetailsUpdated>()}, std::nullopt},
        {"in motion clears", "work.blocked", WorkStatus::inMotion, "Still waiting",
         {kindOf<WorkspaceEvent::BlockerCleared>(), kindOf<WorkspaceEvent::WorkItemDetailsUpdated>()}, std::nullopt},
        {"a new blocker starts without an owner", "work.idle", WorkStatus::blocked, "  Need sign-off \n",
         {kindOf<WorkspaceEvent::WorkItemDetailsUpdated>(), kindOf<WorkspaceEvent::BlockerUpdated>()},
         std::pair<std::string, std::optional<PersonID>>{"Need sign-off", std::nullopt}},
        {"a continuing blocker keeps its owner", "work.blocked", WorkStatus::needsDecision, "Pick a vendor",
         {kindOf<WorkspaceEvent::WorkItemDetailsUpdated>(), kindOf<WorkspaceEvent::BlockerUpdated>()},
         std::pair<std::string, std::optional<PersonID>>{"Pick a vendor", PersonID("person.pat")}},
        {"without a blocker nothing is cleared", "work.idle", WorkStatus::backlog, "",
         {kindOf<WorkspaceEvent::WorkItemDetailsUpdated>()}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness harness;
        // A new store for each row, because the whole history is compared and events would
        // otherwise pile up.
        auto store = harness.make(blockedPair());
        const WorkItemID id(c.item);
        store->selection().selectItem(id);
        // Kind and reason come from this call, while the owner is not passed at all. That is why a
        // continuing blocker has to keep Pat and a new one starts with nobody.
        store->editing().updateSelectedItem("Retitled", "Summary", c.status, c.reason, BlockerKind::decision, "Try later");
        EXPECT_EQ(store->lastError(), std::nullopt);
        EXPECT_EQ(eventKinds(*store), c.events);
        EXPECT_EQ(store->snapshot().workItems.at(id).title, "Retitled");
        const auto blocker = store->snapshot().blockers.find(id);
        if (!c.blocker) {
            EXPECT_EQ(blocker, store->snapshot().blockers.end());
            continue;
        }
        // Stops the test before the iterator is read, since the end iterator must not be
        // dereferenced.
        ASSERT_NE(blocker, store->snapshot().blockers.end());
        EXPECT_EQ(blocker->second.reason, c.blocker->first);
        EXPECT_EQ(blocker->second.ownerID, c.blocker->second);
        EXPECT_EQ(blocker->second.kind, BlockerKind::decision);
    }

    StoreHarness harness;
    auto store = harness.make(blockedPair());
    // Without a selection there is no task to save to, so the call records nothing even with a
    // title and a reason filled in.
    store->selection().selectItem(std::nullopt);
    store->editing().updateSelectedItem("Nothing selected", "", WorkStatus::blocked, "Reason", BlockerKind::decision, "");
    EXPECT_TRUE(store->snapshot().eventHistory.empty());
}

TEST(WorkspaceStoreTaskEdits, ACollectiveBoardRefusesADetailsSaveThatMovesWithoutTheTask) {
    StoreHarness harness;
    SharedStore shared(harness, SnapshotBuilder{}.with(testing::item("work.own")).build(), ProjectBoardMode::collective);
    TaskResponsibilityState state;
    // Unclaimed and created by the viewer: that is enough to edit the task where it is, but not to
    // move it to Done.
    state.lifecycles.emplace(WorkItemID("work.own"), TaskResponsibilityState::Lifecycle::active(
                                                         TaskResponsibility::unclaimed(), WorkStatus::backlog));
    state.creators.emplace(WorkItemID("work.own"), testing::viewerUser);
    state.didLoadWorkspace = true;
    auto& store = *shared.store;
    store.sharedBoard().setSharedTaskResponsibilityState(state);
    store.selection().selectItem(WorkItemID("work.own"));

    // A details save that changes the status is judged as a move. When it is refused nothing is
    // sent, so the new title is not saved either.
    store.editing().updateSelectedItem("Finished", "", WorkStatus::complete, "", BlockerKind::dependency, "");
    EXPECT_EQ(store.lastError(), takeBeforeDone);
    EXPECT_TRUE(shared.sync->writes.empty());

    // The status stays backlog, so this is an edit and not a move. The task has no blocker and the
    // reason is empty, so the details are the only write.
    store.editing().updateSelectedItem("Renamed", "", WorkStatus::backlog, "", BlockerKind::dependency, "");
    EXPECT_EQ(shared.writtenKinds(),
              std::vector<WorkspaceCommandKind>{WorkspaceCommandKind::updateWorkItemDetails});
}

TEST(WorkspaceStoreTaskEdits, BlockerSavesTrimAndClearsNeedABlocker) {
    StoreHarness harness;
    auto store = harness.make(blockedPair());

    // A reason made of blanks trims to nothing, and there is no blocker to remove. Both this call
    // and the next do nothing and leave no error.
    store->editing().updateBlocker(WorkItemID("work.idle"), BlockerKind::dependency, " \t\n", std::nullopt);
    store->editing().clearBlocker(WorkItemID("work.idle"));
    EXPECT_TRUE(store->snapshot().eventHistory.empty());
    EXPECT_EQ(store->lastError(), std::nullopt);

    store->editing().updateBlocker(WorkItemID("work.idle"), BlockerKind::dependency, "  Waiting on Pat ", PersonID("person.pat"));
    // Refers to the entry in the store's own snapshot, so it is read before the next command
    // changes the blockers.
    const auto& blocker = store->snapshot().blockers.at(WorkItemID("work.idle"));
    EXPECT_EQ(blocker.reason, "Waiting on Pat");
    EXPECT_EQ(blocker.ownerID, PersonID("person.pat"));

    store->editing().clearBlocker(WorkItemID("work.blocked"));
    EXPECT_FALSE(store->snapshot().blockers.contains(WorkItemID("work.blocked")));
    // Only two events in the whole history, so the calls at the start left no trace. The extra
    // parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(eventKinds(*store), (std::vector<EventKind>{kindOf<WorkspaceEvent::BlockerUpdated>(), kindOf<WorkspaceEvent::BlockerCleared>()}));
}

}  // namespace workspace_store_task_operations_tests
}  // namespace dovede
