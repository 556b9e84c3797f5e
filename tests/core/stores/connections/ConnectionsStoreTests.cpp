/*
 * Runs ConnectionsStore against a fake client, from a signed-in account with one shared project. A
 * test sets the fake's responders, runs the store's coroutines on a queue that moves only when
 * told to, and reads back the lists, the load states and the operations the client saw. Much of it
 * concerns answers that come too late: after a newer request, a change of account, a cancellation
 * or the end of the store. Such overlaps are staged by holding answers and releasing them in a
 * chosen order.
 */
#include <gtest/gtest.h>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "support/AgentConnectionFixtures.hpp"
#include "support/FakeAgentConnectionsClient.hpp"
#include "support/SharingStoreHarness.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede {
namespace connections_store_tests {

using testing::agentConnection;
using testing::numberedUUID;
using Error = SharedWorkspaceAPIError;
using Kind = AgentConnectionClientKind;
using Status = AgentConnectionStatus;
// A responder's answer is either a value or an API error, so a failure is returned with
// std::unexpected and not thrown.
template <typename T>
using Answer = std::expected<T, Error>;
namespace Copy = AgentConnectionsCopy;

const UUID storeWorkspace = numberedUUID(10);
const UUID storeProject = numberedUUID(11);
const ProjectID storeLocalProject("project.test");

// A signed-in account whose open project is shared, over a client with agent responders.
struct ConnectionsHarness : testing::SharingStoreHarness {
    // Kept under its own type so that tests can reach the responders, the held answers and the
    // recorded operations. The queue belongs to the base, which is fully built before this member
    // is.
    std::shared_ptr<testing::FakeAgentConnectionsClient> agents =
        std::make_shared<testing::FakeAgentConnectionsClient>(queue);

    ConnectionsHarness() {
        // The base harness has its own client and a store that exists by now, so the fake has to
        // be put in both places: the harness's member and the account service of the store.
        client = agents;
        servicesOf(*store).account.setSharedAPIClient(agents);
        bindOpenProject();
    }

    void bindOpenProject() {
        // Replaces the whole list of bindings and ties whichever project is active to
        // storeProject. Tests that need an unshared project pass an empty list instead.
        store->setSharedProjectBindings({SharedWorkspaceProjectBinding(store->activeProjectID(), storeWorkspace,
                                                                       storeProject, "Team", "Launch",
                                                                       SharedWorkspaceRole::owner, 0,
                                                                       ProjectBoardMode::personal)});
    }

    ConnectionsStore& connections() { return store->connections(); }

    void signInAsSomeoneElse() {
        auto other = session("cy@example.com");
        // A different user ID is what makes this another account. Called from onAgentCall, the
        // switch falls between a request being made and its answer being applied.
        other.user.id = numberedUUID(99);
        servicesOf(*store).account.setLoadedSession(other);
    }

    // Starts the task and runs the queue; the task keeps running while answers are held.
    template <typename T>
    std::shared_ptr<std::optional<T>> start(Task<T> task, std::vector<Task<T>>& keep) {
        auto result = std::make_shared<std::optional<T>>();
        // Destroying a Task cancels it, so it is moved into the caller's list, which has to live
        // until the answer is in. The result sits behind a shared pointer because the callback may
        // run long after this function has returned; an empty optional means the task is still
        // waiting.
        keep.push_back(std::move(task));
        keep.back().start([result](T value) { *result = std::move(value); });
        queue.runUntilIdle();
        return result;
    }
};

// Lets a responder return a braced list, as in listed({live}), from a lambda whose return type
// could not be deduced from the braces alone.
Answer<std::vector<AgentConnection>> listed(std::vector<AgentConnection> connections) { return connections; }

// --- Connections refresh

TEST(ConnectionsStoreRefresh, AppliesTheAnswerInTheServersOrder) {
    ConnectionsHarness harness;
    // The IDs run 2, then 1, so a store that sorted the list by ID would fail here.
    const std::vector<AgentConnection> list = {
        agentConnection(2, Kind::codex, Status::connected, storeProject),
        agentConnection(1, Kind::claude, Status::awaitingVerification, storeProject)};
    harness.agents->listing = [&list] { return listed(list); };
    harness.run(harness.connections().refreshAgentConnections());
    EXPECT_EQ(harness.connections().agentConnections(), list);
    EXPECT_EQ(harness.connections().agentConnectionsLoadState(), AvailabilityLoadState::loaded());
}

TEST(ConnectionsStoreRefresh, StaleAnswersAreDropped) {
    // The two lists differ only in the connection's ID, which is enough to tell whose answer was
    // applied.
    const std::vector<AgentConnection> first = {agentConnection(1, Kind::claude, Status::connected, storeProject)};
    const std::vector<AgentConnection> second = {agentConnection(2, Kind::claude, Status::connected, storeProject)};
    {
        SCOPED_TRACE("a newer refresh wins");
        ConnectionsHarness harness;
        harness.agents->holdAnswers = true;
        int call = 0;
        // The older request gets the first list and the newer one the second, so the final list
        // shows which of them wrote.
        harness.agents->listing = [&] { return listed(++call == 1 ? first : second); };
        std::vector<Task<bool>> keep;
        // The wrapper turns a Task<void> into a Task<bool>, since start() keeps its result in an
        // optional and there is no optional<void>. The store comes in as a parameter and not as a
        // capture: a parameter is kept in the coroutine's frame, while captures would die with the
        // temporary lambda at the end of this statement.
        auto older = harness.start([](ConnectionsStore& s) -> Task<bool> { co_await s.refreshAgentConnections(); co_return true; }(harness.connections()), keep);
        auto newer = harness.start([](ConnectionsStore& s) -> Task<bool> { co_await s.refreshAgentConnections(); co_return true; }(harness.connections()), keep);
        ASSERT_EQ(harness.agents->held.size(), 2u);
        // Releasing an answer takes it out of held, so index 0 is the older request here and the
        // newer one at the second release. In between, the load state must stay at loading,
        // because the request that counts is still out.
        harness.agents->release(0);
        harness.queue.runUntilIdle();
        EXPECT_TRUE(harness.connections().agentConnections().empty());
        EXPECT_EQ(harness.connections().agentConnectionsLoadState(), AvailabilityLoadState::loading());
        harness.agents->release(0);
        harness.queue.runUntilIdle();
        EXPECT_TRUE(*older && *newer);
        EXPECT_EQ(harness.connections().agentConnections(), second);
    }
    {
        SCOPED_TRACE("another user signed in meanwhile");
        ConnectionsHarness harness;
        harness.agents->listing = [&] { return listed(first); };
        // The account changes during the call, so the answer belongs to the former user. The state
        // ends at idle, neither loaded nor failed, as the new user has asked for nothing yet.
        harness.agents->onAgentCall = [&harness](const std::string&) { harness.signInAsSomeoneElse(); };
        harness.run(harness.connections().refreshAgentConnections());
        EXPECT_TRUE(harness.connections().agentConnections().empty());
        EXPECT_EQ(harness.connections().agentConnectionsLoadState(), AvailabilityLoadState::idle());
    }
    {
        SCOPED_TRACE("cancelled while loading");
        ConnectionsHarness harness;
        harness.agents->listing = [&] { return listed(first); };
        harness.run(harness.connections().refreshAgentConnections());
        harness.agents->holdAnswers = true;
        {
            // The inner block ends the life of the task while its answer is still held, and that
            // cancels it. The store must then leave loading by itself, or it would appear to load
            // for ever, and must keep the list of the earlier refresh.
            Task<void> refresh = harness.connections().refreshAgentConnections();
            refresh.start();
            harness.queue.runUntilIdle();
            EXPECT_EQ(harness.connections().agentConnectionsLoadState(), AvailabilityLoadState::loading());
        }
        EXPECT_EQ(harness.connections().agentConnectionsLoadState(), AvailabilityLoadState::idle());
        EXPECT_EQ(harness.connections().agentConnections(), first);
    }
}

TEST(ConnectionsStoreRefresh, FailuresKeepTheList) {
    struct Case {
        const char* name;
        Error error;
        AvailabilityLoadState state;
    };
    // Of these three only the 404 makes the list unavailable; the others are failures. A transport
    // error shows a fixed sentence, while the 403 shows the description the error itself gives.
    const Case cases[] = {
        {"transport", Error::transport("offline"), AvailabilityLoadState::failed(std::string(Copy::networkLine))},
        {"404", Error::server(404, "Not found"), AvailabilityLoadState::unavailable(std::string(Copy::unavailableLine))},
        {"403", Error::server(403, "Forbidden"), AvailabilityLoadState::failed(*Error::server(403, "Forbidden").errorDescription())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionsHarness harness;
        const std::vector<AgentConnection> list = {agentConnection(1, Kind::claude, Status::connected, storeProject)};
        harness.agents->listing = [&list] { return listed(list); };
        harness.run(harness.connections().refreshAgentConnections());
        // This second refresh fails over a list that has already been loaded, so an empty list
        // afterwards would mean that the failure had wiped it.
        harness.agents->listing = [&c] { return Answer<std::vector<AgentConnection>>(std::unexpected(c.error)); };
        harness.run(harness.connections().refreshAgentConnections());
        EXPECT_EQ(harness.connections().agentConnections(), list);
        EXPECT_EQ(harness.connections().agentConnectionsLoadState(), c.state);
    }
    ConnectionsHarness signedOut;
    signedOut.signOut();
    std::vector<AvailabilityLoadState> seen;
    // The state is read inside the callback, at the moment of each notification. A passing loading
    // state would therefore be recorded, though it could not be seen once the run is over.
    auto subscription = signedOut.connections().subscribe([&seen, &signedOut](const WorkspaceStoreFieldSet&) {
        seen.push_back(signedOut.connections().agentConnectionsLoadState());
    });
    signedOut.run(signedOut.connections().refreshAgentConnections());
    // Straight to the sign-in sentence, never through loading.
    EXPECT_EQ(seen, std::vector<AvailabilityLoadState>{AvailabilityLoadState::unavailable(std::string(Copy::signInLine))});
    EXPECT_TRUE(signedOut.agents->operations.empty());
}

// --- Setup read

// The kernel cancels the tasks it runs as its destruction begins, and a caller may hold a
// refresh past the store: none of them settles the load state, tells an observer of a store
// that is going, or touches the store once it is gone, even when the list's answer comes
// after it.
TEST(ConnectionsStoreRefresh, ARefreshEndedByTheStoresDestructionTellsNobody) {
    enum class Ending { storesOwnTasks, callerDropsItLater, answerComesLater };
    const std::pair<Ending, const char*> endings[] = {
        {Ending::storesOwnTasks, "run by the store's own tasks"},
        {Ending::callerDropsItLater, "held by the caller, dropped after the store"},
        {Ending::answerComesLater, "held by the caller, answered after the store is gone"},
    };
    for (const auto& [ending, name] : endings) {
        SCOPED_TRACE(name);
        ConnectionsHarness harness;
        harness.agents->listing = [] { return listed({agentConnection(1, Kind::claude, Status::connected, storeProject)}); };
        harness.agents->holdAnswers = true;
        std::optional<Task<void>> callers;
        bool callerHeardTheEnd = false;
        if (ending == Ending::storesOwnTasks) {
            // Here the store's own task scope holds the refresh, so it is cancelled as part of the
            // store's destruction and there is nothing left for the caller to drop.
            harness.store->tasks().start(harness.connections().refreshAgentConnections());
        } else {
            callers.emplace(harness.connections().refreshAgentConnections());
            callers->start([&callerHeardTheEnd] { callerHeardTheEnd = true; });
        }
        harness.queue.runUntilIdle();
        ASSERT_EQ(harness.connections().agentConnectionsLoadState(), AvailabilityLoadState::loading());
        ASSERT_EQ(harness.agents->held.size(), 1u);
        // The subscription starts once loading has been reached, so whatever is heard can only
        // come from the destruction or from what follows it. The callback shares ownership of the
        // list and can write to it whichever of the two goes first.
        auto heard = std::make_shared<std::vector<WorkspaceStoreFieldSet>>();
        auto subscription =
            harness.store->subscribe([heard](const WorkspaceStoreFieldSet& fields) { heard->push_back(fields); });
        // The refresh is still suspended on its held answer at this point. A task held by the
        // caller now outlives the store it was made from.
        harness.store.reset();
        if (ending == Ending::answerComesLater) {
            harness.agents->releaseAll();
            harness.queue.runUntilIdle();
            EXPECT_TRUE(callerHeardTheEnd) << "the refresh ends without writing into the store";
        }
        // Drops the caller's refresh after the store is gone. In the answerComesLater case it has
        // already finished; in callerDropsItLater this is the cancellation under test.
        callers.reset();
        harness.queue.runUntilIdle();
        EXPECT_TRUE(heard->empty());
    }
}

TEST(ConnectionsStoreSetup, RefusalsCarryTheirReason) {
    struct Case {
        const char* name;
        Error error;
        // Two levels of absence: an empty optional means the refusal must not lead to a read of
        // the enablement at all, while an error inside it means the read is made and fails.
        std::optional<Answer<AgentEnablement>> enablement;
        AgentConnectionsProblem problem;
    };
    // A 409 says only that reporting is off, so the store reads the enablement to learn why. From
    // "not_owner" it gets notOwner, from an eligible project canTurnOn, and from a failed read the
    // general sentence with unavailable. The 403 and the transport error are answered from the
    // first reply alone.
    const Case cases[] = {
        {"409, not the owner", Error::server(409, "Off"), AgentEnablement{false, false, "not_owner"},
         {std::string(Copy::notOwnerLine), AgentReportingOff::notOwner}},
        {"409, can turn on", Error::server(409, "Off"), AgentEnablement{false, true, std::nullopt},
         {std::string(Copy::turnOnExplanation), AgentReportingOff::canTurnOn}},
        {"409, enablement unreadable", Error::server(409, "Off"), std::unexpected(Error::transport("x")),
         {std::string(Copy::agentsOffLine), AgentReportingOff::unavailable}},
        {"403", Error::server(403, "No"), std::nullopt, {std::string(Copy::projectAccessLine), std::nullopt}},
        {"transport", Error::transport("x"), std::nullopt, {*Error::transport("x").errorDescription(), std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionsHarness harness;
        harness.agents->setup = [&c](UUID) { return Answer<AgentConnectionSetup>(std::unexpected(c.error)); };
        if (c.enablement) harness.agents->enablement = [&c](UUID) { return *c.enablement; };
        const auto result = harness.run(harness.connections().loadAgentConnectionSetup());
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.problem);
        // The count is what shows that the second read follows a 409 and is not made for the other
        // errors.
        EXPECT_EQ(harness.agents->enablementReads.size(), c.enablement ? 1u : 0u);
    }
    ConnectionsHarness unbound;
    // Without bindings the active project is not shared. The problem then carries a sentence but
    // no reason for reporting being off.
    unbound.store->setSharedProjectBindings({});
    EXPECT_EQ(unbound.run(unbound.connections().loadAgentConnectionSetup()).error(),
              (AgentConnectionsProblem{std::string(Copy::sharedProjectLine), std::nullopt}));
    ConnectionsHarness loaded;
    EXPECT_EQ(loaded.run(loaded.connections().loadAgentConnectionSetup())->serverName, "dovede");
}

// --- Creating a project for agents

TEST(ConnectionsStoreCreation, WithAndWithoutReporting) {
    // Kept as text because the workspace helper takes text. The lookups below parse the same
    // string to get the key of the store's maps.
    const char* workspace = "11111111-0000-0000-0000-00000000000A";
    const char* project = "22222222-0000-0000-0000-0000000000CD";
    {
        ConnectionsHarness harness;
        harness.agents->createWorkspaceResults.push_back(testing::SharingStoreHarness::workspace(workspace, project));
        const auto created = harness.run(
            harness.connections().createProjectForAgents("Agents", ProjectBoardMode::personal, std::nullopt));
        EXPECT_EQ(created, AgentProjectCreation::created());
        // A successful creation goes on to turn reporting on. That is recorded both as a state and
        // in the confirmed set, and the latter keeps an older read from switching it back to off.
        EXPECT_EQ(harness.connections().agentReportingStates().at(*UUID::parse(project)), AgentReportingState::on());
        EXPECT_TRUE(harness.connections().agentReportingConfirmedOn().contains(*UUID::parse(project)));
        EXPECT_EQ(created.connectSheetOutcome("Agents"), (AgentSheetOutcome{std::nullopt, true}));
    }
    {
        ConnectionsHarness harness;
        harness.agents->createWorkspaceResults.push_back(testing::SharingStoreHarness::workspace(workspace, project));
        // Only the second step fails here. The project exists by then, so the result still counts
        // as made, and the sheet gets both a sentence and the order to reload.
        harness.agents->turnOn = [](UUID) {
            return Answer<AgentEnablementResult>(std::unexpected(Error::server(404, "Not found")));
        };
        const auto created = harness.run(
            harness.connections().createProjectForAgents("Agents", ProjectBoardMode::personal, std::nullopt));
        EXPECT_EQ(created, AgentProjectCreation::createdWithoutReporting(std::string(Copy::reportingUnavailableLine)));
        EXPECT_TRUE(created.madeProject());
        // The name stands in curly quotes and, inside them, between the Unicode characters for
        // first strong isolate and pop directional isolate. These keep a name written from right
        // to left from reordering the sentence around it.
        EXPECT_EQ(created.connectSheetOutcome("Agents"),
                  (AgentSheetOutcome{"\u201C\u2068Agents\u2069\u201D was created, but agent reporting couldn't be turned on yet: "
                                     "Agent reporting isn't available on this server yet.",
                                     true}));
    }
    {
        ConnectionsHarness harness;
        // A name of nothing but a space and a line break counts as empty. It is refused before the
        // client is called, and there is nothing to reload.
        const auto created = harness.run(
            harness.connections().createProjectForAgents(" \n", ProjectBoardMode::personal, std::nullopt));
        EXPECT_EQ(created.kind, AgentProjectCreation::Kind::notCreated);
        EXPECT_EQ(created.connectSheetOutcome("x").reload, false);
        EXPECT_TRUE(harness.agents->operations.empty());
    }
}

// --- Disconnect

TEST(ConnectionsStoreDisconnect, RefreshesOnlyAfterSuccess) {
    ConnectionsHarness harness;
    harness.agents->disconnect = [](UUID) { return Answer<void>(std::unexpected(Error::server(500, "Boom"))); };
    // The result is the sentence to show, so an empty optional means success.
    EXPECT_EQ(harness.run(harness.connections().disconnectAgentConnection(numberedUUID(1))),
              Error::server(500, "Boom").errorDescription());
    // The single operation shows that a failed disconnect does not go on to refresh the list.
    EXPECT_EQ(harness.agents->operations, std::vector<std::string>{"disconnectAgentConnection"});
    harness.agents->disconnect = [](UUID) { return Answer<void>(); };
    EXPECT_EQ(harness.run(harness.connections().disconnectAgentConnection(numberedUUID(1))), std::nullopt);
    // After a success the last call is the list, so the refresh comes after the disconnect and can
    // show its effect.
    EXPECT_EQ(harness.agents->operations.back(), "listAgentConnections");
    harness.signOut();
    EXPECT_EQ(harness.run(harness.connections().disconnectAgentConnection(numberedUUID(1))), Copy::signInLine);
}

// --- The watch

struct WatchClockHarness {
    // Moves only when pass() adds a sleep to it, so the watch gets to its deadline by the number
    // of its passes and needs no scheduler.
    Instant now = Instant::fromReferenceSeconds(800'000'000);
    std::vector<double> sleeps;
    // Makes the sleeps report that they were cut short, which the watch has to answer by stopping.
    bool failSleep = false;

    ConnectionsStore::WatchClock clock() {
        ConnectionsStore::WatchClock made;
        // These closures refer to this harness, so it must outlive the watch that is given the
        // clock.
        made.now = [this] { return now; };
        // The lambda is no coroutine itself; it returns the task of pass(), which holds the
        // harness and not the lambda. The sleep therefore stays valid even if the lambda is gone
        // before it ends.
        made.sleep = [this](double seconds) -> Task<bool> { return pass(seconds); };
        return made;
    }
    Task<bool> pass(double seconds) {
        // Records the length asked for and moves the time on before returning, so the watch finds
        // the clock already advanced when it resumes.
        sleeps.push_back(seconds);
        now = now.addingSeconds(seconds);
        co_return !failSleep;
    }
};

TEST(ConnectionsStoreWatch, EndsAtTheFirstConnectedOrAtTheDeadline) {
    {
        SCOPED_TRACE("connected on the first pass");
        ConnectionsHarness harness;
        WatchClockHarness time;
        const auto live = agentConnection(5, Kind::claude, Status::connected, storeProject);
        harness.agents->listing = [&] { return listed({live}); };
        // After the kind and the project come the IDs already known, the time-out and the
        // interval, both in seconds, and the clock.
        const auto outcome = harness.run(
            harness.connections().awaitNewAgentConnection(Kind::claude, storeProject, {}, 60, 3, time.clock()));
        EXPECT_EQ(outcome, AgentConnectionWaitOutcome::connected(live));
        // The first read comes before the first sleep, so a connection that is already there is
        // reported without a wait.
        EXPECT_TRUE(time.sleeps.empty());
    }
    {
        SCOPED_TRACE("awaiting verification until the deadline");
        ConnectionsHarness harness;
        WatchClockHarness time;
        const auto pending = agentConnection(5, Kind::claude, Status::awaitingVerification, storeProject);
        const auto laterLive = agentConnection(6, Kind::claude, Status::connected, storeProject);
        // Connections 1 to 4 are each ruled out by one property. Of the two left, 5 comes first
        // and still awaits verification, and it decides the outcome although 6 is connected: the
        // first match in the server's order speaks for the pass.
        harness.agents->listing = [&] {
            return listed({agentConnection(1, Kind::claude, Status::connected, storeProject),       // known
                           agentConnection(2, Kind::codex, Status::connected, storeProject),        // other kind
                           agentConnection(3, Kind::claude, Status::disconnected, storeProject),    // disconnected
                           agentConnection(4, Kind::claude, Status::connected, numberedUUID(77)),   // other project
                           pending, laterLive});
        };
        const auto outcome = harness.run(harness.connections().awaitNewAgentConnection(
            Kind::claude, storeProject, {numberedUUID(1)}, 60, 3, time.clock()));
        EXPECT_EQ(outcome, AgentConnectionWaitOutcome::approvedAwaitingFirstRequest(pending));
        // Passes at 0, 3, …, 60: the last is the first at or after the deadline.
        EXPECT_EQ(time.sleeps.size(), 20u);
        // Sixty seconds in steps of three take 20 sleeps, and the read before the first sleep
        // makes it 21.
        EXPECT_EQ(std::ranges::count(harness.agents->operations, "listAgentConnections"), 21);
    }
    {
        SCOPED_TRACE("a zero time-out reads once");
        ConnectionsHarness harness;
        WatchClockHarness time;
        // With a time-out of 0 the deadline has come as soon as the first read is done. The list
        // holds no match, so the outcome is nothingYet and there is no second read.
        const auto outcome = harness.run(
            harness.connections().awaitNewAgentConnection(Kind::codex, storeProject, {}, 0, 3, time.clock()));
        EXPECT_EQ(outcome, AgentConnectionWaitOutcome::nothingYet());
        EXPECT_EQ(harness.agents->operations, std::vector<std::string>{"listAgentConnections"});
    }
    {
        SCOPED_TRACE("another account signs in");
        ConnectionsHarness harness;
        WatchClockHarness time;
        // The switch happens during the list call, with most of the time-out still to run. The
        // outcome has to be stopped, as nothingYet would be a statement about the new account.
        harness.agents->onAgentCall = [&harness](const std::string&) { harness.signInAsSomeoneElse(); };
        EXPECT_EQ(harness.run(harness.connections().awaitNewAgentConnection(Kind::codex, storeProject, {}, 60, 3,
                                                                            time.clock())),
                  AgentConnectionWaitOutcome::stopped());
    }
    {
        SCOPED_TRACE("the sleep is cut short");
        ConnectionsHarness harness;
        WatchClockHarness time;
        // The first sleep returns false, so the watch gives up long before its deadline. It
        // reports stopped and not nothingYet, which is kept for a watch that ran its full time.
        time.failSleep = true;
        EXPECT_EQ(harness.run(harness.connections().awaitNewAgentConnection(Kind::codex, storeProject, {}, 60, 3,
                                                                            time.clock())),
                  AgentConnectionWaitOutcome::stopped());
    }
}

TEST(ConnectionsStoreWatch, TheSchedulerKeepsTheDefaultTime) {
    ConnectionsHarness harness;
    std::optional<AgentConnectionWaitOutcome> outcome;
    // No clock is passed, so the waits go through the harness's scheduler. A time-out of 6 s with
    // an interval of 3 s gives passes at 0, 3 and 6 s, and the outcome may come only with the
    // last.
    Task<AgentConnectionWaitOutcome> watch =
        harness.connections().awaitNewAgentConnection(Kind::claude, storeProject, {}, 6, 3);
    watch.start([&outcome](AgentConnectionWaitOutcome value) { outcome = value; });
    harness.queue.runUntilIdle();
    EXPECT_FALSE(outcome);
    // Both steps are needed for a pass: the scheduler ends the wait, and the queue then runs the
    // work that follows it, including the fake's answer.
    harness.scheduler.advance(3);
    harness.queue.runUntilIdle();
    EXPECT_FALSE(outcome);
    harness.scheduler.advance(3);
    harness.queue.runUntilIdle();
    EXPECT_EQ(outcome, AgentConnectionWaitOutcome::nothingYet());
}

// --- Agent reporting

SharedWorkspace reportingWorkspace(int id, std::vector<int> projects, bool deleted = false) {
    SharedWorkspace workspace;
    workspace.id = numberedUUID(id);
    for (int project : projects) {
        workspace.projects.push_back(SharedWorkspaceProject(numberedUUID(project), workspace.id,
                                                            ProjectID("project.remote"), "P", testing::at(0),
                                                            testing::at(0), 0, ProjectBoardMode::personal,
                                                            std::nullopt));
    }
    // A deleted workspace stays in the list and only carries a date, so code that goes through the
    // workspaces has to look at the date to leave it out.
    if (deleted) workspace.deletedAt = testing::at(0);
    return workspace;
}

// The local ID is made from the project's number, so bindings of different projects do not
// collide.
SharedWorkspaceProjectBinding reportingBinding(int workspace, int project) {
    return SharedWorkspaceProjectBinding(ProjectID("local." + std::to_string(project)), numberedUUID(workspace),
                                         numberedUUID(project), "W", "P", SharedWorkspaceRole::owner, 0,
                                         ProjectBoardMode::personal);
}

TEST(ConnectionsStoreReporting, Targets) {
    ConnectionsHarness harness;
    // Workspace 1 offers 503 but not 504, as only its first project counts, and workspace 2 has
    // nothing to offer. Workspace 3 is deleted, which removes its own project 505 and also the
    // binding to 506 below.
    harness.store->setSharedWorkspaces({reportingWorkspace(1, {503, 504}), reportingWorkspace(2, {}),
                                        reportingWorkspace(3, {505}, true)});
    harness.store->setSharedProjectBindings({reportingBinding(1, 503), reportingBinding(3, 506),
                                             reportingBinding(4, 502), reportingBinding(1, 501)});
    std::vector<UUID> projects;
    for (const auto& target : harness.connections().agentReportingTargets()) projects.push_back(target.projectID);
    // The workspace's first project (read once though also bound), bindings outside
    // deleted workspaces, even of a workspace not listed; ordered by identifier.
    EXPECT_EQ(projects, (std::vector<UUID>{numberedUUID(501), numberedUUID(502), numberedUUID(503)}));
    // No refresh has run, so there is no state yet for these targets.
    EXPECT_TRUE(harness.connections().hasUnreadAgentReportingTargets());
}

TEST(ConnectionsStoreReporting, ReadsInFixedGroups) {
    // Limits below 1 are treated as 1. Taken as they stand, 0 or -2 would allow no read at all and
    // the refresh could not get through its targets.
    for (const int limit : {4, 0, -2}) {
        SCOPED_TRACE(limit);
        ConnectionsHarness harness;
        std::vector<SharedWorkspaceProjectBinding> bindings;
        // Ten projects, 601 to 610. Setting them replaces the harness's own binding, so
        // storeProject is not among the targets and the states come to exactly ten.
        for (int project = 1; project <= 10; ++project) bindings.push_back(reportingBinding(1, 600 + project));
        harness.store->setSharedProjectBindings(bindings);
        harness.agents->holdAnswers = true;
        harness.agents->enablement = [](UUID project) {
            // Two of the reads fail in different ways, to show that a failure neither stops its
            // group nor leaves its project without a state.
            if (project == numberedUUID(602)) return Answer<AgentEnablement>(std::unexpected(Error::server(403, "x")));
            if (project == numberedUUID(603)) return Answer<AgentEnablement>(std::unexpected(Error::server(409, "x")));
            return Answer<AgentEnablement>(AgentEnablement{false, false, "has_history"});
        };
        std::vector<Task<bool>> keep;
        auto done = harness.start([](ConnectionsStore& s, int n) -> Task<bool> {
            co_await s.refreshAgentReportingStates(n);
            co_return true;
        }(harness.connections(), limit), keep);
        const std::size_t group = limit < 1 ? 1 : 4;
        std::vector<std::size_t> groups;
        while (!harness.agents->held.empty()) {
            // At the top of the loop a whole group has been asked for and none of it answered, so
            // the number held is the size of the group.
            groups.push_back(harness.agents->held.size());
            // Finishing all but one of a group starts nothing new.
            while (harness.agents->held.size() > 1) harness.agents->release(harness.agents->held.size() - 1);
            harness.queue.runUntilIdle();
            // The queue has run with one answer outstanding. A sliding window would have filled
            // the free places by now and held up to four again; a fixed group waits for its last
            // answer.
            EXPECT_EQ(harness.agents->held.size(), 1u);
            harness.agents->release(0);
            harness.queue.runUntilIdle();
        }
        EXPECT_TRUE(*done);
        EXPECT_EQ(harness.agents->mostInFlight, static_cast<int>(group));
        // Ten targets in groups of four give 4, 4 and 2; one at a time they give ten groups of
        // one.
        EXPECT_EQ(groups, group == 4 ? (std::vector<std::size_t>{4, 4, 2}) : std::vector<std::size_t>(10, 1));
        const auto& states = harness.connections().agentReportingStates();
        EXPECT_EQ(states.size(), 10u);
        // A 403 is taken as an answer, reporting being off and unavailable, while a 409 on this
        // read leaves the state unknown. Both count as read, which is why no unread target is left
        // at the end.
        EXPECT_EQ(states.at(numberedUUID(602)), AgentReportingState::off(AgentReportingOff::unavailable));
        EXPECT_EQ(states.at(numberedUUID(603)), AgentReportingState::unknown());
        EXPECT_EQ(states.at(numberedUUID(601)), AgentReportingState::off(AgentReportingOff::hasHistory));
        EXPECT_FALSE(harness.connections().hasUnreadAgentReportingTargets());
    }
}

TEST(ConnectionsStoreReporting, StaleRefreshesWriteNothing) {
    {
        SCOPED_TRACE("the later of two overlapping refreshes writes");
        ConnectionsHarness harness;
        harness.agents->holdAnswers = true;
        int reads = 0;
        // The responder runs when an answer is released, not when it is asked for. The newer
        // refresh, released first, therefore reads on, and the older one, released after it, reads
        // off. The state has to stay on, so the older answer must be dropped although it arrives
        // last.
        harness.agents->enablement = [&reads](UUID) {
            return Answer<AgentEnablement>(AgentEnablement{++reads == 1, false, std::nullopt});
        };
        std::vector<Task<bool>> keep;
        const auto refresh = [](ConnectionsStore& s) -> Task<bool> {
            co_await s.refreshAgentReportingStates(4);
            co_return true;
        };
        harness.start(refresh(harness.connections()), keep);
        harness.start(refresh(harness.connections()), keep);
        harness.agents->release(1);
        harness.queue.runUntilIdle();
        EXPECT_EQ(harness.connections().agentReportingStates().at(storeProject), AgentReportingState::on());
        harness.agents->release(0);
        harness.queue.runUntilIdle();
        EXPECT_EQ(harness.connections().agentReportingStates().at(storeProject), AgentReportingState::on());
    }
    {
        SCOPED_TRACE("cancelled during its first group");
        ConnectionsHarness harness;
        harness.agents->holdAnswers = true;
        {
            // The task dies with this block while its first read is held. The answer released
            // afterwards finds nobody waiting, and the project gets no state, not even unknown.
            Task<void> refresh = harness.connections().refreshAgentReportingStates(4);
            refresh.start();
            harness.queue.runUntilIdle();
        }
        harness.agents->releaseAll();
        harness.queue.runUntilIdle();
        EXPECT_TRUE(harness.connections().agentReportingStates().empty());
    }
    {
        SCOPED_TRACE("the account changed");
        ConnectionsHarness harness;
        // The read starts under one user and is answered under another, so its state would
        // describe a project for the wrong account.
        harness.agents->onAgentCall = [&harness](const std::string&) { harness.signInAsSomeoneElse(); };
        harness.run(harness.connections().refreshAgentReportingStates(4));
        EXPECT_TRUE(harness.connections().agentReportingStates().empty());
    }
    {
        SCOPED_TRACE("no client: every target unknown, confirmed ones on");
        ConnectionsHarness harness;
        // Turning reporting on while there still is a client puts storeProject in the confirmed
        // set. The client is then taken away and project 700 added. The refresh can read neither,
        // so 700 becomes unknown, while storeProject stays on because of the confirmation.
        harness.run(harness.connections().enableAgentReporting());
        servicesOf(*harness.store).account.setSharedAPIClient(nullptr);
        harness.store->setSharedWorkspaces({reportingWorkspace(1, {700})});
        harness.run(harness.connections().refreshAgentReportingStates(4));
        EXPECT_EQ(harness.connections().agentReportingStates(),
                  (std::unordered_map<UUID, AgentReportingState>{{numberedUUID(700), AgentReportingState::unknown()},
                                                                 {storeProject, AgentReportingState::on()}}));
    }
}

TEST(ConnectionsStoreReporting, TurnOnOutcomes) {
    using Off = AgentReportingOff;
    struct Case {
        const char* name;
        Answer<AgentEnablementResult> turnOn;
        // Empty where the store must not read the enablement after the attempt; otherwise the
        // answer that read gets.
        std::optional<Answer<AgentEnablement>> check;
        std::optional<std::string> sentence;
        bool confirmed;
    };
    // A transport error leaves open whether the server acted, so the store checks: reporting found
    // on counts as a success, and anything else gives the network sentence. After a 403 or 409 the
    // check only helps to choose the sentence; even if it finds reporting on, nothing is
    // confirmed. A 404 and a 500 are answered without a check.
    const std::vector<Case> cases = {
        {"accepted", AgentEnablementResult{4}, std::nullopt, std::nullopt, true},
        {"lost answer, reporting now on", std::unexpected(Error::transport("reset")),
         AgentEnablement{true, false, std::nullopt}, std::nullopt, true},
        {"lost answer, still off", std::unexpected(Error::transport("reset")),
         AgentEnablement{false, true, std::nullopt}, std::string(Copy::networkLine), false},
        {"lost answer, check failed too", std::unexpected(Error::transport("reset")),
         std::unexpected(Error::transport("reset")), std::string(Copy::networkLine), false},
        {"409, not the owner", std::unexpected(Error::server(409, "x")), AgentEnablement{false, false, "not_owner"},
         std::string(AgentReportingOffText::message(Off::notOwner)), false},
        {"403, has history", std::unexpected(Error::server(403, "x")), AgentEnablement{false, false, "has_history"},
         std::string(AgentReportingOffText::message(Off::hasHistory)), false},
        {"409, eligible", std::unexpected(Error::server(409, "x")), AgentEnablement{false, true, std::nullopt},
         std::string(Copy::agentsOffLine), false},
        {"409, already on", std::unexpected(Error::server(409, "x")), AgentEnablement{true, false, std::nullopt},
         std::string(Copy::agentsOffLine), false},
        {"409, check failed", std::unexpected(Error::server(409, "x")), std::unexpected(Error::transport("x")),
         std::string(Copy::agentsOffLine), false},
        {"404", std::unexpected(Error::server(404, "x")), std::nullopt, std::string(Copy::reportingUnavailableLine),
         false},
        {"500", std::unexpected(Error::server(500, "Boom")), std::nullopt, Error::server(500, "Boom").errorDescription(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionsHarness harness;
        harness.agents->turnOn = [&c](UUID) { return c.turnOn; };
        if (c.check) harness.agents->enablement = [&c](UUID) { return *c.check; };
        EXPECT_EQ(harness.run(harness.connections().enableAgentReporting()), c.sentence);
        // Exactly one read where a check is expected and none elsewhere, so the store does not
        // repeat the check after a failed one.
        EXPECT_EQ(harness.agents->enablementReads.size(), c.check ? 1u : 0u);
        // The confirmed set and the states change together. A failed attempt writes neither, so it
        // does not record the project as off.
        EXPECT_EQ(harness.connections().agentReportingConfirmedOn().contains(storeProject), c.confirmed);
        EXPECT_EQ(harness.connections().agentReportingStates().contains(storeProject), c.confirmed);
    }
}

TEST(ConnectionsStoreReporting, AConfirmedTurnOnOutlastsOlderReads) {
    ConnectionsHarness harness;
    // The server keeps saying off after the turn-on was accepted, as a read that lags behind it
    // would. The refresh must not let that overrule the confirmation.
    harness.agents->enablement = [](UUID) {
        return Answer<AgentEnablement>(AgentEnablement{false, true, std::nullopt});
    };
    EXPECT_EQ(harness.run(harness.connections().enableAgentReporting()), std::nullopt);
    harness.run(harness.connections().refreshAgentReportingStates(4));
    EXPECT_EQ(harness.connections().agentReportingStates().at(storeProject), AgentReportingState::on());

    // Turned on for an account that is gone: nothing recorded.
    ConnectionsHarness switched;
    switched.agents->onAgentCall = [&switched](const std::string& operation) {
        // Limited to the turn-on call itself, so the account changes after the request was made
        // and before its result is recorded. The call still reports no error, because the server
        // did accept it, but the result belongs to the former account.
        if (operation == "enableAgentReporting") switched.signInAsSomeoneElse();
    };
    EXPECT_EQ(switched.run(switched.connections().enableAgentReporting()), std::nullopt);
    EXPECT_TRUE(switched.connections().agentReportingConfirmedOn().empty());
    EXPECT_TRUE(switched.connections().agentReportingStates().empty());

    ConnectionsHarness local;
    local.store->setSharedProjectBindings({});
    EXPECT_EQ(local.run(local.connections().enableAgentReporting()), Copy::sharedProjectLine);
}

TEST(ConnectionsStoreAccount, AnAccountChangeClearsEverythingAndDropsAnswers) {
    ConnectionsHarness harness;
    harness.agents->listing = [] { return listed({agentConnection(1, Kind::claude, Status::connected, storeProject)}); };
    harness.run(harness.connections().refreshAgentConnections());
    harness.run(harness.connections().enableAgentReporting());
    ASSERT_FALSE(harness.connections().agentConnections().empty());
    // Both revisions are taken before the held refresh starts, so its own step is part of the
    // difference checked below.
    const auto connectionsRevision = harness.connections().agentConnectionsRequestRevision();
    const auto reportingRevision = harness.connections().agentReportingRequestRevision();

    harness.agents->holdAnswers = true;
    // Declared in the body of the test and not in a block, so the refresh is still alive when its
    // answer is released after the change of account.
    Task<void> pending = harness.connections().refreshAgentConnections();
    pending.start();
    harness.queue.runUntilIdle();
    harness.load(*harness.store, "cy@example.com");

    EXPECT_TRUE(harness.connections().agentConnections().empty());
    EXPECT_EQ(harness.connections().agentConnectionsLoadState(), AvailabilityLoadState::idle());
    EXPECT_TRUE(harness.connections().agentReportingStates().empty());
    EXPECT_TRUE(harness.connections().agentReportingConfirmedOn().empty());
    // The pending refresh accounts for one step, so only a value beyond that shows that the
    // account change also raised the revision. No reporting refresh was started, so for reporting
    // a rise of one is enough.
    EXPECT_GT(harness.connections().agentConnectionsRequestRevision(), connectionsRevision + 1);
    EXPECT_GT(harness.connections().agentReportingRequestRevision(), reportingRevision);
    // The former account's list arrives only now. It must be dropped, or the new account would see
    // connections that are not its own.
    harness.agents->releaseAll();
    harness.queue.runUntilIdle();
    EXPECT_TRUE(harness.connections().agentConnections().empty());
}

// --- Consent

AgentConsent consentFor(UUID id) {
    // The authorization ID is taken from the caller, so a responder can echo the request or, given
    // another ID, answer for the wrong one.
    AgentConsent consent;
    consent.authorizationID = id;
    consent.expiresAt = testing::at(600);
    consent.client = AgentConsent::Client{"Codex", Kind::codex, "127.0.0.1"};
    consent.project = AgentConsent::Project{storeWorkspace, storeProject, "Launch"};
    consent.requestedScopes = {"dovede.read"};
    return consent;
}

TEST(ConnectionsStoreConsent, AnswersLandOnlyForTheSameAccountScopeAndRequest) {
    const UUID request = numberedUUID(40);
    // The user the harness is signed in as. The consent calls take the account a review was opened
    // for, and it has to match the current one.
    const UUID account = testing::SharingStoreHarness::session("ann@example.com").user.id;
    {
        ConnectionsHarness harness;
        harness.agents->consent = [](UUID id) { return Answer<AgentConsent>(consentFor(id)); };
        EXPECT_EQ(harness.run(harness.connections().readAgentConsent(request, account))->authorizationID, request);
        // Another account's review never reaches the server.
        EXPECT_EQ(harness.run(harness.connections().readAgentConsent(request, numberedUUID(5))).error(),
                  AgentConsentFailure::interruption());
        EXPECT_EQ(harness.agents->operations.size(), 1u);
    }
    {
        ConnectionsHarness harness;
        // The request is 40 and the answer speaks of 41. It is discarded as an interruption, so a
        // consent for another request is not shown in its place.
        harness.agents->consent = [](UUID) { return Answer<AgentConsent>(consentFor(numberedUUID(41))); };
        EXPECT_EQ(harness.run(harness.connections().readAgentConsent(request, account)).error(),
                  AgentConsentFailure::interruption());
    }
    {
        ConnectionsHarness harness;
        harness.agents->consent = [](UUID id) { return Answer<AgentConsent>(consentFor(id)); };
        // The account matches when the call is made and no longer does when the answer comes, so
        // checking it once at the start would not be enough.
        harness.agents->onAgentCall = [&harness](const std::string&) { harness.signInAsSomeoneElse(); };
        EXPECT_EQ(harness.run(harness.connections().readAgentConsent(request, account)).error(),
                  AgentConsentFailure::interruption());
    }
    {
        ConnectionsHarness harness;
        harness.agents->decision = [](UUID) {
            return Answer<AgentConsentCallback>(AgentConsentCallback{"http://127.0.0.1:9/cb", testing::at(60)});
        };
        // Account and request stay the same here; only the agent presentation is reset while the
        // decision is on its way. That alone makes the callback obsolete. The recorded operation
        // shows that the decision did reach the server, so an interruption does not mean that
        // nothing was sent.
        harness.agents->onAgentCall = [&harness](const std::string&) { harness.store->agents().resetAgentPresentation(); };
        const auto decided = harness.run(harness.connections().decideAgentConsent(
            request, account, AgentConsentDecision::make(true, Kind::codex, {"dovede.read"}, "Codex on Launch")));
        EXPECT_EQ(decided.error(), AgentConsentFailure::interruption());
        EXPECT_EQ(harness.agents->operations, std::vector<std::string>{"decideAgentConsent"});
    }
    {
        ConnectionsHarness harness;
        // Nothing has changed since the request this time, so the error is meant for this review.
        // It is passed on as a failure with its own description and not hidden as an interruption.
        harness.agents->decision = [](UUID) {
            return Answer<AgentConsentCallback>(std::unexpected(Error::server(410, "Gone")));
        };
        const auto decided = harness.run(harness.connections().decideAgentConsent(
            request, account, AgentConsentDecision::make(false, Kind::codex, {}, "")));
        EXPECT_EQ(decided.error(), AgentConsentFailure::failed(*Error::server(410, "Gone").errorDescription()));
    }
}

}  // namespace connections_store_tests
}  // namespace dovede
