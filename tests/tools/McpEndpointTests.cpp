/*
 * Posts JSON-RPC requests to a project's endpoint on a server started for the test, and reads
 * their effects back through the owner's account. Each test builds its own server, account and
 * project, then connects agents with chosen permissions. Whether something was written is mostly
 * judged by the project's latest event sequence, which must stay put after a refusal and move
 * after an accepted call. Refusals come in three forms that the tests keep apart: an HTTP error
 * status for a bad origin, token or envelope, a JSON-RPC error for an unknown method or bad
 * arguments, and a tool result marked isError where the task's rules say no.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/support/identity/Uuid.hpp"
#include "support/AgentServerHarness.hpp"
#include "support/InProcessDevServer.hpp"

// A small JSON-RPC client drives each project's MCP endpoint over real HTTP: bad input
// and bad tokens write nothing, every kind of report lands, and each permission offers
// its own tools.
namespace dovede {
namespace mcp_endpoint_tests {

using Json = nlohmann::json;
using testing::AgentAccount;
using testing::AgentProject;
using testing::DevServerAnswer;
using testing::McpClient;

// The members are initialised in the order they are declared, and each needs the one before: the
// steps use the server's caller, the account is made through the steps, and the project belongs to
// the account. Reordering them would use a member before it exists. Clients hold a pointer to a
// caller, so this must outlive the agents made from it.
struct McpServer {
    testing::InProcessDevServer server{[](devserver::DevServerOptions& options) { options.testFaults = true; }};
    testing::AgentServerSteps steps{server.caller};
    AgentAccount ann = steps.account("ann@example.com");
    AgentProject project = steps.project(ann);
};

// A set, so the order in which the server lists its tools does not matter to the comparison.
std::set<std::string> toolNames(McpClient& agent) {
    const DevServerAnswer listed = agent.request("tools/list");
    std::set<std::string> names;
    for (const auto& tool : listed.body["result"]["tools"]) names.insert(tool["name"].get<std::string>());
    return names;
}

TEST(McpEndpoint, TheSessionOpensAndTheFirstAcceptedRequestConnects) {
    McpServer s;
    McpClient agent = s.steps.agent(s.ann, s.project, {"dovede.read"});
    // Asks the server afresh on each call, since the point is to see the status change. Taking the
    // first connection is enough because the account has just this one.
    auto status = [&] {
        return s.steps.call(s.ann, "GET", "/api/v1/agent-connections").body["connections"][0]["status"];
    };
    // Having a token is not yet a connection: the status waits until the agent's first accepted
    // request, which is the initialize below, and only then reads connected.
    EXPECT_EQ(status(), "awaiting_verification");
    const DevServerAnswer opened = agent.request("initialize", {{"protocolVersion", "2025-06-18"},
                                                                {"capabilities", Json::object()},
                                                                {"clientInfo", {{"name", "test"}, {"version", "1"}}}});
    ASSERT_EQ(opened.status, 200) << opened.text;
    EXPECT_EQ(opened.body["jsonrpc"], "2.0");
    EXPECT_EQ(opened.body["id"], 1);
    EXPECT_EQ(opened.body["result"]["protocolVersion"], "2025-06-18");
    EXPECT_TRUE(opened.body["result"]["capabilities"]["tools"].is_object());
    EXPECT_EQ(status(), "connected");
    // A message without an id is a notification, and JSON-RPC gives those no response, hence 202
    // with an empty body rather than a result.
    const DevServerAnswer initialized = agent.post(R"({"jsonrpc":"2.0","method":"notifications/initialized"})");
    EXPECT_EQ(initialized.status, 202);
    EXPECT_TRUE(initialized.text.empty());
    const DevServerAnswer pinged = agent.request("ping");
    EXPECT_EQ(pinged.body["result"], Json::object());
}

// A body posted with the agent's token and these headers besides the usual ones.
DevServerAnswer postWith(McpClient& agent, const std::string& body,
                         const std::vector<std::pair<std::string, std::string>>& extra) {
    // The client's own post takes only a body, so the usual headers are written out here and the
    // request goes through the raw caller. The extra headers are appended and replace none of
    // these. The agent must hold a token, since it is dereferenced unchecked.
    std::vector<std::pair<std::string, std::string>> headers = {{"Content-Type", "application/json"},
                                                                {"Accept", "application/json, text/event-stream"},
                                                                {"Authorization", "Bearer " + *agent.token}};
    headers.insert(headers.end(), extra.begin(), extra.end());
    return agent.caller->raw("POST", agent.caller->baseURL + agent.endpoint, body, headers);
}

std::string rpc(const std::string& method, const Json& params = Json::object()) {
    return Json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", method}, {"params", params}}.dump();
}

// Two ways of naming a version are treated differently. In the body of initialize an unknown
// version is negotiated: the server answers 200 with its newest. In the MCP-Protocol-Version
// header an unknown version is refused with 400, whatever the method.
TEST(McpEndpoint, InitializeAnswersAVersionItSpeaksAndTheHeaderMustNameOne) {
    McpServer s;
    McpClient agent = s.steps.agent(s.ann, s.project, {"dovede.read"});
    auto initialize = [](const Json& version) {
        Json params = {{"capabilities", Json::object()}, {"clientInfo", {{"name", "test"}, {"version", "1"}}}};
        // A null version leaves the member out altogether, which is how the row named "none"
        // differs from the one that sends a number.
        if (!version.is_null()) params["protocolVersion"] = version;
        return rpc("initialize", params);
    };
    struct Case {
        std::string name;
        std::string body;
        std::optional<std::string> header;
        long status;
        std::string answered;  // the version initialize answers, when it is one
    };
    // Asking for 2025-03-26 gets that version back, while 2099-01-01, 2024-11-05, a missing
    // version and a number all get 2025-06-18. In the last row the body alone would succeed; the
    // header is what turns it into a 400. Rows with no answered version check the status only.
    const std::vector<Case> cases = {
        {"the newest", initialize("2025-06-18"), std::nullopt, 200, "2025-06-18"},
        {"an older one it speaks", initialize("2025-03-26"), std::nullopt, 200, "2025-03-26"},
        {"one it does not know", initialize("2099-01-01"), std::nullopt, 200, "2025-06-18"},
        {"one older than any it speaks", initialize("2024-11-05"), std::nullopt, 200, "2025-06-18"},
        {"none", initialize(Json()), std::nullopt, 200, "2025-06-18"},
        {"not a text", initialize(20250618), std::nullopt, 200, "2025-06-18"},
        {"a header it speaks", rpc("tools/list"), "2025-06-18", 200, ""},
        {"an older header it speaks", rpc("tools/list"), "2025-03-26", 200, ""},
        {"a header it does not speak", rpc("tools/list"), "2099-01-01", 400, ""},
        {"a header that disagrees with initialize", initialize("2025-06-18"), "1999-01-01", 400, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> headers;
        if (c.header) headers.emplace_back("MCP-Protocol-Version", *c.header);
        const DevServerAnswer answer = postWith(agent, c.body, headers);
        EXPECT_EQ(answer.status, c.status) << answer.text;
        if (!c.answered.empty()) {
            EXPECT_EQ(answer.body["result"]["protocolVersion"], c.answered) << answer.text;
        }
        if (c.status == 400) {
            EXPECT_EQ(answer.body["error"]["code"], -32600) << answer.text;
            // The refusal tells the client which versions it may retry with. This is a JSON array,
            // so the order counts: newest first.
            EXPECT_EQ(answer.body["error"]["data"]["supported"], Json({"2025-06-18", "2025-03-26"})) << answer.text;
        }
    }
}

TEST(McpEndpoint, GetAndDeleteAreNotAllowedSinceNoStreamOrSessionIsKept) {
    McpServer s;
    McpClient agent = s.steps.agent(s.ann, s.project, {"dovede.read"});
    const std::string url = s.server.caller.baseURL + agent.endpoint;
    for (const std::string& method : {std::string("GET"), std::string("DELETE")}) {
        for (const bool withToken : {true, false}) {
            SCOPED_TRACE(method + (withToken ? " with a token" : " without one"));
            // The version header names one the server speaks, so the refusals below come from the
            // method or the absent token and not from the version.
            std::vector<std::pair<std::string, std::string>> headers = {{"Accept", "text/event-stream"},
                                                                        {"MCP-Protocol-Version", "2025-06-18"}};
            if (withToken) headers.emplace_back("Authorization", "Bearer " + *agent.token);
            const DevServerAnswer answer = s.server.caller.raw(method, url, "", headers);
            // Without a token the caller first learns where to authorize.
            EXPECT_EQ(answer.status, withToken ? 405 : 401) << answer.text;
            // Allow accompanies 405 and WWW-Authenticate accompanies 401, and neither may appear
            // with the other status.
            EXPECT_EQ(answer.header("Allow").has_value(), withToken);
            EXPECT_EQ(answer.header("WWW-Authenticate").has_value(), !withToken);
        }
    }
    // The endpoint still answers its POST requests.
    EXPECT_EQ(agent.request("ping").status, 200);
}

// Sends the same task-creating call under different Origin headers with a token that holds all the
// agent permissions, so a 403 can only come from the origin. A request with no Origin, as a
// program outside a browser sends it, is let through.
TEST(McpEndpoint, OnlyPagesOfTheServersOwnOriginReachIt) {
    McpServer s;
    McpClient agent = s.steps.agent(s.ann, s.project, testing::allAgentScopes);
    const std::string port = s.server.caller.baseURL.substr(s.server.caller.baseURL.rfind(':') + 1);
    struct Case {
        std::optional<std::string> origin;
        long status;
    };
    // An origin has to match in scheme, host and port, with the host compared regardless of case.
    // The refused rows each miss in one way: another host, an allowed origin followed by more
    // text, a host that merely begins with localhost, another port, or https in place of http.
    // Browsers send the text "null" for a page with no origin of its own, and that is refused as
    // well.
    const std::vector<Case> cases = {
        {std::nullopt, 200},
        {"http://127.0.0.1:" + port, 200},
        {"http://localhost:" + port, 200},
        {"http://LocalHost:" + port, 200},
        {"https://attacker.example", 403},
        {"http://127.0.0.1:" + port + ".attacker.example", 403},
        {"http://localhost.attacker.example:" + port, 403},
        {"http://127.0.0.1:1", 403},
        {"https://127.0.0.1:" + port, 403},
        {"null", 403},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin.value_or("no Origin"));
        // Read anew for each row, because the accepted rows create a task and move the sequence
        // on.
        const std::int64_t before = s.steps.latestSequence(s.ann, s.project);
        std::vector<std::pair<std::string, std::string>> headers;
        if (c.origin) headers.emplace_back("Origin", *c.origin);
        const DevServerAnswer answer =
            postWith(agent, rpc("tools/call", {{"name", "create_agent_task"}, {"arguments", {{"title", "From a page"}}}}),
                     headers);
        EXPECT_EQ(answer.status, c.status) << answer.text;
        if (c.status == 200) {
            EXPECT_GT(s.steps.latestSequence(s.ann, s.project), before);
        } else {
            EXPECT_EQ(s.steps.latestSequence(s.ann, s.project), before);
        }
        // A page of another site learns nothing, not even that it needs a token.
        if (c.status == 403) {
            // The same origin without an Authorization header must still get 403 and not the 401 a
            // missing token would bring, which shows that the origin is checked before the token.
            const DevServerAnswer bare =
                s.server.caller.raw("POST", s.server.caller.baseURL + agent.endpoint, rpc("ping"),
                                    {{"Content-Type", "application/json"}, {"Origin", c.origin.value_or("")}});
            EXPECT_EQ(bare.status, 403) << bare.text;
        }
    }
}

// Covers two kinds of refusal against one existing task: requests that are wrong in themselves,
// answered with a JSON-RPC error, and correct requests that the task's state does not allow,
// answered with a tool result.
TEST(McpEndpoint, BadInputIsAnsweredByItsCodeAndWritesNothing) {
    McpServer s;
    McpClient agent = s.steps.agent(s.ann, s.project, testing::allAgentScopes);
    const std::string taskID = agent.tool("create_agent_task", {{"title", "Write the importer"}})["task_id"];
    // Taken after the task is created and used for all the rows of both tables: since none of them
    // may write, the sequence has to stay at this value to the end.
    const std::int64_t before = s.steps.latestSequence(s.ann, s.project);
    auto call = [&](const std::string& tool, Json arguments) {
        return Json{{"jsonrpc", "2.0"}, {"id", 7}, {"method", "tools/call"}, {"params", {{"name", tool}, {"arguments", arguments}}}}
            .dump();
    };
    struct Case {
        std::string name;
        std::string body;
        // The HTTP status and the JSON-RPC code are separate answers. A body that is not a valid
        // JSON-RPC request gets 400; a valid request that names an unknown method or tool, or has
        // bad arguments, gets 200 with the error in its body.
        long status;
        int code;
        std::string argument;
    };
    // The codes are JSON-RPC's own: -32700 for text that does not parse, -32600 for an invalid
    // request, -32601 for an unknown method and -32602 for bad parameters. A batch is refused even
    // though the request in it is valid. In the "wrong type" row the id "a1" is no UUID either,
    // yet reportWithinMinutes is the argument named, so the type is reported ahead of the id's
    // form.
    const std::vector<Case> cases = {
        {"not JSON", "{\"jsonrpc\":", 400, -32700, ""},
        {"a batch", R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])", 400, -32600, ""},
        {"not an object", "42", 400, -32600, ""},
        {"no version", R"({"id":1,"method":"ping"})", 400, -32600, ""},
        {"no method", R"({"jsonrpc":"2.0","id":1})", 400, -32600, ""},
        {"an object id", R"({"jsonrpc":"2.0","id":{},"method":"ping"})", 400, -32600, ""},
        {"params not an object", R"({"jsonrpc":"2.0","id":1,"method":"tools/list","params":[1]})", 400, -32600, ""},
        {"unknown method", R"({"jsonrpc":"2.0","id":1,"method":"resources/list"})", 200, -32601, ""},
        {"unknown tool", call("delete_everything", Json::object()), 200, -32602, ""},
        {"missing task", call("report_progress", {{"summary", "x"}}), 200, -32602, "task_id"},
        {"missing argument", call("report_progress", {{"task_id", taskID}}), 200, -32602, "summary"},
        {"wrong type", call("start_attempt", {{"task_id", taskID}, {"id", "a1"}, {"reportWithinMinutes", "soon"}}), 200,
         -32602, "reportWithinMinutes"},
        {"unknown argument", call("remove_output", {{"task_id", taskID}, {"id", "o1"}, {"executor", Json::object()}}),
         200, -32602, "executor"},
        {"a bad command id", call("remove_output", {{"task_id", taskID}, {"id", "o1"}, {"command_id", "x"}}), 200, -32602,
         "command_id"},
        {"a plan that does not read", call("replace_plan", {{"task_id", taskID}, {"plan", {{"checkpoints", 3}}}}), 200,
         -32602, "plan"},
        {"an attempt not named by a UUID", call("start_attempt", {{"task_id", taskID}, {"id", "attempt-1"}}), 200,
         -32602, "id"},
        {"a bad outcome", call("finish_attempt", {{"task_id", taskID}, {"id", "a1"}, {"outcome", "maybe"}}), 200, -32602,
         "outcome"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DevServerAnswer answer = agent.post(c.body);
        EXPECT_EQ(answer.status, c.status) << answer.text;
        EXPECT_EQ(answer.body["jsonrpc"], "2.0") << answer.text;
        EXPECT_EQ(answer.body["error"]["code"], c.code) << answer.text;
        EXPECT_TRUE(answer.body["error"]["message"].is_string());
        if (!c.argument.empty()) {
            EXPECT_EQ(answer.body["error"]["data"]["argument"], c.argument) << answer.text;
        }
        EXPECT_EQ(s.steps.latestSequence(s.ann, s.project), before);
    }
    // Well-formed reports the task's rules refuse are tool results naming the rule.
    struct Refusal {
        std::string name;
        std::string tool;
        Json arguments;
        std::string sentence;
    };
    // Creating the task through the tool already enrolled the agent, so a first explicit enroll is
    // refused as a second one. No attempt was started and no output recorded, which makes the
    // first two rows fail. The id "a1" gets past the argument checks here: finish_attempt does not
    // ask for a UUID as start_attempt does.
    const std::vector<Refusal> refusals = {
        {"no attempt runs", "finish_attempt", {{"task_id", taskID}, {"id", "a1"}, {"outcome", "succeeded"}},
         "No attempt is running on this task."},
        {"no such output", "remove_output", {{"task_id", taskID}, {"id", "o1"}}, "The task has no such output."},
        {"no such task", "report_progress", {{"task_id", "work.none"}, {"summary", "x"}}, "The project has no such task."},
        {"enrolled twice", "enroll", {{"task_id", taskID}}, "An agent is already enrolled on this task."},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        const DevServerAnswer answer = agent.callTool(r.tool, r.arguments);
        EXPECT_EQ(answer.status, 200) << answer.text;
        // There is no JSON-RPC error in this answer: the call itself succeeded, and isError with a
        // sentence in the content lets the agent read why the report was turned down.
        EXPECT_EQ(answer.body["result"]["isError"], true) << answer.text;
        EXPECT_EQ(answer.body["result"]["content"][0]["text"], r.sentence) << answer.text;
        EXPECT_EQ(s.steps.latestSequence(s.ann, s.project), before);
    }
}

// Prepares one token for each way of lacking access, then tries to create a task with it. The
// setup order matters: a token is minted while its connection or membership still stands, and only
// then is that taken away.
TEST(McpEndpoint, TokensAndAccessAreCheckedBeforeAnything) {
    McpServer s;
    McpClient agent = s.steps.agent(s.ann, s.project, testing::allAgentScopes);
    const AgentProject other = s.steps.project(s.ann);
    const std::string otherToken = s.steps.mint(s.ann, s.steps.connection(s.ann, other, {"dovede.read"}, "Other agent"));
    const std::string droppedConnection = s.steps.connection(s.ann, s.project, {"dovede.read"}, "Dropped agent");
    const std::string droppedToken = s.steps.mint(s.ann, droppedConnection);
    // The token was minted first, so it is one the server once issued and whose connection is now
    // gone, unlike the "not-a-token" row.
    ASSERT_EQ(s.steps.call(s.ann, "DELETE", "/api/v1/agent-connections/" + droppedConnection).status, 200);
    // An agent of bob's, who then loses his place in the workspace.
    const AgentAccount bob = s.steps.account("bob@example.com");
    s.steps.join(s.ann, s.project, bob);
    McpClient bobs = s.steps.agent(bob, s.project, {"dovede.read"}, "Bob's agent");
    const DevServerAnswer left = s.steps.call(bob, "DELETE", "/api/v1/workspaces/" + s.project.workspaceID + "/members/me");
    ASSERT_EQ(left.status, 200) << left.text;
    // Read after the setup, since joining and leaving the workspace could move the sequence
    // themselves.
    const std::int64_t before = s.steps.latestSequence(s.ann, s.project);
    struct Case {
        std::string name;
        std::optional<std::string> token;
        std::string endpoint;
        long status;
    };
    const std::string endpoint = "/mcp/" + s.project.projectID;
    // A 401 means the token does not count as a live agent token, which includes the owner's own
    // session token although it works for the rest of the API. A 403 means the token is live but
    // does not reach this project: it belongs to another project's connection, or its account has
    // left the workspace. The two projects belong to the same account, so ownership alone is not
    // enough.
    const std::vector<Case> cases = {
        {"no token", std::nullopt, endpoint, 401},
        {"an unknown token", "not-a-token", endpoint, 401},
        {"the account's own session token", s.ann.token, endpoint, 401},
        {"a disconnected connection", droppedToken, endpoint, 401},
        {"another project's connection", otherToken, endpoint, 403},
        {"another project's endpoint", agent.token, "/mcp/" + other.projectID, 403},
        {"an account that lost its access", bobs.token, endpoint, 403},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        McpClient client{&s.server.caller, c.endpoint, c.token};
        const DevServerAnswer answer =
            client.callTool("create_agent_task", {{"title", "Sneaked in"}});
        EXPECT_EQ(answer.status, c.status) << answer.text;
        if (c.status == 401) {
            // The challenge names where the app learns how to authorize itself.
            EXPECT_EQ(answer.header("WWW-Authenticate"),
                      "Bearer resource_metadata=\"" + s.server.caller.baseURL +
                          "/.well-known/oauth-protected-resource" + c.endpoint + "\"");
        }
        EXPECT_EQ(s.steps.latestSequence(s.ann, s.project), before);
    }
    // A token that is stored but no longer live is refused with the challenge whatever the
    // method, before the endpoint's answer to a method it does not serve; a live one still
    // meets that answer.
    struct MethodCase {
        std::string method;
        std::string token;
        long status;
    };
    // Shows the order of the checks. GET is not served, yet with a disconnected connection's token
    // it gets 401 and the challenge; with a live token it reaches the method check and gets 405
    // without one.
    for (const auto& c : std::vector<MethodCase>{{"GET", droppedToken, 401},
                                                 {"DELETE", droppedToken, 401},
                                                 {"GET", agent.token.value_or(""), 405}}) {
        SCOPED_TRACE(c.method + (c.status == 401 ? " with a disconnected connection's token" : " with a live token"));
        const DevServerAnswer answer =
            s.server.caller.raw(c.method, s.server.caller.baseURL + endpoint, "", {{"Authorization", "Bearer " + c.token}});
        EXPECT_EQ(answer.status, c.status) << answer.text;
        EXPECT_EQ(answer.header("WWW-Authenticate").has_value(), c.status == 401) << answer.text;
    }
}

// Compares the whole list of tools, so a tool offered by mistake fails just as a missing one does.
TEST(McpEndpoint, EachPermissionOffersItsOwnTools) {
    McpServer s;
    const std::set<std::string> reading = {"list_agent_tasks", "read_agent_task"};
    const std::set<std::string> reporting = {"report_provider",  "report_session",    "update_coordination",
                                             "enroll",           "start_attempt",     "set_activity",
                                             "replace_plan",     "update_checkpoint", "report_progress",
                                             "record_output",    "remove_output"};
    // Ending an attempt and completing a task need dovede.complete, so these two are kept out of
    // the reporting set: an agent that may only report can start an attempt but is not offered the
    // tool that finishes it.
    const std::set<std::string> completing = {"finish_attempt", "set_completion"};
    auto joined = [](std::initializer_list<std::set<std::string>> sets) {
        std::set<std::string> out;
        for (const auto& set : sets) out.insert(set.begin(), set.end());
        return out;
    };
    struct Case {
        std::vector<std::string> scopes;
        std::set<std::string> tools;
    };
    // The scopes add up: dovede.read gives two tools, dovede.create one more, dovede.report eleven
    // and dovede.complete two, so the last row expects sixteen.
    const std::vector<Case> cases = {
        {{"dovede.read"}, reading},
        {{"dovede.read", "dovede.create"}, joined({reading, {"create_agent_task"}})},
        {{"dovede.read", "dovede.report"}, joined({reading, reporting})},
        {{"dovede.read", "dovede.complete"}, joined({reading, completing})},
        {testing::allAgentScopes, joined({reading, {"create_agent_task"}, reporting, completing})},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(index);
        // The index is raised after it is read, so the first agent is "Agent 0" and each row
        // connects an agent under a name of its own.
        McpClient agent = s.steps.agent(s.ann, s.project, c.scopes, "Agent " + std::to_string(index++));
        EXPECT_EQ(toolNames(agent), c.tools);
        // A tool the permission does not offer cannot be called either.
        if (!c.tools.contains("create_agent_task")) {
            // The code is the one an unknown tool gets, so to this agent the tool does not exist.
            EXPECT_EQ(agent.callTool("create_agent_task", {{"title", "x"}}).body["error"]["code"], -32602);
        }
    }
}

// The board's lane is the task's status, so the server keeps the status in step with
// what the agent reports: starting work takes a waiting task into In Progress, finishing
// an attempt leaves it there, completing moves it to Done.
TEST(McpEndpoint, EachReportedStateLeavesTheTaskInItsLane) {
    struct Case {
        const char* name;
        std::vector<std::string> reports;
        const char* lane;
    };
    // The reports are words that the loop below turns into calls, in the order given. Finishing an
    // attempt does not make the task done; only "complete" does, which is why the row with start
    // and finish stays in_progress.
    const std::vector<Case> cases{
        {"created", {}, "backlog"},
        {"started", {"start"}, "in_progress"},
        {"working", {"start", "activity"}, "in_progress"},
        {"attempt finished", {"start", "finish"}, "in_progress"},
        {"done", {"start", "finish", "complete"}, "done"},
        {"started again after done and reopened", {"start", "finish", "complete", "reopen", "start again"}, "in_progress"},
    };
    McpServer s;
    McpClient agent = s.steps.agent(s.ann, s.project, testing::allAgentScopes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string taskID = agent.tool("create_agent_task", {{"title", c.name}})["task_id"];
        // Finishing has to name the attempt that was started, so both calls share this id. "start
        // again" takes a fresh one, because by then the first attempt is over.
        const std::string attempt = UUID::random().lowercaseString();
        for (const auto& report : c.reports) {
            // The checks are independent, and a word that matches none of them sends nothing, so a
            // new word in the table needs a line here as well.
            if (report == "start") agent.tool("start_attempt", {{"task_id", taskID}, {"id", attempt}});
            if (report == "start again") {
                agent.tool("start_attempt", {{"task_id", taskID}, {"id", UUID::random().lowercaseString()}});
            }
            if (report == "activity") agent.tool("set_activity", {{"task_id", taskID}, {"activity", "Reading the code"}});
            if (report == "finish") {
                agent.tool("finish_attempt", {{"task_id", taskID}, {"id", attempt}, {"outcome", "succeeded"}});
            }
            if (report == "complete") agent.tool("set_completion", {{"task_id", taskID}, {"completed", true}});
            if (report == "reopen") agent.tool("set_completion", {{"task_id", taskID}, {"completed", false}});
        }
        EXPECT_EQ(agent.tool("read_agent_task", {{"task_id", taskID}})["status"], c.lane);
    }
}

// Takes one task through its whole life by way of the reporting tools, then reads the outcome
// three ways: the task itself, the project's list of tasks, and the events in the owner's log.
TEST(McpEndpoint, EveryKindOfReportLandsOnTheTask) {
    McpServer s;
    McpClient agent = s.steps.agent(s.ann, s.project, testing::allAgentScopes);
    // A task of the owner's own, which the agent enrols on.
    const std::string taskID = agent.tool("create_agent_task", {{"title", "Write the importer"}})["task_id"];
    const std::string helperTask = agent.tool("create_agent_task", {{"title", "Review the schema"}})["task_id"];
    const std::string attempt = UUID::random().lowercaseString();
    const std::string session = UUID::random().uuidString();
    const std::string requestID = UUID::random().uuidString();
    // The order is part of the test, as later reports build on earlier ones: the session is
    // reported before the request that names it as its source, the plan before the update of its
    // checkpoint c1, the outputs before o2 is removed, and the attempt starts before it finishes.
    // The second update_coordination has an id but no request. The task id is left out here and
    // added in the loop.
    const std::vector<std::pair<std::string, Json>> reports = {
        {"report_provider", {{"provider", "codex"}}},
        {"start_attempt", {{"id", attempt}, {"reportWithinMinutes", 30}}},
        {"report_session",
         {{"session",
           {{"id", session},
            {"ownerID", UUID::random().uuidString()},
            {"namespace", "codex"},
            {"conversationID", "conversation-1"}}}}},
        {"update_coordination",
         {{"id", requestID},
          {"request",
           {{"outputIDs", Json::array()},
            {"prompt", "Can you review the schema?"},
            {"sourceSessionID", session},
            {"targetSessionID", UUID::random().uuidString()},
            {"targetTaskID", helperTask},
            {"status", "pending"}}}}},
        {"set_activity", {{"activity", "Reading the code"}, {"reportWithinMinutes", 45}}},
        {"replace_plan",
         {{"plan",
           {{"summary", "Ship the importer"},
            {"coverage", "complete"},
            {"checkpoints",
             {{{"id", "c1"}, {"status", "working"}, {"title", "Read the file"}},
              {{"id", "c2"}, {"status", "pending"}, {"title", "Map the columns"}}}}}}}},
        {"update_checkpoint", {{"checkpoint", {{"id", "c1"}, {"status", "completed"}, {"title", "Read the file"}}}}},
        {"report_progress", {{"summary", "File read"}, {"checkpointID", "c1"}}},
        {"record_output",
         {{"output",
           {{"id", "o1"}, {"kind", "pull_request"}, {"title", "Pull request"},
            {"locator", {{"web", {{"url", "https://example.com/pr/1"}}}}}}}}},
        {"record_output",
         {{"output",
           {{"id", "o2"}, {"kind", "pull_request"}, {"title", "Draft"},
            {"locator", {{"web", {{"url", "https://example.com/pr/2"}}}}}}}}},
        {"remove_output", {{"id", "o2"}}},
        {"update_coordination", {{"id", requestID}}},
        {"finish_attempt", {{"id", attempt}, {"outcome", "succeeded"}, {"summary", "Opened the pull request"}}},
        {"set_completion", {{"completed", true}, {"summary", "The importer ships"}}},
    };
    std::set<std::string> kinds = {"enroll"};  // create_agent_task enrolls
    std::string revision = agent.tool("read_agent_task", {{"task_id", taskID}})["revision"];
    for (const auto& [tool, arguments] : reports) {
        SCOPED_TRACE(tool);
        Json sent = arguments;
        sent["task_id"] = taskID;
        const Json answer = agent.tool(tool, sent);
        // Each answer is compared with the one before it, so a report that was accepted but left
        // the task unchanged would fail here.
        EXPECT_NE(answer["revision"], revision);
        revision = answer["revision"];
        kinds.insert(tool);
    }
    // The fourteen reports use twelve different tools, since update_coordination and record_output
    // both come twice; with the enroll put in at the start that makes thirteen. A new kind of
    // report needs a row above and a higher number here.
    EXPECT_EQ(kinds.size(), 13u);
    // The enrolment of a task made by hand (the thirteenth kind, through its own tool).
    const std::int64_t sequence = s.steps.latestSequence(s.ann, s.project);
    // The owner creates this task through the events API and not through the agent's tool, because
    // create_agent_task would enroll the agent at once and leave nothing for enroll to do. The
    // base sequence is the one just read, so the command is written against the current end of the
    // log.
    const DevServerAnswer created = s.steps.call(
        s.ann, "POST", s.project.path() + "/events",
        Json{{"base_sequence", sequence},
             {"producer_contract", "dovede.lifecycle.v2"},
             {"command",
              {{"createWorkItem",
                {{"commandID", "command." + UUID::random().lowercaseString()},
                 {"title", "By hand"},
                 {"summary", ""},
                 {"status", "backlog"},
                 {"suggestedRecovery", ""}}}}}});
    ASSERT_EQ(created.status, 200) << created.text;
    // The command does not choose the task's id, so it is taken from the event the server wrote.
    const std::string handTask = created.body["events"][0]["payload"]["workItemCreated"]["item"]["id"];
    agent.tool("enroll", {{"task_id", handTask}});
    const Json done = agent.tool("read_agent_task", {{"task_id", taskID}});
    EXPECT_EQ(done["status"], "done");
    EXPECT_EQ(done["agent_work"]["completionSummary"], "The importer ships");
    // Two outputs were recorded and o2 was removed, so o1 alone is left.
    EXPECT_EQ(done["agent_work"]["outputs"].size(), 1u);
    EXPECT_EQ(done["agent_work"]["executor"]["label"], "Build agent");
    const Json listed = agent.tool("list_agent_tasks");
    // The importer, the schema review and the task made by hand.
    EXPECT_EQ(listed["tasks"].size(), 3u);
    // Every report reached the owner's log as a batch naming the agent and the account.
    const DevServerAnswer events = s.steps.call(s.ann, "GET", s.project.path() + "/events?after_sequence=0");
    for (const auto& envelope : events.body) {
        // The log also holds events of other kinds, such as the creation by hand, which no agent
        // made; only the agent's updates have to name one.
        if (!envelope["payload"].contains("agentTaskUpdated")) continue;
        EXPECT_TRUE(envelope["actor_agent_id"].is_string());
        EXPECT_EQ(envelope["actor_user_id"], s.ann.userID);
        EXPECT_TRUE(envelope["batch_id"].is_string());
    }
}

// Both agents belong to the same account and project and hold the same permissions, so the second
// one's refusal can only come from the first holding the task. The refusal is a tool result and
// not a JSON-RPC error, since the request is correct.
TEST(McpEndpoint, AnAgentReportsOnlyOnWorkItHolds) {
    McpServer s;
    McpClient first = s.steps.agent(s.ann, s.project, testing::allAgentScopes, "First agent");
    McpClient second = s.steps.agent(s.ann, s.project, testing::allAgentScopes, "Second agent");
    const std::string taskID = first.tool("create_agent_task", {{"title", "Write the importer"}})["task_id"];
    first.tool("start_attempt", {{"task_id", taskID}, {"id", UUID::random().lowercaseString()}});
    const DevServerAnswer refused = second.callTool("report_progress", {{"task_id", taskID}, {"summary", "Mine now"}});
    EXPECT_EQ(refused.body["result"]["isError"], true) << refused.text;
    EXPECT_EQ(refused.body["result"]["content"][0]["text"], "Another agent holds this task.");
    // A resent report (same command id) is recorded once.
    const std::string command = UUID::random().lowercaseString();
    // The command id is fixed here so that both calls send the same one; with a new id the second
    // call would count as another report.
    const Json sent = {{"task_id", taskID}, {"summary", "Halfway"}, {"command_id", command}};
    const Json once = first.tool("report_progress", sent);
    const Json twice = first.tool("report_progress", sent);
    // An unchanged latest sequence shows that the second call added no event, and the replayed
    // flag tells the agent that its report had already been recorded. An agent that lost an answer
    // can thus send the report again without doubling it.
    EXPECT_EQ(twice["latest_sequence"], once["latest_sequence"]);
    EXPECT_EQ(twice["replayed"], true);
}

}  // namespace mcp_endpoint_tests
}  // namespace dovede
