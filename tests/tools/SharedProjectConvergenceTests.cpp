#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/services/CurlHTTPTransport.hpp"
#include "core/services/SharedWorkspaceAPIClient.hpp"
#include "core/stores/SharedWorkspaceSyncClient.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/TaskRunning.hpp"

// Two accounts edit one collective project through their own stores, each with the real
// sync client over HTTP against the development server in this process; whatever order
// their writes reach the server in, both boards end as the server's, and so does a store
// that loads the project from nothing.
namespace dovede {
namespace {

using Json = nlohmann::json;

// What a board shows of its tasks: title, status and who holds each. Event identifiers and
// local bookkeeping may differ between devices; these may not.
struct BoardTask {
    std::string title;
    WorkStatus status;
    std::optional<UUID> holder;
    friend bool operator==(const BoardTask&, const BoardTask&) = default;
};
using Board = std::map<std::string, BoardTask>;

std::ostream& operator<<(std::ostream& out, const BoardTask& task) {
    return out << "{" << task.title << ", status " << static_cast<int>(task.status) << ", held by "
               << (task.holder ? task.holder->lowercaseString() : "nobody") << "}";
}

Board boardOf(const WorkspaceStore& store) {
    Board board;
    for (const auto& [id, item] : store.snapshot().workItems) {
        const auto holder = store.sharedTaskOwners().find(id);
        board.emplace(id.rawValue, BoardTask{item.title, item.status,
                                             holder == store.sharedTaskOwners().end() ? std::nullopt
                                                                                      : std::optional(holder->second)});
    }
    return board;
}

// One device: a store over its own data folder with the real sync client attached.
struct Device {
    std::shared_ptr<SharedWorkspaceSyncClient> sync;
    std::unique_ptr<WorkspaceStore> store;
    WorkspaceStore* operator->() const { return store.get(); }
};

struct Convergence : testing::AccountStoreHarness {
    testing::InProcessDevServer server{[](devserver::DevServerOptions& options) {
        options.testFaults = true;
        options.sleeper = [](std::chrono::milliseconds) {};
    }};
    std::shared_ptr<CurlHTTPTransport> transport = std::make_shared<CurlHTTPTransport>();

    // Signs the account up on the server; the session to load it with.
    AuthSession signUp(const std::string& email) {
        const auto signedUp = server.caller.signup(email);
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        AuthSession account = session(email);
        account.tokens.accessToken = signedUp.body["access_token"];
        account.user.id = *UUID::parse(signedUp.body["user"]["id"].get<std::string>());
        return account;
    }

    // A device of the account whose data folders live under `root`.
    Device open(const AuthSession& account, const std::filesystem::path& root) {
        Device device;
        device.sync = std::make_shared<SharedWorkspaceSyncClient>(queue, SharedWorkspaceSyncClient::Hooks{}, LogSink{});
        device.store = makeStore([&](WorkspaceStore::Configuration& configuration) {
            configuration.sharedSync = device.sync;
            configuration.runtimePathsResolver =
                [root](const std::string& key) -> std::expected<WorkspaceRuntimePaths, PlatformFileError> {
                return WorkspaceRuntimePaths(root / key);
            };
            configuration.sharedAPIClientFactory = [this](const std::string& baseURL) {
                return std::shared_ptr<SharedWorkspaceAPIClienting>(
                    std::make_shared<SharedWorkspaceAPIClient>(baseURL, transport, executor, queue));
            };
        });
        device.sync->attach(*device.store);
        device.store->setSyncLogSink(LogSink{});
        device.store->loadWorkspace(account, server.server->baseURL(),
                                    [account]() -> Task<std::expected<AuthSession, AuthError>> { co_return account; });
        settle();
        return device;
    }

    // Lets every started write, refresh and timer run out.
    void settle() {
        queue.runUntilIdle();
        for (int round = 0; round < 50 && scheduler.pendingCount() > 0; ++round) scheduler.advance(1, queue);
        queue.runUntilIdle();
    }

    template <typename T>
    T run(Task<T> task) {
        auto result = testing::runToEnd(std::move(task), queue);
        if (!result) throw std::runtime_error("the operation did not finish");
        settle();
        return std::move(*result);
    }

    // What the store does on a foreground tick for the open project: its events after the cursor.
    void catchUp(Device& device) { run(device->pollActiveSharedProjectDelta()); }

    void fault(const Json& script) { ASSERT_EQ(server.caller.call("POST", "/test/faults", script).status, 200); }
};

// The moments of the scenario at which the server may be told to misbehave once.
enum class Moment { deeTakesBehind, deeCatchesUp, deeFinishes, boCatchesUpLast };

// A reply the server spoils at a moment, on the project's event route.
struct ServerFault {
    std::string name;
    std::optional<Moment> when;
    std::string method;
    Json change;
    // The spoiled reply fails one of Dee's writes for good: she is told, and the boards
    // agree on the server's board without it.
    bool losesDeesWrite = false;
};

void interleaveEdits(const ServerFault& fault) {
    SCOPED_TRACE(fault.name);
    Convergence wire;
    std::string eventsPath;
    const auto at = [&](Moment moment) {
        if (fault.when != moment) return;
        Json script = fault.change;
        script["method"] = fault.method;
        script["path"] = eventsPath;
        wire.fault(script);
    };
    const auto deeAccount = wire.signUp("dee@example.com");
    const auto boAccount = wire.signUp("bo@example.com");
    auto dee = wire.open(deeAccount, wire.folder / "dee-laptop");
    auto bo = wire.open(boAccount, wire.folder / "bo-laptop");

    ASSERT_EQ(wire.run(dee->createAndShareProject("Launch", ProjectBoardMode::collective, std::nullopt)), std::nullopt);
    const auto binding = dee->activeSharedProjectBinding();
    ASSERT_TRUE(binding);
    ASSERT_EQ(wire.run(dee->inviteToWorkspace(binding->workspaceID, "bo@example.com")), std::nullopt);
    const auto pending = wire.run(bo->sharedAPIClient()->listPendingInvites(boAccount.tokens.accessToken));
    ASSERT_TRUE(pending);
    ASSERT_EQ(pending->size(), 1u);
    ASSERT_EQ(wire.run(bo->acceptSharedInvite(pending->front())), InvitationAcceptOutcome::accepted(true));
    ASSERT_EQ(bo->activeProjectID(), dee->activeProjectID());
    eventsPath = "/api/v1/workspaces/" + binding->workspaceID.lowercaseString() + "/projects/" +
                 binding->serverProjectID.lowercaseString() + "/events";

    // Each creates a task, the second after seeing the first's.
    const auto brief = wire.run(dee->createWorkItemAndWait("Write the brief", "", WorkStatus::backlog, ""));
    ASSERT_TRUE(brief);
    wire.catchUp(bo);
    const auto room = wire.run(bo->createWorkItemAndWait("Book the room", "", WorkStatus::backlog, ""));
    ASSERT_TRUE(room);
    const auto slides = wire.run(bo->createWorkItemAndWait("Draft the slides", "", WorkStatus::backlog, ""));
    ASSERT_TRUE(slides);

    // Dee has not heard of Bo's tasks when taking and moving her own: a stale write.
    ASSERT_LT(dee->activeSharedProjectBinding()->lastServerSequence,
              bo->activeSharedProjectBinding()->lastServerSequence);
    at(Moment::deeTakesBehind);
    dee->performCollectiveAction(*brief, CollectiveTaskCardAction::take);
    wire.settle();
    if (fault.losesDeesWrite) {
        EXPECT_TRUE(dee->lastError());
        dee->setLastError(std::nullopt);
    }
    dee->moveItem(*brief, WorkLane::inProgress);
    wire.settle();

    // Bo, behind Dee's take and move, takes both of his and finishes one.
    bo->performCollectiveAction(*room, CollectiveTaskCardAction::take);
    wire.settle();
    bo->performCollectiveAction(*slides, CollectiveTaskCardAction::take);
    wire.settle();
    bo->moveItem(*room, WorkLane::done);
    wire.settle();
    bo->deleteCompletedItem(*room);
    wire.settle();

    // Dee finishes hers; Bo gives his last one up.
    at(Moment::deeCatchesUp);
    wire.catchUp(dee);
    at(Moment::deeFinishes);
    dee->moveItem(*brief, WorkLane::done);
    wire.settle();
    bo->performCollectiveAction(*slides, CollectiveTaskCardAction::release);
    wire.settle();

    wire.run(dee->refreshSharedWorkspaceStateWithRecovery());
    wire.run(bo->refreshSharedWorkspaceStateWithRecovery());
    wire.catchUp(dee);
    at(Moment::boCatchesUpLast);
    wire.catchUp(bo);

    const Board expected = fault.losesDeesWrite ? boardOf(*dee.store)
                                                : Board{
                                                      {brief->rawValue, BoardTask{"Write the brief", WorkStatus::complete,
                                                                                  deeAccount.user.id}},
                                                      {slides->rawValue, BoardTask{"Draft the slides", WorkStatus::backlog,
                                                                                   std::nullopt}},
                                                  };
    EXPECT_EQ(boardOf(*dee.store), expected);
    EXPECT_EQ(boardOf(*bo.store), expected);
    EXPECT_EQ(dee->activeSharedProjectBinding()->lastServerSequence,
              bo->activeSharedProjectBinding()->lastServerSequence);
    EXPECT_FALSE(dee->lastError()) << *dee->lastError();
    EXPECT_FALSE(bo->lastError()) << *bo->lastError();

    // Dee on a new machine: nothing on disk, everything from the server.
    auto fresh = wire.open(deeAccount, wire.folder / "dee-desktop");
    fresh->switchProject(dee->activeProjectID());
    wire.settle();
    wire.run(fresh.sync->reloadActiveSharedProjectWithOutcome());
    EXPECT_EQ(fresh->activeProjectID(), dee->activeProjectID());
    EXPECT_EQ(boardOf(*fresh.store), expected);
    EXPECT_FALSE(fresh->lastError()) << *fresh->lastError();
}


TEST(SharedProjectConvergence, InterleavedEditsOfTwoAccountsEndOnOneBoard) {
    const Json drop{{"drop", true}};
    const Json duplicate{{"envelopes", "duplicate"}};
    const Json missing{{"envelopes", "missing"}};
    const std::vector<ServerFault> faults{
        {"a server that answers everything", std::nullopt, "", {}},
        {"a stale write's answer is lost", Moment::deeTakesBehind, "POST", drop, true},
        {"a catch-up's answer is lost before a write", Moment::deeCatchesUp, "GET", drop},
        {"a catch-up repeats an envelope", Moment::deeCatchesUp, "GET", duplicate},
        {"a catch-up leaves an envelope out", Moment::boCatchesUpLast, "GET", missing},
        {"a write's answer repeats an envelope", Moment::deeFinishes, "POST", duplicate},
    };
    for (const auto& fault : faults) interleaveEdits(fault);
}

}  // namespace
}  // namespace dovede
