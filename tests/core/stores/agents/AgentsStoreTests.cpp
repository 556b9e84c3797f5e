/*
 * Exercises the agents part of a complete workspace store, with a scripted client in place of the
 * server. AgentsFixture first brings the store to the point where the agent board is ready; a test
 * then changes one condition through the store's setters and looks at what store.agents() answers.
 * Commands run as tasks on a manual queue that is drained before the result is read. The gate and
 * command tables build a new fixture for each row, while the memo tests keep one fixture across
 * their changes, because they compare build counts from one step to the next.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/stores/WorkspaceServices.hpp"
#include "core/models/agents/tasks/AgentReopenRequest.hpp"
#include "core/models/agents/tasks/AgentStopRequest.hpp"
#include "core/projections/agents/AgentBoardDisplayFactory.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "support/AgentTaskFixture.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "support/FakeSharedWorkspaceAPIClient.hpp"
#include "support/SharedStoreFixture.hpp"
#include "support/StoreTestSupport.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace agents_store_tests {

using namespace dovede;
using namespace dovede::testing;
using Read = std::expected<AgentTaskRevision, AgentOperationError>;
using Sent = std::expected<void, AgentOperationError>;

// Both the attempt that runningRevision reports and the one the tests ask to stop, so the two
// match and a stop goes on to its send.
const std::string agentsStoreAttempt = "5b0c3d1e-0000-4000-8000-00000000a001";

// A server client whose agent operations answer from scripts and record what they were
// asked; every other operation is the shared fake's.
class AgentOperationsClient : public FakeSharedWorkspaceAPIClient {
public:
    // Answers are taken from the front, one per call, so a test must script at least as many as
    // the command will ask for. Stops and reopens draw from the same list of sends.
    std::deque<Read> reads;
    std::deque<Sent> sends;
    int readCount = 0;
    // Requests in the order they arrived, resends included.
    std::vector<AgentStopRequest> stops;
    std::vector<AgentReopenRequest> reopens;
    std::vector<std::string> readTaskIDs;

    // Records only the task's id; the unnamed arguments are not looked at by these tests.
    AgentResult<AgentTaskRevision> readAgentTaskRevision(UUID, UUID, std::string taskID, std::string) override {
        ++readCount;
        readTaskIDs.push_back(taskID);
        // Moved into a local before the pop, which destroys the element at the front.
        Read next = reads.front();
        reads.pop_front();
        return answerWith(std::move(next));
    }
    AgentResult<void> sendAgentStop(AgentStopRequest request, UUID, UUID, std::string) override {
        // Recorded whatever the answer will be, so a refused stop is listed too.
        stops.push_back(std::move(request));
        return nextSend();
    }
    AgentResult<void> sendAgentReopen(AgentReopenRequest request, UUID, UUID, std::string) override {
        reopens.push_back(std::move(request));
        return nextSend();
    }

private:
    // Turns a ready value into the coroutine type the interface returns. The value is a parameter
    // taken by value, so it lives in the coroutine's own frame and does not depend on the caller's
    // local.
    template <typename T>
    static AgentResult<T> answerWith(std::expected<T, AgentOperationError> value) {
        co_return value;
    }
    // An ordinary function, not a coroutine: the answer is taken at the moment of the call, so the
    // script is used up in the order of the calls even if a result is awaited later.
    AgentResult<void> nextSend() {
        Sent next = sends.front();
        sends.pop_front();
        return answerWith(std::move(next));
    }
};

// The shared workspace of the fixture, listing its project so that the board can be ready.
SharedWorkspace listedWorkspace() {
    SharedWorkspace workspace = sharedTeamWorkspace();
    SharedWorkspaceProject project;
    project.id = sharedWorkspaceID;
    project.workspaceID = sharedWorkspaceID;
    // The board looks for its project in this list. With the list emptied, as the row "project
    // gone" does, access counts as revoked.
    workspace.projects.push_back(project);
    return workspace;
}

// Tasks with agent work as a report leaves it: an executor and a revision.
WorkspaceSnapshot agentSnapshot(std::vector<std::string> agentTasks, std::vector<std::string> others = {}) {
    // Ids in others become plain tasks without agent work. The agent board does not show those,
    // which several tests use as their counterexample.
    SnapshotBuilder builder;
    for (const auto& id : agentTasks) builder.with(item(id));
    for (const auto& id : others) builder.with(item(id));
    WorkspaceSnapshot snapshot = builder.build();
    for (const auto& id : agentTasks) {
        AgentWorkState work;
        // Each task gets an executor of its own, named after it: "work.agent" gives the id
        // "agent.work.agent" and the label "Agent work.agent".
        work.executor = AgentExecutor{"agent." + id, "Agent " + id, std::nullopt};
        work.revision = "r";
        snapshot.agentWorkByItemID.emplace(WorkItemID(id), std::move(work));
    }
    return snapshot;
}

// "project.test" shared on a personal board with agents (contract 5), signed in as the
// viewer, the board acquired, a task "work.agent" held by the viewer with agent work, and
// the scripted server client.
struct AgentsFixture {
    // Members are initialised in the order they are declared: shared is built from harness and
    // store refers into shared, so these three must not be reordered.
    StoreHarness harness;
    SharedStore shared;
    WorkspaceStore& store;
    // Shared with the account service. The fixture's own pointer keeps the recorded calls readable
    // even after a test takes the client away from the store.
    std::shared_ptr<AgentOperationsClient> client = std::make_shared<AgentOperationsClient>();

    explicit AgentsFixture(WorkspaceSnapshot snapshot = agentSnapshot({"work.agent"}, {"work.human"}))
        : shared(harness, std::move(snapshot), ProjectBoardMode::personal), store(*shared.store) {
        auto binding = sharedBinding(ProjectBoardMode::personal);
        // The gate lets version 5 through. The availability table shows its neighbours: 3 gives
        // "not enabled" and 6 asks for an update.
        binding.eventContractVersion = 5;
        store.setSharedProjectBindings({binding});
        store.setSharedWorkspaces({listedWorkspace()});
        // The viewer holds every task, as claimed and as recorded.
        std::unordered_map<WorkItemID, UUID> owners;
        std::vector<std::pair<std::string, std::optional<UUID>>> holders;
        // Goes through the tasks of the store itself, so "work.human" is the viewer's as well.
        // Where that task is left out of a result, the reason is its missing agent work and not
        // its owner.
        for (const auto& [id, task] : store.snapshot().workItems) {
            owners.emplace(id, viewerUser);
            holders.emplace_back(id.rawValue, viewerUser);
        }
        shared.holders(std::move(holders));
        store.sharedBoard().setSharedTaskOwners(std::move(owners));
        servicesOf(store).account.setSharedAPIClient(client);
        // The board stays in loading until the acquired project is the open one, so without this
        // line no test would start from a ready board.
        store.agents().setAgentBoardAcquiredProjectID(ProjectID("project.test"));
    }

    // Starts the task in the store's scope and drains the queue. The callback writes to a local by
    // reference, so this suits only tasks that finish while the queue is drained; an empty result
    // says that the task did not.
    template <typename T>
    std::optional<T> run(Task<T> task) {
        std::optional<T> result;
        store.tasks().start(std::move(task), [&result](T value) { result = std::move(value); });
        harness.queue.runUntilIdle();
        return result;
    }
    // A command that wants the board refreshed shows up as a request for events, so their number
    // tells how often it polled.
    std::size_t deltaPolls() const { return client->eventsRequests.size(); }
};

// The running attempt is the one the tests ask to stop, so a stop that reads this goes on to send.
Read runningRevision(std::string revision) {
    return AgentTaskRevision{std::move(revision), AgentTaskStatusWord::inProgress, agentsStoreAttempt};
}
// Nothing runs and the task is done: a stop finds nothing to end, while a reopen finds the state
// it needs.
Read doneRevision(std::string revision) { return AgentTaskRevision{std::move(revision), AgentTaskStatusWord::done, {}}; }
AgentOperationError refusal(std::int64_t status, std::optional<std::string> code = std::nullopt) {
    return AgentOperationError{AgentOperationRefusal{status, std::move(code)}};
}

// Whether a poll follows depends on the outcome. A refused read sent nothing, so the board cannot
// differ and nothing is polled. A 503 to the send leaves the stop unconfirmed, so one poll
// follows, as it does after a stop or when the attempt had already ended.
TEST(AgentsStoreCommands, StopPollsOnlyWhenTheBoardMayDiffer) {
    struct Case {
        std::string name;
        std::deque<Read> reads;
        std::deque<Sent> sends;
        AgentStopOutcome outcome;
        std::size_t polls;
    };
    const std::vector<Case> cases = {
        {"stopped", {runningRevision("r1")}, {Sent{}}, AgentStopOutcome::stopped(), 1},
        {"read refused 503", {std::unexpected(refusal(503))}, {}, AgentStopOutcome::failed(AgentOperationFailure::other), 0},
        {"send refused 503", {runningRevision("r1")}, {std::unexpected(refusal(503))}, AgentStopOutcome::unconfirmed(), 1},
        {"nothing runs", {doneRevision("r1")}, {}, AgentStopOutcome::alreadyEnded(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AgentsFixture f;
        // Planted before the command, so that a sentence written or cleared by it would show.
        f.store.setLastError(std::string("Earlier"));
        f.client->reads = c.reads;
        f.client->sends = c.sends;
        const auto outcome = f.run(f.store.agents().stopAgentAttempt(WorkItemID("work.agent"), agentsStoreAttempt));
        ASSERT_TRUE(outcome);
        EXPECT_EQ(*outcome, c.outcome);
        EXPECT_EQ(f.deltaPolls(), c.polls);
        // The command writes no sentence of its own (a successful poll may clear one).
        if (c.polls == 0) {
            EXPECT_EQ(f.store.lastError(), std::optional<std::string>("Earlier"));
        }
        // Rows that end at the read have sent nothing, and the loop then checks nothing; for the
        // others the request must name the right task and attempt.
        for (const auto& stop : f.client->stops) {
            EXPECT_EQ(stop.taskID, "work.agent");
            EXPECT_EQ(stop.attemptID, *UUID::parse(agentsStoreAttempt));
        }
    }
}

// The first send is lost in transit and the second succeeds, with a single read scripted for both.
// The typed pair of carriage return and line feed becomes one line feed and the tab a space, so
// "fix\r\nthe\ttests" is sent as "fix\nthe tests".
TEST(AgentsStoreCommands, ReopenSendsTheNormalisedNoteAndReusesTheCommandOnAResend) {
    AgentsFixture f;
    f.client->reads = {doneRevision("r1")};
    f.client->sends = {std::unexpected(AgentOperationError{SharedWorkspaceAPIError::transport("lost")}), Sent{}};
    const auto outcome = f.run(f.store.agents().reopenAgentTask(WorkItemID("work.agent"), "fix\r\nthe\ttests"));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, AgentReopenOutcome::reopened());
    ASSERT_EQ(f.client->reopens.size(), 2u);
    EXPECT_EQ(f.client->reopens[0].reason, std::optional<std::string>("fix\nthe tests"));
    // Whole requests are compared here, not just their notes: the repeat has to be the same
    // command.
    EXPECT_EQ(f.client->reopens[0], f.client->reopens[1]);
    // One poll for the whole command, not one for each send.
    EXPECT_EQ(f.deltaPolls(), 1u);

    AgentsFixture blank;
    blank.client->reads = {doneRevision("r1")};
    blank.client->sends = {Sent{}};
    // Spaces, a line feed and a zero-width space leave nothing visible, so the request goes out
    // with no reason instead of a blank one.
    blank.run(blank.store.agents().reopenAgentTask(WorkItemID("work.agent"), " \n\u200B "));
    ASSERT_EQ(blank.client->reopens.size(), 1u);
    EXPECT_FALSE(blank.client->reopens[0].reason);
}

// Without a shared binding the answer is noAccess; without a client or a session it is signedOut.
// Each is decided before a request is made.
TEST(AgentsStoreCommands, NothingIsAskedWithoutBindingClientOrSession) {
    struct Case {
        std::string name;
        std::function<void(AgentsFixture&)> change;
        AgentOperationFailure failure;
    };
    const std::vector<Case> cases = {
        {"local project", [](AgentsFixture& f) { f.store.setSharedProjectBindings({}); }, AgentOperationFailure::noAccess},
        {"no client", [](AgentsFixture& f) { servicesOf(f.store).account.setSharedAPIClient(nullptr); }, AgentOperationFailure::signedOut},
        {"no session", [](AgentsFixture& f) { servicesOf(f.store).account.setLoadedSession(std::nullopt); }, AgentOperationFailure::signedOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AgentsFixture f;
        // A handle of the test's own, because one of the changes replaces the client held by the
        // account with null.
        const auto client = f.client;
        c.change(f);
        // No answers are scripted: both commands have to end before they reach the client, whose
        // empty lists could not serve a read.
        const auto stop = f.run(f.store.agents().stopAgentAttempt(WorkItemID("work.agent"), agentsStoreAttempt));
        const auto reopen = f.run(f.store.agents().reopenAgentTask(WorkItemID("work.agent"), "note"));
        ASSERT_TRUE(stop && reopen);
        EXPECT_EQ(*stop, AgentStopOutcome::failed(c.failure));
        EXPECT_EQ(*reopen, AgentReopenOutcome::failed(c.failure));
        EXPECT_EQ(client->readCount, 0);
        // A command turned down at this point neither polls nor leaves an error sentence; the
        // caller learns of it from the outcome alone.
        EXPECT_TRUE(client->eventsRequests.empty());
        EXPECT_FALSE(f.store.lastError());
    }
}

// Rows that break one condition show its answer; rows that break two show which check comes first.
// The contract version is judged before the session and before the listing of workspaces.
TEST(AgentsStoreGate, AvailabilityTable) {
    struct Case {
        std::string name;
        std::function<void(AgentsFixture&)> change;
        AgentBoardAvailability expected;
    };
    // Wraps an edit into a change that copies the first binding, edits the copy and writes it back
    // through the setter. The edit is captured by value because the returned function outlives
    // this call. It needs a binding to be present, as the fixture provides.
    const auto withBinding = [](std::function<void(SharedWorkspaceProjectBinding&)> edit) {
        return [edit](AgentsFixture& f) {
            auto binding = f.store.sharedProjectBindings().front();
            edit(binding);
            f.store.setSharedProjectBindings({binding});
        };
    };
    // The same wrapping for the first listed workspace.
    const auto withWorkspace = [](std::function<void(SharedWorkspace&)> edit) {
        return [edit](AgentsFixture& f) {
            auto workspace = f.store.sharedWorkspaces().front();
            edit(workspace);
            f.store.setSharedWorkspaces({workspace});
        };
    };
    const std::vector<Case> cases = {
        {"ready", [](AgentsFixture&) {}, AgentBoardAvailability::ready()},
        {"local project", [](AgentsFixture& f) { f.store.setSharedProjectBindings({}); },
         AgentBoardAvailability::unavailable("Choose a shared project with Agents enabled.")},
        {"contract 3 signed out",
         [&](AgentsFixture& f) {
             // Signed out alone would read as accessRevoked, as a later row shows; with version 3
             // the answer stays that Agents is not enabled.
             withBinding([](auto& b) { b.eventContractVersion = 3; })(f);
             servicesOf(f.store).account.setLoadedSession(std::nullopt);
         },
         AgentBoardAvailability::unavailable("Agents is not enabled for this project.")},
        {"contract 6 without workspace",
         [&](AgentsFixture& f) {
             // An unlisted workspace alone would read as loading; version 6 asks for the update
             // first.
             withBinding([](auto& b) { b.eventContractVersion = 6; })(f);
             f.store.setSharedWorkspaces({});
         },
         AgentBoardAvailability::updateRequired()},
        {"signed out", [](AgentsFixture& f) { servicesOf(f.store).account.setLoadedSession(std::nullopt); },
         AgentBoardAvailability::accessRevoked()},
        {"not listed yet", [](AgentsFixture& f) { f.store.setSharedWorkspaces({}); }, AgentBoardAvailability::loading()},
        {"no longer listed",
         [](AgentsFixture& f) {
             // The list is as empty as in the row before. The accepted listing makes the
             // difference: until one has arrived the workspace may still turn up, afterwards its
             // absence means that access is gone.
             f.store.setSharedWorkspaces({});
             servicesOf(f.store).account.acceptWorkspaceListing();
         },
         AgentBoardAvailability::accessRevoked()},
        {"deleted", withWorkspace([](auto& w) { w.deletedAt = at(5); }), AgentBoardAvailability::accessRevoked()},
        {"project gone", withWorkspace([](auto& w) { w.projects.clear(); }), AgentBoardAvailability::accessRevoked()},
        {"member gone", withWorkspace([](auto& w) { w.members.clear(); }), AgentBoardAvailability::accessRevoked()},
        {"owner needs no member entry",
         withWorkspace([](auto& w) {
             // Clearing the members alone revokes access, as in the row before. Naming the viewer
             // as owner in the same edit is enough to keep the board ready.
             w.members.clear();
             w.ownerUserID = viewerUser;
         }),
         AgentBoardAvailability::ready()},
        {"not acquired", [](AgentsFixture& f) { f.store.agents().setAgentBoardAcquiredProjectID(std::nullopt); },
         AgentBoardAvailability::loading()},
        {"another project acquired",
         [](AgentsFixture& f) { f.store.agents().setAgentBoardAcquiredProjectID(ProjectID("project.other")); },
         AgentBoardAvailability::loading()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AgentsFixture f;
        c.change(f);
        EXPECT_EQ(f.store.agents().agentBoardAvailability(), c.expected);
    }
}

TEST(AgentsStoreGate, BasisCarriesTheFoldOnlyWhenNotSeeded) {
    AgentsFixture f;
    EXPECT_TRUE(f.store.agents().ownsAgentTask(WorkItemID("work.agent")));
    TaskResponsibilityState folded;
    // The state is not marked as seeded at this point, so the basis carries it as it is. Setting
    // isSeeded below is the only difference that makes the basis leave it out.
    folded.didLoadWorkspace = true;
    f.store.sharedBoard().setSharedTaskResponsibilityState(folded);
    EXPECT_EQ(f.store.agents().agentOwnershipBasis().folded, folded);
    EXPECT_EQ(f.store.agents().agentOwnershipBasis().boardMode, ProjectBoardMode::personal);
    folded.isSeeded = true;
    f.store.sharedBoard().setSharedTaskResponsibilityState(folded);
    EXPECT_FALSE(f.store.agents().agentOwnershipBasis().folded);
    // The recorded owners stay as they were. With the session gone there is no account to compare
    // them with, so the viewer equals an empty one and the task owned above is no longer the
    // viewer's.
    servicesOf(f.store).account.setLoadedSession(std::nullopt);
    EXPECT_EQ(f.store.agents().agentViewer(), AgentViewer{});
    EXPECT_FALSE(f.store.agents().ownsAgentTask(WorkItemID("work.agent")));
    // The offered answers of rows are the store's own when the rows are the store's.
    const auto rows = f.store.headsUp().headsUpRows(f.store.headsUp().replyViewer(), f.store.projectionNow());
    EXPECT_EQ(f.store.agents().offeredAnswers(rows), f.store.agents().agentSupportedAttentionActions());
}

// The answers offered for rows are decided as the rows' viewer, behind the store's gate.
TEST(AgentsStoreGate, OfferedAnswersPerRowAndViewer) {
    using Ref = HeadsUpItem::Ref;
    // Only the reference varies between the rows; the rest is filled with empty values, as the
    // decision under test does not depend on it.
    const auto row = [](Ref ref) {
        return HeadsUpItem(std::move(ref), HeadsUpItemKind::blocker, HeadsUpSentence(), std::nullopt, std::nullopt, {},
                           std::nullopt, 0);
    };
    // One task with agent work, one without, and one that is not on the board. In the rows that
    // get an answer at all, it is only for the first.
    const std::vector<HeadsUpItem> blockers{row(Ref::blocker(WorkItemID("work.agent"))),
                                            row(Ref::blocker(WorkItemID("work.human"))),
                                            row(Ref::blocker(WorkItemID("work.missing")))};
    // The key is the row's id, "blocker:" followed by the task's id, and the action carries the
    // same id.
    const auto agentRow = std::unordered_map<std::string, AgentAttentionAction>{
        {"blocker:work.agent", AgentAttentionAction::headsUp("blocker:work.agent")}};
    // An account other than the fixture's viewer, who holds all the tasks. Its rows get no answers
    // although the store's own viewer would.
    const AgentViewer someoneElse{AgentViewer::Account{*UUID::parse("99999999-0000-0000-0000-000000000009"),
                                                       std::nullopt, false}};
    struct Case {
        std::string name;
        std::function<void(AgentsFixture&)> change;
        // Absent: the store's own viewer.
        std::optional<AgentViewer> rowsViewer;
        std::vector<HeadsUpItem> items;
        std::unordered_map<std::string, AgentAttentionAction> expected;
    };
    const std::vector<Case> cases = {
        {"the owner's agent task only", [](AgentsFixture&) {}, std::nullopt, blockers, agentRow},
        {"no rows", [](AgentsFixture&) {}, std::nullopt, {}, {}},
        {"rows of a signed-out viewer", [](AgentsFixture&) {}, AgentViewer{}, blockers, {}},
        {"rows of another account", [](AgentsFixture&) {}, someoneElse, blockers, {}},
        {"board not acquired",
         [](AgentsFixture& f) { f.store.agents().setAgentBoardAcquiredProjectID(std::nullopt); }, std::nullopt,
         blockers, {}},
        {"agents switched off",
         [](AgentsFixture& f) {
             // Dereferenced without a check, which relies on the fixture having set a binding for
             // the open project.
             auto binding = *f.store.activeSharedProjectBinding();
             binding.eventContractVersion = 3;
             f.store.setSharedProjectBindings({binding});
         },
         std::nullopt, blockers, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AgentsFixture f;
        c.change(f);
        HeadsUpRows rows;
        // Filled in after the change, so that the store's own viewer is the one the change leaves
        // behind. The rows' viewer decides ownership; the store's state still decides whether the
        // board is open.
        rows.viewer.agent = c.rowsViewer.value_or(f.store.agents().agentViewer());
        rows.items = c.items;
        EXPECT_EQ(f.store.agents().offeredAnswers(rows), c.expected);
    }
}

TEST(AgentsStoreMemo, HitsAndMisses) {
    AgentsFixture f;
    auto& agents = f.store.agents();
    // The first read builds and the second is served from the memo, hence a count of one.
    agents.agentBoardDisplay();
    agents.agentBoardDisplay();
    EXPECT_EQ(agents.agentBoardBuildCount(), 1) << "an unchanged read builds nothing";
    f.store.setLastError(std::string("unrelated"));
    agents.agentBoardDisplay();
    EXPECT_EQ(agents.agentBoardBuildCount(), 1) << "a change the board does not read keeps the display";

    struct Change {
        std::string name;
        std::function<void(WorkspaceStore&)> apply;
    };
    // Each entry changes something the board is made from. They are applied to the same store one
    // after the other, so each starts from what the earlier ones left.
    const std::vector<Change> changes = {
        {"clock tick", [](WorkspaceStore& s) { s.setProjectionNow(s.projectionNow().addingSeconds(60)); }},
        {"agent report",
         [](WorkspaceStore& s) {
             auto snapshot = s.snapshot();
             snapshot.agentWorkByItemID[WorkItemID("work.agent")].activity = "testing";
             s.setSnapshot(std::move(snapshot));
         }},
        {"provider filter", [](WorkspaceStore& s) { s.agents().setAgentProviderFilter(AgentProvider::claude); }},
        {"done window", [](WorkspaceStore& s) { s.agents().setAgentDoneWindow(AgentDoneWindow::week); }},
        {"session", [](WorkspaceStore& s) { servicesOf(s).account.setLoadedSession(std::nullopt); }},
    };
    // Counted on from the reads above: the count starts at 1 and the five changes bring it to 6.
    std::int64_t builds = agents.agentBoardBuildCount();
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(f.store);
        agents.agentBoardDisplay();
        // Exactly one build for a change, and none for the second read that follows. The macro
        // evaluates its arguments once, so the increment inside it counts once.
        EXPECT_EQ(agents.agentBoardBuildCount(), ++builds);
        agents.agentBoardDisplay();
        EXPECT_EQ(agents.agentBoardBuildCount(), builds);
    }
}

// The store tells the board what changed since its last make: the reports reduced into
// the board since, or, when it cannot follow (another event, a board replaced whole), that
// everything may have. Either way the board is the one made from nothing.
TEST(AgentsStoreMemo, TheBoardAfterEachChangeIsTheBoardMadeFromNothing) {
    using namespace dovede::agentfixture;
    // The blocked task's blocker names the idle task, which so carries a tag naming it.
    WorkspaceSnapshot board = agentfixture::snapshot();
    Blocker naming;
    naming.reason = "Waiting on the idle one";
    naming.title = "t";
    naming.mentions = std::vector{AgentMention::task(idle.rawValue.str())};
    // Reduced into the board before the store is made, so that it belongs to the starting state
    // and is not one of the changes the store has to follow.
    WorkspaceReducer::reduce(board, E::BlockerUpdated{WorkspaceEventID("setup.90"), WorkspaceCommandID("setup.90"), at(),
                                                      blocked, naming});
    AgentsFixture f(std::move(board));
    auto& agents = f.store.agents();
    // Applies all the events in one change in place, as a single poll would, so two reports lead
    // to one new build and not two. The second function leaves the responsibility state untouched.
    const auto reduced = [&f](std::vector<WorkspaceEvent> events) {
        f.store.sharedBoard().changeSharedBoardInPlace(
            [&](WorkspaceSnapshot& board) {
                for (const auto& event : events) WorkspaceReducer::reduce(board, event);
            },
            [](TaskResponsibilityState&) {});
    };
    struct Change {
        std::string name;
        std::function<void()> apply;
    };
    // The order matters, because each change works on the board the earlier ones left: the blocked
    // task is moved and retitled before its blocker is lifted. Event and command numbers rise
    // along the list and are not used twice.
    const std::vector<Change> changes = {
        {"a report on the running task",
         [&] { reduced({agentUpdate("e.1", "c.1", running, AgentTaskChange::progressReported("Halfway"), 20)}); }},
        {"reports on two tasks in one poll",
         [&] {
             reduced({agentUpdate("e.2", "c.2", running, AgentTaskChange::activityChanged("testing"), 30),
                      agentUpdate("e.3", "c.3", idle, AgentTaskChange::attemptStarted("attempt-9", executor), 30)});
         }},
        {"the first report on a plain task",
         [&] { reduced({agentUpdate("e.4", "c.4", plain, AgentTaskChange::enrolled(executor), 40)}); }},
        {"a report and a task moved in one poll",
         [&] {
             reduced({agentUpdate("e.5", "c.5", assumed, AgentTaskChange::progressReported("Checked"), 50),
                      moved("e.6", "c.6", blocked, WorkStatus::backlog, 50)});
         }},
        {"the blocked task retitled, named on the idle task's tag",
         [&] { reduced({detailsUpdated("e.7", "c.7", blocked, WorkStatus::inMotion)}); }},
        {"a blocker lifted", [&] { reduced({blockerCleared("e.8", "c.8", blocked)}); }},
        {"the board replaced whole, a report in it",
         [&] {
             // The report is reduced into a copy outside the store, which then receives only the
             // finished board and cannot tell which task changed.
             WorkspaceSnapshot board = f.store.snapshot();
             WorkspaceReducer::reduce(board, agentUpdate("e.9", "c.9", done, AgentTaskChange::progressReported("Shipped"), 60));
             f.store.setSnapshot(std::move(board));
         }},
        {"the board replaced whole, a work state changed without an event",
         [&] {
             WorkspaceSnapshot board = f.store.snapshot();
             // Changes the work state directly, with no event behind it. A store that looked only
             // for reports would keep the old label.
             AgentWorkState& work = board.agentWorkByItemID.at(running);
             work.executor.label = "Renamed";
             f.store.setSnapshot(std::move(board));
         }},
        {"a report after it", [&] { reduced({agentUpdate("e.10", "c.10", running, AgentTaskChange::progressReported("Nearly"), 70)}); }},
        {"a clock tick", [&] { f.store.setProjectionNow(f.store.projectionNow().addingSeconds(60)); }},
    };
    // Selected, so that its detail, tags and links included, is on the board.
    agents.selectAgentTask(idle);
    // Both must hold before the comparisons start: without a ready board and a selected task, two
    // displays could agree while showing nothing of the detail.
    ASSERT_TRUE(agents.agentBoardDisplay().ready());
    ASSERT_TRUE(agents.agentBoardDisplay().ready()->selected);
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        // Read anew for each change, so the check below is about this change alone.
        const std::int64_t builds = agents.agentBoardBuildCount();
        change.apply();
        const AgentBoardDisplay& kept = agents.agentBoardDisplay();
        EXPECT_EQ(agents.agentBoardBuildCount(), builds + 1);
        // The display kept by the store must equal one made in full from the current inputs. Any
        // part reused wrongly from the previous board shows up here, after whichever change caused
        // it.
        EXPECT_EQ(kept, AgentBoardDisplayFactory::make(agents.agentBoardInputs()));
    }
}

TEST(AgentsStoreMemo, ExpansionsAreServedFromTheBoardOrTheMemo) {
    // Three tasks are needed: one selected, one to fill the memo and one to push it out.
    AgentsFixture f(agentSnapshot({"work.a", "work.b", "work.c"}));
    auto& agents = f.store.agents();
    agents.selectAgentTask(WorkItemID("work.a"));
    ASSERT_EQ(agents.selectedAgentTaskID(), WorkItemID("work.a"));
    const auto selected = agents.agentTaskExpansion(WorkItemID("work.a"));
    ASSERT_TRUE(selected);
    EXPECT_EQ(agents.agentExpansionBuildCount(), 0) << "the selected task comes from the board";
    EXPECT_EQ(selected->detail, agents.agentBoardDisplay().ready()->selected->detail);

    // Asking for "work.b" builds once and repeating it builds nothing. "work.c" then takes the
    // only place, so going back to "work.b" builds again, which makes three.
    EXPECT_TRUE(agents.agentTaskExpansion(WorkItemID("work.b")));
    agents.agentTaskExpansion(WorkItemID("work.b"));
    EXPECT_EQ(agents.agentExpansionBuildCount(), 1);
    agents.agentTaskExpansion(WorkItemID("work.c"));
    agents.agentTaskExpansion(WorkItemID("work.b"));
    EXPECT_EQ(agents.agentExpansionBuildCount(), 3) << "one entry: a third task replaces it";

    EXPECT_FALSE(agents.agentTaskExpansion(WorkItemID("work.none")));
    agents.agentTaskExpansion(WorkItemID("work.none"));
    EXPECT_EQ(agents.agentExpansionBuildCount(), 4) << "an absent expansion is memoised too";
    // The clock is one of the inputs, so the remembered absence is no longer valid either and the
    // next request builds once more.
    f.store.setProjectionNow(f.store.projectionNow().addingSeconds(60));
    agents.agentTaskExpansion(WorkItemID("work.none"));
    EXPECT_EQ(agents.agentExpansionBuildCount(), 5);
}

// The time is stored together with the project it belongs to. One recorded for another project is
// treated as no time at all, so it cannot make this board look up to date.
TEST(AgentsStoreFreshness, KnownTimeBelongsToTheOpenProject) {
    AgentsFixture f;
    auto& agents = f.store.agents();
    agents.setAgentReportsSyncedAt(AgentReportsSync{ProjectID("project.other"), at(3)});
    EXPECT_FALSE(agents.agentReportsKnownAt());
    EXPECT_EQ(agents.agentBoardFreshness(), AgentBoardFreshness::stale(std::nullopt)) << "no refresh succeeded yet";
    agents.setAgentReportsSyncedAt(AgentReportsSync{ProjectID("project.test"), at(3)});
    EXPECT_EQ(agents.agentReportsKnownAt(), at(3));
    // A known time alone does not make the board current; a successful sync does. The time shown
    // is still that of the reports, at(3), and not the moment of the sync.
    f.store.sync().recordSyncSuccess();
    EXPECT_EQ(agents.agentBoardFreshness(), AgentBoardFreshness::current(at(3)));
}

TEST(AgentsStoreSurface, ResetFollowsItsOrderAndKeepsTheDoneWindow) {
    AgentsFixture f;
    auto& agents = f.store.agents();
    // Every value the reset should clear is first moved away from its start, as the checks below
    // would otherwise pass without a reset. The done window is set too, to prove that it is kept.
    agents.setAgentDoneWindow(AgentDoneWindow::twoDays);
    f.store.selection().setTaskSurfaceKind(TaskSurfaceKind::agents);
    agents.selectAgentTask(WorkItemID("work.agent"));
    agents.setAgentProviderFilter(AgentProvider::unknown);
    f.store.selection().setRequestedHeadsUpRowID(std::string("row"));
    agents.setAgentReportsSyncedAt(AgentReportsSync{ProjectID("project.test"), at(1)});
    std::vector<WorkspaceStoreFieldSet> heard;
    // Subscribed only after the set-up, so that the setters above are not among the changes heard.
    auto subscription = f.store.subscribe([&](const WorkspaceStoreFieldSet& fields) { heard.push_back(fields); });
    agents.resetAgentPresentation();
    // The reset raises the generation of the account scope by one each time, even when there is
    // nothing left to clear, as the second call shows.
    EXPECT_EQ(servicesOf(f.store).account.accountScopeGeneration(), 1u);
    EXPECT_FALSE(agents.agentBoardAcquiredProjectID());
    EXPECT_FALSE(agents.agentReportsSyncedAt());
    EXPECT_EQ(f.store.selection().taskSurfaceKind(), TaskSurfaceKind::tasks);
    EXPECT_FALSE(agents.selectedAgentTaskID());
    EXPECT_FALSE(agents.agentProviderFilter());
    EXPECT_FALSE(f.store.selection().requestedHeadsUpRowID());
    EXPECT_EQ(agents.agentDoneWindow(), AgentDoneWindow::twoDays);
    ASSERT_EQ(heard.size(), 1u) << "one reset is told once";

    // From the start state a reset still raises the generation and writes the reports time.
    heard.clear();
    // The fields already have their start values. The one message names the generation and the
    // reports time, but not the selection, since clearing an empty selection is no change.
    agents.resetAgentPresentation();
    EXPECT_EQ(servicesOf(f.store).account.accountScopeGeneration(), 2u);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].contains(WorkspaceStoreField::agentBoardScopeGeneration));
    EXPECT_TRUE(heard[0].contains(WorkspaceStoreField::agentReportsSyncedAt));
    EXPECT_FALSE(heard[0].contains(WorkspaceStoreField::selectedAgentTaskID));
}

// Remembers every window it is asked to save.
class RecordingDoneWindowStore : public AgentDoneWindowStoring {
public:
    std::vector<AgentDoneWindow> saved;
    // Answers with a week whatever has been saved, so a new store starts from that window and a
    // test can choose the same one again.
    std::optional<AgentDoneWindow> loadAgentDoneWindow() const override { return AgentDoneWindow::week; }
    void saveAgentDoneWindow(AgentDoneWindow window) override { saved.push_back(window); }
};

TEST(AgentsStoreSurface, EveryDoneWindowChoiceIsSaved) {
    StoreHarness harness;
    auto windows = std::make_shared<RecordingDoneWindowStore>();
    auto configuration = harness.configuration(WorkspaceSnapshot::empty());
    // Set before the store is made, because the window it starts with is loaded from here.
    configuration.agentDoneWindowStore = windows;
    auto store = harness.make(std::move(configuration));
    EXPECT_EQ(store->agents().agentDoneWindow(), AgentDoneWindow::week);
    int notified = 0;
    auto subscription = store->agents().subscribe([&](const WorkspaceStoreFieldSet&) { ++notified; });
    // Choosing the window already in use changes nothing, so nobody is notified, yet it is still
    // handed over to be saved. The list at the end therefore holds week as well as day.
    store->agents().setAgentDoneWindow(AgentDoneWindow::week);
    EXPECT_EQ(notified, 0);
    store->agents().setAgentDoneWindow(AgentDoneWindow::day);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(windows->saved, (std::vector{AgentDoneWindow::week, AgentDoneWindow::day}));
}

TEST(AgentsStoreSurface, SelectionFollowsTheFilteredBoard) {
    AgentsFixture f;
    auto& agents = f.store.agents();
    agents.selectAgentTask(WorkItemID("work.human"));
    EXPECT_FALSE(agents.selectedAgentTaskID()) << "a task the board does not show clears the selection";
    agents.selectAgentTask(WorkItemID("work.agent"));
    EXPECT_EQ(agents.selectedAgentTaskID(), WorkItemID("work.agent"));
    agents.setAgentProviderFilter(AgentProvider::unknown);
    EXPECT_EQ(agents.selectedAgentTaskID(), WorkItemID("work.agent")) << "a filter that keeps it leaves it";
    // The task passes the filter for unknown providers but not this one. Hiding it from the board
    // also drops the selection, so the selection cannot name a task that is not shown.
    agents.setAgentProviderFilter(AgentProvider::codex);
    EXPECT_FALSE(agents.selectedAgentTaskID());

    // While a task is being created only the surface already shown may be asked for.
    f.store.selection().beginCreatingTask(WorkLane::backlog);
    EXPECT_FALSE(agents.canSwitchTaskSurface());
    // The request is ignored without an error, and the tasks surface stays.
    agents.showTaskSurface(TaskSurfaceKind::agents);
    EXPECT_EQ(f.store.selection().taskSurfaceKind(), TaskSurfaceKind::tasks);
    EXPECT_TRUE(agents.canShowTaskSurface(TaskSurfaceKind::tasks));
}

// Each row changes the store behind an existing selection and then reconciles. The task has to be
// on the board as it is now: a deleted task, one without agent work, or a board no longer acquired
// ends the selection.
TEST(AgentsStoreSurface, TheSelectionIsDroppedOnceItsTaskLeavesTheFilteredBoard) {
    struct Row {
        const char* name;
        std::function<void(WorkspaceStore&)> change;
        bool kept;
    };
    const std::vector<Row> rows = {
        {"nothing changed", [](WorkspaceStore&) {}, true},
        {"the task was deleted",
         [](WorkspaceStore& store) {
             auto snapshot = store.snapshot();
             snapshot.workItems.erase(WorkItemID("work.agent"));
             store.setSnapshot(std::move(snapshot));
         },
         false},
        {"the task lost its agent work",
         [](WorkspaceStore& store) {
             auto snapshot = store.snapshot();
             snapshot.agentWorkByItemID.erase(WorkItemID("work.agent"));
             store.setSnapshot(std::move(snapshot));
         },
         false},
        {"the board is no longer acquired",
         [](WorkspaceStore& store) { store.agents().setAgentBoardAcquiredProjectID(std::nullopt); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AgentsFixture f;
        // Set directly instead of through selectAgentTask, so that reconcileAgentSelection is the
        // step under test for the decision.
        f.store.agents().setSelectedAgentTaskID(WorkItemID("work.agent"));
        row.change(f.store);
        f.store.agents().reconcileAgentSelection();
        EXPECT_EQ(f.store.agents().selectedAgentTaskID().has_value(), row.kept);
    }
}

TEST(AgentsStoreAttachments, GatedByTheBoard) {
    // One output points to an attachment and the other to a web page; only the first kind can be
    // opened as an attachment.
    const AgentOutput attachmentOutput{"o.1", "Report", "file", AgentOutputLocator::attachment("attachment.1")};
    const AgentOutput webOutput{"o.2", "Page", "link", AgentOutputLocator::web("https://example.com")};
    const auto snapshot = [&] {
        auto built = agentSnapshot({"work.agent"});
        built.agentWorkByItemID[WorkItemID("work.agent")].outputs = {attachmentOutput, webOutput};
        TaskAttachment attachment;
        attachment.id = AttachmentID("attachment.1");
        // The attachment is also listed on the task itself, since an output only refers to it by
        // id.
        built.attachmentsByWorkItem[WorkItemID("work.agent")] = {attachment};
        return built;
    };
    AgentsFixture f(snapshot());
    auto& agents = f.store.agents();
    EXPECT_EQ(agents.agentTaskAttachments(WorkItemID("work.agent")).size(), 1u);
    EXPECT_TRUE(agents.canOpenAgentOutputAttachment(attachmentOutput, WorkItemID("work.agent")));
    EXPECT_FALSE(agents.canOpenAgentOutputAttachment(webOutput, WorkItemID("work.agent")));
    // Keeps the id and the locator and differs only in its title. It is still turned down: the
    // output has to be one the task reports, and sharing an id with one is not enough.
    AgentOutput foreign = attachmentOutput;
    foreign.title = "Not reported";
    EXPECT_FALSE(agents.canOpenAgentOutputAttachment(foreign, WorkItemID("work.agent")));

    // Starts from another section, so that the switch to the work section made by opening the
    // attachment can be seen.
    f.store.selection().setSelectedNavigation(NavigationSection::headsUp);
    agents.openAgentOutputAttachment(attachmentOutput, WorkItemID("work.agent"));
    EXPECT_EQ(f.store.selection().selectedNavigation(), NavigationSection::work);

    // The snapshot still holds the task, its outputs and the attachment. Giving up the board alone
    // hides them.
    agents.setAgentBoardAcquiredProjectID(std::nullopt);
    EXPECT_TRUE(agents.agentTaskAttachments(WorkItemID("work.agent")).empty()) << "a board that is not ready";
    EXPECT_FALSE(agents.canOpenAgentOutputAttachment(attachmentOutput, WorkItemID("work.agent")));
}

}  // namespace agents_store_tests

namespace agents_store_tests {

// Who the blocked section waits on, as the selected task's detail shows it.
std::optional<std::string> waitingOnPerson(AgentsStore& agents) {
    // A board that is not ready, a board without a selection and a detail without a blocked
    // section all give nothing, so a test has to select the task before it asks.
    const auto* ready = agents.agentBoardDisplay().ready();
    if (ready == nullptr || !ready->selected) return std::nullopt;
    for (const auto& section : ready->selected->detail.sections) {
        if (const auto* blocked = std::get_if<AgentDetailSection::Blocked>(&section.value)) {
            return blocked->blocked.waitingOnPerson;
        }
    }
    return std::nullopt;
}

// The board names whom a blocker waits on as every screen does: apart from a member of
// her name. A member joining under that name changes no task, and the board kept from
// before names her apart all the same.
TEST(AgentsStoreMemo, WhoABlockerWaitsOnIsNamedApartOnceAMemberSharesHerName) {
    WorkspaceSnapshot board = agentSnapshot({"work.agent"}, {"work.human"});
    // The person is added with an e-mail address, which is what sets her apart once the name is no
    // longer enough.
    board.people.insert_or_assign(PersonID("person.mate"), Person{PersonID("person.mate"), "Ann Rivera", "Teammate",
                                                                  std::string("mate@example.com")});
    Blocker held = blocker(PersonID("person.mate"));
    held.kind = BlockerKind::review;
    board.blockers.insert_or_assign(WorkItemID("work.agent"), held);
    AgentsFixture f(std::move(board));
    auto& agents = f.store.agents();
    auto workspace = listedWorkspace();
    // One member already has the person's name, and the first check still expects it plain. at()
    // fails loudly should the fixture's workspace list fewer than two members.
    workspace.members.at(1).displayName = "Ann Rivera";
    f.store.setSharedWorkspaces({workspace});
    agents.selectAgentTask(WorkItemID("work.agent"));
    // U+2068 and U+2069 isolate the name, so that its writing direction cannot reorder the
    // sentence around it.
    EXPECT_EQ(waitingOnPerson(agents), "Waiting on \u2068Ann Rivera\u2069");

    // Differs from the other name only in letter case and still counts as the same, so the address
    // is added.
    workspace.members.at(0).displayName = "ann rivera";
    // Only the workspace list changes here, and no task does. The display kept from the check
    // above must be given up all the same, or the plain name would remain.
    f.store.setSharedWorkspaces({workspace});
    EXPECT_EQ(waitingOnPerson(agents), "Waiting on \u2068Ann Rivera (mate@example.com)\u2069");
}

}  // namespace agents_store_tests
