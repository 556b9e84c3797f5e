/*
 * Checks what happens to a command handed to the store's dispatch, from the first refusal to the
 * saved event. On a shared project the command passes the board's checks and goes to a recording
 * sync client, while the local snapshot stays as it was; attachments are the exception and are
 * applied locally. On a local project the command is validated and applied to the snapshot, and in
 * the last tests also written to an event log in a temporary folder. The message, the snapshot,
 * the selection, the recorded writes and the set of pending deletions are compared before and
 * after, so a test sets these up before it dispatches.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/attachments/LocalAttachmentBlobStore.hpp"
#include "core/storage/projects/WorkspaceDispatcher.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SharedStoreFixture.hpp"
#include "support/TemporaryFolder.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/AccountDataFolder.hpp"

namespace dovede {
namespace workspace_store_dispatch_tests {

using testing::SharedStore;
using testing::SnapshotBuilder;
using testing::StoreHarness;
using Command = WorkspaceCommand;

// A fresh command identifier: a command whose identifier is already in the history is
// not applied again.
WorkspaceCommandID commandID() {
    // Static, so the count runs on across all tests of the process: "command.test.1",
    // "command.test.2" and so on. Commands built for different cases therefore never share an
    // identifier.
    static int counter = 0;
    return WorkspaceCommandID("command.test." + std::to_string(++counter));
}

// Begins with a space because the tests put the subject in front of it, as in "This teammate task"
// + readOnlySuffix.
const std::string readOnlySuffix = " is read-only. You can track its progress, but only its owner can edit or move it.";
// This sentence begins with the whole of ownerOnly. The tests compare for equality, since a check
// of the beginning alone could not tell a task that can be taken from one that somebody else
// holds.
const std::string takeIt = "Only this task's owner can change it. Take the task to make it yours.";
const std::string ownerOnly = "Only this task's owner can change it.";
const std::string assumptionOnly =
    "Only the assumption's author, someone it names, or the owner of a task it is linked to can decide it.";
const std::string assigned = "This task is assigned to another member. Ask them or the project owner to release it first.";
const std::string offline = "Shared workspace edits require network access.";
const std::string syncing = "Task responsibility is still syncing. Try again shortly.";
const std::string takeBeforeDone = "Take this task before moving it to Done.";
const std::string noFileStorage = "Local file storage is unavailable for this workspace.";

// Each call of these three helpers draws a new command identifier, so two calls with the same
// arguments give two different commands. A test that compares a write with what it dispatched has
// to keep the command it built.
Command move(const std::string& id, WorkStatus status) { return Command::MoveItem{commandID(), WorkItemID(id), status}; }
Command retitle(const std::string& id, std::string title = "Renamed") {
    return Command::UpdateWorkItemText{commandID(), WorkItemID(id), std::move(title), ""};
}
Command create(WorkStatus status) { return Command::CreateWorkItem{commandID(), "New", "", status, ""}; }

// Every field is fixed by the two arguments, the time included, so a second call with the same
// arguments builds an equal value to compare with the stored one. The blob identifier follows from
// the attachment's: "attachment.a" gives "blob.attachment.a". No file content is written for it.
TaskAttachment attachmentOf(const std::string& itemID, const std::string& id = "attachment.a") {
    TaskAttachment attachment;
    attachment.id = AttachmentID(id);
    attachment.workItemID = WorkItemID(itemID);
    attachment.blobID = AttachmentBlobID("blob." + id);
    attachment.filename = "notes.pdf";
    attachment.contentType = "application/pdf";
    attachment.byteSize = 12;
    attachment.createdAt = testing::at(0);
    return attachment;
}

// A stand-in blob store for the path that only needs one to exist; it is never used.
std::shared_ptr<AttachmentBlobStoring> presentBlobStore() {
    // Static, so that the folder lasts beyond this call and stays in place for the stores that are
    // handed a path inside it. All calls share the one folder.
    static const testing::ScratchFolder folder;
    return std::make_shared<LocalAttachmentBlobStore>(folder / "attachments",
                                                      LocalAttachmentBlobStore::defaultMaximumByteSize);
}

// The collective board: mine (the viewer holds it), theirs (the teammate holds it), free
// (nobody holds it) and unfolded (nothing known about who holds it), plus an assumption
// of the teammate's linked to their task.
WorkspaceSnapshot collectiveBoard() {
    auto foreign = testing::assumption("assumption.foreign", 0, PersonID("person.mate"), {WorkItemID("work.theirs")});
    return SnapshotBuilder{}
        .with(testing::item("work.mine"))
        .with(testing::item("work.theirs"))
        .with(testing::item("work.free"))
        .with(testing::item("work.unfolded"))
        .with(testing::person("person.viewer", "Vee"))
        .with(testing::person("person.mate", "Mate"))
        .with(foreign)
        .build();
}

void holdCollectiveTasks(SharedStore& shared) {
    shared.holders({{"work.mine", testing::viewerUser}, {"work.theirs", testing::teammateUser}, {"work.free", {}}});
}

// Each case gets a fresh store and one command that must be refused. Beyond the exact sentence,
// the test asks that nothing was written to the server, that the snapshot is equal to the one
// before, and that the selection stayed where it was.
TEST(WorkspaceStoreDispatch, EveryRefusalNamesItsReasonAndDoesNothingElse) {
    struct Case {
        const char* name;
        ProjectBoardMode mode;
        bool signedIn;
        Command command;
        std::string sentence;
    };
    // The free task shows how the target status and the session choose the sentence: to Done it is
    // takeBeforeDone, to waiting takeIt, and into progress without a session offline. With a
    // session that last move passes, as a later test shows. In the first case the name stands
    // between U+2068 and U+2069, the Unicode marks that isolate its writing direction from the
    // rest of the sentence; they are part of the expected text.
    const std::vector<Case> cases{
        {"teammate task on a personal board", ProjectBoardMode::personal, true, retitle("work.theirs"),
         "\u2068mate\u2069's task" + readOnlySuffix},
        {"another's task", ProjectBoardMode::collective, true, retitle("work.theirs"), ownerOnly},
        {"a task nobody holds", ProjectBoardMode::collective, true, retitle("work.free"), takeIt},
        {"deciding another's assumption", ProjectBoardMode::collective, true,
         Command::ResolveAssumption{commandID(), AssumptionID("assumption.foreign"), std::nullopt,
                                    AssumptionResolutionOutcome::kept, "Done"},
         assumptionOnly},
        {"moving another's task", ProjectBoardMode::collective, true, move("work.theirs", WorkStatus::inMotion),
         assigned},
        {"moving without a session", ProjectBoardMode::collective, false, move("work.free", WorkStatus::inMotion),
         offline},
        {"moving a task not yet folded", ProjectBoardMode::collective, true,
         move("work.unfolded", WorkStatus::inMotion), syncing},
        {"finishing a task nobody holds", ProjectBoardMode::collective, true, move("work.free", WorkStatus::complete),
         takeBeforeDone},
        {"reordering the owner's task within its lane", ProjectBoardMode::collective, true,
         move("work.free", WorkStatus::waiting), takeIt},
        {"creating straight into Done", ProjectBoardMode::collective, true, create(WorkStatus::complete),
         takeBeforeDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness harness;
        SharedStore shared(harness, collectiveBoard(), c.mode, c.signedIn);
        holdCollectiveTasks(shared);
        auto& store = *shared.store;
        // A selection made beforehand gives the last check something to lose. The selected task is
        // none of those the commands aim at.
        store.selection().selectItem(WorkItemID("work.mine"));
        const auto before = store.snapshot();

        store.dispatch(c.command);
        // Moves the test clock on so that anything dispatch might have scheduled gets its turn.
        // Checked straight away, an empty list of writes would not rule out a delayed one.
        harness.scheduler.advance(60, harness.queue);
        EXPECT_EQ(store.lastError(), c.sentence);
        EXPECT_TRUE(shared.sync->writes.empty());
        EXPECT_EQ(store.snapshot(), before);
        EXPECT_EQ(store.selection().selectedItemID(), WorkItemID("work.mine"));
    }
}

// Here the read-only rule holds in a store made from a plain configuration, with no shared
// fixture. The two tasks take different subjects: one sentence names the owner, the other falls
// back to "This teammate task". A move and a change of text are both refused, and neither touches
// the snapshot.
TEST(WorkspaceStoreDispatch, TheIntroductionStoryTaskIsReadOnlyUnderItsOwnersName) {
    StoreHarness harness;
    auto configuration = harness.configuration(SnapshotBuilder{}
                                                   .with(testing::item("work.introduction.send-to-print"))
                                                   .with(testing::item("work.introduction.choose-printer"))
                                                   .build());
    // The catalog has to be in place before the configuration is moved into the store on the next
    // line; after that the local variable is spent.
    configuration.projectCatalog = StoreHarness::catalog(ProjectID("project.intro"), 1);
    auto store = harness.make(std::move(configuration));
    const auto before = store->snapshot();

    store->dispatch(move("work.introduction.send-to-print", WorkStatus::complete));
    EXPECT_EQ(store->lastError(), "Veze's task" + readOnlySuffix);
    store->dispatch(retitle("work.introduction.choose-printer"));
    EXPECT_EQ(store->lastError(), "This teammate task" + readOnlySuffix);
    EXPECT_EQ(store->snapshot(), before);
}

// The counterpart of the refusals: each command must leave no message and reach the sync client as
// one write. Creating straight into Done appears here for a personal board and among the refusals
// for a collective one, so that rule depends on the board's mode.
TEST(WorkspaceStoreDispatch, AllowedCollectiveChangesAndPersonalBoardsPassTheBoardChecks) {
    struct Case {
        const char* name;
        ProjectBoardMode mode;
        Command command;
    };
    const std::vector<Case> cases{
        {"own task to Done", ProjectBoardMode::collective, move("work.mine", WorkStatus::complete)},
        {"free task into progress (claims it)", ProjectBoardMode::collective, move("work.free", WorkStatus::inMotion)},
        {"creating into the backlog", ProjectBoardMode::collective, create(WorkStatus::backlog)},
        {"creating into progress", ProjectBoardMode::collective, create(WorkStatus::inMotion)},
        {"personal board, own task to Done", ProjectBoardMode::personal, move("work.mine", WorkStatus::complete)},
        {"personal board, creating into Done", ProjectBoardMode::personal, create(WorkStatus::complete)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness harness;
        SharedStore shared(harness, collectiveBoard(), c.mode);
        holdCollectiveTasks(shared);
        shared.store->dispatch(c.command);
        EXPECT_EQ(shared.store->lastError(), std::nullopt);
        // Exactly one write also means that moving the free task into progress sends the move
        // alone, with no separate command to take it. The assertion guards the calls of front()
        // below, which are undefined on an empty vector.
        ASSERT_EQ(shared.sync->writes.size(), 1u);
        // Compares the whole command, its identifier included, so the store must hand it on as it
        // came instead of building a new one.
        EXPECT_EQ(shared.sync->writes.front().command, c.command);
        EXPECT_EQ(shared.sync->writes.front().kind, SharedWriteKind::gesture);
    }
}

TEST(WorkspaceStoreDispatch, ASharedProjectQueuesCommandsInOrderAndWaitsForTheServer) {
    StoreHarness harness;
    SharedStore shared(harness, SnapshotBuilder{}.with(testing::item("work.a")).build(), ProjectBoardMode::personal);
    shared.holders({{"work.a", testing::viewerUser}});
    // Has to be set before the first dispatch. The clock is later moved on by 10, enough for two
    // delays of 5 even if the writes wait for each other.
    shared.sync->writeDelay = 5;
    auto& store = *shared.store;
    // A marker: on a shared project neither sending a command nor the end of its write clears or
    // replaces an older message. A local change does clear it, as
    // LocalOutcomesSetOrClearTheMessage shows.
    store.setLastError("Earlier");
    const auto before = store.snapshot();

    store.dispatch(retitle("work.a", "First"));
    store.dispatch(move("work.a", WorkStatus::inMotion));
    // Dispatch returns before the server answers; nothing changes locally meanwhile.
    EXPECT_EQ(shared.writtenKinds(),
              (std::vector<WorkspaceCommandKind>{WorkspaceCommandKind::updateWorkItemText, WorkspaceCommandKind::moveItem}));
    EXPECT_EQ(store.snapshot(), before);
    EXPECT_EQ(store.lastError(), "Earlier");
    // Now the delayed writes have had their time. The snapshot and the message must still be the
    // old ones, because a finished write does not change the board by itself here.
    harness.scheduler.advance(10, harness.queue);
    EXPECT_EQ(store.snapshot(), before);
    EXPECT_EQ(store.lastError(), "Earlier");
}

TEST(WorkspaceStoreDispatch, ASharedProjectsAttachmentsStayOnThisMachine) {
    // Built once and dispatched to two separate stores. The second store has never seen its
    // identifier, so there it counts as new.
    const Command add = Command::AddAttachment{commandID(), WorkItemID("work.a"), attachmentOf("work.a")};
    {
        // Without a place for the files the command is dropped.
        StoreHarness harness;
        // The argument for the blob store is left out here, and that alone makes the difference
        // from the second store below.
        SharedStore shared(harness, SnapshotBuilder{}.with(testing::item("work.a")).build(),
                           ProjectBoardMode::personal);
        shared.holders({{"work.a", testing::viewerUser}});
        const auto before = shared.store->snapshot();
        shared.store->dispatch(add);
        EXPECT_EQ(shared.store->lastError(), noFileStorage);
        EXPECT_EQ(shared.store->snapshot(), before);
    }

    StoreHarness harness;
    SharedStore shared(harness, SnapshotBuilder{}.with(testing::item("work.a")).build(), ProjectBoardMode::personal,
                       true, presentBlobStore());
    shared.holders({{"work.a", testing::viewerUser}});
    auto& store = *shared.store;
    store.dispatch(add);
    EXPECT_EQ(store.lastError(), std::nullopt);
    // The attachments are read before the next dispatch, so the checks see the state that the
    // first command left behind. The empty list of writes afterwards shows that the change was
    // local only.
    const auto& attachments = store.snapshot().attachmentsByWorkItem;
    ASSERT_TRUE(attachments.contains(WorkItemID("work.a")));
    EXPECT_EQ(attachments.at(WorkItemID("work.a")), std::vector<TaskAttachment>{attachmentOf("work.a")});
    EXPECT_TRUE(shared.sync->writes.empty());

    // A refused attachment command reports the validation failure.
    store.dispatch(Command::AddAttachment{commandID(), WorkItemID("work.missing"), attachmentOf("work.missing")});
    // Checks only that there is a message, not its wording. The accepted command before it left
    // none, so this one must come from the refusal.
    EXPECT_TRUE(store.lastError().has_value());
    EXPECT_TRUE(shared.sync->writes.empty());
}

// Walks one store through the three outcomes in a fixed order: refused, without effect, applied.
// The second step needs the message left by the first, or its clearing would prove nothing.
TEST(WorkspaceStoreDispatch, LocalOutcomesSetOrClearTheMessage) {
    StoreHarness harness;
    auto store = harness.make(SnapshotBuilder{}
                                  .with(testing::item("work.a"))
                                  .with(testing::item("work.done", WorkStatus::complete))
                                  .build());

    // A refusal by validation keeps the snapshot and shows the reason.
    auto before = store->snapshot();
    // A title of spaces alone counts as empty; the on-disk test gets the same sentence for a title
    // with no characters.
    store->dispatch(retitle("work.a", "   "));
    EXPECT_EQ(store->lastError(), "Title cannot be empty.");
    EXPECT_EQ(store->snapshot(), before);

    // A command with no effect clears the message and changes nothing.
    store->dispatch(Command::DeleteCompletedWorkItem{commandID(), WorkItemID("work.a")});
    EXPECT_EQ(store->lastError(), std::nullopt);
    EXPECT_EQ(store->snapshot(), before);

    // A change applies in memory and clears an earlier message.
    store->setLastError("Earlier");
    store->dispatch(retitle("work.a", "Renamed"));
    EXPECT_EQ(store->lastError(), std::nullopt);
    EXPECT_EQ(store->snapshot().workItems.at(WorkItemID("work.a")).title, "Renamed");
    // Of the three commands only the last one left an event; a refusal and a command without
    // effect add nothing to the history.
    EXPECT_EQ(store->snapshot().eventHistory.size(), 1u);
}

TEST(WorkspaceStoreDispatch, AChangeDropsTheSelectionOfARemovedTask) {
    StoreHarness harness;
    auto store = harness.make(SnapshotBuilder{}
                                  .with(testing::item("work.a"))
                                  .with(testing::item("work.done", WorkStatus::complete))
                                  .build());
    store->selection().selectItem(WorkItemID("work.done"));
    store->dispatch(Command::DeleteCompletedWorkItem{commandID(), WorkItemID("work.done")});
    EXPECT_FALSE(store->snapshot().workItems.contains(WorkItemID("work.done")));
    // Asks only that the removed task is no longer selected. Whether the selection becomes empty
    // or passes to another task is left open.
    EXPECT_NE(store->selection().selectedItemID(), WorkItemID("work.done"));
}

// Sets the message for unavailable data on a ready store and then dispatches. The message must
// come back word for word, with the snapshot as it was. Shared projects fall on both sides: an
// attachment is a local write and is refused, while a change of text goes to the server and
// passes.
TEST(WorkspaceStoreDispatch, UnavailableLocalDataRefusesEveryLocalWrite) {
    const std::string unavailable = "Local workspace data is unavailable. The disk is gone.";
    struct Case {
        const char* name;
        bool shared;
        Command command;
    };
    // The no-op is in the table because elsewhere the same command clears the message. Being
    // refused here shows that the availability of the data is decided ahead of the command's
    // effect.
    const std::vector<Case> cases{
        {"local change", false, retitle("work.a")},
        {"local creation", false, create(WorkStatus::backlog)},
        {"local no-op", false, Command::DeleteCompletedWorkItem{commandID(), WorkItemID("work.a")}},
        {"shared project attachment", true,
         Command::AddAttachment{commandID(), WorkItemID("work.a"), attachmentOf("work.a")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreHarness harness;
        const auto snapshot = SnapshotBuilder{}.with(testing::item("work.a")).build();
        // Only one of the two is filled per case, and the reference below picks that one. Both are
        // declared after the harness they are built with, so they are destroyed before it.
        std::optional<SharedStore> shared;
        std::unique_ptr<WorkspaceStore> local;
        if (c.shared) {
            shared.emplace(harness, snapshot, ProjectBoardMode::personal, true, presentBlobStore());
            shared->holders({{"work.a", testing::viewerUser}});
        } else {
            local = harness.make(snapshot);
        }
        auto& store = c.shared ? *shared->store : *local;
        servicesOf(store).folder.setLocalDataUnavailableMessage(unavailable);
        store.dispatch(c.command);
        EXPECT_EQ(store.lastError(), unavailable);
        EXPECT_EQ(store.snapshot(), snapshot);
        if (shared) {
            EXPECT_TRUE(shared->sync->writes.empty());
        }
    }

    // Shared writes go to the server and are not held back by the local data.
    StoreHarness harness;
    SharedStore shared(harness, SnapshotBuilder{}.with(testing::item("work.a")).build(), ProjectBoardMode::personal);
    shared.holders({{"work.a", testing::viewerUser}});
    servicesOf(*shared.store).folder.setLocalDataUnavailableMessage(unavailable);
    // The write is expected at once, without moving the clock, since this store has no write delay
    // set.
    shared.store->dispatch(retitle("work.a"));
    EXPECT_EQ(shared.sync->writes.size(), 1u);
}

// Covers two ways to the same clean-up: an explicit call, and a dispatch that changes a pending
// task. A task stays pending only as long as it is on the board and completed.
TEST(WorkspaceStoreDispatch, ReconcilingDropsPendingTasksThatAreGoneOrReopened) {
    StoreHarness harness;
    auto store = harness.make(SnapshotBuilder{}
                                  .with(testing::item("work.a", WorkStatus::complete))
                                  .with(testing::item("work.b", WorkStatus::complete))
                                  .with(testing::item("work.c", WorkStatus::complete))
                                  .build());
    DoneClearPendingRemovalState pending;
    // Of the three registered tasks, work.gone is not on the board and must drop out. The
    // completed work.c is not registered and must not turn up afterwards: reconciling removes
    // entries but adds none.
    pending.register_({WorkItemID("work.a"), WorkItemID("work.b"), WorkItemID("work.gone")});
    store->deletion().setPendingCompletedDeletionState(pending);

    store->deletion().reconcilePendingCompletedDeletion();
    EXPECT_EQ(store->deletion().pendingCompletedDeletionState().itemIDs,
              (std::unordered_set<WorkItemID>{WorkItemID("work.a"), WorkItemID("work.b")}));

    // From here on nobody calls the reconciling by hand; the dispatch itself has to bring the set
    // up to date. Deleting work.a leaves work.b, and moving work.b out of Done empties the set,
    // which makes the state inactive.
    store->dispatch(Command::DeleteCompletedWorkItem{commandID(), WorkItemID("work.a")});
    EXPECT_EQ(store->deletion().pendingCompletedDeletionState().itemIDs, std::unordered_set<WorkItemID>{WorkItemID("work.b")});
    store->dispatch(move("work.b", WorkStatus::inMotion));
    EXPECT_FALSE(store->deletion().pendingCompletedDeletionState().isActive());
}

// A store over a project folder: a real event log behind a dispatcher.
struct OnDiskStore : ::testing::Test {
    // Gives every event the same time, so nothing that is compared depends on when the test runs.
    struct FixedClock : WorkspaceClock {
        Instant now() const override { return testing::at(0); }
    };
    struct CountingIDs : WorkspaceIDGenerating {
        // One counter for all kinds, so the number alone is unique: a first "command.1" would be
        // followed by "event.2". The commands the tests build themselves start with
        // "command.test." and cannot collide with these.
        int counter = 0;
        std::string next(const char* prefix) { return std::string(prefix) + "." + std::to_string(++counter); }
        WorkspaceCommandID commandID() override { return WorkspaceCommandID(next("command")); }
        WorkspaceEventID eventID() override { return WorkspaceEventID(next("event")); }
        ProjectID projectID() override { return ProjectID(next("project")); }
        WorkItemID workItemID() override { return WorkItemID(next("work")); }
        PersonID personID() override { return PersonID(next("person")); }
        MeetingID meetingID() override { return MeetingID(next("meeting")); }
        AssumptionID assumptionID() override { return AssumptionID(next("assumption")); }
        ChallengeID challengeID() override { return ChallengeID(next("challenge")); }
        ThreadEntryID threadEntryID() override { return ThreadEntryID(next("thread")); }
        AttachmentID attachmentID() override { return AttachmentID(next("attachment")); }
        AttachmentBlobID attachmentBlobID() override { return AttachmentBlobID(next("attachment-blob")); }
    };

    // The order of these members matters. Each initializer uses the one above it, folder then path
    // then log, and destruction runs backwards, so the store goes first and the folder last.
    testing::TemporaryFolder folder;
    std::filesystem::path logPath = folder / "workspace-events.json";
    std::shared_ptr<JSONWorkspaceEventLog> log = std::make_shared<JSONWorkspaceEventLog>(logPath);
    StoreHarness harness;
    std::unique_ptr<WorkspaceStore> store;

    // The dispatcher gets the same log object that the fixture keeps, so stored() reads through
    // the very log the store writes to. The clock and the identifiers are its own, apart from the
    // harness.
    void SetUp() override {
        auto configuration = harness.configuration(WorkspaceSnapshot::empty());
        configuration.dispatcher =
            WorkspaceDispatcher{log, std::make_shared<FixedClock>(), std::make_shared<CountingIDs>()};
        store = harness.make(std::move(configuration));
    }

    // Reads the events back through the log, not from the snapshot. A failed read marks the test
    // as failed and returns an empty list; an ASSERT is not possible here because the function
    // returns a value.
    std::vector<WorkspaceEvent> stored() const {
        auto events = log->loadEvents();
        EXPECT_TRUE(events);
        return events ? *events : std::vector<WorkspaceEvent>{};
    }
};

// After a creation the log and the snapshot's history must hold equal events, so neither is ahead
// of the other. The refused change afterwards leaves the log at the single event of the creation.
TEST_F(OnDiskStore, AChangeIsWrittenBeforeTheSnapshotShowsIt) {
    const auto created = store->editing().createWorkItem("Write the brief", "", WorkStatus::complete, "");
    ASSERT_TRUE(created);
    EXPECT_EQ(store->lastError(), std::nullopt);
    EXPECT_EQ(stored(), store->snapshot().eventHistory);
    EXPECT_EQ(store->snapshot().workItems.at(*created).title, "Write the brief");

    // A refusal writes nothing.
    store->dispatch(retitle(created->rawValue, ""));
    EXPECT_EQ(store->lastError(), "Title cannot be empty.");
    EXPECT_EQ(stored().size(), 1u);
}

// Makes the save fail halfway through a deletion that would otherwise change three things: the
// board, the selection and the pending set. All three must stay as they were, which means that
// they may only follow a successful append.
TEST_F(OnDiskStore, AFailedAppendKeepsTheOldSnapshotSelectionAndPendingSet) {
    // Created as completed, because DeleteCompletedWorkItem has no effect on other tasks and would
    // then never reach the log.
    const auto created = store->editing().createWorkItem("Keep me", "", WorkStatus::complete, "");
    ASSERT_TRUE(created);
    const auto before = store->snapshot();
    DoneClearPendingRemovalState pending;
    pending.register_({*created});
    store->deletion().setPendingCompletedDeletionState(pending);
    store->selection().selectItem(*created);

    // The log's place is taken by a folder: the rewrite cannot replace it.
    std::filesystem::remove(logPath);
    testing::writeFile(logPath / "occupied", "x");

    store->dispatch(Command::DeleteCompletedWorkItem{commandID(), *created});
    ASSERT_TRUE(store->lastError().has_value());
    // Only the beginning is compared, as the rest may depend on the failure reported. The
    // assertion above it makes sure there is a message to read.
    EXPECT_TRUE(store->lastError()->starts_with("Workspace changes could not be saved.")) << *store->lastError();
    EXPECT_EQ(store->snapshot(), before);
    EXPECT_EQ(store->deletion().pendingCompletedDeletionState(), pending);
    EXPECT_EQ(store->selection().selectedItemID(), *created);

    // Unavailable local data is refused before the disk is touched.
    std::filesystem::remove_all(logPath);
    servicesOf(*store).folder.setLocalDataUnavailableMessage("Local workspace data is unavailable.");
    store->dispatch(retitle(created->rawValue, "Changed"));
    EXPECT_EQ(store->lastError(), "Local workspace data is unavailable.");
    EXPECT_FALSE(std::filesystem::exists(logPath));
}

}  // namespace workspace_store_dispatch_tests
}  // namespace dovede
