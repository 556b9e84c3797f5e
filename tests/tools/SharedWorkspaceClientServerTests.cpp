/*
 * Runs the workspace client's calls over HTTP and checks both what the server records and how its
 * answers and failures come back as typed results. Each test builds its own Wire (server, client
 * and main queue), so accounts, logs, clock and scripted faults do not carry over from one test to
 * another. Client calls return tasks that Wire::run drives to their end on the test's thread. Raw
 * requests through server.caller cover sign-up, starting a consent request, scripting faults and
 * sending bodies the typed client would not write. Order matters: an append names the sequence it
 * builds on, and a fault is scripted before the call it should hit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/sync/SharedWriteError.hpp"
#include "core/models/sync/SharedWriteFailureKind.hpp"
#include "core/models/sync/SyncRefreshErrorClassifier.hpp"
#include "core/sync/SharedWorkspaceFailureText.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/SharedWorkspaceWireCases.hpp"
#include "support/TaskRunning.hpp"

// The application's workspace client, over curl, against the development server running
// in this process: what one side sends the other must read, in both directions.
namespace dovede {
namespace shared_workspace_client_server_tests {

using Json = nlohmann::json;
using Error = SharedWorkspaceAPIError;
using ImportKind = WorkspaceImportAPIError::Kind;
using testing::runToEnd;

// Who is acting in a test. The token goes along as the last argument of a client call and decides
// what the server lets through; the userID is what owner, actor and member fields in the answers
// are compared with.
struct Account {
    std::string token;
    UUID userID;
};

// The server started for tests (its fault script on, its delays recorded, not slept) and
// one client per test.
struct Wire {
    // The test's own changes run after the two defaults, so they can override them. The callback
    // is held by value because it can run again after this constructor has returned: the
    // long-listing test restarts the server and counts on its options being set afresh.
    explicit Wire(std::function<void(devserver::DevServerOptions&)> more = {})
        : server([more](devserver::DevServerOptions& options) {
              options.testFaults = true;
              options.sleeper = [](std::chrono::milliseconds) {};
              // Calling an empty std::function throws, and the default argument is an empty one,
              // so it is tested first.
              if (more) more(options);
          }) {}
    testing::InProcessDevServer server;
    ManualMainQueue queue;
    InlineBackgroundExecutor executor;
    // Built from the server's address, the executor and the queue, so it must stay declared after
    // them; members are also destroyed in reverse, which takes the client away first. The address
    // is read once, here: a test that restarts the server makes a new client from the new baseURL
    // instead of going on with this one.
    SharedWorkspaceAPIClient client{server.server->baseURL(), std::make_shared<CurlHTTPTransport>(), executor, queue};

    // Throws instead of asserting, since gtest's ASSERT macros only work in functions returning
    // void; the exception still fails the test. The id is dereferenced straight after parsing, so
    // the sign-up answer must hold a well-formed UUID under user.id.
    Account account(const std::string& email) {
        const auto signedUp = server.caller.signup(email);
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        return {signedUp.body["access_token"], *UUID::parse(signedUp.body["user"]["id"].get<std::string>())};
    }
    // The result of a client call, run to its end on this thread.
    template <typename T>
    T run(Task<T> task) {
        // Only a task that never finishes throws here. T is itself a std::expected for the
        // client's calls, so a refusal by the server comes back as an ordinary value for the test
        // to examine.
        auto result = runToEnd(std::move(task), queue);
        if (!result) throw std::runtime_error("the call did not finish");
        return std::move(*result);
    }
    // Sends a fresh random UUID each time, so two calls for one account make two separate
    // workspaces, which several tests need for a second project. Callers go on to read projects[0]
    // unchecked and so rely on a new workspace arriving with a project.
    SharedWorkspace workspace(const Account& who, ProjectBoardMode mode = ProjectBoardMode::personal) {
        auto created = run(client.createWorkspace({"Launch", mode, UUID::random(), std::nullopt}, who.token));
        if (!created) throw std::runtime_error("create failed");
        return *created;
    }
    // What an agent application's start of an authorization leaves: a pending consent
    // request of the account's, for the project.
    UUID pendingConsent(const Account& who, const SharedWorkspace& workspace, const std::string& app = "Claude Desktop") {
        // Tests depend on these values. The redirect already has a query (state=s1), so what the
        // server adds must follow with "&". The scopes stand in the order in which the consent is
        // expected to list them, and an approval may not go beyond these three: "dovede.complete"
        // is refused for that reason. The kind hint is "claude" whatever app name is passed.
        const Json body = {{"workspace_id", workspace.id.lowercaseString()},
                           {"project_id", workspace.projects[0].id.lowercaseString()},
                           {"client_name", app},
                           {"kind_hint", "claude"},
                           {"redirect_uri", "https://app.example/callback?state=s1"},
                           {"requested_scopes", Json::array({"dovede.report", "dovede.read", "dovede.create"})}};
        const auto started = server.caller.call("POST", "/test/agent-authorizations", body, who.token);
        if (started.status != 200) throw std::runtime_error("authorization refused: " + started.text);
        return *UUID::parse(started.body["authorization_id"].get<std::string>());
    }
    // Scripts how the server answers a coming request that matches the method and begins with the
    // path: "/api/v1/workspaces/" catches the DELETE of one workspace. Without "times" a script is
    // spent by one request, so the next call meets the real server again. Call it right before the
    // request it is meant for; a script left unused could hit a later one.
    void fault(Json script) {
        const auto answer = server.caller.call("POST", "/test/faults", script);
        if (answer.status != 200) throw std::runtime_error("fault refused: " + answer.text);
    }
};

// Each call makes a new command id, so appending two of these with the same title is two commands
// and not one command sent twice. That keeps a refusal in the tests about the sequence, the
// contract or a bound, and not about a repeated id.
WorkspaceCommand createTask(const std::string& title) {
    return WorkspaceCommand::CreateWorkItem{WorkspaceCommandID("command." + UUID::random().lowercaseString()), title,
                                            "", WorkStatus::backlog, ""};
}

// Encodes the event back to JSON to reach the id the server gave the task. It must be given a
// creation event; for another kind there is no id under these keys and the conversion to a string
// throws. Callers pass the first event of an append of createTask, so they rely on the creation
// coming first.
std::string createdItemID(const SharedWorkspaceEventEnvelope& envelope) {
    return json::Codec<WorkspaceEvent>::encode(envelope.payload)["workItemCreated"]["item"]["id"];
}

// A listing that succeeded and holds nothing.
template <typename List>
void expectEmptyListing(const std::expected<List, Error>& listed) {
    // Stops before an error is dereferenced as a listing. In a helper an ASSERT returns from the
    // helper alone, so the calling test is marked as failed but still runs on.
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->empty());
}

// Folds a result to one number so refusals can be compared by status: 200 stands for success
// whatever the server's exact status was, and -1 for an error that is not Error::Server. A dropped
// connection, being an Error::Transport, gives -1 and so never passes for an expected 404.
template <typename T>
std::int64_t serverStatus(const std::expected<T, Error>& result) {
    if (result) return 200;
    const auto* server = std::get_if<Error::Server>(&result.error().value);
    return server ? server->statusCode : -1;
}

// Follows one log from its first append to a deleted and restored workspace. The later steps lean
// on the earlier ones: the stale append needs the first one recorded, and the final listing
// compares the log with exactly what that first append answered.
TEST(SharedWorkspaceClientAgainstDevServer, WorkspacesAndTheirEventsRoundTrip) {
    Wire wire;
    const Account ann = wire.account("ann@example.com");
    const SharedWorkspace created = wire.workspace(ann, ProjectBoardMode::collective);
    ASSERT_EQ(created.projects.size(), 1u);
    EXPECT_EQ(created.ownerUserID, ann.userID);
    EXPECT_EQ(created.role, SharedWorkspaceRole::owner);
    EXPECT_EQ(created.projects[0].boardMode, ProjectBoardMode::collective);
    // The starting contract follows the board mode: 3 for this collective project, 2 for the
    // personal one shared further down.
    EXPECT_EQ(created.projects[0].eventContractVersion, 3);
    const UUID W = created.id;
    const UUID P = created.projects[0].id;

    // The local project's id travels with the request and comes back as clientProjectID, which
    // ties the server's project to the one on the device. Sharing makes a workspace of its own,
    // hence two in the listing that follows.
    ShareLocalProjectRequest share{"Shared", {ProjectID("local.1"), "Garden", std::nullopt, std::nullopt}, {},
                                   std::nullopt, ProjectBoardMode::personal};
    const auto shared = wire.run(wire.client.shareLocalProject(share, ann.token));
    ASSERT_TRUE(shared) << "share-local-project";
    ASSERT_FALSE(shared->projects.empty());
    EXPECT_EQ(shared->projects[0].clientProjectID, ProjectID("local.1"));
    EXPECT_EQ(shared->projects[0].eventContractVersion, 2);
    const auto listed = wire.run(wire.client.listWorkspaces(ann.token));
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->size(), 2u);

    const auto first = wire.run(wire.client.appendCommand(W, P, 0, createTask("Plan"), ProjectBoardMode::collective, ann.token));
    ASSERT_TRUE(first);
    ASSERT_FALSE(first->events.empty());
    EXPECT_EQ(first->events.front().serverSequence, 1);
    EXPECT_EQ(first->events.front().actorUserID, ann.userID);
    // A command may turn into more than one event, so the next base is the answer's latestSequence
    // and not simply 1. The append above started from base 0 and its first event is number 1.
    EXPECT_EQ(first->latestSequence, first->events.back().serverSequence);
    // A base behind the log is stale, and the answer says how far the log is.
    const auto stale = wire.run(wire.client.appendCommand(W, P, 0, createTask("Again"), ProjectBoardMode::collective, ann.token));
    EXPECT_EQ(stale, std::unexpected(Error::staleSequence(first->latestSequence)));
    // The personal contract on a collective board is refused, not recorded.
    const auto wrongContract = wire.run(wire.client.appendCommand(W, P, first->latestSequence, createTask("Personal"),
                                                                  ProjectBoardMode::personal, ann.token));
    // This append used the up-to-date base, so being stale cannot be what refused it; only the
    // board mode differs from the append that succeeded.
    EXPECT_FALSE(wrongContract);

    const auto events = wire.run(wire.client.listEvents(W, P, 0, ProjectBoardMode::collective, ann.token));
    ASSERT_TRUE(events);
    // Equality with the first answer also shows that neither the stale append nor the one under
    // the wrong contract left an event behind.
    EXPECT_EQ(*events, first->events);
    // The sequence passed is exclusive: asking from the last event's own number yields nothing,
    // while 0 yields the whole log.
    expectEmptyListing(wire.run(wire.client.listEvents(W, P, first->latestSequence, ann.token)));

    // Deleted, the workspace answers as deleted; restored, it is live again.
    ASSERT_TRUE(wire.run(wire.client.deleteWorkspace(W, ann.token)));
    EXPECT_EQ(wire.run(wire.client.listEvents(W, P, 0, ann.token)), std::unexpected(Error::workspaceDeleted()));
    const auto restored = wire.run(wire.client.restoreWorkspace(W, ann.token));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->deletedAt, std::nullopt);
    EXPECT_TRUE(wire.run(wire.client.listEvents(W, P, 0, ann.token)));
}

// Takes one workspace from a single owner to another: invite, accept, transfer, leave. Each step
// uses the standing the one before it gave, so they cannot be reordered; bo must have joined
// before the ownership goes to him.
TEST(SharedWorkspaceClientAgainstDevServer, MembersJoinHandOverAndLeave) {
    Wire wire;
    const Account ann = wire.account("ann@example.com");
    const Account bo = wire.account("bo@example.com");
    const SharedWorkspace workspace = wire.workspace(ann);

    const auto invite = wire.run(wire.client.createInvite(workspace.id, " Bo@Example.com ", ann.token));
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->invitedEmail, "bo@example.com");
    EXPECT_EQ(invite->status, "pending");
    const auto pending = wire.run(wire.client.listPendingInvites(bo.token));
    ASSERT_TRUE(pending);
    ASSERT_EQ(pending->size(), 1u);
    EXPECT_EQ(pending->front().id, invite->id);
    const auto joined = wire.run(wire.client.acceptInvite(invite->id, bo.token));
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->id, workspace.id);
    EXPECT_EQ(joined->role, SharedWorkspaceRole::member);
    EXPECT_FALSE(joined->projects.empty());
    EXPECT_EQ(joined->members.size(), 2u);

    // The owner hears of the new member and can mark it read.
    const auto notes = wire.run(wire.client.listNotifications(ann.token));
    ASSERT_TRUE(notes);
    ASSERT_FALSE(notes->empty());
    const auto read = wire.run(wire.client.markNotificationRead(notes->front().id, ann.token));
    ASSERT_TRUE(read);
    EXPECT_NE(read->readAt, std::nullopt);

    // The transfer leaves ann in the workspace, no longer its owner; that she can still leave it
    // below depends on this.
    ASSERT_TRUE(wire.run(wire.client.transferOwnership(workspace.id, bo.userID, false, ann.token)));
    const auto afterTransfer = wire.run(wire.client.listWorkspaces(bo.token));
    ASSERT_TRUE(afterTransfer);
    ASSERT_EQ(afterTransfer->size(), 1u);
    EXPECT_EQ(afterTransfer->front().ownerUserID, bo.userID);
    EXPECT_EQ(afterTransfer->front().role, SharedWorkspaceRole::owner);

    ASSERT_TRUE(wire.run(wire.client.leaveWorkspace(workspace.id, ann.token)));
    expectEmptyListing(wire.run(wire.client.listWorkspaces(ann.token)));
}

// One team carries the whole test: it gains a second owner, takes a workspace over, gives it back,
// and is finally deleted. The workspace is created only once bo is in the team, and he is never
// invited to it directly, so whatever he can do there comes from the team.
TEST(SharedWorkspaceClientAgainstDevServer, TeamsAndTeamOwnedWorkspaces) {
    Wire wire;
    const Account ann = wire.account("ann@example.com");
    const Account bo = wire.account("bo@example.com");
    const auto team = wire.run(wire.client.createTeam("Core", UUID::random(), ann.token));
    ASSERT_TRUE(team);
    EXPECT_EQ(team->name, "Core");
    EXPECT_EQ(team->role, SharedWorkspaceRole::owner);

    const auto invite = wire.run(wire.client.createTeamInvite(team->id, "bo@example.com", ann.token));
    ASSERT_TRUE(invite);
    const auto pending = wire.run(wire.client.listPendingTeamInvites(bo.token));
    ASSERT_TRUE(pending);
    ASSERT_EQ(pending->size(), 1u);
    const auto joined = wire.run(wire.client.acceptTeamInvite(invite->id, bo.token));
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->role, SharedWorkspaceRole::member);
    // Needed for the end of the test: ann can leave the team there only because bo is an owner
    // too.
    const auto promoted = wire.run(wire.client.updateTeamMemberRole(team->id, bo.userID, SharedWorkspaceRole::owner, ann.token));
    ASSERT_TRUE(promoted);
    const auto policy = wire.run(wire.client.updateTeamCreationPolicy(team->id, TeamCreationPolicy::everyone, ann.token));
    ASSERT_TRUE(policy);
    EXPECT_EQ(policy->projectCreationPolicy, TeamCreationPolicy::everyone);
    // No company exists here to link to; unlinking an unlinked team answers the team.
    EXPECT_EQ(wire.run(wire.client.linkTeamToCompany(team->id, ann.token)),
              std::unexpected(Error::server(409, "No company is available to link this team to.")));
    const auto unlinked = wire.run(wire.client.unlinkTeamFromCompany(team->id, ann.token));
    ASSERT_TRUE(unlinked);
    EXPECT_EQ(unlinked->companyLink, CompanyLinkState::unlinked());

    // A workspace moved under the team: its members reach it through the team.
    const SharedWorkspace workspace = wire.workspace(ann);
    const UUID P = workspace.projects[0].id;
    const auto moved = wire.run(wire.client.moveWorkspaceOwner(workspace.id, team->id, false, ann.token));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->workspaceID, workspace.id);
    EXPECT_EQ(moved->ownerTeamID, team->id);
    // Bo holds no membership of his own that he could give up; his access lasts as long as the
    // team owns the workspace. The refusal is therefore its own error, and the listing after it
    // shows he can still read the project.
    EXPECT_EQ(wire.run(wire.client.leaveWorkspace(workspace.id, bo.token)), std::unexpected(Error::teamGrantHolds()));
    const auto reached = wire.run(wire.client.listEvents(workspace.id, P, 0, bo.token));
    EXPECT_TRUE(reached);

    // Moving it back to one account drops its remote attachments, so it must be confirmed.
    const auto task = wire.run(wire.client.appendCommand(workspace.id, P, 0, createTask("Plan"), ann.token));
    ASSERT_TRUE(task);
    // The declared size of 3 matches the three bytes "abc" uploaded below. The upload is then
    // completed, so the workspace holds one attachment when the move back is tried.
    const auto upload = wire.run(wire.client.createAttachmentUpload(
        workspace.id, P, {WorkItemID(createdItemID(task->events.front())), "a.txt", "text/plain", 3, std::nullopt, std::nullopt},
        ann.token));
    ASSERT_TRUE(upload);
    ASSERT_TRUE(wire.run(wire.client.uploadAttachmentData("abc", *upload)));
    ASSERT_TRUE(wire.run(wire.client.completeAttachmentUpload(workspace.id, P, upload->uploadID, ann.token)));
    // The flag confirms the loss of attachments. Without it the move is refused, although the
    // earlier move to the team went through with the same false. With true the move goes ahead and
    // reports 1, the single attachment completed above.
    EXPECT_EQ(wire.run(wire.client.moveWorkspaceOwner(workspace.id, std::nullopt, false, ann.token)),
              std::unexpected(Error::downgradeDeletesAttachments()));
    const auto back = wire.run(wire.client.moveWorkspaceOwner(workspace.id, std::nullopt, true, ann.token));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ownerTeamID, std::nullopt);
    EXPECT_EQ(back->attachmentsDeleted, 1);
    // Handing the workspace back leaves the team as it was, with both its members.
    const auto teams = wire.run(wire.client.listTeams(bo.token));
    ASSERT_TRUE(teams);
    ASSERT_EQ(teams->size(), 1u);
    EXPECT_EQ(teams->front().members.size(), 2u);

    // Two owners: one may leave; the last may not.
    ASSERT_TRUE(wire.run(wire.client.leaveTeam(team->id, ann.token)));
    EXPECT_EQ(wire.run(wire.client.leaveTeam(team->id, bo.token)), std::unexpected(Error::lastTeamOwner()));
    // The last owner, who was just refused leaving, can still end the team by deleting it.
    ASSERT_TRUE(wire.run(wire.client.deleteTeam(team->id, bo.token)));
    expectEmptyListing(wire.run(wire.client.listTeams(bo.token)));
}

// Three areas that share one account and one workspace: declared absences, agent reporting
// switched on for a project, and the momentum views. The checks before and after enabling depend
// on their order, as a new project starts with reporting off.
TEST(SharedWorkspaceClientAgainstDevServer, AvailabilityAgentsAndMomentum) {
    Wire wire;
    const Account ann = wire.account("ann@example.com");
    const SharedWorkspace workspace = wire.workspace(ann);
    const UUID P = workspace.projects[0].id;

    AvailabilityDeclarationRequest away{AvailabilityKind::holiday, AvailabilityMode::unavailable,
                                        CalendarDay{2026, 8, 3}, CalendarDay{2026, 8, 14}};
    const auto declared = wire.run(wire.client.declareAvailability(away, ann.token));
    ASSERT_TRUE(declared);
    EXPECT_EQ(declared->userID, ann.userID);
    EXPECT_EQ(declared->startsOn, away.startsOn);
    // The same request object is reused for the change, so the dates stay and only kind and mode
    // differ.
    away.kind = AvailabilityKind::workTravel;
    away.availability = AvailabilityMode::limited;
    const auto changed = wire.run(wire.client.changeAvailability(declared->id, away, ann.token));
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->kind, AvailabilityKind::workTravel);
    const auto mine = wire.run(wire.client.listMyAvailability(ann.token));
    ASSERT_TRUE(mine);
    // One entry, equal to the changed one: a change replaces the declaration under its id and does
    // not add another beside it.
    EXPECT_EQ(*mine, std::vector{*changed});
    const auto team = wire.run(wire.client.listWorkspaceAvailability(workspace.id, ann.token));
    ASSERT_TRUE(team);
    ASSERT_EQ(team->size(), 1u);
    EXPECT_EQ(team->front().email, "ann@example.com");
    ASSERT_TRUE(wire.run(wire.client.removeAvailability(declared->id, ann.token)));
    expectEmptyListing(wire.run(wire.client.listMyAvailability(ann.token)));

    const auto before = wire.run(wire.client.agentEnablement(workspace.id, P, ann.token));
    ASSERT_TRUE(before);
    EXPECT_FALSE(before->enabled);
    EXPECT_TRUE(before->eligible);
    const auto enabled = wire.run(wire.client.enableAgentReporting(workspace.id, P, ann.token));
    ASSERT_TRUE(enabled);
    // Reporting needs a newer event contract than a project starts with, so enabling it raises the
    // version. The check is a lower bound, which a later contract would still meet.
    EXPECT_GE(enabled->eventContractVersion, 5);
    const auto after = wire.run(wire.client.agentEnablement(workspace.id, P, ann.token));
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->enabled);

    // A task without agent work is not found; a project without agent reporting says so
    // in the code the app acts on.
    const auto revision = wire.run(wire.client.readAgentTaskRevision(workspace.id, P, "task/1", ann.token));
    ASSERT_FALSE(revision);
    // Both refusals here have status 404, so only the code tells a missing task from a project
    // without reporting; comparing the status alone would let one pass for the other. The task id
    // contains a slash, which would split a URL path if it went out unescaped.
    EXPECT_EQ(revision.error(), (AgentOperationError{AgentOperationRefusal{404, std::string("AGENT_TASK_NOT_FOUND")}}));
    // Reporting is enabled per project: this second workspace of the same account still has it
    // off, although it was switched on for the first.
    const SharedWorkspace off = wire.workspace(ann);
    const auto unavailable = wire.run(wire.client.readAgentTaskRevision(off.id, off.projects[0].id, "task/1", ann.token));
    ASSERT_FALSE(unavailable);
    EXPECT_EQ(unavailable.error(),
              (AgentOperationError{AgentOperationRefusal{404, std::string("AGENT_TASKS_UNAVAILABLE")}}));
    EXPECT_EQ(serverStatus(wire.run(wire.client.disconnectAgentConnection(UUID::random(), ann.token))), 404);
    expectEmptyListing(wire.run(wire.client.listPendingCompanyInvitations(ann.token)));
    EXPECT_EQ(serverStatus(wire.run(wire.client.acceptCompanyInvitation(UUID::random(), UUID::random(), ann.token))), 404);

    const auto momentum = wire.run(wire.client.worldModelMomentum(workspace.id, P, std::nullopt, ann.token));
    ASSERT_TRUE(momentum);
    // Each view's outcome is an HTTP-style status number.
    ASSERT_EQ(momentum->privacy.size(), 3u);
    // The size is asserted beforehand because a loop over an empty map would pass without checking
    // a view.
    for (const auto& [view, status] : momentum->privacy) EXPECT_EQ(status.statusCode, 200) << view;
    // A whole number of seconds, so the comparison for equality below holds even if the time
    // travels without fractions.
    const auto asOf = Instant::fromUnixSeconds(1'760'000'000.0);
    const auto dated = wire.run(wire.client.worldModelMomentum(workspace.id, P, asOf, ann.token));
    ASSERT_TRUE(dated);
    EXPECT_EQ(dated->asOf, asOf);
}

// The usual approval. Its default scopes are part of what pendingConsent asks for and include
// dovede.read, without which the server refuses a decision. The label is the one the tests later
// expect on both the connection and its agent.
AgentConsentDecision approval(std::vector<std::string> scopes = {"dovede.read", "dovede.report"},
                              AgentConnectionClientKind kind = AgentConnectionClientKind::claude) {
    return AgentConsentDecision::make(true, kind, std::move(scopes), "Claude on Launch");
}

// Walks a consent request through refusal, approval, reconnection, decline and disconnection. The
// listings build on each other: `connection` points into `listed`, and its id is compared again
// after the second approval and used for the disconnect, so `listed` has to stay alive and
// unchanged.
TEST(SharedWorkspaceClientAgainstDevServer, ConsentMakesAConnectionThatOnlyItsAccountSees) {
    Wire wire;
    const Account ann = wire.account("ann@example.com");
    const Account eve = wire.account("eve@example.com");
    const SharedWorkspace workspace = wire.workspace(ann);
    const UUID P = workspace.projects[0].id;
    auto& c = wire.client;

    const UUID first = wire.pendingConsent(ann, workspace);
    const auto consent = wire.run(c.readAgentConsent(first, ann.token));
    ASSERT_TRUE(consent);
    EXPECT_EQ(consent->authorizationID, first);
    EXPECT_EQ(consent->client.name, "Claude Desktop");
    EXPECT_EQ(consent->client.kindHint, AgentConnectionClientKind::claude);
    EXPECT_EQ(consent->client.redirectHost, "app.example");
    EXPECT_EQ(consent->project.workspaceID, workspace.id);
    EXPECT_EQ(consent->project.projectID, P);
    EXPECT_EQ(consent->project.name, workspace.projects[0].name);
    EXPECT_EQ(consent->requestedScopes, (std::vector<std::string>{"dovede.report", "dovede.read", "dovede.create"}));
    EXPECT_EQ(consent->persistence.inactivityDays, 30);
    EXPECT_TRUE(consent->reconnects.empty());
    // The server runs on a clock of its own that tests can move, so expiry is measured against
    // that and not against system time. The same instant is passed to the callback's url() further
    // down.
    const Instant now = Instant::fromUnixSeconds(wire.server.now.load());
    EXPECT_GT(consent->expiresAt, now);

    // Another account, even one that could reach the project, sees nothing of it.
    EXPECT_EQ(serverStatus(wire.run(c.readAgentConsent(first, eve.token))), 404);
    EXPECT_EQ(serverStatus(wire.run(c.decideAgentConsent(first, approval(), eve.token))), 404);

    // A permission beyond the request, or none to read, is refused and decides nothing.
    EXPECT_EQ(serverStatus(wire.run(c.decideAgentConsent(first, approval({"dovede.read", "dovede.complete"}), ann.token))), 422);
    // Reporting without reading is refused although the app did ask for it. Together with the case
    // above, where dovede.complete was not in the request, the rule is: a subset of the requested
    // scopes that contains dovede.read.
    EXPECT_EQ(serverStatus(wire.run(c.decideAgentConsent(first, approval({"dovede.report"}), ann.token))), 422);
    const auto callback = wire.run(c.decideAgentConsent(first, approval(), ann.token));
    ASSERT_TRUE(callback);
    ASSERT_TRUE(callback->url(now));
    EXPECT_TRUE(callback->url(now)->starts_with("https://app.example/callback?state=s1&code="));
    // The callback is good up to its expiry but not at it: at expiresAt itself there is no URL any
    // more. The "&code=" above follows the query that the app's redirect address already had.
    EXPECT_EQ(callback->url(callback->expiresAt), std::nullopt);
    // Decided once: neither read nor decided again.
    EXPECT_EQ(serverStatus(wire.run(c.readAgentConsent(first, ann.token))), 409);
    // The status is 409 here, not the 404 a stranger gets: the account that owns the request
    // learns that it was already decided.
    EXPECT_EQ(serverStatus(wire.run(c.decideAgentConsent(first, approval(), ann.token))), 409);

    const auto listed = wire.run(c.listAgentConnections(std::nullopt, ann.token));
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    const AgentConnection& connection = listed->front();
    EXPECT_EQ(connection.clientKind, AgentConnectionClientKind::claude);
    // Approving is not yet a working connection; until the app has proved itself, it is listed as
    // awaiting verification.
    EXPECT_EQ(connection.status, AgentConnectionStatus::awaitingVerification);
    EXPECT_EQ(connection.label, "Claude on Launch");
    ASSERT_TRUE(connection.agent);
    EXPECT_EQ(connection.agent->label, "Claude on Launch");
    EXPECT_EQ(connection.workspaceID, workspace.id);
    EXPECT_EQ(connection.projectID, P);
    // The connection holds what was approved, not what was requested: dovede.create was asked for
    // and is missing here.
    EXPECT_EQ(connection.scopes, (std::vector<std::string>{"dovede.read", "dovede.report"}));
    EXPECT_EQ(wire.run(c.listAgentConnections(P, ann.token)), listed);
    // The new workspace is made inside the call, so its project cannot have a connection; the
    // filter by project must therefore leave out the one listed above.
    expectEmptyListing(wire.run(c.listAgentConnections(wire.workspace(ann).projects[0].id, ann.token)));
    expectEmptyListing(wire.run(c.listAgentConnections(std::nullopt, eve.token)));

    // The same app asking again reconnects its agent instead of adding one.
    const UUID second = wire.pendingConsent(ann, workspace);
    const auto again = wire.run(c.readAgentConsent(second, ann.token));
    ASSERT_TRUE(again);
    const auto reconnect = again->reconnect(AgentConnectionClientKind::claude);
    ASSERT_TRUE(reconnect);
    EXPECT_EQ(reconnect->connectionID, connection.id);
    EXPECT_EQ(reconnect->agentID, connection.agent->agentID);
    EXPECT_TRUE(reconnect->signsOut);
    ASSERT_TRUE(wire.run(c.decideAgentConsent(second, approval({"dovede.read"}), ann.token)));
    const auto renewed = wire.run(c.listAgentConnections(P, ann.token));
    ASSERT_TRUE(renewed);
    ASSERT_EQ(renewed->size(), 1u);
    EXPECT_EQ(renewed->front().id, connection.id);
    // The new approval replaces the scopes and does not merge them. The connection had read and
    // report, the second decision grants read alone, and report is gone while the connection's id
    // stays the same.
    EXPECT_EQ(renewed->front().scopes, std::vector<std::string>{"dovede.read"});

    // A decline returns to the app with the refusal and connects nothing.
    const UUID third = wire.pendingConsent(ann, workspace, "Other Helper");
    // A decline carries neither scopes nor a label, so the rules for an approval cannot apply to
    // it. The app gets error=access_denied on its redirect address in place of a code.
    const auto declined = wire.run(c.decideAgentConsent(
        third, AgentConsentDecision::make(false, AgentConnectionClientKind::other, {}, ""), ann.token));
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->redirectTo, "https://app.example/callback?state=s1&error=access_denied");
    EXPECT_EQ(wire.run(c.listAgentConnections(P, ann.token)), renewed);

    // Disconnected, it is listed as such, and another account cannot disconnect it.
    EXPECT_EQ(serverStatus(wire.run(c.disconnectAgentConnection(connection.id, eve.token))), 404);
    ASSERT_TRUE(wire.run(c.disconnectAgentConnection(connection.id, ann.token)));
    const auto ended = wire.run(c.listAgentConnections(P, ann.token));
    ASSERT_TRUE(ended);
    ASSERT_EQ(ended->size(), 1u);
    EXPECT_EQ(ended->front().status, AgentConnectionStatus::disconnected);
    EXPECT_NE(ended->front().revokedAt, std::nullopt);
    // A request made after the disconnect offers nothing to reconnect, so approving it would not
    // revive the ended connection.
    const auto afterEnd = wire.run(c.readAgentConsent(wire.pendingConsent(ann, workspace), ann.token));
    ASSERT_TRUE(afterEnd);
    EXPECT_TRUE(afterEnd->reconnects.empty());
}

// Bo is a member, eve is an outsider and ann is the owner; the same calls are made as each of
// them, and again after bo has left. The order is needed: one of bo's requests is approved and one
// left pending before he leaves, to show what becomes of both.
TEST(SharedWorkspaceClientAgainstDevServer, ConsentAndConnectionsFollowTheProjectsReach) {
    Wire wire;
    const Account ann = wire.account("ann@example.com");
    const Account bo = wire.account("bo@example.com");
    const Account eve = wire.account("eve@example.com");
    const SharedWorkspace workspace = wire.workspace(ann);
    const UUID W = workspace.id;
    const UUID P = workspace.projects[0].id;
    auto& c = wire.client;
    const auto invite = wire.run(c.createInvite(W, "bo@example.com", ann.token));
    ASSERT_TRUE(invite);
    ASSERT_TRUE(wire.run(c.acceptInvite(invite->id, bo.token)));

    // While reporting is off nobody reads the setup; then every member does, nobody else.
    EXPECT_EQ(serverStatus(wire.run(c.agentConnectionSetup(W, P, bo.token))), 409);
    ASSERT_TRUE(wire.run(c.enableAgentReporting(W, P, ann.token)));
    const auto setup = wire.run(c.agentConnectionSetup(W, P, bo.token));
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->projectName, workspace.projects[0].name);
    EXPECT_EQ(setup->serverName, "dovede");
    // The address an agent uses is the project's own, ending with the project id in lowercase, so
    // the setup of one project cannot serve for another.
    EXPECT_TRUE(setup->mcpURL.ends_with(P.lowercaseString()));
    EXPECT_FALSE(setup->clients.at("claude").empty());
    EXPECT_EQ(setup->installURL(AgentConnectionClientKind::claude), std::nullopt);
    EXPECT_EQ(serverStatus(wire.run(c.agentConnectionSetup(W, P, eve.token))), 403);
    // Ann's own workspace paired with eve's project: belonging to the workspace is not enough, the
    // project has to be within reach as well. Refusals here are 403, while a consent request that
    // is not the caller's answers 404.
    EXPECT_EQ(serverStatus(wire.run(c.agentConnectionSetup(W, wire.workspace(eve).projects[0].id, ann.token))), 403);

    // A member's own request; after leaving, it can no longer be decided, and the
    // connection made before reports that its project is out of reach.
    const UUID before = wire.pendingConsent(bo, workspace);
    ASSERT_TRUE(wire.run(c.decideAgentConsent(before, approval(), bo.token)));
    const UUID pending = wire.pendingConsent(bo, workspace);
    // Even the workspace's owner cannot see a member's request; it belongs to the account it was
    // started for.
    EXPECT_EQ(serverStatus(wire.run(c.readAgentConsent(pending, ann.token))), 404);
    ASSERT_TRUE(wire.run(c.leaveWorkspace(W, bo.token)));
    EXPECT_EQ(serverStatus(wire.run(c.readAgentConsent(pending, bo.token))), 404);
    EXPECT_EQ(serverStatus(wire.run(c.decideAgentConsent(pending, approval(), bo.token))), 404);
    const auto listed = wire.run(c.listAgentConnections(std::nullopt, bo.token));
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->front().status, AgentConnectionStatus::projectAccessRemoved);
    // The connection stays in bo's list so that he can see what happened to it, but the project's
    // name is withheld now that he has no access.
    EXPECT_EQ(listed->front().projectName, std::nullopt);

    // A request decided after it expired is refused, and connects nothing.
    const UUID late = wire.pendingConsent(ann, workspace);
    // Moves the server's clock on by 11 * 60 = 660 seconds without waiting, which is past the life
    // of a request. The request has to be made before this line, or it would get its expiry from
    // the moved clock and still be open.
    wire.server.now += 11 * 60;
    EXPECT_EQ(serverStatus(wire.run(c.decideAgentConsent(late, approval(), ann.token))), 410);
    expectEmptyListing(wire.run(c.listAgentConnections(P, ann.token)));
}

// Sends raw JSON, since the typed client would not produce most of these bodies. One request
// serves for all the refusals and is approved at the end, so a refusal that decided it by mistake
// would make the final approval fail.
TEST(SharedWorkspaceClientAgainstDevServer, ADecisionTheServerCannotReadDecidesNothing) {
    Wire wire;
    const Account ann = wire.account("ann@example.com");
    const SharedWorkspace workspace = wire.workspace(ann);
    const UUID consent = wire.pendingConsent(ann, workspace);
    const std::string path = "/api/v1/agent-connections/authorizations/" + consent.lowercaseString() + "/decision";
    const Json approve = {{"decision", "approve"}, {"client_kind", "claude"}, {"scopes", Json::array({"dovede.read"})},
                          {"new_agent_label", "Scout"}};
    std::string longest;
    // A two-byte UTF-8 character taken 255 times: 255 characters in 510 bytes. It is accepted
    // below, while one "x" more, 256 characters, is refused, so the limit counts characters and
    // not bytes.
    for (int i = 0; i < 255; ++i) longest += "\xC3\xA9";
    struct Case {
        std::string name;
        std::function<void(Json&)> change;
    };
    // Each case spoils one field of a valid approval, so its refusal can only come from that
    // field. The missing and the wrongly typed or spelled values have to give the same code,
    // INVALID_DECISION.
    const std::vector<Case> refused = {
        {"no decision", [](Json& j) { j.erase("decision"); }},
        {"another word", [](Json& j) { j["decision"] = "maybe"; }},
        {"decision in capitals", [](Json& j) { j["decision"] = "APPROVE"; }},
        {"no kind", [](Json& j) { j.erase("client_kind"); }},
        {"kind in capitals", [](Json& j) { j["client_kind"] = "Claude"; }},
        {"permissions not a list", [](Json& j) { j["scopes"] = "dovede.read"; }},
        {"a permission not text", [](Json& j) { j["scopes"] = Json::array({"dovede.read", 7}); }},
        {"name blank", [](Json& j) { j["new_agent_label"] = "   "; }},
        {"name missing", [](Json& j) { j.erase("new_agent_label"); }},
        {"name too long", [&](Json& j) { j["new_agent_label"] = longest + "x"; }},
        {"name across lines", [](Json& j) { j["new_agent_label"] = "Scout\nAdmin"; }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case; changing `approve` itself would pile the changes up, and a
        // later case could be refused for an earlier one's reason.
        Json body = approve;
        c.change(body);
        const auto answer = wire.server.caller.call("POST", path, body, ann.token);
        EXPECT_EQ(answer.status, 422);
        EXPECT_EQ(answer.body["detail"]["code"], "INVALID_DECISION");
    }
    EXPECT_EQ(wire.server.caller.call("POST", path, Json::array(), ann.token).status, 422);
    // Still pending: the longest name and a permission given twice are fine.
    Json body = approve;
    // With the three spaces this is 258 characters, yet it passes: the name is trimmed before it
    // is measured, and the label listed below is the trimmed one. The repeated scope is kept once.
    body["new_agent_label"] = "  " + longest + " ";
    body["scopes"] = Json::array({"dovede.read", "dovede.read"});
    const auto accepted = wire.server.caller.call("POST", path, body, ann.token);
    ASSERT_EQ(accepted.status, 200) << accepted.text;
    const auto listed = wire.run(wire.client.listAgentConnections(std::nullopt, ann.token));
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->front().label, longest);
    EXPECT_EQ(listed->front().scopes, std::vector<std::string>{"dovede.read"});
}

// Puts four operations through the same series of failures, so that each is shown to read them
// alike. A new agent connection operation can join by adding a row to the table.
TEST(SharedWorkspaceClientAgainstDevServer, TheAgentConnectionOperationsReadTheirFailures) {
    Wire wire;
    const Account ann = wire.account("ann@example.com");
    const SharedWorkspace workspace = wire.workspace(ann);
    const UUID consent = wire.pendingConsent(ann, workspace);
    using Outcome = std::expected<void, Error>;
    // Drops the value and keeps the error, so calls with different result types fit into one table
    // and compare with the same expected errors.
    auto outcome = [](const auto& result) { return result ? Outcome{} : Outcome{std::unexpected(result.error())}; };
    struct Operation {
        std::string method;
        std::string path;
        std::function<Outcome(const std::string& token)> call;
    };
    // The path is what the scripted fault is matched with, the call is what should run into it; a
    // wrong path would let the call reach the real server. The first two end in a slash because
    // the request's id follows.
    const std::vector<Operation> operations = {
        {"GET", "/api/v1/agent-connections/authorizations/",
         [&](const std::string& t) { return outcome(wire.run(wire.client.readAgentConsent(consent, t))); }},
        {"POST", "/api/v1/agent-connections/authorizations/",
         [&](const std::string& t) { return outcome(wire.run(wire.client.decideAgentConsent(consent, approval(), t))); }},
        {"GET", "/api/v1/agent-connections",
         [&](const std::string& t) { return outcome(wire.run(wire.client.listAgentConnections(std::nullopt, t))); }},
        {"GET", "/api/v1/agent-connections/setup",
         [&](const std::string& t) {
             return outcome(wire.run(wire.client.agentConnectionSetup(workspace.id, workspace.projects[0].id, t)));
         }},
    };
    const auto isTransport = [](const Outcome& r) { return !r && std::holds_alternative<Error::Transport>(r.error().value); };
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.method + " " + operation.path);
        const Json at = {{"method", operation.method}, {"path", operation.path}};
        auto script = [&](Json fault) {
            // Adds the operation's method and path to the fault, so the scripts below state only
            // the failure itself.
            fault.update(at);
            wire.fault(fault);
        };
        // The known code turns a 410 into the typed workspaceDeleted error, while the 503 after
        // it, which has no code, stays a server error with its status and message. An unreadable
        // body, an empty answer and a dropped connection all count as transport failures, because
        // these calls need an answer to read.
        script({{"status", 410}, {"code", "WORKSPACE_DELETED"}, {"message", "Gone."}});
        EXPECT_EQ(operation.call(ann.token), std::unexpected(Error::workspaceDeleted()));
        script({{"status", 503}, {"message", "Down for a moment."}});
        EXPECT_EQ(operation.call(ann.token), std::unexpected(Error::server(503, "Down for a moment.")));
        script({{"garbled", true}});
        EXPECT_TRUE(isTransport(operation.call(ann.token)));
        script({{"no_content", true}});
        EXPECT_TRUE(isTransport(operation.call(ann.token)));
        script({{"drop", true}});
        EXPECT_TRUE(isTransport(operation.call(ann.token)));
        // The fault before this was spent by its own call, so the 401 comes from the server
        // itself, for a missing token.
        EXPECT_EQ(serverStatus(operation.call("")), 401);
    }
    // None of the scripted failures decided the request.
    EXPECT_TRUE(wire.run(wire.client.readAgentConsent(consent, ann.token)));
}

// Follows one file through its stages: announce the upload, send the bytes, complete it, fetch a
// link, download, delete. Completing and downloading use ids and links from earlier answers, so
// each stage needs the one before it.
TEST(SharedWorkspaceClientAgainstDevServer, AttachmentsTravelThroughThePresignedPath) {
    Wire wire;
    const Account ann = wire.account("ann@example.com");
    const SharedWorkspace workspace = wire.workspace(ann);
    const UUID W = workspace.id;
    const UUID P = workspace.projects[0].id;
    const auto task = wire.run(wire.client.appendCommand(W, P, 0, createTask("Plan"), ann.token));
    ASSERT_TRUE(task);
    const WorkItemID item(createdItemID(task->events.front()));

    // Every byte value, so nothing on the way treats the file as text.
    std::string bytes;
    // 768 bytes, each value from 0 to 255 three times. That includes zero bytes and sequences that
    // are not valid UTF-8, which a text conversion on either side would cut short or change.
    for (int i = 0; i < 3 * 256; ++i) bytes.push_back(static_cast<char>(i % 256));
    const AttachmentUploadCreateRequest request{item, "plan v1.pdf", "application/pdf",
                                                static_cast<std::int64_t>(bytes.size()), std::nullopt, std::nullopt};
    const auto upload = wire.run(wire.client.createAttachmentUpload(W, P, request, ann.token));
    ASSERT_TRUE(upload);
    // Not complete before its bytes are there.
    EXPECT_FALSE(wire.run(wire.client.completeAttachmentUpload(W, P, upload->uploadID, ann.token)));
    // The upload survives the attempt to complete it too early: its id is completed after the
    // bytes have arrived.
    ASSERT_TRUE(wire.run(wire.client.uploadAttachmentData(bytes, *upload)));
    const auto metadata = wire.run(wire.client.completeAttachmentUpload(W, P, upload->uploadID, ann.token));
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->attachmentID, upload->attachmentID);
    EXPECT_EQ(metadata->workItemID, item);
    EXPECT_EQ(metadata->filename, "plan v1.pdf");
    EXPECT_EQ(metadata->byteSize, static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(metadata->createdByUserID, ann.userID);

    const auto link = wire.run(wire.client.downloadAttachment(W, P, upload->attachmentID, ann.token));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->filename, metadata->filename);
    EXPECT_EQ(link->contentType, metadata->contentType);
    EXPECT_EQ(link->byteSize, metadata->byteSize);
    // No token is passed: the link itself carries the permission, through its signature.
    EXPECT_EQ(wire.run(wire.client.downloadAttachmentData(link->downloadURL)), bytes);
    // A link whose signature was tampered with gives nothing.
    EXPECT_FALSE(wire.run(wire.client.downloadAttachmentData(link->downloadURL + "0")));

    const auto deleted = wire.run(wire.client.deleteAttachment(W, P, upload->attachmentID, ann.token));
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->attachmentID, upload->attachmentID);
    EXPECT_FALSE(wire.run(wire.client.downloadAttachment(W, P, upload->attachmentID, ann.token)));
}

// As the client's intent contract writes it.
constexpr const char* importFingerprint = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// Builds an intent with the given number of tasks. Intents with different counts differ in content
// and so in digest, which the reuse test needs. Zero gives an empty list and not null, so the
// document keeps its shape and the server refuses it for its content.
Json importIntent(int tasks) {
    Json rows = Json::array();
    for (int i = 0; i < tasks; ++i) {
        // Row keys must differ within one import. The record number starts at 2, so "Task 0" has a
        // key ending in ":record:2" and "Task 2" one ending in ":record:4".
        rows.push_back({{"source_row_key", "sha256:" + std::string(importFingerprint) + ":record:" + std::to_string(i + 2)},
                        {"title", "Task " + std::to_string(i)},
                        {"composed_summary", ""},
                        {"initial_status", "backlog"}});
    }
    return {{"contract_version", "dovede.workspace-import-intent.v1"},
            {"source", {{"kind", "todoist_csv"}, {"adapter_version", "todoist_csv.v1"}, {"source_fingerprint", importFingerprint}}},
            {"destination", {{"project_name", "Imported"}, {"owner_team_id", nullptr}, {"board_mode", "personal"}}},
            {"tasks", rows}};
}

// The digest covers the intent alone, in its canonical form, and not the import id: the same
// intent under two ids has one digest. It is returned beside the body as well as written into it,
// and the two must agree, as must the id in both places.
EncodedWorkspaceImportRequest importRequest(UUID importID, const Json& intent) {
    const std::string digest = json::canonicalSHA256(intent);
    const Json body = {{"contract_version", "dovede.workspace-import-request.v1"},
                       {"client_import_id", importID.uuidString()},
                       {"normalized_content_digest", digest},
                       {"intent", intent}};
    return {importID, digest, body.dump()};
}

// The import id names one import for good, and the digest says what was in it. The cases vary the
// two separately: same id and content, same id with other content, new id with a wrong digest, new
// id with nothing to import.
TEST(SharedWorkspaceClientAgainstDevServer, ImportsAreIdempotentAndTheirReceiptsReadable) {
    Wire wire;
    const Account ann = wire.account("ann@example.com");
    const UUID importID = UUID::random();
    const auto request = importRequest(importID, importIntent(3));

    const auto imported = wire.run(wire.client.createWorkspaceImport(request, ann.token));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->importedTaskCount, 3);
    // Repeating the request answers with the first receipt. That the workspace listing below has a
    // single entry shows that the repeat created nothing.
    EXPECT_EQ(wire.run(wire.client.createWorkspaceImport(request, ann.token)), imported);
    EXPECT_EQ(wire.run(wire.client.getWorkspaceImport(importID, ann.token)), imported);
    const auto workspaces = wire.run(wire.client.listWorkspaces(ann.token));
    ASSERT_TRUE(workspaces);
    ASSERT_EQ(workspaces->size(), 1u);
    EXPECT_EQ(workspaces->front().id, imported->workspaceID);

    auto reused = importRequest(importID, importIntent(4));
    // Four tasks under an id already used for three: the digest is correct for its own content but
    // differs from the stored one, so it is a conflict and not a mismatch.
    EXPECT_EQ(wire.run(wire.client.createWorkspaceImport(reused, ann.token)),
              std::unexpected(WorkspaceImportAPIError::of(ImportKind::digestConflict)));
    auto tampered = request;
    // A new id is needed here; under the old one, the server would have an earlier import to
    // compare with, and the wrong digest could come back as a conflict. The id is changed in the
    // body too, so the digest is the only thing that does not fit.
    tampered.clientImportID = UUID::random();
    tampered.encodedBody = [&] {
        Json body = Json::parse(request.encodedBody);
        body["client_import_id"] = tampered.clientImportID.uuidString();
        body["normalized_content_digest"] = std::string(64, '0');
        return body.dump();
    }();
    EXPECT_EQ(wire.run(wire.client.createWorkspaceImport(tampered, ann.token)),
              std::unexpected(WorkspaceImportAPIError::of(ImportKind::digestMismatch)));
    EXPECT_EQ(wire.run(wire.client.createWorkspaceImport(importRequest(UUID::random(), importIntent(0)), ann.token)),
              std::unexpected(WorkspaceImportAPIError::of(ImportKind::validationRejected)));
    EXPECT_EQ(wire.run(wire.client.getWorkspaceImport(UUID::random(), ann.token)),
              std::unexpected(WorkspaceImportAPIError::of(ImportKind::receiptNotFound)));
    // Another account cannot read the receipt.
    const Account bo = wire.account("bo@example.com");
    // The same answer as for an id that was never used, so bo cannot tell that the import exists.
    EXPECT_EQ(wire.run(wire.client.getWorkspaceImport(importID, bo.token)),
              std::unexpected(WorkspaceImportAPIError::of(ImportKind::receiptNotFound)));
    EXPECT_EQ(wire.run(wire.client.getWorkspaceImport(importID, "not-a-token")),
              std::unexpected(WorkspaceImportAPIError::of(ImportKind::unauthenticated)));
}

// Ann's task is recorded first so that there is something to read and to change. Eve has a valid
// account, so what is tested is her lack of membership and not a bad token.
TEST(SharedWorkspaceClientAgainstDevServer, ANonMembersTokenGetsNothing) {
    Wire wire;
    const Account ann = wire.account("ann@example.com");
    const Account eve = wire.account("eve@example.com");
    const SharedWorkspace workspace = wire.workspace(ann);
    const UUID W = workspace.id;
    const UUID P = workspace.projects[0].id;
    const auto task = wire.run(wire.client.appendCommand(W, P, 0, createTask("Secret"), ann.token));
    ASSERT_TRUE(task);
    auto& c = wire.client;
    const std::string t = eve.token;
    // Each answer is the one for a workspace that does not exist.
    const std::vector<std::pair<std::string, std::int64_t>> statuses = {
        {"listEvents", serverStatus(wire.run(c.listEvents(W, P, 0, t)))},
        {"appendCommand", serverStatus(wire.run(c.appendCommand(W, P, 1, createTask("Mine"), t)))},
        {"deleteWorkspace", serverStatus(wire.run(c.deleteWorkspace(W, t)))},
        {"restoreWorkspace", serverStatus(wire.run(c.restoreWorkspace(W, t)))},
        {"leaveWorkspace", serverStatus(wire.run(c.leaveWorkspace(W, t)))},
        {"transferOwnership", serverStatus(wire.run(c.transferOwnership(W, eve.userID, true, t)))},
        {"moveWorkspaceOwner", serverStatus(wire.run(c.moveWorkspaceOwner(W, std::nullopt, true, t)))},
        {"createInvite", serverStatus(wire.run(c.createInvite(W, "eve@example.com", t)))},
        {"listWorkspaceAvailability", serverStatus(wire.run(c.listWorkspaceAvailability(W, t)))},
        {"agentEnablement", serverStatus(wire.run(c.agentEnablement(W, P, t)))},
        {"enableAgentReporting", serverStatus(wire.run(c.enableAgentReporting(W, P, t)))},
        {"worldModelMomentum", serverStatus(wire.run(c.worldModelMomentum(W, P, std::nullopt, t)))},
        {"createAttachmentUpload",
         serverStatus(wire.run(c.createAttachmentUpload(
             W, P, {WorkItemID(createdItemID(task->events.front())), "a.txt", "text/plain", 1, std::nullopt, std::nullopt},
             t)))},
    };
    // All the calls have already run, in the table's order, when the statuses are checked, so one
    // wrong status does not keep the others from being reported. A call that went through would
    // show as 200, and a failure without a server status as -1.
    for (const auto& [operation, status] : statuses) {
        SCOPED_TRACE(operation);
        EXPECT_EQ(status, 404);
    }
    expectEmptyListing(wire.run(c.listWorkspaces(t)));
    expectEmptyListing(wire.run(c.listNotifications(t)));
    // The workspace is untouched.
    const auto events = wire.run(c.listEvents(W, P, 0, ann.token));
    ASSERT_TRUE(events);
    // The deletion, transfer and append tried above include some that would change the workspace
    // for good, so an equal log read with ann's token shows that it is still live and still hers
    // to read.
    EXPECT_EQ(*events, task->events);
    // No token at all is turned away as unauthorised.
    EXPECT_EQ(serverStatus(wire.run(c.listWorkspaces(""))), 401);
}

// Reads a table row's body as a scripted fault when the script can send exactly that body.
std::optional<Json> asFault(const testing::SharedWorkspaceWireCases::ServerErrorCase& row) {
    // Parsed without exceptions, as some rows hold bodies that are not JSON at all; those come out
    // as discarded and are passed over. A body qualifies only if "detail" is its single key and
    // holds an object with a text message, so {"detail": "text"} is skipped.
    const Json body = Json::parse(row.body, nullptr, false);
    if (body.is_discarded() || !body.is_object() || body.size() != 1 || !body.contains("detail")) return std::nullopt;
    const Json& detail = body["detail"];
    if (!detail.is_object() || !detail.contains("message") || !detail["message"].is_string()) return std::nullopt;
    Json fault = {{"status", row.status}, {"message", detail["message"]}};
    for (const auto& [key, value] : detail.items()) {
        // A key the script cannot send, or a known one of another type, gives up the whole row.
        // Leaving it out would send a different body from the one the row's expected error belongs
        // to. With a code "X" and a message "m" the fault has the status, the message and the
        // code.
        if (key == "message") continue;
        if (key == "code" && value.is_string()) fault["code"] = value;
        else if (key == "latest_sequence" && value.is_number_integer()) fault["latest_sequence"] = value;
        else return std::nullopt;
    }
    return fault;
}

TEST(SharedWorkspaceClientAgainstDevServer, AnAppendPastItsAccountsBoundIsAFailureThatMayPassNotARefusal) {
    // Every append of the account is past its bound here.
    Wire wire([](devserver::DevServerOptions& options) {
        // No append is allowed, and the wait for a turn is zero, so the refusal comes at once.
        // Signing up and creating the workspace are not appends and still work.
        options.appendsPerAccount = 0;
        options.projectTurnWait = std::chrono::milliseconds(0);
    });
    const Account ann = wire.account("ann@example.com");
    const SharedWorkspace workspace = wire.workspace(ann);
    const auto refused =
        wire.run(wire.client.appendCommand(workspace.id, workspace.projects[0].id, 0, createTask("Plan"), ann.token));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), Error::server(429, "Your earlier changes to shared projects are still being saved. Try "
                                                  "again shortly."));
    // The application keeps the change and says why it was not sent, as for a failed
    // transfer; it does not drop it as a rule's refusal.
    EXPECT_EQ(SharedWriteFailureClassification::classify(SharedWriteError{refused.error()}, SharedWriteStage::send),
              SharedWriteFailureKind::transport);
}

// Runs twice, with one bound exhausted each time, and then lifts the bound to show that the same
// listing was only delayed. The exact sentence is compared, as it is what tells the two bounds
// apart.
TEST(SharedWorkspaceClientAgainstDevServer, ALongListingPastTheServersBoundsReadsAsTryAgainShortlyAndPasses) {
    struct Case {
        const char* name;
        std::size_t perAccount;
        std::size_t atOnce;
        const char* sentence;
    };
    // In each row only one bound can refuse. With 0 for the account and 16 for the server, the
    // account's bound is at fault; with 2 and 0 the account still has room and the server has
    // none.
    const std::vector<Case> cases = {
        {"the account's own bound", 0, 16,
         "Too many large answers are being sent to this account at once. Try again shortly."},
        {"the server's bound", 2, 0, "The server is sending too many large answers at once. Try again shortly."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every listing that is not empty is a long one, and none gets a turn.
        bool bounded = true;
        // `bounded` is captured by reference because the callback runs again at the restart and
        // must then see the new value. It is declared before the Wire so that it outlives the
        // server that holds the callback. The page size of 1 byte is set both times, so the
        // listing counts as long after the restart too.
        Wire wire([&c, &bounded](devserver::DevServerOptions& options) {
            options.answerPageBytes = 1;
            if (!bounded) return;
            options.largeAnswersPerAccount = c.perAccount;
            options.largeAnswersAtOnce = c.atOnce;
        });
        const Account ann = wire.account("ann@example.com");
        const SharedWorkspace workspace = wire.workspace(ann);
        const UUID W = workspace.id;
        const UUID P = workspace.projects[0].id;
        std::int64_t latest = 0;
        // Each append builds on the sequence the previous one reported, starting from 0; a second
        // append at 0 would be refused as stale.
        for (const char* title : {"Plan", "Review"}) {
            const auto appended = wire.run(wire.client.appendCommand(W, P, latest, createTask(title), ann.token));
            ASSERT_TRUE(appended);
            latest = appended->latestSequence;
        }

        const auto refused = wire.run(wire.client.listEvents(W, P, 0, ann.token));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), Error::server(503, c.sentence));
        // The sync shows the server's sentence and tries again on its next round, as after a
        // failed transfer: not a signed-out account, not a deleted project, not a rule.
        EXPECT_NE(sharedWorkspaceFailureText(refused.error()).find(c.sentence), std::string::npos);
        EXPECT_EQ(SyncRefreshErrorClassifier::classify(refused.error()), SyncRefreshErrorKind::network);
        EXPECT_EQ(SharedWriteFailureClassification::classify(SharedWriteError{refused.error()}, SharedWriteStage::send),
                  SharedWriteFailureKind::transport);

        // Once a turn is free, the same listing is answered whole.
        bounded = false;
        // The options are read when a server starts, so lifting the bound needs a restart. The
        // account's token and the project's log outlast it, since the listing below uses both.
        wire.server.restart();
        SharedWorkspaceAPIClient again{wire.server.server->baseURL(), std::make_shared<CurlHTTPTransport>(),
                                       wire.executor, wire.queue};
        const auto listed = wire.run(again.listEvents(W, P, 0, ann.token));
        ASSERT_TRUE(listed) << sharedWorkspaceFailureText(listed.error());
        // Sequences run from 1 without gaps, so a full listing from 0 has as many events as the
        // latest number. A listing cut off at a page would have fewer.
        EXPECT_EQ(listed->size(), static_cast<std::size_t>(latest));
    }
}

// First replays the shared table of error bodies through a real connection, then failures that no
// body can express, and last the import calls, which have an error type of their own. Each failure
// is scripted just before the call that should meet it.
TEST(SharedWorkspaceClientAgainstDevServer, ScriptedFailuresArriveAsTheirErrors) {
    Wire wire;
    const Account ann = wire.account("ann@example.com");
    const SharedWorkspace workspace = wire.workspace(ann);
    const std::string listing = "/api/v1/workspaces";

    std::size_t scripted = 0;
    for (const auto& row : testing::SharedWorkspaceWireCases::serverErrorCases()) {
        // Only failures belong here, and rows that asFault cannot reproduce exactly are left out
        // as well.
        if (row.status < 400) continue;
        const auto fault = asFault(row);
        if (!fault) continue;
        SCOPED_TRACE(row.name);
        ++scripted;
        Json script = *fault;
        script["method"] = "GET";
        script["path"] = listing;
        wire.fault(script);
        EXPECT_EQ(wire.run(wire.client.listWorkspaces(ann.token)), std::unexpected(row.error));
    }
    // Rows can be skipped for two reasons, so without this check the loop could pass without
    // having tested one.
    EXPECT_GT(scripted, 0u);

    struct Shape {
        std::string name;
        Json fault;
        std::function<void(const std::expected<std::vector<SharedWorkspace>, Error>&)> check;
    };
    // The first three give no listing to read and must all end as transport errors, not as an
    // empty listing. The redirect points back to the very path it was scripted for, so it is
    // limited to one use: the followed request has to reach the real listing and not be redirected
    // again.
    const std::vector<Shape> shapes = {
        {"garbled body", {{"garbled", true}},
         [](const auto& r) { EXPECT_TRUE(!r && std::holds_alternative<Error::Transport>(r.error().value)); }},
        {"204 with no body", {{"no_content", true}},
         [](const auto& r) { EXPECT_TRUE(!r && std::holds_alternative<Error::Transport>(r.error().value)); }},
        {"dropped connection", {{"drop", true}},
         [](const auto& r) { EXPECT_TRUE(!r && std::holds_alternative<Error::Transport>(r.error().value)); }},
        // Same origin: the redirect is followed and the listing read from where it points.
        {"redirect", {{"redirect_to", listing}, {"times", 1}},
         [&](const auto& r) {
             ASSERT_TRUE(r);
             ASSERT_EQ(r->size(), 1u);
             EXPECT_EQ(r->front().id, workspace.id);
         }},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.name);
        Json script = shape.fault;
        script["method"] = "GET";
        script["path"] = listing;
        wire.fault(script);
        shape.check(wire.run(wire.client.listWorkspaces(ann.token)));
    }

    // A 204 is fine where nothing is read from the answer.
    wire.fault({{"method", "DELETE"}, {"path", "/api/v1/workspaces/"}, {"no_content", true}});
    EXPECT_TRUE(wire.run(wire.client.deleteWorkspace(workspace.id, ann.token)));

    // The import family reads Retry-After from the header the server sends.
    const auto request = importRequest(UUID::random(), importIntent(1));
    // The wait is scripted as the text "17" and has to come back as the number 17 within the
    // rate-limit error, so the client can wait that long.
    wire.fault({{"method", "POST"}, {"path", "/api/v1/workspaces/imports"}, {"status", 429}, {"retry_after", "17"}});
    EXPECT_EQ(wire.run(wire.client.createWorkspaceImport(request, ann.token)),
              std::unexpected(WorkspaceImportAPIError::rateLimited(17)));
    wire.fault({{"method", "POST"}, {"path", "/api/v1/workspaces/imports"}, {"status", 503}, {"code", "IMPORTS_DISABLED"}});
    // The code decides here, not the status: a 503 with IMPORTS_DISABLED says that imports are
    // switched off, which is a kind of its own.
    EXPECT_EQ(wire.run(wire.client.createWorkspaceImport(request, ann.token)),
              std::unexpected(WorkspaceImportAPIError::of(ImportKind::importsDisabled)));
    // Nothing was created by the refused attempts; the real one still goes through.
    EXPECT_TRUE(wire.run(wire.client.createWorkspaceImport(request, ann.token)));

    // An answer lost after the server stored the import: the client can only say it may
    // have been acted on, and the receipt shows the one import made.
    const auto lost = importRequest(UUID::random(), importIntent(2));
    wire.fault({{"method", "POST"}, {"path", "/api/v1/workspaces/imports"}, {"drop_after_handling", true}});
    const auto dropped = wire.run(wire.client.createWorkspaceImport(lost, ann.token));
    ASSERT_FALSE(dropped);
    // std::get throws if the error holds something other than a kind, such as a rate limit, and
    // the test then fails. Two kinds are accepted, as both tell the caller that the import may
    // already exist; one that claimed nothing was sent would be wrong.
    const auto uncertain = std::get<ImportKind>(dropped.error().value);
    EXPECT_TRUE(uncertain == ImportKind::mayHaveBeenSent || uncertain == ImportKind::unexpectedResponseMayHaveBeenSent);
    const auto stored = wire.run(wire.client.getWorkspaceImport(lost.clientImportID, ann.token));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->normalizedContentDigest, lost.normalizedContentDigest);
    EXPECT_EQ(stored->importedTaskCount, 2);
    // Sending the same request again is how a caller gets out of the uncertainty: the id and
    // digest match the stored import, so it gets that project back and no second one is made.
    const auto again = wire.run(wire.client.createWorkspaceImport(lost, ann.token));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->projectID, stored->projectID);
}

}  // namespace shared_workspace_client_server_tests
}  // namespace dovede
