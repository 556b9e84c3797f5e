/*
 * Drives export runs by hand to show that workspace events reach an ingest service without loss or
 * doubling, and that the export state survives on disk. A started run moves on when the test pumps
 * the main queue, the fake ingest's work waits in the executor, and its answer comes back through
 * the queue. Which of the two a test pumps therefore decides where a run stops: the queue alone
 * leaves a push in flight, the executor alone stores a batch whose answer is not applied.
 * Coordinators made one after another share nothing but the fixture's state file and the ingest.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/services/worldmodel/WorldModelIngestionClienting.hpp"
#include "core/stores/worldmodel/WorldModelExportCoordinator.hpp"
#include "core/support/concurrency/ManualBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "support/TemporaryFolder.hpp"
#include "support/TaskRunning.hpp"

namespace dovede {
namespace world_model_export_coordinator_tests {

using E = WorkspaceEvent;

const Instant at = Instant::fromUnixSeconds(std::int64_t{1'772'719'629});
const Person actor{PersonID("p1"), "Ann", "", std::nullopt};

// The events share one instant, so their place in the list, not their time, tells them apart in
// order.
WorkspaceEvent completed(int n) {
    return E::ItemMoved{WorkspaceEventID("e" + std::to_string(n)), WorkspaceCommandID("c"), at,
                        WorkItemID("t" + std::to_string(n)), WorkStatus::complete};
}

// An ingest that keeps each source event once, answers "duplicate" for one it holds, and
// answers only when the test runs its background work. While `down` it does not answer.
class FakeIngest final : public WorldModelIngestionClienting {
public:
    FakeIngest(ManualBackgroundExecutor& executor, ManualMainQueue& queue) : executor_(executor), queue_(queue) {}

    std::multiset<std::string> stored;
    std::set<std::string> refused;
    // One entry per request, noted before its background work runs, so a push still in flight or
    // one that fails counts too.
    std::vector<std::vector<std::string>> pushes;
    bool down = false;

    PushResult push(std::span<const WorldModelEnvelope> envelopes, std::string accessToken) override {
        EXPECT_EQ(accessToken, "token");
        std::vector<std::string> ids;
        for (const auto& envelope : envelopes) ids.push_back(envelope.sourceEventID);
        pushes.push_back(ids);
        // The ids are copied because the work runs later. `down` and `refused` are read when it
        // runs, so a test can still change them after the push has been made.
        auto work = [this, ids]() -> std::expected<WorldModelIngestionResponse, WorldModelExportError> {
            // Leaves before `stored` is touched, so an outage means that the server holds nothing
            // from this batch.
            if (down) return std::unexpected(WorldModelExportError::transport("Could not connect to the server."));
            WorldModelIngestionResponse response;
            for (const auto& id : ids) {
                std::string status = "accepted";
                // Looked at before `stored`, so a refused id is not kept and can still be accepted
                // on a later push.
                if (refused.contains(id)) {
                    status = "rejected";
                    ++response.rejected;
                } else if (stored.contains(id)) {
                    status = "duplicate";
                    ++response.duplicates;
                } else {
                    stored.insert(id);
                    ++response.accepted;
                }
                response.results.push_back({id, status, std::nullopt, std::nullopt});
            }
            return response;
        };
        co_return co_await runInBackground(executor_, queue_, work);
    }

private:
    ManualBackgroundExecutor& executor_;
    ManualMainQueue& queue_;
};

struct Fixture {
    testing::TemporaryFolder folder;
    ManualMainQueue queue;
    ManualBackgroundExecutor executor;
    // The ingest holds references to the executor and the queue, and members are set up in
    // declaration order, so both must stay above this line.
    std::shared_ptr<FakeIngest> ingest = std::make_shared<FakeIngest>(executor, queue);
    std::vector<WorkspaceEvent> events;
    Instant now = at;

    // Each call names the same path, so a second coordinator or a fresh store reads what an
    // earlier one saved.
    WorldModelExportStateStore stateStore() const { return {folder / "account" / "world-model-export-state.json"}; }
    std::unique_ptr<WorldModelExportCoordinator> coordinator() {
        return std::make_unique<WorldModelExportCoordinator>(ingest, stateStore(), [this] { return now; });
    }
    // Passing nullopt stands for an account without a profile. The events are given as a callback,
    // so a run sees those added after the request was made; a span taken here could dangle once
    // `add` makes the vector grow.
    WorldModelExportCoordinator::Request request(std::optional<Person> person = actor) {
        return {"token", "ann@example.com", std::move(person), "ann@example.com", "proj",
                [this] { return std::span<const WorkspaceEvent>(events); }};
    }
    // Answers every push in flight, and those that follow, until nothing is left.
    void deliver() {
        // The queue applies an answer, and that may send the next batch, so the loop goes round
        // again while work is pending. At least one pass is needed, as a run just started may
        // still be waiting in the queue with nothing in the executor.
        do {
            executor.runAll();
            queue.runUntilIdle();
        } while (executor.pendingCount() > 0);
    }
    // Both ends are included: add(1, 3) appends e1, e2 and e3.
    void add(int from, int to) {
        for (int n = from; n <= to; ++n) events.push_back(completed(n));
    }
    // The runs the test starts; gone first.
    TaskScope scope;
};

TEST(WorldModelExportStateStore, RoundTripsAndReadsADamagedFileAsTheDefaultWithItsReason) {
    Fixture f;
    const auto store = f.stateStore();
    // No file has been written yet, and that reads as the default state.
    EXPECT_EQ(store.load(), WorldModelExportState{});
    WorldModelExportState state;
    state.isEnabled = true;
    state.lastAttemptedSourceEventID = "e2";
    state.pendingRetrySourceEventIDs = {"e1"};
    state.lastSucceededAt = at;
    ASSERT_TRUE(store.save(state).has_value());
    EXPECT_EQ(store.load(), state);
    // Written whole through a sibling: nothing but the state file is left in the folder.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(store.url.parent_path())) ++files;
    EXPECT_EQ(files, 1u);

    // The first text is cut off in the middle of a value; the second is well-formed JSON but has
    // no isEnabled. Both must come back switched off, with an error to show.
    for (const std::string& damaged : {std::string("{\"isEnabled\": tru"), std::string(R"({"pendingRetrySourceEventIDs":[]})")}) {
        SCOPED_TRACE(damaged);
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before load reads it.
        std::ofstream(store.url, std::ios::trunc) << damaged;
        const auto loaded = store.load();
        EXPECT_FALSE(loaded.isEnabled);
        EXPECT_TRUE(loaded.pendingRetrySourceEventIDs.empty());
        ASSERT_TRUE(loaded.lastError.has_value());
        EXPECT_FALSE(loaded.lastError->empty());
    }
}

// A state file past its size bound, or whose retry list is past its length bound, is reset
// with its reason like a damaged one; at the bounds themselves it is read as written. The
// file is the account's alone.
TEST(WorldModelExportStateStore, ResetsAStatePastItsBoundsAndWritesItPrivately) {
    using Store = WorldModelExportStateStore;
    Fixture f;
    const auto store = f.stateStore();
    const auto retries = [](std::size_t count) {
        WorldModelExportState state;
        state.isEnabled = true;
        state.pendingRetrySourceEventIDs.reserve(count);
        for (std::size_t n = 0; n < count; ++n) state.pendingRetrySourceEventIDs.push_back("e" + std::to_string(n));
        return state;
    };
    struct Case {
        const char* name;
        std::size_t retried;
        bool kept;
    };
    const Case cases[] = {
        {"at the list's bound", Store::maximumPendingRetries, true},
        {"one past the list's bound", Store::maximumPendingRetries + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto state = retries(c.retried);
        // Saving takes the list that is one too long as well; the bound is applied on load.
        ASSERT_TRUE(store.save(state).has_value());
        // Keeps the file within the byte bound, so that a reset in the second case can come from
        // the list's length alone.
        ASSERT_LE(std::filesystem::file_size(store.url), Store::maximumFileBytes);
        const auto loaded = store.load();
        if (c.kept) {
            EXPECT_EQ(loaded, state);
        } else {
            EXPECT_EQ(loaded.pendingRetrySourceEventIDs.size(), 0u);
            EXPECT_FALSE(loaded.isEnabled);
            ASSERT_TRUE(loaded.lastError.has_value());
            EXPECT_NE(loaded.lastError->find("retry list"), std::string::npos) << *loaded.lastError;
        }
        // The mask leaves just the read, write and execute bits to compare, which must be 0600: no
        // access for group or others.
        EXPECT_EQ(std::filesystem::status(store.url).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }

    // A file past the size bound is not read at all: white space is enough to make one.
    {
        // Well-formed JSON of 18 bytes, the padding and a closing brace, so 19 bytes over the
        // limit. The inner block closes the stream before the load below.
        std::ofstream out(store.url, std::ios::trunc);
        out << "{\"isEnabled\": true" << std::string(Store::maximumFileBytes, ' ') << "}";
    }
    const auto loaded = store.load();
    EXPECT_FALSE(loaded.isEnabled);
    ASSERT_TRUE(loaded.lastError.has_value());
    EXPECT_NE(loaded.lastError->find("larger than the limit"), std::string::npos) << *loaded.lastError;
}

TEST(WorldModelExportCoordinator, DeliversEveryEventOnceInRequestsOfAtMostFiveHundred) {
    Fixture f;
    auto coordinator = f.coordinator();
    f.add(1, 1200);
    runToEnd(coordinator->exportIfEnabled(f.request()), f.queue);
    EXPECT_TRUE(f.ingest->pushes.empty()) << "the switch is off";
    // A run that ends because the switch is off does not count as an attempt.
    EXPECT_FALSE(coordinator->state().lastAttemptedAt.has_value());

    coordinator->setEnabled(true);
    f.scope.start(coordinator->exportIfEnabled(f.request()));
    f.deliver();
    // 1200 events make batches of 500, 500 and 200, each sent after the answer to the one before.
    ASSERT_EQ(f.ingest->pushes.size(), 3u);
    EXPECT_EQ(f.ingest->pushes[0].size(), 500u);
    EXPECT_EQ(f.ingest->pushes[2].size(), 200u);
    EXPECT_EQ(f.ingest->stored.size(), 1200u);
    EXPECT_EQ(coordinator->state().lastSuccessfullyExportedSourceEventID, "e1200");
    EXPECT_EQ(f.stateStore().load(), coordinator->state());

    f.add(1201, 1201);
    f.scope.start(coordinator->exportIfEnabled(f.request()));
    f.deliver();
    // The run goes on after the last delivered event, e1200, and does not send the earlier ones
    // again.
    EXPECT_EQ(f.ingest->pushes.back(), (std::vector<std::string>{"e1201"}));
}

TEST(WorldModelExportCoordinator, ARunAskedForInFlightWaitsAndSendsWhatCameMeanwhile) {
    Fixture f;
    auto coordinator = f.coordinator();
    coordinator->setEnabled(true);
    f.add(1, 2);
    f.scope.start(coordinator->exportIfEnabled(f.request()));
    // Pumps the queue but not the executor, so the push of e1 and e2 is made and stays unanswered.
    f.queue.runUntilIdle();
    ASSERT_EQ(f.ingest->pushes.size(), 1u);
    f.add(3, 3);
    // The outer optional tells whether the request has ended, the inner one holds its result. A
    // plain optional could not tell "not ended" from "ended without a run".
    std::optional<std::optional<std::size_t>> secondEnded;
    f.scope.start(coordinator->exportIfEnabled(f.request()),
                  [&](std::optional<std::size_t> sent) { secondEnded = sent; });
    f.add(4, 4);
    f.scope.start(coordinator->exportIfEnabled(f.request()));
    f.queue.runUntilIdle();
    ASSERT_TRUE(secondEnded) << "it ended at once";
    EXPECT_EQ(*secondEnded, std::nullopt) << "without a run of its own";
    EXPECT_EQ(f.ingest->pushes.size(), 1u) << "one request in flight at a time";
    f.deliver();
    ASSERT_EQ(f.ingest->pushes.size(), 2u);
    // The two requests made in flight become one following run. It carries e4 too, added after the
    // second request, so the events are read when that run begins.
    EXPECT_EQ(f.ingest->pushes[1], (std::vector<std::string>{"e3", "e4"}));
    EXPECT_EQ(coordinator->state().lastSuccessfullyExportedSourceEventID, "e4");
    EXPECT_FALSE(coordinator->isRunning());
}

TEST(WorldModelExportCoordinator, ACrashMidDeliveryAndAnOutageLoseNothingAndDoubleNothing) {
    Fixture f;
    f.add(1, 3);
    {
        auto coordinator = f.coordinator();
        // Gone before the coordinator, like the store's tasks at a quit.
        TaskScope tasks;
        coordinator->setEnabled(true);
        tasks.start(coordinator->exportIfEnabled(f.request()));
        // Gets the push of e1 to e3 into the executor. The queue is not pumped again in this
        // block, so the answer finds no run to apply it.
        f.queue.runUntilIdle();
        // The server stores the batch, but the program ends before its answer is applied.
        f.executor.runAll();
    }
    EXPECT_EQ(f.ingest->stored.size(), 3u);
    f.add(4, 5);
    auto restarted = f.coordinator();
    // Read back from the file, so setEnabled had saved the switch before the first coordinator
    // went.
    EXPECT_TRUE(restarted->state().isEnabled);
    f.ingest->down = true;
    f.scope.start(restarted->exportIfEnabled(f.request()));
    f.deliver();
    EXPECT_EQ(restarted->state().lastError, "Could not connect to the server.");
    // The whole unanswered batch is listed, with e1 to e3 among it although the server holds them,
    // because their answer was not applied.
    EXPECT_EQ(restarted->state().pendingRetrySourceEventIDs, (std::vector<std::string>{"e1", "e2", "e3", "e4", "e5"}));

    f.ingest->down = false;
    // The new coordinator reads the file before the assignment destroys the old one, so the retry
    // list must already be saved by now.
    restarted = f.coordinator();
    f.scope.start(restarted->exportIfEnabled(f.request()));
    f.deliver();
    // The ingest answers "duplicate" for e1 to e3 and accepts e4 and e5. Duplicates count as
    // delivered, or the retry list would not empty below.
    EXPECT_EQ(f.ingest->stored, (std::multiset<std::string>{"e1", "e2", "e3", "e4", "e5"}));
    EXPECT_TRUE(restarted->state().pendingRetrySourceEventIDs.empty());
    EXPECT_EQ(restarted->state().lastSuccessfullyExportedSourceEventID, "e5");
    EXPECT_FALSE(restarted->state().lastError.has_value());
}

TEST(WorldModelExportCoordinator, ARefusedEventStaysForRetryAndWithoutAPersonNothingIsSent) {
    Fixture f;
    auto coordinator = f.coordinator();
    coordinator->setEnabled(true);
    f.add(1, 3);
    // Pumping the queue is enough to end this run, since without a person it stops before any
    // push.
    runToEnd(coordinator->exportIfEnabled(f.request(std::nullopt)), f.queue);
    EXPECT_EQ(coordinator->state().lastError, "Select or create your profile before exporting.");
    EXPECT_FALSE(coordinator->state().lastAttemptedAt.has_value());
    EXPECT_TRUE(f.ingest->pushes.empty());

    f.ingest->refused = {"e2"};
    f.scope.start(coordinator->exportIfEnabled(f.request()));
    f.deliver();
    EXPECT_EQ(coordinator->state().lastError, "Data export rejected 1 event(s).");
    // e1 and e3 were accepted in the same batch, so one refusal does not hold back the rest.
    EXPECT_EQ(coordinator->state().pendingRetrySourceEventIDs, (std::vector<std::string>{"e2"}));
    f.ingest->refused.clear();
    f.scope.start(coordinator->exportIfEnabled(f.request()));
    f.deliver();
    // The resend starts at the refused event and runs to the end of the list, so e3 goes out a
    // second time along with e2.
    EXPECT_EQ(f.ingest->pushes.back(), (std::vector<std::string>{"e2", "e3"}));
    EXPECT_TRUE(coordinator->state().pendingRetrySourceEventIDs.empty());
    EXPECT_EQ(f.ingest->stored.count("e3"), 1u) << "a resent event the server holds is a duplicate";
}

}  // namespace world_model_export_coordinator_tests
}  // namespace dovede
