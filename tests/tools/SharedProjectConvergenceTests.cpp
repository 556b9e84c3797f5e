#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "support/SharedDeviceHarness.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/SignedInAccount.hpp"

// Two accounts edit one collective project through their own stores, each with the real
// sync client over HTTP against the development server in this process; whatever order
// their writes reach the server in, both boards end as the server's, and so does a store
// that loads the project from nothing.
namespace dovede {
namespace shared_project_convergence_tests {

using Json = nlohmann::json;

using testing::Board;
using testing::BoardTask;
using testing::Device;
using testing::boardOf;

struct Convergence : testing::SharedDeviceHarness {
    Convergence()
        : SharedDeviceHarness([](devserver::DevServerOptions& options) {
              options.testFaults = true;
              options.sleeper = [](std::chrono::milliseconds) {};
          }) {}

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

    ASSERT_EQ(wire.run(dee->sharing().createAndShareProject("Launch", ProjectBoardMode::collective, std::nullopt)), std::nullopt);
    const auto binding = dee->activeSharedProjectBinding();
    ASSERT_TRUE(binding);
    ASSERT_EQ(wire.run(dee->sharing().inviteToWorkspace(binding->workspaceID, "bo@example.com")), std::nullopt);
    const auto pending = wire.run(servicesOf(*bo).account.sharedAPIClient()->listPendingInvites(boAccount.tokens.accessToken));
    ASSERT_TRUE(pending);
    ASSERT_EQ(pending->size(), 1u);
    ASSERT_EQ(wire.run(bo->sharing().acceptSharedInvite(pending->front())), InvitationAcceptOutcome::accepted(true));
    ASSERT_EQ(bo->activeProjectID(), dee->activeProjectID());
    eventsPath = "/api/v1/workspaces/" + binding->workspaceID.lowercaseString() + "/projects/" +
                 binding->serverProjectID.lowercaseString() + "/events";

    // Each creates a task, the second after seeing the first's.
    const auto brief = wire.run(dee->editing().createWorkItemAndWait("Write the brief", "", WorkStatus::backlog, ""));
    ASSERT_TRUE(brief);
    wire.catchUp(bo);
    const auto room = wire.run(bo->editing().createWorkItemAndWait("Book the room", "", WorkStatus::backlog, ""));
    ASSERT_TRUE(room);
    const auto slides = wire.run(bo->editing().createWorkItemAndWait("Draft the slides", "", WorkStatus::backlog, ""));
    ASSERT_TRUE(slides);

    // Dee has not heard of Bo's tasks when taking and moving her own: a stale write.
    ASSERT_LT(dee->activeSharedProjectBinding()->lastServerSequence,
              bo->activeSharedProjectBinding()->lastServerSequence);
    at(Moment::deeTakesBehind);
    dee->editing().performCollectiveAction(*brief, CollectiveTaskCardAction::take);
    wire.settle();
    if (fault.losesDeesWrite) {
        EXPECT_TRUE(dee->lastError());
        dee->setLastError(std::nullopt);
    }
    dee->editing().moveItem(*brief, WorkLane::inProgress);
    wire.settle();

    // Bo, behind Dee's take and move, takes both of his and finishes one.
    bo->editing().performCollectiveAction(*room, CollectiveTaskCardAction::take);
    wire.settle();
    bo->editing().performCollectiveAction(*slides, CollectiveTaskCardAction::take);
    wire.settle();
    bo->editing().moveItem(*room, WorkLane::done);
    wire.settle();
    bo->deletion().deleteCompletedItem(*room);
    wire.settle();

    // Dee finishes hers; Bo gives his last one up.
    at(Moment::deeCatchesUp);
    wire.catchUp(dee);
    at(Moment::deeFinishes);
    dee->editing().moveItem(*brief, WorkLane::done);
    wire.settle();
    bo->editing().performCollectiveAction(*slides, CollectiveTaskCardAction::release);
    wire.settle();

    wire.run(dee->sync().refreshSharedWorkspaceStateWithRecovery());
    wire.run(bo->sync().refreshSharedWorkspaceStateWithRecovery());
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
    fresh->projects().switchProject(dee->activeProjectID());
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

// A project kept on one computer is shared with the tasks it already holds (moved along
// too): another computer of the account lists it and opens the same board.
TEST(SharedProjectConvergence, AnotherDeviceOpensALocalProjectSharedWithItsTasks) {
    Convergence wire;
    const auto annAccount = wire.signUp("ann@example.com");
    auto laptop = wire.open(annAccount, wire.folder / "ann-laptop");
    const auto launch = laptop->projects().createProject("Launch", false);
    ASSERT_TRUE(launch);
    laptop->projects().switchProject(*launch);
    wire.settle();
    ASSERT_TRUE(laptop->editing().createWorkItem("Write the brief", "", WorkStatus::backlog, ""));
    ASSERT_TRUE(laptop->editing().createWorkItem("Book the room", "", WorkStatus::backlog, ""));
    ASSERT_TRUE(laptop->editing().createWorkItem("Draft the slides", "", WorkStatus::inMotion, ""));
    wire.settle();
    const Board local = boardOf(*laptop.store);
    ASSERT_EQ(local.size(), 3u);

    ASSERT_TRUE(testing::runToEnd(laptop->sharing().shareActiveProject(), wire.queue));
    wire.settle();
    ASSERT_TRUE(laptop->activeSharedProjectBinding());
    ASSERT_FALSE(laptop->lastError()) << *laptop->lastError();
    // Shared, the tasks are held by their maker.
    const Board shared = boardOf(*laptop.store);
    ASSERT_EQ(shared.size(), local.size());
    for (const auto& [id, task] : local) {
        ASSERT_TRUE(shared.contains(id));
        EXPECT_EQ(shared.at(id).title, task.title);
        EXPECT_EQ(shared.at(id).status, task.status);
    }

    auto desktop = wire.open(annAccount, wire.folder / "ann-desktop");
    wire.run(desktop->sync().refreshSharedWorkspaceStateWithRecovery());
    const auto bindings = desktop->sharedProjectBindings();
    ASSERT_EQ(bindings.size(), 1u);
    desktop->projects().switchProject(bindings.front().localProjectID);
    wire.settle();
    wire.run(desktop.sync->reloadActiveSharedProjectWithOutcome());
    EXPECT_EQ(boardOf(*desktop.store), shared);
    EXPECT_FALSE(desktop->lastError()) << *desktop->lastError();
}

}  // namespace shared_project_convergence_tests
}  // namespace dovede
