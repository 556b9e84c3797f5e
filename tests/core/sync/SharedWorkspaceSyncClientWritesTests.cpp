// The ordered shared write queue: order, results, failures, stale recovery and claims.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "core/stores/WorkspaceServices.hpp"
#include "core/models/sync/SyncCadence.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "support/SharedSyncClientFixture.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

namespace dovede::testing {
namespace shared_workspace_sync_client_writes_tests {

using Client = SharedWorkspaceSyncClient;

struct WritesFixture : SharedSyncClientFixture {
    // The contract version goes straight to the shared fixture. The tests leave it at 0 unless
    // they are about how a newer contract changes the way a reply is taken.
    explicit WritesFixture(ProjectBoardMode mode = ProjectBoardMode::personal, std::int64_t eventContractVersion = 0)
        : SharedSyncClientFixture(mode, eventContractVersion) {}

    // Queues one write and runs until its result is there. Dereferencing requires that the write
    // ends, so a write left hanging cannot be examined through this helper.
    SharedWriteResult submit(WorkspaceCommand command, SharedWriteKind kind = SharedWriteKind::gesture) {
        return *run(client->submitSharedWrite(std::move(command), kind));
    }
    // Settles a handle's result now, as an edit write that already ended.
    Client::WriteHandle ended(SharedWriteResult result) {
        // The value is given before the handle is returned, so whoever waits on it finds the
        // result at once and needs no turn of the scheduler.
        auto handle = std::make_shared<OneShotValue<SharedWriteResult>>();
        handle->give(std::move(result));
        return handle;
    }
};

TEST(SharedWorkspaceSyncClientWritesTest, WritesRunInQueueOrderEachAtTheCursorTheEarlierOnesProduced) {
    WritesFixture f;
    // With latency the first write is still on its way when the second is queued, so the order
    // comes from the queue and not from the first having finished early.
    f.server->latency = 1;
    const auto first = f.client->enqueueSharedCommand(f.create("One"), SharedWriteKind::gesture);
    const auto second = f.client->enqueueSharedCommand(f.create("Two"), SharedWriteKind::followUp);
    // The count covers the write being sent as well as the one waiting behind it.
    EXPECT_EQ(f.client->sharedWritesOutstanding(), 2);
    f.settle();
    ASSERT_TRUE(first->isGiven() && second->isGiven());
    EXPECT_TRUE(first->value()->didLand());
    EXPECT_TRUE(second->value()->didLand());
    ASSERT_EQ(f.server->appends.size(), 2u);
    EXPECT_EQ(f.server->appends[0].baseSequence, 0);
    // The base is chosen when a write is sent and not when it is queued. Both were queued at
    // cursor 0, but the first one's event moved the cursor to 1 before the second left.
    EXPECT_EQ(f.server->appends[1].baseSequence, 1);
    EXPECT_EQ(f.client->sharedWritesOutstanding(), 0);
    EXPECT_EQ(f.store->snapshot().workItems.size(), 2u);
    EXPECT_FALSE(f.store->isSharedWorkspaceWorking());
}

TEST(SharedWorkspaceSyncClientWritesTest, DrainingWaitsForWritesQueuedWhileItWaits) {
    WritesFixture f;
    f.server->latency = 1;
    const auto first = f.client->enqueueSharedCommand(f.create("One"), SharedWriteKind::gesture);
    // The drain is started while only the first write is queued. The second comes in afterwards
    // and must still be waited for, so the drain cannot settle for the writes it saw at its start.
    auto drain = f.client->drainSharedWrites();
    bool drained = false;
    drain.start([&drained] { drained = true; });
    const auto second = f.client->enqueueSharedCommand(f.create("Two"), SharedWriteKind::gesture);
    f.harness.queue.runUntilIdle();
    // One step of time is just enough to answer the first write. The second is then still open,
    // which is the moment at which a drain that stopped too early would show.
    f.harness.scheduler.advance(1, f.harness.queue);
    EXPECT_TRUE(first->isGiven());
    EXPECT_FALSE(drained);
    f.settle();
    EXPECT_TRUE(second->isGiven());
    EXPECT_TRUE(drained);
}

TEST(SharedWorkspaceSyncClientWritesTest, ACommandThatChangesNothingLandsWithoutARequest) {
    WritesFixture f;
    const auto created = f.create("One");
    ASSERT_TRUE(f.submit(created).didLand());
    // A leftover error is set so that the test can see it cleared: a command with no effect counts
    // as landed and tidies up like any landed write.
    f.store->setLastError("Earlier trouble.");
    // The task has no blocker, so clearing it produces no event. The single append counted below
    // is the one that created the task.
    const WorkspaceCommand clear(WorkspaceCommand::ClearBlocker{f.nextID(), WritesFixture::createdBy(created)});
    EXPECT_TRUE(f.submit(clear).didLand());
    EXPECT_EQ(f.server->appends.size(), 1u);
    EXPECT_EQ(f.store->lastError(), std::nullopt);
}

TEST(SharedWorkspaceSyncClientWritesTest, WritesWaitingWhenTheProjectChangesAreNotSent) {
    WritesFixture f;
    f.server->latency = 1;
    // The active project changes while the first write waits for its answer, so one write is
    // caught after its send and the other before it.
    f.server->beforeAnswer = [&](const std::string&) { f.store->setActiveProjectID(ProjectID("project.other")); };
    const auto first = f.client->enqueueSharedCommand(f.create("One"), SharedWriteKind::gesture);
    const auto second = f.client->enqueueSharedCommand(f.create("Two"), SharedWriteKind::gesture);
    f.settle();
    // The first was already sent and ends as not landed; the second never left and ends as
    // refused. Both carry the same sentence, and the kind tells them apart.
    EXPECT_EQ(first->value(), SharedWriteResult::notLanded(std::string(Client::closedProjectMessage)));
    EXPECT_EQ(second->value(), SharedWriteResult::refused(std::string(Client::closedProjectMessage)));
    EXPECT_EQ(f.store->lastError(), std::string(Client::closedProjectMessage));
    EXPECT_EQ(f.server->appends.size(), 1u);
    EXPECT_TRUE(f.store->snapshot().workItems.empty());
}

TEST(SharedWorkspaceSyncClientWritesTest, AnAccountSwitchWhileTheCommandIsOnItsWayWritesNothing) {
    WritesFixture f;
    f.server->latency = 1;
    // The session changes before the answer arrives. The answer then belongs to an account that is
    // no longer signed in, so neither the board nor the cursor may take anything from it.
    f.server->beforeAnswer = [&](const std::string&) {
        servicesOf(*f.store).account.setLoadedSession(sessionOf(teammateUser, "mate@example.com"));
    };
    EXPECT_EQ(f.submit(f.create("One")), SharedWriteResult::notLanded(std::string(Client::closedProjectMessage)));
    EXPECT_TRUE(f.store->snapshot().workItems.empty());
    EXPECT_EQ(f.cursor(), 0);
    EXPECT_FALSE(f.store->isSharedWorkspaceWorking());
}

TEST(SharedWorkspaceSyncClientWritesTest, WritesStillWaitingWhenTheStoreGoesAwayEndNotLanded) {
    WritesFixture f;
    f.server->latency = 1;
    // The store is destroyed in the middle of the first send while the client lives on. After this
    // the test may look at handles and at the server, but not at the store.
    f.server->beforeAnswer = [&](const std::string&) { f.store.reset(); };
    const auto first = f.client->enqueueSharedCommand(f.create("One"), SharedWriteKind::gesture);
    const auto second = f.client->enqueueSharedCommand(f.create("Two"), SharedWriteKind::gesture);
    f.settle();
    EXPECT_TRUE(first->value()->isNotLanded());
    // The waiting write must still be given a result, or whoever holds its handle would wait
    // forever. Its sentence names the closed store, and it was not sent.
    EXPECT_EQ(second->value(), SharedWriteResult::notLanded(std::string(Client::storeClosedMessage)));
    EXPECT_EQ(f.server->appends.size(), 1u);
}

TEST(SharedWorkspaceSyncClientWritesTest, AGestureBehindAnEditThatDidNotLandIsNotSent) {
    const std::string edit = "The edit did not reach the server.";
    // The gesture's message is the edit's own sentence with one more added, so the user learns
    // both what failed and that the later change was held back.
    const std::string dropped = edit + " The change you made after it was not sent.";
    struct Row {
        SharedWriteKind kind;
        SharedWriteResult editResult;
        std::optional<SharedWriteResult> expected;  // none: sent and landed
    };
    // A gesture takes over the kind of the failed edit, refused or not landed, and goes ahead
    // after a landed one. The last row shows that a follow-up is sent whatever became of the edit.
    const std::vector<Row> rows = {
        {SharedWriteKind::gesture, SharedWriteResult::notLanded(edit), SharedWriteResult::notLanded(dropped)},
        {SharedWriteKind::gesture, SharedWriteResult::refused(edit), SharedWriteResult::refused(dropped)},
        {SharedWriteKind::gesture, SharedWriteResult::landed(), std::nullopt},
        {SharedWriteKind::followUp, SharedWriteResult::notLanded(edit), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(static_cast<int>(row.kind)) + " " +
                     row.editResult.message().value_or("landed"));
        WritesFixture f;
        Client::Hooks hooks;
        // The hook answers as the editor would when asked to send its pending edit. The result is
        // copied into the closure, and the handle it returns has already ended.
        hooks.sendPendingSharedEdit = [&f, result = row.editResult] { return f.ended(result); };
        f.client->setHooks(std::move(hooks));
        const SharedWriteResult result = f.submit(f.create("One"), row.kind);
        if (row.expected) {
            EXPECT_EQ(result, *row.expected);
            EXPECT_EQ(f.store->lastError(), dropped);
            // The gesture must be held back before the send and not merely reported as failed: the
            // server has received nothing.
            EXPECT_TRUE(f.server->appends.empty());
        } else {
            EXPECT_TRUE(result.didLand());
            EXPECT_EQ(f.server->appends.size(), 1u);
        }
    }
}

// The store's own shared edits in front of board gestures: the edit's commands travel the
// same queue as follow-ups, so these also prove that neither waits for the other.
struct EditThenGestureFixture : WritesFixture {
    // The one task on the board, created by the constructor; the staged edits and the gestures of
    // these tests work on it.
    WorkItemID task;

    EditThenGestureFixture() {
        // Clear of the identifiers the store gives the edits' own commands.
        commands = 1000;
        // The task is created before latency is switched on, and its append is then cleared, so
        // tests see only the sends they cause themselves.
        const auto created = create("One");
        EXPECT_TRUE(submit(created).didLand());
        task = createdBy(created);
        server->appends.clear();
        server->latency = 1;
    }
    SharedEditSession& edits() { return store->sharedBoard().sharedEditSession(); }
    // One foreground tick, run to its end: whether it ended.
    bool poll() {
        // The callback writes to this local variable, so the tick has to be settled before
        // returning. True means that the tick came to its end, not that the server was reached.
        bool ended = false;
        auto tick = store->sync().pollSharedForeground();
        tick.start([&ended] { ended = true; });
        settle();
        return ended;
    }
    // What the server was sent, in order: a text edit by its title, anything else by its
    // command identifier.
    std::vector<std::string> sent() const {
        // Each attempt is listed, including those the server refused or that failed, so a text
        // sent twice appears twice.
        std::vector<std::string> seen;
        for (const auto& append : server->appends) {
            const auto* text = append.command.getIf<WorkspaceCommand::UpdateWorkItemText>();
            seen.push_back(text ? "text " + text->title : append.command.id().rawValue);
        }
        return seen;
    }
};

TEST(SharedWorkspaceSyncClientGestureTest, TheServerSeesTheEditBeforeTheGesturesThatFollowIt) {
    struct Row {
        const char* name;
        bool editAlreadyOnItsWay;  // otherwise still in its edit window
        int gestures;
    };
    const std::vector<Row> rows = {
        {"an edit in its window, one gesture", false, 1},
        {"an edit on its way, one gesture", true, 1},
        {"an edit in its window, two gestures", false, 2},
        {"an edit on its way, two gestures", true, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EditThenGestureFixture f;
        f.edits().stageSharedText(f.task, "Typed first", "");
        if (row.editAlreadyOnItsWay) {
            // Running the queue without advancing the scheduler sends the edit but leaves its
            // answer pending. That makes the edit one already on its way when the gestures are
            // queued.
            ASSERT_TRUE(f.edits().sendSharedEditDraft());
            f.harness.queue.runUntilIdle();
            ASSERT_EQ(f.sent(), std::vector<std::string>{"text Typed first"});
        }
        std::vector<Client::WriteHandle> writes;
        std::vector<std::string> expected{"text Typed first"};
        for (int index = 0; index < row.gestures; ++index) {
            // The two gestures lead to different statuses, so the final status shows that both
            // were applied and that the later one came last.
            const auto gesture = f.move(f.task.rawValue, index == 0 ? WorkStatus::inMotion : WorkStatus::complete);
            expected.push_back(gesture.id().rawValue);
            writes.push_back(f.client->enqueueSharedCommand(gesture, SharedWriteKind::gesture));
        }
        EXPECT_GT(f.client->sharedWritesOutstanding(), 0);
        bool drained = false;
        // Started while the edit and the gestures are still open. If the gesture waited for the
        // edit and the edit for the gesture's place in the queue, this drain would not finish.
        auto drain = f.client->drainSharedWrites();
        drain.start([&drained] { drained = true; });
        f.settle();
        for (const auto& write : writes) {
            ASSERT_TRUE(write->isGiven());
            EXPECT_TRUE(write->value()->didLand()) << write->value()->message().value_or("");
        }
        // The whole list is compared, which proves that the edit went out once and before each
        // gesture, in both the staged and the already sent case.
        EXPECT_EQ(f.sent(), expected);
        EXPECT_TRUE(drained);
        EXPECT_EQ(f.client->sharedWritesOutstanding(), 0);
        EXPECT_EQ(f.store->snapshot().workItems.at(f.task).title, "Typed first");
        EXPECT_EQ(f.store->snapshot().workItems.at(f.task).status,
                  row.gestures == 1 ? WorkStatus::inMotion : WorkStatus::complete);
        EXPECT_FALSE(f.edits().hasPendingSharedEdit(f.task));
    }
}

TEST(SharedWorkspaceSyncClientGestureTest, AnEditThatEndsInAHandBackStillLetsTheGestureEnd) {
    // The two escapes are Unicode isolates placed around the server's own words, so that their
    // writing direction cannot disturb the sentence that follows.
    const std::string dropped = "\u2068Not yours.\u2069 The change you made after it was not sent.";
    struct Row {
        const char* name;
        // Runs after the text is staged and before the gesture is queued, so the trouble is in
        // place by the time the gesture makes the edit go out.
        std::function<void(EditThenGestureFixture&)> meanwhile;
        bool gestureSent;
    };
    const std::vector<Row> rows = {
        {"the server refuses the edit: the gesture is dropped",
         [](EditThenGestureFixture& f) {
             // The script serves the next append, which is the edit's, because the gesture has to
             // wait for it.
             f.server->appendScript.push_back(std::unexpected(
                 SharedWorkspaceAPIError::refusedByRule(RuleRefusalCode::taskOwnerRequired, "Not yours.")));
         },
         false},
        {"somebody changed the title under the typing: the edit lands as a conflict and the gesture goes",
         [](EditThenGestureFixture& f) {
             // Changing the snapshot directly puts another title under the draft without any
             // server event, so the typing no longer matches the title it began from.
             auto board = f.store->snapshot();
             board.workItems.at(f.task).title = "Theirs";
             f.store->setSnapshot(board);
         },
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EditThenGestureFixture f;
        f.edits().stageSharedText(f.task, "Typed first", "");
        row.meanwhile(f);
        const auto gesture = f.move(f.task.rawValue, WorkStatus::inMotion);
        const auto write = f.client->enqueueSharedCommand(gesture, SharedWriteKind::gesture);
        f.settle();
        ASSERT_TRUE(write->isGiven());
        // Both rows hand the typed text back once, whether the gesture is then sent or dropped.
        EXPECT_EQ(f.store->sharedBoard().sharedEditHandBacks().size(), 1u);
        EXPECT_EQ(f.client->sharedWritesOutstanding(), 0);
        if (row.gestureSent) {
            EXPECT_TRUE(write->value()->didLand());
            ASSERT_FALSE(f.sent().empty());
            // Only the last send is checked here, because the gesture must come after whatever the
            // edit itself still sent.
            EXPECT_EQ(f.sent().back(), gesture.id().rawValue);
        } else {
            EXPECT_EQ(write->value(), SharedWriteResult::refused(dropped));
            EXPECT_EQ(f.store->lastError(), dropped);
            EXPECT_EQ(f.sent(), std::vector<std::string>{"text Typed first"});
            // The next gesture, with nothing owed any more, goes.
            EXPECT_TRUE(f.submit(f.move(f.task.rawValue, WorkStatus::inMotion)).didLand());
        }
    }
}

TEST(SharedWorkspaceSyncClientGestureTest, AFollowUpNeitherSendsNorAwaitsThePendingEdit) {
    EditThenGestureFixture f;
    // The text is left staged on purpose. A gesture would push it out first, and a follow-up must
    // not.
    f.edits().stageSharedText(f.task, "Still typing", "");
    const auto followUp = f.move(f.task.rawValue, WorkStatus::inMotion);
    EXPECT_TRUE(f.submit(followUp, SharedWriteKind::followUp).didLand());
    ASSERT_FALSE(f.server->appends.empty());
    // The follow-up heads the list, so the staged text was not sent ahead of it. What may come
    // after it is left open.
    EXPECT_EQ(f.sent().front(), followUp.id().rawValue);
}

// A task made while the server is away is not made, and the sentence says why in words a
// person reads instead of the transfer's own, which name the server's address; any other
// failure keeps its sentence.
TEST(SharedWorkspaceSyncClientWritesTest, ACreateThatFindsNoServerSaysSoInASentence) {
    struct Row {
        const char* name;
        SharedWorkspaceAPIError error;
        std::string expected;
    };
    // The expected sentence is taken from the error itself, so this row checks that the wording is
    // passed on unchanged and not what it says.
    const auto down = SharedWorkspaceAPIError::server(503, "Down.");
    // Only the unreached error gets the friendlier sentence. An unreadable answer is a transport
    // failure too, yet it keeps its own words, since a server did reply.
    const std::vector<Row> rows = {
        {"no server", SharedWorkspaceAPIError::unreached("Could not connect to the server at http://127.0.0.1:8000."),
         std::string(TaskEditingStore::serverUnreachedCreateMessage)},
        {"an answer that could not be read", SharedWorkspaceAPIError::transport("The answer could not be read."),
         "The answer could not be read."},
        {"a server failure", down, *down.errorDescription()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WritesFixture f;
        f.server->appendScript.push_back(std::unexpected(row.error));
        const auto created =
            f.run(f.store->editing().createWorkItemAndWait("Call the printer", "", WorkStatus::backlog, ""));
        // The outer value says that the call came to its end, the inner one holds the created
        // task. A failed create therefore ends normally with nothing inside, and the reason is
        // found in the store's last error.
        ASSERT_TRUE(created.has_value());
        EXPECT_EQ(*created, std::nullopt);
        EXPECT_EQ(f.store->lastError(), row.expected);
        EXPECT_TRUE(f.store->snapshot().workItems.empty());
    }
    // Back online, the same create goes through.
    WritesFixture f;
    const auto created = f.run(f.store->editing().createWorkItemAndWait("Call the printer", "", WorkStatus::backlog, ""));
    ASSERT_TRUE(created.has_value() && created->has_value());
    EXPECT_EQ(f.store->lastError(), std::nullopt);
}

// An edit whose send failed while the server was away goes out with the first foreground
// poll that reaches the server again (the one that turns the sync chip back), not at the
// next click in the editor; a poll that still finds no server sends nothing.
TEST(SharedWorkspaceSyncClientGestureTest, AnEditQueuedOfflineIsSentByTheFirstPollThatReachesTheServer) {
    EditThenGestureFixture f;
    const auto offline = SharedWorkspaceAPIError::unreached("Could not connect to the server at http://127.0.0.1:8000.");
    // One scripted failure for the edit's first send. Later appends are answered normally again,
    // which stands for the server coming back.
    f.server->appendScript.push_back(std::unexpected(offline));
    f.edits().stageSharedText(f.task, "Typed offline", "");
    const auto write = f.edits().sendSharedEditDraft();
    ASSERT_TRUE(write);
    f.settle();
    ASSERT_TRUE((*write)->isGiven());
    // The write itself is over and reports that no server was reached. The text is not lost with
    // it: the edit stays on the board's list, marked as owed.
    EXPECT_TRUE((*write)->value()->isServerUnreached());
    EXPECT_EQ(f.sent(), std::vector<std::string>{"text Typed offline"});
    ASSERT_TRUE(f.store->sharedBoard().sharedEdits().contains(f.task));
    EXPECT_TRUE(f.store->sharedBoard().sharedEdits().at(f.task).isOwed);

    // Still away: the poll fails and nothing is sent again.
    f.server->listScript.push_back(std::unexpected(offline));
    EXPECT_TRUE(f.poll());
    EXPECT_TRUE(f.store->sync().syncStatus().lastError.has_value());
    EXPECT_EQ(f.sent().size(), 1u);

    // Back: the next delta poll succeeds and takes the edit with it.
    f.harness.scheduler.advance(SyncCadence::foregroundDeltaPollInterval, f.harness.queue);
    EXPECT_TRUE(f.poll());
    EXPECT_FALSE(f.store->sync().syncStatus().lastError.has_value());
    // The same text twice: the attempt made offline and the one after the successful poll. The
    // failed poll in between added none.
    EXPECT_EQ(f.sent(), (std::vector<std::string>{"text Typed offline", "text Typed offline"}));
    EXPECT_EQ(f.store->snapshot().workItems.at(f.task).title, "Typed offline");
    EXPECT_FALSE(f.store->sharedBoard().sharedEdits().contains(f.task));
    // After landing, the edit must be gone both from the board's list and from the session, or the
    // next poll would send it again.
    EXPECT_FALSE(f.edits().hasUnsentSharedEdits());
}

TEST(SharedWorkspaceSyncClientWritesTest, SendFailuresAreClassifiedWordedAndRecorded) {
    struct Row {
        const char* name;
        SharedWorkspaceAPIError error;
        SharedWriteResult expected;
        // Two layers with different meanings: an empty outer value means that no refusal was noted
        // for the command, while an empty inner one means that a refusal was noted without a rule
        // code, as for an invalid command.
        std::optional<std::optional<RuleRefusalCode>> refusal;  // the noted entry, none when nothing noted
        bool recordedAsSyncFailure;
        // Whether the client fetched newer events after the failure. In the table this goes with
        // rule refusals and conflicts, where the board may be out of date.
        bool caughtUp;
    };
    const auto ruleError = SharedWorkspaceAPIError::refusedByRule(RuleRefusalCode::taskOwnerRequired, "Not yours.");
    const auto downError = SharedWorkspaceAPIError::server(503, "Down.");
    const auto unreachedError =
        SharedWorkspaceAPIError::unreached("Could not connect to the server at http://127.0.0.1:8000.");
    const std::string reusedIDSentence = "This change reused the identity of another change. It has not been saved.";
    const auto reusedIDError = SharedWorkspaceAPIError::refusedByRule(RuleRefusalCode::commandIDConflict, reusedIDSentence);
    const std::string confusable = "This name is too close to a member's name.";
    const auto confusableError = SharedWorkspaceAPIError::server(422, confusable);
    const auto goneError = SharedWorkspaceAPIError::server(404, "Project not found.");
    const auto clashError = SharedWorkspaceAPIError::server(409, "Someone answered first.");
    const auto busyError = SharedWorkspaceAPIError::server(429, "Try again shortly.");
    // Three things vary independently: the result's kind, whether a refusal is noted, and whether
    // the sync status records a failure. The 422 and 404 rows are refused with nothing noted and
    // no sync failure, while 429 and 503 are not landed and do count as sync failures.
    const std::vector<Row> rows = {
        {"invalid command", SharedWorkspaceAPIError::commandInvalid("Schema mismatch."),
         SharedWriteResult::refused(
             "The server refused this change, so it was not saved: \u2068Schema mismatch.\u2069 Change it and save it again."),
         std::optional<RuleRefusalCode>(), false, false},
        {"rule refusal", ruleError, SharedWriteResult::refused("\u2068Not yours.\u2069"),
         std::optional<RuleRefusalCode>(RuleRefusalCode::taskOwnerRequired), false, true},
        // A command id the server already holds for another command: a failed write with
        // the server's sentence, never a saved one.
        {"reused command id", reusedIDError, SharedWriteResult::conflicted("\u2068" + reusedIDSentence + "\u2069"),
         std::optional<RuleRefusalCode>(RuleRefusalCode::commandIDConflict), false, true},
        {"server failure", downError, SharedWriteResult::notLanded(*downError.errorDescription()), std::nullopt, true,
         false},
        // Answers by class: a code this client does not know is read by its status, never as
        // a failure of the network (which would send it again unchanged and read "offline").
        {"refusal of an unknown code", confusableError,
         SharedWriteResult::refused("The server refused this change, so it was not saved: \u2068" + confusable +
                                    "\u2069 Change it and save it again."),
         std::nullopt, false, false},
        {"project gone", goneError,
         SharedWriteResult::refused(
             "The server refused this change, so it was not saved: \u2068Project not found.\u2069 Change it and save it "
             "again."),
         std::nullopt, false, false},
        {"conflict of an unknown code", clashError,
         SharedWriteResult::conflicted(
             "The server refused this change, so it was not saved: \u2068Someone answered first.\u2069 Change it and "
             "save it again."),
         std::nullopt, false, true},
        {"too many appends at once", busyError, SharedWriteResult::notLanded(*busyError.errorDescription()),
         std::nullopt, true, false},
        // No server to take it: surely not written, and said so to the caller.
        {"server unreached", unreachedError, SharedWriteResult::unreached(*unreachedError.errorDescription()),
         std::nullopt, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WritesFixture f;
        // A teammate's newer task the rule refusal's catch-up brings in.
        f.server->recordCommand(f.create("Theirs"), teammateUser);
        // The scripted error answers the append before the server compares sequences, so the
        // teammate's newer task does not turn this into a stale write.
        f.server->appendScript.push_back(std::unexpected(row.error));
        const auto command = f.create("Mine");
        EXPECT_EQ(f.submit(command), row.expected);
        EXPECT_EQ(f.store->lastError(), row.expected.message());
        const auto& refusals = f.store->sync().sharedServerRefusals();
        if (row.refusal) {
            // Refusals are kept under the command's identifier, so a caller can look up the
            // outcome of its own command.
            ASSERT_TRUE(refusals.contains(command.id()));
            EXPECT_EQ(refusals.at(command.id()), *row.refusal);
        } else {
            EXPECT_TRUE(refusals.empty());
        }
        const auto& recorded = f.store->sync().syncStatus().lastError;
        EXPECT_EQ(recorded.has_value(), row.recordedAsSyncFailure);
        // The status and the user's message carry the same sentence, so the two places cannot tell
        // different stories about one failure.
        if (recorded) { EXPECT_EQ(recorded->message, *row.expected.message()); }
        // The teammate's task makes the catch-up visible twice: as one listing and as one task on
        // the board. Without a catch-up both stay at zero, and the refused task itself is absent
        // either way.
        EXPECT_EQ(f.server->listings.size(), row.caughtUp ? 1u : 0u);
        EXPECT_EQ(f.store->snapshot().workItems.size(), row.caughtUp ? 1u : 0u);
        EXPECT_FALSE(f.store->isSharedWorkspaceWorking());
    }
    // The server's own words reach only the log, as a private argument kept out of the
    // written line.
    WritesFixture f;
    f.server->appendScript.push_back(std::unexpected(SharedWorkspaceAPIError::commandInvalid("Schema mismatch.")));
    f.submit(f.create("Mine"));
    ASSERT_FALSE(f.logs.empty());
    EXPECT_EQ(f.logs.back(), (LogRecord{LogLevel::notice, "Sync", "Shared write refused by the server: %s",
                                        {"Schema mismatch."}}));
    // The record still holds the server's words as an argument, but the written line shows a
    // placeholder for it. Both forms are checked because the protection lies in the step between
    // them.
    EXPECT_EQ(writtenMessage(f.logs.back()), "Shared write refused by the server: <private>");
}

TEST(SharedWorkspaceSyncClientWritesTest, AStaleWriteIsCaughtUpAndSentExactlyOnceMore) {
    WritesFixture f;
    // A teammate wrote after this board's cursor: the first send is stale.
    f.server->recordCommand(f.create("Theirs"), teammateUser);
    EXPECT_TRUE(f.submit(f.create("Mine")).didLand());
    ASSERT_EQ(f.server->appends.size(), 2u);
    EXPECT_EQ(f.server->appends[0].baseSequence, 0);
    // The first send at base 0 is stale because the server is at 1. The catch-up moves the cursor
    // to 1, the second send goes out at that base, and its own event takes the cursor to 2.
    EXPECT_EQ(f.server->appends[1].baseSequence, 1);
    EXPECT_EQ(f.cursor(), 2);
    EXPECT_EQ(f.store->snapshot().workItems.size(), 2u);

    WritesFixture twice;
    // Both sends are told that they are stale. The second answer must end the write, so two
    // appends are counted, not three, and the failure is recorded instead of being retried without
    // end.
    twice.server->appendScript.push_back(std::unexpected(SharedWorkspaceAPIError::staleSequence(0)));
    twice.server->appendScript.push_back(std::unexpected(SharedWorkspaceAPIError::staleSequence(0)));
    const auto stale = SharedWorkspaceAPIError::staleSequence(0);
    EXPECT_EQ(twice.submit(twice.create("Mine")), SharedWriteResult::notLanded(*stale.errorDescription()));
    EXPECT_EQ(twice.server->appends.size(), 2u);
    EXPECT_TRUE(twice.store->sync().syncStatus().lastError.has_value());
}

// The server took the write and its answer was lost: sent again at the cursor it had, it is
// refused as stale, and the catch-up brings back its own events under its own command. It
// landed; it is nobody else's change, and it is not sent a third time.
TEST(SharedWorkspaceSyncClientWritesTest, AWriteWhoseOwnCommandTheCatchUpBringsBackLanded) {
    WritesFixture f;
    const WorkspaceCommand mine = f.create("Mine");
    // Recorded under the viewer's own account and with the same command, while the board knows
    // nothing of it: the state left behind when an answer is lost.
    f.server->recordCommand(mine, viewerUser);
    f.store->setLastError("Your note is not saved yet.");
    EXPECT_EQ(f.submit(mine), SharedWriteResult::landed());
    ASSERT_EQ(f.server->appends.size(), 1u);
    // The one send goes out at the old base 0 and is stale. The catch-up finds this command among
    // the fetched events, so the write ends as landed without a second send.
    EXPECT_EQ(f.server->appends[0].baseSequence, 0);
    // The log still holds a single entry, so the task was not created twice.
    EXPECT_EQ(f.server->log.size(), 1u);
    EXPECT_EQ(f.store->snapshot().workItems.size(), 1u);
    EXPECT_EQ(f.store->lastError(), std::nullopt);
    // Once the board holds it, sent again it is settled at once.
    EXPECT_EQ(f.submit(mine), SharedWriteResult::landed());
    // The count has not moved: the board already holds the command, so submitting it again makes
    // no request at all.
    EXPECT_EQ(f.server->appends.size(), 1u);
}

// A teammate's change to a blocker reaches this board (caught up by an earlier write's
// recovery) while a change of its holder, made on the board before it, waits its turn: the
// change is not sent over it, whatever cursor it would be sent at, and goes back naming
// who changed the blocker.
TEST(SharedWorkspaceSyncClientWritesTest, AHolderChangeMadeBeforeATeammatesChangeCaughtUpWhileItWaitedIsNotSent) {
    WritesFixture f;
    const auto created = f.create("Poster");
    ASSERT_TRUE(f.submit(created).didLand());
    const WorkItemID poster = WritesFixture::createdBy(created);
    // The teammate's blocker takes sequence 2 on the server while the board is still at 1. The
    // check only makes sure that the command really produced an event.
    ASSERT_FALSE(f.server->recordCommand(WorkspaceCommand(WorkspaceCommand::UpdateBlocker{
                                             f.nextID(), poster, BlockerKind::dependency, "Ann checks the proofs",
                                             std::nullopt}),
                                         teammateUser)
                     .empty());

    f.server->latency = 1;
    const auto earlier = f.client->enqueueSharedCommand(f.create("Flyer"), SharedWriteKind::gesture);
    // Queued before the board has seen the teammate's blocker. The flyer ahead of it is sent at
    // base 1, turns out stale and brings the blocker in, so by this write's turn the cursor is
    // current and a sequence check alone would let it through.
    const auto mine = f.client->enqueueSharedCommand(
        WorkspaceCommand(WorkspaceCommand::UpdateBlocker{f.nextID(), poster, BlockerKind::dependency,
                                                        "Vee checks the proofs", PersonID("person.viewer")}),
        SharedWriteKind::gesture);
    f.settle();
    ASSERT_TRUE(earlier->isGiven() && mine->isGiven());
    EXPECT_TRUE(earlier->value()->didLand());
    ASSERT_FALSE(mine->value()->didLand());
    const std::string sentence = mine->value()->message().value_or("");
    // Only the middle of the sentence is compared, since the name of the person who made the
    // change stands outside this part.
    EXPECT_NE(sentence.find("changed this blocker a moment before your change reached the server"), std::string::npos)
        << sentence;
    ASSERT_TRUE(f.store->snapshot().blockers.contains(poster));
    // The teammate's wording is still on the board, so the waiting change was not applied locally
    // either.
    EXPECT_EQ(f.store->snapshot().blockers.at(poster).reason.view(), "Ann checks the proofs");
    // Sent were the task, the flyer (twice: stale, then caught up): never the holder change.
    for (const auto& append : f.server->appends) {
        EXPECT_FALSE(append.command.is<WorkspaceCommand::UpdateBlocker>());
    }
}

TEST(SharedWorkspaceSyncClientWritesTest, AStaleEditOfATaskDeletedMeanwhileIsRefusedAsAConflict) {
    WritesFixture f;
    const auto created = f.create("One");
    ASSERT_TRUE(f.submit(created).didLand());
    const WorkItemID itemID = WritesFixture::createdBy(created);
    // A copy of the task as the board holds it, because the deletion event carries the deleted
    // items themselves.
    auto deleted = f.store->snapshot().workItems.at(itemID);
    // Put into the server's log directly as an event, not through a command, and without telling
    // the board. The move that follows is therefore still made on a task the board believes to
    // exist.
    f.server->record({WorkspaceEvent(WorkspaceEvent::WorkItemsDeleted{WorkspaceEventID("event.gone"),
                                                                      WorkspaceCommandID("command.gone"), at(1),
                                                                      {deleted}})},
                     teammateUser);
    // The first send is stale, and the catch-up removes the task. The move then has nothing left
    // to act on, so it ends as a conflict and is not sent again.
    EXPECT_EQ(f.submit(f.move(itemID.rawValue, WorkStatus::inMotion)),
              SharedWriteResult::conflicted(std::string(Client::conflictMessage)));
    EXPECT_FALSE(f.store->snapshot().workItems.contains(itemID));
    // One append created the task and one was the stale move; there is no resend.
    EXPECT_EQ(f.server->appends.size(), 2u);
}

TEST(SharedWorkspaceSyncClientWritesTest, AProjectOfANewerEventContractIsReadAgainInsteadOfTakingTheReply) {
    const auto baseline = SharedWorkspaceAPIError::baselineRestartRequired();
    const auto down = SharedWorkspaceAPIError::server(503, "Down.");
    struct Row {
        const char* name;
        std::int64_t eventContractVersion;
        bool staleFirst;             // a teammate wrote before the send, so the first send is stale
        bool reloadFails;            // the whole-history listing of the first reload fails
        SharedWriteResult expected;
        std::vector<std::int64_t> bases;     // the base sequence of each append
        std::vector<std::int64_t> listings;  // the `afterSequence` of each listing
        std::size_t tasks;
        std::int64_t cursor;
        std::optional<ProjectID> acquired;
    };
    const ProjectID project("project.test");
    // Traced for the accepted rows: the write takes sequence 1 and the teammate's takes 2 before
    // the reply is applied. Version 4 applies the reply alone and ends with one task at cursor 1;
    // version 5 lists from 0 and ends with two tasks at cursor 2.
    const std::vector<Row> rows = {
        // A teammate's write lands on the server between the reply and its application:
        // an older contract takes the reply as it is, a newer one reads the whole history.
        {"older contract takes the reply", 4, false, false, SharedWriteResult::landed(), {0}, {}, 1, 1, std::nullopt},
        {"accepted, read again", 5, false, false, SharedWriteResult::landed(), {0}, {0}, 2, 2, project},
        {"accepted, reading again fails", 5, false, true, SharedWriteResult::notLanded(*baseline.errorDescription()),
         {0}, {0}, 0, 0, std::nullopt},
        // Stale: the catch-up reads the whole history, fetches what follows its cursor, sends
        // once more at that cursor, and reads the whole history again for the accepted reply.
        {"stale, read again and resent", 6, true, false, SharedWriteResult::landed(), {0, 1}, {0, 1, 0}, 2, 2,
         project},
        {"stale, reading again fails", 5, true, true, SharedWriteResult::notLanded(*baseline.errorDescription()), {0},
         {0}, 0, 0, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WritesFixture f(ProjectBoardMode::personal, row.eventContractVersion);
        bool written = false;
        // For a stale first send the teammate's write has to be on the server beforehand.
        // Otherwise it is slipped in while the reply is under way, and that needs latency.
        if (row.staleFirst) {
            f.server->recordCommand(f.create("Theirs"), teammateUser);
        } else {
            f.server->latency = 1;
            f.server->beforeAnswer = [&](const std::string& operation) {
                // The hook is called for other operations as well, so it checks the name. The
                // exchange lets it record just once, because a further append would otherwise add
                // another task and upset the counts.
                if (operation != "appendCommand" || std::exchange(written, true)) return;
                f.server->recordCommand(f.create("Theirs"), teammateUser);
            };
        }
        // Serves the first listing of the row. That is the reading after the accepted reply in one
        // row and the catch-up after the stale send in the other.
        if (row.reloadFails) f.server->listScript.push_back(std::unexpected(down));
        // Set beforehand so that a change can be noticed. When reading the whole history again
        // fails, the newer contract leaves no project acquired; when it succeeds, the project is
        // acquired again.
        f.store->agents().setAgentBoardAcquiredProjectID(project);
        const auto acquiredBefore = f.store->agents().agentBoardAcquiredProjectID();

        EXPECT_EQ(f.submit(f.create("Mine")), row.expected);
        std::vector<std::int64_t> bases;
        for (const auto& append : f.server->appends) bases.push_back(append.baseSequence);
        EXPECT_EQ(bases, row.bases);
        EXPECT_EQ(f.server->listings, row.listings);
        EXPECT_EQ(f.store->snapshot().workItems.size(), row.tasks);
        EXPECT_EQ(f.cursor(), row.cursor);
        // Under version 4 the reply is taken without a reload, so the value is compared with what
        // it was before and the row's own entry is not used.
        EXPECT_EQ(f.store->agents().agentBoardAcquiredProjectID(),
                  row.eventContractVersion > 4 ? row.acquired : acquiredBefore);
        EXPECT_EQ(f.store->lastError(), row.expected.message());
        const auto& recorded = f.store->sync().syncStatus().lastError;
        EXPECT_EQ(recorded.has_value(), row.reloadFails);
        if (recorded) {
            // The recorded message is the one asking for a fresh baseline and not the 503 behind
            // the failed listing: the write's result and the sync status give the same reason.
            EXPECT_EQ(recorded->message, *baseline.errorDescription());
        }
        EXPECT_FALSE(f.store->isSharedWorkspaceWorking());
    }
}

TEST(SharedWorkspaceSyncClientClaimsTest, LocalRefusalsSendNothing) {
    struct Row {
        const char* name;
        ProjectBoardMode mode;
        // True runs the claim, false the release; the rest of the setup is the same for both.
        bool claim;
        WorkStatus status;
        std::optional<UUID> holder;  // none: unclaimed
        std::string expected;
    };
    // Each row breaks one condition for claiming or releasing, and the sentence tells which one.
    // In the last row the viewer is neither the holder nor the owner of the project.
    const std::vector<Row> rows = {
        {"claim on a personal board", ProjectBoardMode::personal, true, WorkStatus::backlog, std::nullopt,
         std::string(Client::collectiveBoardMessage)},
        {"claim of a completed task", ProjectBoardMode::collective, true, WorkStatus::complete, std::nullopt,
         std::string(Client::activeTaskOnlyMessage)},
        {"claim of a task another member holds", ProjectBoardMode::collective, true, WorkStatus::backlog, teammateUser,
         "This task has just been taken."},
        {"release of an unclaimed task", ProjectBoardMode::collective, false, WorkStatus::backlog, std::nullopt,
         std::string(Client::releaseNotAllowedMessage)},
        {"release of another member's claim", ProjectBoardMode::collective, false, WorkStatus::backlog, teammateUser,
         std::string(Client::releaseNotAllowedMessage)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WritesFixture f(row.mode);
        // The task is placed on the board and its holder in the separate responsibility state.
        // Both use the same status, so that the refusal comes from the condition under test and
        // not from a mismatch between the two.
        auto board = f.store->snapshot();
        board.workItems.emplace(WorkItemID("work.a"), item("work.a", row.status));
        f.store->setSnapshot(board);
        TaskResponsibilityState state;
        state.lifecycles.emplace(WorkItemID("work.a"),
                                 TaskResponsibilityState::Lifecycle::active(
                                     row.holder ? TaskResponsibility::claimed(*row.holder) : TaskResponsibility::unclaimed(),
                                     row.status));
        // Marks the responsibility state as loaded, so the test presents it as known and not as
        // still being fetched.
        state.didLoadWorkspace = true;
        f.store->sharedBoard().setSharedTaskResponsibilityState(state);
        const auto result = row.claim ? f.run(f.client->claimWorkItemWrite(WorkItemID("work.a"), std::nullopt))
                                      : f.run(f.client->releaseWorkItemWrite(WorkItemID("work.a"), std::nullopt));
        EXPECT_EQ(result, SharedWriteResult::refused(row.expected));
        EXPECT_EQ(f.store->lastError(), row.expected);
        // The refusal is decided from local state alone, before anything enters a request.
        EXPECT_TRUE(f.server->appends.empty());
    }
}

TEST(SharedWorkspaceSyncClientClaimsTest, TheProjectOwnerMayReleaseAnotherMembersClaim) {
    WritesFixture f(ProjectBoardMode::collective);
    auto bindings = f.store->sharedProjectBindings();
    // The owner's role is what differs from the refused release of another member's claim: the
    // holder is again the teammate, but now the request goes out.
    bindings[0].role = SharedWorkspaceRole::owner;
    f.store->setSharedProjectBindings(bindings);
    TaskResponsibilityState state;
    state.lifecycles.emplace(WorkItemID("work.a"), TaskResponsibilityState::Lifecycle::active(
                                                       TaskResponsibility::claimed(teammateUser), WorkStatus::backlog));
    state.didLoadWorkspace = true;
    f.store->sharedBoard().setSharedTaskResponsibilityState(state);
    // An empty reply is enough, since the test looks at what was sent. The result of the release
    // is left unchecked.
    f.server->appendScript.push_back(SharedCommandAppendResponse{{}, 0});
    f.run(f.client->releaseWorkItemWrite(WorkItemID("work.a"), WorkspaceCommandID("command.release")));
    ASSERT_EQ(f.server->appends.size(), 1u);
    // The command identifier given by the caller has to reach the server unchanged, so that the
    // caller can recognise its own command later.
    EXPECT_EQ(f.server->appends[0].command.id(), WorkspaceCommandID("command.release"));
}

}  // namespace shared_workspace_sync_client_writes_tests
}  // namespace dovede::testing
