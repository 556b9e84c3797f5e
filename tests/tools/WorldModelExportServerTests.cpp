#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/worldmodel/WorldModelIngestionClient.hpp"
#include "core/stores/worldmodel/WorldModelExportCoordinator.hpp"
#include "core/support/concurrency/ManualBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/ScratchFolder.hpp"

// The export over real HTTP against the development server's ingest: every event is held
// once, through a crash between the server's store and the client's bookkeeping, and
// through a server that goes away mid-run and comes back.
namespace dovede {
namespace world_model_export_server_tests {

using E = WorkspaceEvent;

const Instant at = Instant::fromUnixSeconds(std::int64_t{1'772'719'629});
const Person actor{PersonID("p1"), "Ann", "", std::nullopt};

// The ingest client for wherever the server listens now, counting the server's verdicts.
class CurrentServerIngest final : public WorldModelIngestionClienting {
public:
    CurrentServerIngest(testing::InProcessDevServer& server, BackgroundExecutor& executor, MainQueue& queue)
        : server_(server), executor_(executor), queue_(queue) {}

    std::int64_t accepted = 0;
    std::int64_t duplicates = 0;
    std::int64_t rejected = 0;

    PushResult push(std::span<const WorldModelEnvelope> envelopes, std::string accessToken) override {
        const std::string url = server_.server ? server_.server->baseURL() : "http://127.0.0.1:9";
        WorldModelIngestionClient client(url, transport_, executor_, queue_);
        auto answer = co_await client.push(envelopes, std::move(accessToken));
        if (answer) {
            accepted += answer->accepted;
            duplicates += answer->duplicates;
            rejected += answer->rejected;
        }
        co_return answer;
    }

private:
    testing::InProcessDevServer& server_;
    BackgroundExecutor& executor_;
    MainQueue& queue_;
    std::shared_ptr<HTTPTransport> transport_ = std::make_shared<CurlHTTPTransport>();
};

struct Wire {
    testing::InProcessDevServer server;
    testing::ScratchFolder app;
    ManualMainQueue queue;
    ManualBackgroundExecutor executor;
    std::shared_ptr<CurrentServerIngest> ingest = std::make_shared<CurrentServerIngest>(server, executor, queue);
    std::vector<WorkspaceEvent> events;
    std::string token;

    Wire() {
        const auto signedUp = server.caller.signup("ann@example.com");
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        token = signedUp.body["access_token"];
    }
    std::unique_ptr<WorldModelExportCoordinator> coordinator(const std::string& stateName = "state.json") {
        return std::make_unique<WorldModelExportCoordinator>(ingest, WorldModelExportStateStore{app / stateName},
                                                             [] { return at; });
    }
    WorldModelExportCoordinator::Request request() {
        return {token, "ann@example.com", actor, "ann@example.com", "proj",
                [this] { return std::span<const WorkspaceEvent>(events); }};
    }
    void add(int from, int to) {
        for (int n = from; n <= to; ++n) {
            events.push_back(E::ItemMoved{WorkspaceEventID("e" + std::to_string(n)), WorkspaceCommandID("c"), at,
                                          WorkItemID("t" + std::to_string(n)), WorkStatus::complete});
        }
    }
    // One request's transfer, then its answer applied on the main thread.
    void step() {
        ASSERT_TRUE(executor.runOne());
        queue.runUntilIdle();
    }
    void finish() {
        while (executor.pendingCount() > 0) step();
    }
    // The runs the test starts; gone first.
    TaskScope scope;
};

TEST(WorldModelExportServer, EveryEventIsHeldOnceThroughACrashAndAnOutage) {
    Wire wire;
    wire.add(1, 1200);
    {
        auto coordinator = wire.coordinator();
        // Gone before the coordinator, like the store's tasks at a quit.
        TaskScope tasks;
        coordinator->setEnabled(true);
        tasks.start(coordinator->exportIfEnabled(wire.request()));
        wire.queue.runUntilIdle();
        wire.step();  // e1…e500 delivered and recorded
        EXPECT_EQ(coordinator->state().lastAttemptedSourceEventID, "e500") << coordinator->state().lastError.value_or("");
        // e501…e1000 reach the server, but the program ends before the answer is applied.
        ASSERT_TRUE(wire.executor.runOne());
    }
    wire.queue.runUntilIdle();
    // The second answer was never read: only the first batch is known to be accepted.
    EXPECT_EQ(wire.ingest->accepted, 500);

    // After the restart the server goes away mid-run: the rest waits for the next run.
    auto restarted = wire.coordinator();
    EXPECT_EQ(restarted->state().lastAttemptedSourceEventID, "e500");
    wire.scope.start(restarted->exportIfEnabled(wire.request()));
    wire.queue.runUntilIdle();
    wire.step();  // e501…e1000 again: the server already holds them
    EXPECT_EQ(wire.ingest->duplicates, 500);
    wire.server.server.reset();
    wire.step();  // e1001…e1200: no server
    EXPECT_FALSE(restarted->isRunning());
    ASSERT_TRUE(restarted->state().lastError.has_value());
    EXPECT_EQ(restarted->state().lastAttemptedSourceEventID, "e1000");
    EXPECT_EQ(restarted->state().pendingRetrySourceEventIDs.size(), 200u);

    wire.server.restart();
    wire.add(1201, 1210);
    wire.scope.start(restarted->exportIfEnabled(wire.request()));
    wire.queue.runUntilIdle();
    wire.finish();
    EXPECT_FALSE(restarted->state().lastError.has_value());
    EXPECT_TRUE(restarted->state().pendingRetrySourceEventIDs.empty());
    EXPECT_EQ(restarted->state().lastSuccessfullyExportedSourceEventID, "e1210");
    EXPECT_EQ(wire.ingest->accepted, 500 + 210);
    EXPECT_EQ(wire.ingest->rejected, 0);

    // A fresh state sends everything once more: the server answers each as one it holds.
    auto fresh = wire.coordinator("fresh.json");
    fresh->setEnabled(true);
    wire.scope.start(fresh->exportIfEnabled(wire.request()));
    wire.queue.runUntilIdle();
    wire.finish();
    EXPECT_EQ(wire.ingest->accepted, 500 + 210);
    EXPECT_EQ(wire.ingest->duplicates, 500 + 1210);
}

TEST(WorldModelExportServer, TheServerRefusesAnotherAccountsTenant) {
    Wire wire;
    wire.add(1, 2);
    auto request = wire.request();
    request.tenantID = "bo@example.com";
    auto coordinator = wire.coordinator();
    coordinator->setEnabled(true);
    wire.scope.start(coordinator->exportIfEnabled(request));
    wire.queue.runUntilIdle();
    wire.finish();
    EXPECT_EQ(wire.ingest->rejected, 2);
    EXPECT_EQ(coordinator->state().lastError, "Data export rejected 2 event(s).");
    EXPECT_EQ(coordinator->state().pendingRetrySourceEventIDs, (std::vector<std::string>{"e1", "e2"}));
}

}  // namespace world_model_export_server_tests
}  // namespace dovede
