// Taking server events into the open shared board, and rebuilding it from the server.
#include <gtest/gtest.h>

#include "core/stores/WorkspaceServices.hpp"
#include "core/models/sync/SharedWriteFailureKind.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/attachments/LocalAttachmentBlobStore.hpp"
#include "core/sync/SharedBoardReconstruction.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "support/ScratchFolder.hpp"
#include "support/ScriptedFileOperations.hpp"
#include "support/SharedSyncClientFixture.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

namespace dovede::testing {
namespace shared_workspace_sync_client_apply_tests {

using Envelopes = std::vector<SharedWorkspaceEventEnvelope>;
using ApplyResult = SharedWorkspaceSyncClient::ApplyResult;

// The expected kind depends on the stage as much as on the error. In this table a responsibility
// violation counts as a domain rule only before the send, a server refusal only at the send, and
// after the append every row is transport.
TEST(SharedWriteFailureKindTest, ClassifiesByStageAndError) {
    const SharedWriteError violation{TaskResponsibilityInvariantViolation{
        TaskResponsibilityInvariantViolation::TaskAlreadyClaimed{WorkItemID("work.a")}}};
    const SharedWriteError rule{SharedWorkspaceAPIError::refusedByRule(RuleRefusalCode::taskOwnerRequired, "No.")};
    const SharedWriteError invalid{SharedWorkspaceAPIError::commandInvalid("Bad.")};
    const SharedWriteError stale{SharedWorkspaceAPIError::staleSequence(3)};
    const SharedWriteError other = SharedWriteError::described("Disk full.");
    const auto domain = SharedWriteFailureKind::domainRule;
    const auto transport = SharedWriteFailureKind::transport;
    struct Row {
        const char* name;
        SharedWriteError error;
        SharedWriteFailureKind beforeSend, send, afterAppend;
    };
    // Each row lists the kinds in the order before send, send, after append. At the send the
    // status decides where no known code does: 403, 409 and 422 are domain rules, while 401, 429
    // and 503 stay transport.
    const std::vector<Row> rows = {
        {"responsibility violation", violation, domain, transport, transport},
        {"rule refusal", rule, transport, domain, transport},
        {"invalid command", invalid, transport, domain, transport},
        {"stale sequence", stale, transport, transport, transport},
        {"other error", other, transport, transport, transport},
        // The server's answers by their class, whatever their code.
        {"unknown refusal code", SharedWriteError{SharedWorkspaceAPIError::server(422, "Too close.")}, transport, domain,
         transport},
        {"access", SharedWriteError{SharedWorkspaceAPIError::server(403, "Not a member.")}, transport, domain, transport},
        {"project gone", SharedWriteError{SharedWorkspaceAPIError::workspaceDeleted()}, transport, domain, transport},
        {"conflict", SharedWriteError{SharedWorkspaceAPIError::server(409, "First.")}, transport, domain, transport},
        {"too many at once", SharedWriteError{SharedWorkspaceAPIError::server(429, "Later.")}, transport, transport,
         transport},
        {"busy", SharedWriteError{SharedWorkspaceAPIError::server(503, "Busy.")}, transport, transport, transport},
        {"session expired", SharedWriteError{SharedWorkspaceAPIError::server(401, "Sign in.")}, transport, transport,
         transport},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        using SharedWriteFailureClassification::classify;
        EXPECT_EQ(classify(row.error, SharedWriteStage::beforeSend), row.beforeSend);
        EXPECT_EQ(classify(row.error, SharedWriteStage::send), row.send);
        EXPECT_EQ(classify(row.error, SharedWriteStage::afterAppend), row.afterAppend);
    }
    // Only a refusal that someone else's change came first is a conflict.
    EXPECT_FALSE(SharedWriteFailureClassification::isConflict(rule));
    EXPECT_TRUE(SharedWriteFailureClassification::isConflict(
        SharedWriteError{SharedWorkspaceAPIError::refusedByRule(RuleRefusalCode::taskAlreadyClaimed, "Taken.")}));
    EXPECT_TRUE(SharedWriteFailureClassification::isConflict(SharedWriteError{SharedWorkspaceAPIError::server(409, "x")}));
    EXPECT_FALSE(SharedWriteFailureClassification::isConflict(stale));
    // Raw values are matched strictly: an unknown word gives no kind at all instead of falling
    // back to transport.
    EXPECT_EQ(SharedWriteFailureClassification::fromRawValue("transport"), transport);
    EXPECT_EQ(SharedWriteFailureClassification::fromRawValue("network"), std::nullopt);
}

// Refused and not landed can carry the same sentence and must still compare unequal, because the
// kind of the result is part of its identity and not just its wording.
TEST(SharedWriteResultTest, TellsLandingAndSentence) {
    EXPECT_TRUE(SharedWriteResult::landed().didLand());
    EXPECT_EQ(SharedWriteResult::landed().message(), std::nullopt);
    EXPECT_FALSE(SharedWriteResult::refused("No.").didLand());
    EXPECT_EQ(SharedWriteResult::notLanded("Later.").message(), "Later.");
    EXPECT_NE(SharedWriteResult::refused("Same."), SharedWriteResult::notLanded("Same."));
}

// The server holds three tasks made by a teammate, one event each.
struct ApplyFixture : SharedSyncClientFixture {
    // Kept in server order, so position 0 holds sequence 1 and position 2 holds sequence 3. Tests
    // pick from it by position to build broken batches.
    Envelopes serverEvents;
    // The commands are recorded on the server alone. The board therefore starts empty with its
    // cursor at 0 while the server already stands at 3.
    ApplyFixture() : SharedSyncClientFixture(ProjectBoardMode::personal) {
        for (const char* title : {"One", "Two", "Three"}) {
            for (auto& envelope : server->recordCommand(create(title), teammateUser)) {
                serverEvents.push_back(std::move(envelope));
            }
        }
    }
    // Dereferencing what run gives back takes for granted that the call came to its end. The inner
    // result, success or error, is left for the test to judge, and the binding is asked for again
    // at each call.
    ApplyResult apply(Envelopes envelopes, std::int64_t latest) {
        return *run(client->applyEvents(std::move(envelopes), latest, binding()));
    }
    std::size_t tasks() const { return store->snapshot().workItems.size(); }
};

// The attachments a shared project keeps on this machine live in its local log; the board
// lays them again after each batch without reading that log from disk.
TEST(SharedWorkspaceSyncClientApplyTest, AppliedBatchesReadNoFileOfTheLocalLog) {
    // Declared before the fixture so that it is destroyed after it: the store's log and
    // attachments live in this folder.
    ScratchFolder folder;
    auto files = std::make_shared<ScriptedFileOperations>();
    // The store's own clock, as its dispatcher reads time.
    struct StoreClock final : WorkspaceClock {
        WorkspaceStoreConfiguration::Clock clock;
        Instant now() const override { return clock(); }
    };
    // The callback changes the store's configuration so that its local log goes through the
    // counted file operations, while the clock and the identifier generator stay the ones the
    // store already had.
    SharedSyncClientFixture f(ProjectBoardMode::personal, 0, [&](WorkspaceStore::Configuration& configuration) {
        auto clock = std::make_shared<StoreClock>();
        clock->clock = configuration.clock;
        configuration.dispatcher = WorkspaceDispatcher{
            std::make_shared<JSONWorkspaceEventLog>(folder / "workspace-events.json", files), clock,
            configuration.idGenerator};
        configuration.attachmentBlobStore = std::make_shared<LocalAttachmentBlobStore>(
            folder / "attachments", LocalAttachmentBlobStore::defaultMaximumByteSize);
    });
    const auto one = f.create("One");
    // The teammate's create is sequence 1 and the latest is 1, so the batch is complete. The task
    // has to be on the board before a file can be attached to it.
    ASSERT_TRUE(*f.run(f.client->applyEvents(f.server->recordCommand(one, teammateUser), 1, f.binding())));

    TaskAttachment attachment;
    attachment.id = AttachmentID("attachment.a");
    attachment.workItemID = f.createdBy(one);
    attachment.blobID = AttachmentBlobID("blob.a");
    attachment.filename = "notes.pdf";
    attachment.contentType = "application/pdf";
    attachment.byteSize = 12;
    attachment.createdAt = at(0);
    // Dispatched on the store itself and not through the sync client, which is what puts the
    // attachment into the local log.
    f.store->dispatch(WorkspaceCommand::AddAttachment{f.nextID(), f.createdBy(one), attachment});
    ASSERT_EQ(f.store->lastError(), std::nullopt);
    // The count so far is the baseline. It must be above zero, or the equality after the batches
    // would also hold for a counter that never saw the log's files.
    const std::size_t fileCalls = files->steps;
    ASSERT_GT(fileCalls, 0u) << "the attachment is written to the local log";

    for (const char* title : {"Two", "Three"}) {
        auto envelopes = f.server->recordCommand(f.create(title), teammateUser);
        // The latest sequence is 2 in the first round and 3 in the second, so each batch directly
        // follows the cursor and applies without a listing.
        ASSERT_TRUE(*f.run(f.client->applyEvents(envelopes, f.server->latestSequence(), f.binding())));
    }
    EXPECT_EQ(files->steps, fileCalls) << "no file of the local log was opened, read or written";
    EXPECT_EQ(f.store->snapshot().workItems.size(), 3u);
    // The attachment is in none of the server's events. Finding it unchanged after two more
    // batches shows that it was laid on the board again from memory.
    EXPECT_EQ(f.store->snapshot().attachmentsByWorkItem.at(f.createdBy(one)), std::vector<TaskAttachment>{attachment});
}

TEST(SharedWorkspaceSyncClientApplyTest, ContiguousBatchIsTakenInWithoutAsking) {
    ApplyFixture f;
    // Sequences 1, 2 and 3 follow cursor 0 without a gap and reach the stated latest, so nothing
    // is missing and no listing may be made.
    ASSERT_TRUE(f.apply(f.serverEvents, 3));
    EXPECT_EQ(f.tasks(), 3u);
    EXPECT_EQ(f.cursor(), 3);
    EXPECT_TRUE(f.server->listings.empty());
    // A batch handed over out of order is taken in server order.
    ApplyFixture g;
    ASSERT_TRUE(g.apply({g.serverEvents[2], g.serverEvents[0], g.serverEvents[1]}, 3));
    // Compared with a replay of the server's own log, since a count of three tasks would not show
    // that the events were reduced in the wrong order.
    EXPECT_EQ(g.store->snapshot().workItems, SharedBoardReconstruction::replayShared(g.server->log).workItems);
}

// None of these batches proves that it reaches the latest sequence without a gap. With a hole, for
// example, 1 and 3 arrive and 2 is missing, so the client has to ask the server before it moves
// the cursor.
TEST(SharedWorkspaceSyncClientApplyTest, IncompleteBatchesFetchWhatFollowsTheCursorFirst) {
    struct Row {
        const char* name;
        std::vector<std::size_t> given;  // positions in the server's events
        std::int64_t latest;
    };
    const std::vector<Row> rows = {
        {"a hole", {0, 2}, 3},
        {"a repeated sequence", {0, 1, 1}, 3},
        {"latest beyond the batch", {0, 1}, 3},
        {"no events but a higher latest", {}, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ApplyFixture f;
        Envelopes given;
        for (auto position : row.given) given.push_back(f.serverEvents[position]);
        // The row is recognised by its name, so this string and the one in the table must stay
        // alike for the second copy to become a different event.
        if (std::string(row.name) == "a repeated sequence") {
            // Same sequence, another event: the second copy of sequence 2.
            given[2].eventID = WorkspaceEventID("event.other");
        }
        ASSERT_TRUE(f.apply(given, row.latest));
        // One listing, starting after cursor 0. The fetch begins at the cursor and not at the
        // first missing sequence, even where the batch already held sequence 1.
        EXPECT_EQ(f.server->listings, std::vector<std::int64_t>{0});
        EXPECT_EQ(f.cursor(), 3);
        EXPECT_EQ(f.tasks(), 3u);
    }
}

TEST(SharedWorkspaceSyncClientApplyTest, EventsAlreadyOnTheBoardAreDropped) {
    ApplyFixture f;
    // Twice the same event in one batch, under consecutive sequences.
    Envelopes twice = {f.serverEvents[0], f.serverEvents[0]};
    // Giving the copy sequence 2 makes the batch look complete, so it gets past the check for
    // gaps. Only the identical event identifier can reveal the repeat, and one history entry is
    // left.
    twice[1].serverSequence = 2;
    ASSERT_TRUE(f.apply(twice, 2));
    EXPECT_EQ(f.store->snapshot().eventHistory.size(), 1u);

    // The cursor set back below what the board holds: the known events are not reduced again.
    auto bindings = f.store->sharedProjectBindings();
    // With the cursor at 0 the first event lies above it again, though the board already holds it.
    // Comparing sequences would let it through: the history would then reach four entries instead
    // of three.
    bindings[0].lastServerSequence = 0;
    f.store->setSharedProjectBindings(bindings);
    ASSERT_TRUE(f.apply(f.serverEvents, 3));
    EXPECT_EQ(f.store->snapshot().eventHistory.size(), 3u);
    EXPECT_EQ(f.store->snapshot().workItems, SharedBoardReconstruction::replayShared(f.server->log).workItems);
}

TEST(SharedWorkspaceSyncClientApplyTest, ApplyAndReloadLetGoOfAnAgentTaskNoLongerOnTheBoard) {
    ApplyFixture f;
    // No event ever creates this task, so the selection points at nothing on the board. Applying a
    // batch must clear it.
    f.store->agents().setSelectedAgentTaskID(WorkItemID("work.gone"));
    ASSERT_TRUE(f.apply(f.serverEvents, 3));
    EXPECT_FALSE(f.store->agents().selectedAgentTaskID());

    // Selected again because the apply has just cleared it. The reload replaces the board by
    // another route and has to let go of the selection as well.
    f.store->agents().setSelectedAgentTaskID(WorkItemID("work.gone"));
    ASSERT_EQ(f.run(f.client->reloadActiveSharedProjectOutcome()), SharedRefreshOutcome::refreshed());
    EXPECT_FALSE(f.store->agents().selectedAgentTaskID());
}

TEST(SharedWorkspaceSyncClientApplyTest, NothingAboveTheCursorChangesNothing) {
    ApplyFixture f;
    ASSERT_TRUE(f.apply(f.serverEvents, 3));
    const auto board = f.store->snapshot();
    // Sequence 2 lies below cursor 3. The call succeeds, but the lower latest must not pull the
    // cursor back, and the known event gives no reason to ask the server.
    ASSERT_TRUE(f.apply({f.serverEvents[1]}, 2));
    EXPECT_EQ(f.store->snapshot(), board);
    EXPECT_EQ(f.cursor(), 3);
    EXPECT_TRUE(f.server->listings.empty());
}

TEST(SharedWorkspaceSyncClientApplyTest, AnAccountSwitchDuringTheFetchAppliesNothing) {
    ApplyFixture f;
    // The latency keeps the fetch waiting, and the hook then changes the account before the answer
    // is delivered. The empty batch with latest 3 is what makes the client fetch in the first
    // place.
    f.server->latency = 1;
    f.server->beforeAnswer = [&](const std::string&) {
        servicesOf(*f.store).account.setLoadedSession(sessionOf(teammateUser, "mate@example.com"));
    };
    const ApplyResult applied = f.apply({}, 3);
    ASSERT_FALSE(applied);
    // The caller gets a cancellation and not a success, so it can tell that the events were
    // dropped because the account had changed under the fetch.
    EXPECT_TRUE(applied.error().isCancelled());
    EXPECT_EQ(f.tasks(), 0u);
    EXPECT_EQ(f.cursor(), 0);
}

TEST(SharedWorkspaceSyncClientApplyTest, AFailedFetchIsReportedWithTheServersError) {
    ApplyFixture f;
    // One scripted failure takes the place of the next listing; the empty batch with latest 3
    // forces that listing.
    f.server->listScript.push_back(std::unexpected(SharedWorkspaceAPIError::server(500, "Down.")));
    const auto applied = f.run(f.client->applySharedEvents({}, 3, f.binding(), {}));
    // Two layers are checked: the call came to its end, and what it ended with is a failure.
    ASSERT_TRUE(applied && !*applied);
    EXPECT_EQ(applied->error(), SharedEventsApplyFailure::server(SharedWorkspaceAPIError::server(500, "Down.")));
    EXPECT_EQ(f.cursor(), 0);
}

TEST(SharedWorkspaceSyncClientReloadTest, ReloadTakesTheServersHistoryAndSetsTheCursorToIt) {
    ApplyFixture f;
    auto bindings = f.store->sharedProjectBindings();
    // A cursor of 55 is ahead of the server's 3. The reload must lower it, which also means
    // listing from 0: a listing after 55 would find nothing.
    bindings[0].lastServerSequence = 55;
    f.store->setSharedProjectBindings(bindings);
    const auto outcome = f.run(f.client->reloadActiveSharedProjectOutcome());
    ASSERT_EQ(outcome, SharedRefreshOutcome::refreshed());
    EXPECT_EQ(f.cursor(), 3);
    EXPECT_EQ(f.tasks(), 3u);
    EXPECT_EQ(f.server->listings, std::vector<std::int64_t>{0});
    EXPECT_TRUE(f.store->sync().syncStatus().lastSuccessfulRefreshAt.has_value());
    // A successful reload also marks the project as acquired for the agent board and stamps the
    // time of the refresh, beside replacing the tasks.
    EXPECT_EQ(f.store->agents().agentBoardAcquiredProjectID(), ProjectID("project.test"));
}

TEST(SharedWorkspaceSyncClientReloadTest, ReloadWithoutAServerClientArmsTheRefresh) {
    ApplyFixture f;
    // Without a client the reload cannot start. It reports a skip with its reason, tells the user,
    // and leaves a refresh armed so that the need for one is not forgotten.
    servicesOf(*f.store).account.setSharedAPIClient(nullptr);
    const auto outcome = f.run(f.client->reloadActiveSharedProjectOutcome());
    EXPECT_EQ(outcome, SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient));
    EXPECT_EQ(f.store->lastError(), "Shared workspace projects require network access.");
    EXPECT_TRUE(f.store->sync().syncStatus().pendingRefreshArmed);
}

TEST(SharedWorkspaceSyncClientReloadTest, AnAccountSwitchDuringTheListingLeavesTheBoard) {
    ApplyFixture f;
    f.server->latency = 1;
    f.server->beforeAnswer = [&](const std::string&) {
        servicesOf(*f.store).account.setLoadedSession(sessionOf(teammateUser, "mate@example.com"));
    };
    const auto outcome = f.run(f.client->reloadActiveSharedProjectOutcome());
    EXPECT_EQ(outcome, SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled));
    EXPECT_EQ(f.tasks(), 0u);
    // The flag that shows work in progress must come down on the cancelled path too, or the board
    // would go on looking busy.
    EXPECT_FALSE(f.store->isSharedWorkspaceWorking());
}

}  // namespace shared_workspace_sync_client_apply_tests
}  // namespace dovede::testing
