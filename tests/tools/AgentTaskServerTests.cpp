/*
 * Every test runs its own in-process server, sets up accounts, a project and an agent on it, and
 * checks both the answer to a request and what the project holds afterwards. The shared fixture
 * starts from a task with a running attempt; its body builders send nothing, and a separate call
 * posts what they build. The usual path is to read the task, put its revision into a command, post
 * it, and compare the status, the error code and the project's latest sequence. The last test
 * takes the same path through the app's client, whose calls are driven to their end on a queue the
 * test controls.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/models/agents/tasks/AgentStopRequest.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/support/identity/Uuid.hpp"
#include "support/AgentServerHarness.hpp"
#include "support/InProcessDevServer.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "support/TaskRunning.hpp"

// The owner's agent operations and the agents' reports over real HTTP: every refusal
// records nothing, a resent command is answered and recorded once, and an agent's report
// between the owner's read and send makes the send stale.
namespace dovede {
namespace agent_task_server_tests {

using Json = nlohmann::json;
using testing::AgentAccount;
using testing::AgentProject;
using testing::DevServerAnswer;
using testing::McpClient;

// The order of the members matters: steps is built from server.caller, so the server has to be
// declared, and thus constructed, first.
struct AgentServer {
    testing::InProcessDevServer server{[](devserver::DevServerOptions& options) { options.testFaults = true; }};
    testing::AgentServerSteps steps{server.caller};
};

// An account's project with one agent task on which the agent runs an attempt.
struct RunningTask {
    // The initialisers below run in declaration order and each needs those above it: the account
    // needs the server, the project the account, the agent both, and the task the agent.
    // Reordering them would use members not yet constructed.
    AgentServer wire;
    AgentAccount ann = wire.steps.account("ann@example.com");
    AgentProject project = wire.steps.project(ann);
    McpClient agent = wire.steps.agent(ann, project, testing::allAgentScopes);
    std::string taskID = agent.tool("create_agent_task", {{"title", "Write the importer"}})["task_id"];
    // The test chooses the attempt's id itself and keeps it as lower-case text, so it can be
    // compared directly with the id in the server's answer.
    std::string attemptID = UUID::random().lowercaseString();

    RunningTask() { agent.tool("start_attempt", {{"task_id", taskID}, {"id", attemptID}, {"reportWithinMinutes", 30}}); }

    // Throws instead of using ASSERT_, which gtest allows only in functions that return void. The
    // exception ends the test, so callers can index the body without checking the status again.
    Json read(const AgentAccount& who) {
        const DevServerAnswer answer = wire.steps.call(who, "GET", project.path() + "/agent-tasks/" + taskID);
        if (answer.status != 200) throw std::runtime_error("read failed: " + answer.text);
        return answer.body;
    }
    // Revision, attempt and command id are all passed in, so a test can make just one of them
    // stale, foreign or repeated and leave the rest of the command valid.
    Json stop(const std::string& revision, const std::string& attempt, const std::string& commandID) {
        return {{"protocol_version", "dovede.agent_task.v1"},
                {"command_id", commandID},
                {"task_id", taskID},
                {"expected_revision", revision},
                {"attempt_id", attempt},
                {"operation", {{"type", "attempt.finish"}, {"outcome", "cancelled"}, {"release", true}}}};
    }
    // Each call makes a new command id, so two calls are two commands; a test that wants a reused
    // id overwrites the field. Without a reason the field is left out, not sent as null.
    Json reopen(const std::string& revision, const std::optional<std::string>& reason = std::nullopt) {
        Json operation = {{"type", "task.set_status"}, {"status", "in_progress"}};
        if (reason) operation["reason"] = *reason;
        return {{"protocol_version", "dovede.agent_task.v1"},
                {"command_id", UUID::random().lowercaseString()},
                {"task_id", taskID},
                {"expected_revision", revision},
                {"operation", operation}};
    }
    // `other` changes only the project in the path; the body still names this fixture's task. The
    // answer comes back unchecked, since refusals are expected results here.
    DevServerAnswer operate(const AgentAccount& who, const Json& body, const AgentProject* other = nullptr) {
        return wire.steps.call(who, "POST", (other ? *other : project).path() + "/agent-operations", body);
    }
};

TEST(AgentTaskServer, TheRevisionDocumentReadsAsTheAppReadsIt) {
    RunningTask t;
    const Json document = t.read(t.ann);
    // The attempt it runs took it out of the backlog.
    EXPECT_EQ(document["status"], "in_progress");
    // The tests treat the revision as opaque text: they send it back or compare it for equality,
    // and never read an order into it.
    EXPECT_TRUE(document["revision"].is_string());
    EXPECT_EQ(document["agent_work"]["execution"]["running"]["id"], t.attemptID);
    // A task without agent work, and an identifier with an encoded slash, are not found.
    const DevServerAnswer missing = t.wire.steps.call(t.ann, "GET", t.project.path() + "/agent-tasks/work%2Fnone");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body["detail"]["code"], "AGENT_TASK_NOT_FOUND");
}

// All cases share one revision and one running attempt. This works only while each is refused: a
// case that changed the task would make the revision stale for those after it.
TEST(AgentTaskServer, EveryRefusedOperationRecordsNothing) {
    RunningTask t;
    const AgentAccount bob = t.wire.steps.account("bob@example.com");
    // Bob joins and Eve does not, so the same body gets past membership for him and fails on
    // ownership (403), while for her it ends at the workspace (404).
    t.wire.steps.join(t.ann, t.project, bob);
    const AgentAccount eve = t.wire.steps.account("eve@example.com");
    const AgentProject reportingOff = t.wire.steps.project(t.ann, "personal", false);
    const std::string revision = t.read(t.ann)["revision"];
    // Several different bodies below carry this one command id and still expect their own codes,
    // so a refused command must not claim its id; otherwise later cases would meet
    // COMMAND_ID_CONFLICT.
    const std::string command = UUID::random().lowercaseString();
    Json otherTask = t.stop(revision, t.attemptID, command);
    otherTask["task_id"] = "work.none";
    Json unknownOperation = t.reopen(revision);
    unknownOperation["operation"]["type"] = "task.delete";
    // A null project stands for the fixture's own. The pointer is not owned, so the project it
    // names has to outlive the list of cases.
    struct Case {
        std::string name;
        AgentAccount who;
        Json body;
        const AgentProject* project;
        long status;
        std::string code;
    };
    // Some rows also fix the order of the checks. A reopen at the current revision gives
    // NOT_A_REOPEN, but the same reopen with a note of 2001 characters gives COMMAND_INVALID, so
    // the body is validated before the task's state is considered.
    const std::vector<Case> cases = {
        {"reporting off", t.ann, t.stop(revision, t.attemptID, command), &reportingOff, 404, "AGENT_TASKS_UNAVAILABLE"},
        {"not a member", eve, t.stop(revision, t.attemptID, command), nullptr, 404, "WORKSPACE_NOT_FOUND"},
        {"no agent work", t.ann, otherTask, nullptr, 404, "AGENT_TASK_NOT_FOUND"},
        {"not the owner", bob, t.stop(revision, t.attemptID, command), nullptr, 403, "NOT_TASK_OWNER"},
        {"stale revision", t.ann, t.stop("rev-old", t.attemptID, command), nullptr, 409, "REVISION_CONFLICT"},
        {"another attempt", t.ann, t.stop(revision, UUID::random().lowercaseString(), command), nullptr, 409,
         "ATTEMPT_CONFLICT"},
        {"reopen of an open task", t.ann, t.reopen(revision), nullptr, 409, "NOT_A_REOPEN"},
        {"no protocol", t.ann, Json{{"command_id", command}}, nullptr, 422, "COMMAND_INVALID"},
        {"a bad command id", t.ann, [&] { Json b = t.stop(revision, t.attemptID, command); b["command_id"] = "x"; return b; }(),
         nullptr, 422, "COMMAND_INVALID"},
        {"unknown operation", t.ann, unknownOperation, nullptr, 422, "INVALID_AGENT_OPERATION"},
        {"a note too long", t.ann, t.reopen(revision, std::string(2001, 'a')), nullptr, 422, "COMMAND_INVALID"},
    };
    // Taken after all the setup, which records events of its own, so that any later difference
    // comes from a case.
    const std::int64_t before = t.wire.steps.latestSequence(t.ann, t.project);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DevServerAnswer answer = t.operate(c.who, c.body, c.project);
        EXPECT_EQ(answer.status, c.status) << answer.text;
        if (c.code != "WORKSPACE_NOT_FOUND") {
            EXPECT_EQ(answer.body["detail"]["code"], c.code) << answer.text;
        }
        EXPECT_EQ(t.wire.steps.latestSequence(t.ann, t.project), before);
    }
    EXPECT_EQ(t.read(t.ann)["revision"], revision);
}

TEST(AgentTaskServer, ARepeatedCommandIsAnsweredAgainAndRecordedOnce) {
    RunningTask t;
    // Built once and sent twice unchanged, so the resend has the same command id and the same, by
    // then outdated, revision.
    const Json body = t.stop(t.read(t.ann)["revision"], t.attemptID, UUID::random().lowercaseString());
    const DevServerAnswer first = t.operate(t.ann, body);
    ASSERT_EQ(first.status, 200) << first.text;
    const std::int64_t after = t.wire.steps.latestSequence(t.ann, t.project);
    const Json stopped = t.read(t.ann);
    EXPECT_FALSE(stopped["agent_work"]["execution"].contains("running"));
    EXPECT_EQ(stopped["agent_work"]["unclaimed"]["how"], "ownerStopped");
    // The resend after a lost answer: the revision it carries is stale by now, and the
    // answer is still the success it had.
    const DevServerAnswer again = t.operate(t.ann, body);
    EXPECT_EQ(again.status, 200) << again.text;
    // The command id has to be looked up before the revision is compared, or this resend would end
    // in REVISION_CONFLICT.
    EXPECT_EQ(again.body["replayed"], true);
    EXPECT_EQ(t.wire.steps.latestSequence(t.ann, t.project), after);
    // The same command id with another operation is another change, refused.
    Json other = t.reopen(stopped["revision"]);
    other["command_id"] = body["command_id"];
    const DevServerAnswer reused = t.operate(t.ann, other);
    EXPECT_EQ(reused.status, 409);
    EXPECT_EQ(reused.body["detail"]["code"], "COMMAND_ID_CONFLICT");
    EXPECT_EQ(t.wire.steps.latestSequence(t.ann, t.project), after);
    // Every envelope of the stop is one batch under the command id, stamped by the server.
    const DevServerAnswer listed = t.wire.steps.call(t.ann, "GET", t.project.path() + "/events?after_sequence=" +
                                                                       std::to_string(after - 1));
    // Asking after `after - 1` lists just the last event: with `after` at 12 it asks for those
    // past 11. One entry also shows that neither the resend nor the reused id added anything. The
    // assertion guards the indexing below.
    ASSERT_EQ(listed.body.size(), 1u);
    EXPECT_EQ(listed.body[0]["command_id"], body["command_id"]);
    EXPECT_EQ(listed.body[0]["batch_count"], 1);
    EXPECT_EQ(listed.body[0]["actor_user_id"], t.ann.userID);
}

TEST(AgentTaskServer, ADoneTaskReopensWithTheOwnersNoteForTheAgent) {
    RunningTask t;
    t.agent.tool("finish_attempt", {{"task_id", t.taskID}, {"id", t.attemptID}, {"outcome", "succeeded"}});
    t.agent.tool("set_completion", {{"task_id", t.taskID}, {"completed", true}, {"summary", "Shipped"}});
    // Read after both of the agent's reports, so the reopen carries a revision that includes them.
    const Json done = t.read(t.ann);
    EXPECT_EQ(done["status"], "done");
    const DevServerAnswer reopened = t.operate(t.ann, t.reopen(done["revision"], "Please add the tests too."));
    ASSERT_EQ(reopened.status, 200) << reopened.text;
    // Read through the agent's tool and not the owner's route, because the note has to reach the
    // agent.
    const Json read = t.agent.tool("read_agent_task", {{"task_id", t.taskID}});
    EXPECT_EQ(read["status"], "in_progress");
    EXPECT_EQ(read["agent_work"]["reopened"]["reason"], "Please add the tests too.");
}

// On a collective board the task's owner is its claimant, else its creator: the account
// whose agent made the task, not the workspace's owner.
TEST(AgentTaskServer, OnACollectiveBoardTheAccountWhoseAgentMadeTheTaskOwnsIt) {
    // The shared fixture is not used here, because it makes the project's owner the agent's
    // account too, and this test needs the two apart.
    AgentServer wire;
    const AgentAccount ann = wire.steps.account("ann@example.com");
    const AgentProject project = wire.steps.project(ann, "collective");
    const AgentAccount bob = wire.steps.account("bob@example.com");
    wire.steps.join(ann, project, bob);
    McpClient agent = wire.steps.agent(bob, project, testing::allAgentScopes);
    const std::string taskID = agent.tool("create_agent_task", {{"title", "Write the importer"}})["task_id"];
    agent.tool("start_attempt", {{"task_id", taskID}, {"id", UUID::random().lowercaseString()}});
    const DevServerAnswer read = wire.steps.call(bob, "GET", project.path() + "/agent-tasks/" + taskID);
    ASSERT_EQ(read.status, 200) << read.text;
    Json stop = {{"protocol_version", "dovede.agent_task.v1"},
                 {"command_id", UUID::random().lowercaseString()},
                 {"task_id", taskID},
                 {"expected_revision", read.body["revision"]},
                 {"attempt_id", UUID::random().lowercaseString()},
                 {"operation", {{"type", "attempt.finish"}, {"outcome", "cancelled"}, {"release", true}}}};
    // Both accounts send the identical body, whose attempt id matches no attempt. Ann gets 403 and
    // not ATTEMPT_CONFLICT, so ownership is checked before the attempt; as her refusal records
    // nothing, the revision is still current for Bob.
    const DevServerAnswer byAnn = wire.steps.call(ann, "POST", project.path() + "/agent-operations", stop);
    EXPECT_EQ(byAnn.status, 403) << byAnn.text;
    // Bob owns it; the attempt he names is not the running one (it is no UUID here).
    const DevServerAnswer byBob = wire.steps.call(bob, "POST", project.path() + "/agent-operations", stop);
    EXPECT_EQ(byBob.status, 409) << byBob.text;
    EXPECT_EQ(byBob.body["detail"]["code"], "ATTEMPT_CONFLICT");
}

// The app's own client: the owner reads, an agent reports, the owner's send is stale; a
// second read and send succeed.
TEST(AgentTaskServer, AReportBetweenTheOwnersReadAndSendMakesTheSendStale) {
    RunningTask t;
    ManualMainQueue queue;
    // Queue and executor are declared before the client that is given them, so they are destroyed
    // after it.
    InlineBackgroundExecutor executor;
    SharedWorkspaceAPIClient client{t.wire.server.server->baseURL(), std::make_shared<CurlHTTPTransport>(), executor,
                                    queue};
    const UUID workspace = *UUID::parse(t.project.workspaceID);
    const UUID projectID = *UUID::parse(t.project.projectID);
    // Drives the queue until the call ends and hands over its result. Generic because reads and
    // sends have different result types; it throws on an unfinished call since a lambda that
    // returns a value cannot use ASSERT_.
    auto run = [&](auto task) {
        auto result = testing::runToEnd(std::move(task), queue);
        if (!result) throw std::runtime_error("the call did not finish");
        return std::move(*result);
    };
    const auto read = run(client.readAgentTaskRevision(workspace, projectID, t.taskID, t.ann.token));
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->runningAttemptID);
    // Has to fall between the read above and the send below: it moves the revision while the
    // attempt keeps running, so only the revision is out of date.
    t.agent.tool("report_progress", {{"task_id", t.taskID}, {"summary", "Columns mapped"}});
    // Taken after the report, which records an event itself, so the comparison below covers the
    // refused stop alone.
    const std::int64_t before = t.wire.steps.latestSequence(t.ann, t.project);
    const AgentStopRequest stop{UUID::random(), t.taskID, read->revision, *UUID::parse(t.attemptID)};
    const auto stale = run(client.sendAgentStop(stop, workspace, projectID, t.ann.token));
    ASSERT_FALSE(stale);
    const auto* refusal = stale.error().refusal();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->statusCode, 409);
    EXPECT_EQ(refusal->code, "REVISION_CONFLICT");
    EXPECT_EQ(t.wire.steps.latestSequence(t.ann, t.project), before);
    const auto again = run(client.readAgentTaskRevision(workspace, projectID, t.taskID, t.ann.token));
    ASSERT_TRUE(again);
    // A new command id with the revision just read; the attempt is the same one, still running
    // because the first stop was refused.
    const AgentStopRequest resent{UUID::random(), t.taskID, again->revision, *UUID::parse(t.attemptID)};
    EXPECT_TRUE(run(client.sendAgentStop(resent, workspace, projectID, t.ann.token)));
    const auto after = run(client.readAgentTaskRevision(workspace, projectID, t.taskID, t.ann.token));
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->runningAttemptID);
}

}  // namespace agent_task_server_tests
}  // namespace dovede
