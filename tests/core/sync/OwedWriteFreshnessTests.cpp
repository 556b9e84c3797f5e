// The sync chip and the error line around typed writes the server put off: the landing of
// one is followed at once by a poll that tells the chip, and a good poll while one is still
// owed leaves the line saying it is not saved yet.
#include <gtest/gtest.h>

#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/projections/sync/SyncCopy.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "support/SharedSyncClientFixture.hpp"

namespace dovede::testing {
namespace owed_write_freshness_tests {

const std::string offlineChip = "Offline \u2014 retrying";
const std::string freshChip = "Updated just now";

// The real sync client over the in-memory server, the open project's board acquired.
struct OwedWriteFixture : SharedSyncClientFixture {
    OwedWriteFixture() : SharedSyncClientFixture(ProjectBoardMode::personal) {
        store->agents().setAgentBoardAcquiredProjectID(ProjectID("project.test"));
    }

    // A new assumption typed with `title`, sent while the network is down: the server
    // never hears of it, and it is owed.
    WorkspaceCommand putOff(std::string title) {
        server->appendScript.push_back(
            std::unexpected(SharedWorkspaceAPIError::transport("The network connection was lost.")));
        WorkspaceCommand command(WorkspaceCommand::CreateAssumption{.commandID = nextID(), .title = std::move(title)});
        (void)store->sharedBoard().sharedEditSession().sendTypedWrite(command);
        harness.queue.runUntilIdle();
        return command;
    }

    // Runs the task on the queue alone: no time passes, so no owed write is sent again.
    template <typename T>
    std::optional<T> runNow(Task<T> task) {
        std::optional<T> result;
        task.start([&result](T value) { result.emplace(std::move(value)); });
        harness.queue.runUntilIdle();
        return result;
    }

    // The owed write's retry, once its first wait has passed.
    void retry() {
        harness.scheduler.advance(SharedEditSession::typedRetryFirstDelay, harness.queue);
        harness.queue.runUntilIdle();
    }

    std::optional<std::string> chip() const {
        return SyncCopy::freshnessChip(store->sync().syncFreshnessPhase(), harness.scheduler.now());
    }
};

TEST(OwedWriteFreshness, AnOwedWriteThatLandsIsFollowedAtOnceByAPollThatTellsTheChip) {
    OwedWriteFixture f;
    const WorkspaceCommand command = f.putOff("Forty are counted");
    ASSERT_EQ(f.store->sharedBoard().owedTypedWrites(), std::vector<WorkspaceCommand>{command});
    EXPECT_EQ(f.chip(), offlineChip);
    EXPECT_EQ(f.store->lastError(), SharedTypedWrite::deferredSentence(command));
    const std::size_t polls = f.server->listings.size();

    f.retry();

    ASSERT_EQ(f.server->appends.size(), 2u);
    EXPECT_TRUE(f.store->sharedBoard().owedTypedWrites().empty());
    EXPECT_EQ(f.server->listings.size(), polls + 1) << "one poll, at once, not at the next tick";
    EXPECT_EQ(f.chip(), freshChip);
    EXPECT_EQ(f.store->lastError(), std::nullopt) << "nothing is owed any more";
}

// Reads go through while the write is still put off (the network came back between two
// retries): whichever poll reads the project, the chip says it is fresh and the line keeps
// saying the write is not saved; once the write lands, the line empties, and with nothing
// failed on record no extra poll is sent.
TEST(OwedWriteFreshness, AGoodPollWhileAWriteIsStillOwedKeepsTheErrorLineOnIt) {
    for (const bool inFull : {false, true}) {
        SCOPED_TRACE(inFull ? "the full reload" : "the delta poll");
        OwedWriteFixture f;
        const WorkspaceCommand command = f.putOff("Forty are counted");

        const auto polled = inFull ? f.runNow(f.client->reloadActiveSharedProjectOutcome())
                                   : f.runNow(f.store->sync().pollActiveSharedProjectDelta());
        ASSERT_EQ(polled, SharedRefreshOutcome::refreshed());
        EXPECT_EQ(f.chip(), freshChip);
        EXPECT_EQ(f.store->lastError(), SharedTypedWrite::deferredSentence(command));
        EXPECT_EQ(f.store->sharedBoard().owedTypedWrites(), std::vector<WorkspaceCommand>{command});

        const std::size_t polls = f.server->listings.size();
        f.retry();
        EXPECT_TRUE(f.store->sharedBoard().owedTypedWrites().empty());
        EXPECT_EQ(f.store->lastError(), std::nullopt);
        EXPECT_EQ(f.server->listings.size(), polls);
        EXPECT_EQ(f.chip(), freshChip);
    }
}

}  // namespace owed_write_freshness_tests
}  // namespace dovede::testing
