/*
 * Runs an in-process server, reads its MCP tool listing, and judges the same argument objects
 * twice: once by calling the tool and once by validating them against the listed input schema. A
 * fixture builds the server, an account, a project and an agent client; its listing is fetched
 * once per test that needs schemas and kept as a map. Calls are held as plain data, so a single
 * list drives both the live requests and the batch given to the validator. Live calls share one
 * project and change it as they go, so their order matters, while schema verdicts depend only on
 * the arguments. The last test uses no schema and pins the exact wording of refusals.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/support/identity/Uuid.hpp"
#include "support/AgentServerHarness.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/JsonSchemaValidator.hpp"

// Each tool's listed JSON Schema, read by an outside validator, against the endpoint's own
// check of the same arguments over real HTTP: what the tools' tests send is taken by both,
// and what the check refuses the schema refuses too.
namespace dovede {
namespace mcp_tool_schema_tests {

using Json = nlohmann::json;
using testing::AgentAccount;
using testing::AgentProject;
using testing::DevServerAnswer;
using testing::McpClient;

// Members are initialised in the order they are declared, and each one after the server is built
// from those above it: the steps need the server's caller, the project needs the account, and the
// agent needs both. Reordering the fields would use members before they exist.
struct SchemaServer {
    testing::InProcessDevServer server{[](devserver::DevServerOptions& options) { options.testFaults = true; }};
    testing::AgentServerSteps steps{server.caller};
    AgentAccount ann = steps.account("ann@example.com");
    AgentProject project = steps.project(ann);
    McpClient agent = steps.agent(ann, project, testing::allAgentScopes);

    // Every tool's listing, by name.
    std::map<std::string, Json> listing() {
        // The answer is held in a local so that the loop below walks JSON that is still alive. Two
        // tools of the same name would collapse into one map entry, which the count in the first
        // test would then show as a shortfall.
        const DevServerAnswer listed = agent.request("tools/list");
        std::map<std::string, Json> out;
        for (const auto& tool : listed.body["result"]["tools"]) out[tool["name"]] = tool;
        return out;
    }
};

// Kept as data rather than as a direct call, so that the arguments sent to the server and those
// shown to the validator cannot drift apart.
struct Sent {
    std::string tool;
    Json arguments;
};

// The verdicts of the outside validator on each call's arguments against its tool's schema.
std::vector<testing::JsonSchemaVerdict> verdicts(const std::map<std::string, Json>& tools, const std::vector<Sent>& calls) {
    // All calls go to the validator in one batch, in the order given. Callers match verdict i to
    // call i, so nothing may be skipped or sorted here.
    Json cases = Json::array();
    for (const auto& call : calls) {
        // Looking the tool up with at() throws for a name the server does not list, so a misspelt
        // or dropped tool ends the test instead of being validated against nothing.
        cases.push_back({{"schema", tools.at(call.tool)["inputSchema"]}, {"instance", call.arguments}});
    }
    return testing::validateJsonSchemas(cases);
}

// Checks first what must hold for each listed tool, then picks out single tools whose hints, enums
// and formats are pinned by value.
TEST(McpToolSchema, EveryToolListsItsSchemaAndTheProtocolsHints) {
    SchemaServer s;
    const auto tools = s.listing();
    // An assertion that stops the test, since the lookups by name further down would throw on an
    // absent tool. Adding or removing a tool means changing this number.
    ASSERT_EQ(tools.size(), 16u);
    for (const auto& [name, tool] : tools) {
        SCOPED_TRACE(name);
        EXPECT_EQ(tool["inputSchema"]["type"], "object");
        // With additional properties off, a misspelt or unknown argument is refused by the schema
        // itself; the refused call with "all" for list_agent_tasks relies on this.
        EXPECT_EQ(tool["inputSchema"]["additionalProperties"], false);
        const Json& hints = tool["annotations"];
        EXPECT_TRUE(hints["readOnlyHint"].is_boolean());
        EXPECT_EQ(hints["openWorldHint"], false);
        // In the protocol the destructive and idempotent hints carry meaning only for tools that
        // are not read-only, so they are demanded only there.
        if (hints["readOnlyHint"] == false) {
            EXPECT_TRUE(hints["destructiveHint"].is_boolean());
            EXPECT_TRUE(hints["idempotentHint"].is_boolean());
            // Every change can be sent again safely under its command id.
            EXPECT_EQ(tool["inputSchema"]["properties"]["command_id"]["format"], "uuid");
        }
    }
    // The loop above checks mostly that hints are booleans. These lines pin actual values on both
    // sides, so one blanket value for all tools would fail.
    EXPECT_EQ(tools.at("list_agent_tasks")["annotations"]["readOnlyHint"], true);
    EXPECT_EQ(tools.at("read_agent_task")["annotations"]["readOnlyHint"], true);
    EXPECT_EQ(tools.at("remove_output")["annotations"]["destructiveHint"], true);
    EXPECT_EQ(tools.at("report_progress")["annotations"]["destructiveHint"], false);
    EXPECT_EQ(tools.at("create_agent_task")["annotations"]["idempotentHint"], false);
    // The object arguments carry their members, the vocabularies their words.
    const Json& plan = tools.at("replace_plan")["inputSchema"]["properties"]["plan"];
    // JSON arrays compare element by element, so the order of the words counts here and in the
    // enums below: the same names listed in another order would fail.
    EXPECT_EQ(plan["required"], Json({"summary", "checkpoints", "coverage"}));
    EXPECT_EQ(plan["properties"]["checkpoints"]["items"]["properties"]["status"]["enum"],
              Json({"pending", "working", "completed", "skipped"}));
    EXPECT_EQ(tools.at("finish_attempt")["inputSchema"]["properties"]["outcome"]["enum"],
              Json({"succeeded", "failed", "cancelled"}));
    EXPECT_EQ(tools.at("report_provider")["inputSchema"]["properties"]["provider"]["enum"],
              Json({"codex", "claude", "other"}));
    EXPECT_EQ(tools.at("report_session")["inputSchema"]["properties"]["session"]["properties"]["id"]["format"], "uuid");
}

// Works in three rounds on one server: calls that succeed, calls that are well formed but refused
// by the task's state, and calls whose arguments are refused. The first two rounds must pass the
// schema and the third must fail it, so a schema that is too strict or too loose is caught either
// way.
TEST(McpToolSchema, TheSchemaTakesWhatEachToolsTestsSendAndRefusesWhatTheCheckRefuses) {
    SchemaServer s;
    const auto tools = s.listing();
    McpClient& agent = s.agent;
    const std::string taskID = agent.tool("create_agent_task", {{"title", "Write the importer"}})["task_id"];
    // A second task, so that the coordination request has a target other than the task that sends
    // it.
    const std::string helperTask = agent.tool("create_agent_task", {{"title", "Review the schema"}})["task_id"];
    const std::string attempt = UUID::random().lowercaseString();
    // The same session id is reported by report_session and then named as the request's source, so
    // these values must stay shared. UUIDs are sent in both the lowercaseString and the uuidString
    // spelling.
    const std::string session = UUID::random().uuidString();
    const std::string requestID = UUID::random().uuidString();
    // The empty list is spelled Json::array() because bare braces would become null, not an empty
    // array. The same goes for Json::object() in the calls below.
    const Json request = {{"outputIDs", Json::array()},
                          {"prompt", "Can you review the schema?"},
                          {"sourceSessionID", session},
                          {"targetSessionID", UUID::random().uuidString()},
                          {"targetTaskID", helperTask},
                          {"status", "pending"}};
    // The base request has no id key at all. This copy carries one whose value is null, which JSON
    // keeps distinct from an absent key, so both the check and the schema have to allow it.
    Json requestWithoutID = request;
    requestWithoutID["id"] = nullptr;
    const Json plan = {{"summary", "Ship the importer"},
                       {"coverage", "complete"},
                       {"checkpoints",
                        {{{"id", "c1"}, {"status", "working"}, {"title", "Read the file"}},
                         {{"id", "c2"}, {"status", "pending"}, {"title", "Map the columns"}}}}};
    const Json output = {{"id", "o1"}, {"kind", "pull_request"}, {"title", "Pull request"},
                         {"locator", {{"web", {{"url", "https://example.com/pr/1"}}}}}};
    // The reports the tools' own tests send, in an order the task's rules take them.
    const std::vector<Sent> taken = {
        {"list_agent_tasks", Json::object()},
        {"read_agent_task", {{"task_id", taskID}}},
        {"create_agent_task", {{"title", "Third task"}, {"summary", "More of it"}}},
        {"report_provider", {{"task_id", taskID}, {"provider", "codex"}}},
        {"start_attempt", {{"task_id", taskID}, {"id", attempt}, {"reportWithinMinutes", 30}}},
        {"report_session",
         {{"task_id", taskID},
          {"session",
           {{"id", session}, {"ownerID", UUID::random().uuidString()}, {"namespace", "codex"},
            {"conversationID", "conversation-1"}}}}},
        // A null optional member reads as left out: the request's id is then the tool's.
        {"update_coordination", {{"task_id", taskID}, {"id", requestID}, {"request", requestWithoutID}}},
        {"set_activity", {{"task_id", taskID}, {"activity", "Reading the code"}, {"reportWithinMinutes", 45}}},
        {"replace_plan", {{"task_id", taskID}, {"plan", plan}}},
        {"update_checkpoint",
         {{"task_id", taskID}, {"checkpoint", {{"id", "c1"}, {"status", "completed"}, {"title", "Read the file"}}}}},
        {"report_progress", {{"task_id", taskID}, {"summary", "File read"}, {"checkpointID", "c1"}}},
        {"report_progress",
         {{"task_id", taskID}, {"summary", "Halfway"}, {"command_id", UUID::random().lowercaseString()},
          {"handoff", {{"branch", "feature/import"}, {"nextSteps", {"Run the tests"}}, {"notes", nullptr}}}}},
        {"record_output", {{"task_id", taskID}, {"output", output}}},
        {"remove_output", {{"task_id", taskID}, {"id", "o1"}}},
        {"update_coordination", {{"task_id", taskID}, {"id", requestID}}},
        {"finish_attempt",
         {{"task_id", taskID}, {"id", attempt}, {"outcome", "succeeded"}, {"summary", "Opened the pull request"}}},
        {"set_completion", {{"task_id", taskID}, {"completed", true}, {"summary", "The importer ships"}}},
    };
    // Gathers tool names over both accepted rounds. Repeats such as the two report_progress calls
    // count once.
    std::set<std::string> covered;
    // Calls run in list order against the same task, and later ones name what earlier ones made:
    // the plan brings checkpoint c1 before it is updated, output o1 is recorded before it is
    // removed, and the attempt is started before it is finished.
    for (const auto& call : taken) {
        // The arguments are dumped as well as the name, because some tools appear more than once
        // and the UUIDs differ on each run.
        SCOPED_TRACE(call.tool + " " + call.arguments.dump());
        EXPECT_NO_THROW(agent.tool(call.tool, call.arguments));
        covered.insert(call.tool);
    }
    // Well-formed calls the task's rules refuse pass the arguments' check, and the schema.
    const std::vector<Sent> ruledOut = {
        {"finish_attempt", {{"task_id", taskID}, {"id", "a1"}, {"outcome", "succeeded"}}},
        {"report_progress", {{"task_id", "work.none"}, {"summary", "x"}}},
        {"report_provider", {{"task_id", taskID}, {"provider", "claude"}}},
        {"enroll", {{"task_id", helperTask}, {"unclaimed", nullptr}}},
    };
    for (const auto& call : ruledOut) {
        SCOPED_TRACE(call.tool + " " + call.arguments.dump());
        // A refusal by the task's rules comes back as a tool result marked isError, not as a
        // protocol error. That difference shows the arguments got past the check. callTool is used
        // because the raw answer is needed.
        EXPECT_EQ(agent.callTool(call.tool, call.arguments).body["result"]["isError"], true);
        covered.insert(call.tool);
    }
    // The successful calls cover 15 tools and enroll, which appears only among the ruled-out
    // calls, makes 16. A newly listed tool fails here until it has a call of its own in one of the
    // two lists.
    EXPECT_EQ(covered.size(), tools.size());
    std::vector<Sent> accepted = taken;
    accepted.insert(accepted.end(), ruledOut.begin(), ruledOut.end());
    const auto acceptedVerdicts = verdicts(tools, accepted);
    for (std::size_t i = 0; i < accepted.size(); ++i) {
        SCOPED_TRACE(accepted[i].tool + " " + accepted[i].arguments.dump());
        // The streamed element is evaluated only when the assertion fails, and then the list has
        // at least one entry, so index 0 exists. The same holds for the refusals.
        EXPECT_TRUE(acceptedVerdicts[i].schemaProblems.empty()) << acceptedVerdicts[i].schemaProblems[0];
        EXPECT_TRUE(acceptedVerdicts[i].refusals.empty()) << acceptedVerdicts[i].refusals[0];
    }

    // What the check refuses: the endpoint answers -32602 naming the argument, and both
    // drafts of the outside validator refuse the same arguments.
    struct Refused {
        Sent call;
        std::string argument;
    };
    // Takes the base by value and returns the changed copy, so plan and output stay valid for the
    // other rows. For example, with(plan, "coverage", "most") differs from the accepted plan in
    // that one member.
    auto with = [](Json base, const std::string& key, Json value) {
        base[key] = std::move(value);
        return base;
    };
    Json badStatus = request;
    badStatus["status"] = "maybe";
    Json badOutputID = request;
    badOutputID["outputIDs"] = {"o1"};
    Json badTime = request;
    badTime["receivedAt"] = "yesterday";
    // The locator now holds both web and attachment. Together with the empty locator in the list
    // below, this pins that neither two kinds nor none is taken.
    Json twoLocators = output;
    twoLocators["locator"]["attachment"] = {{"id", "att-1"}};
    // The expected name is the top-level argument even when the fault lies deeper: a bad coverage
    // inside the plan is reported as "plan". Null is refused for the required summary, though the
    // accepted calls send it for optional members. Titles are tried empty, blank and at 201
    // characters.
    const std::vector<Refused> refused = {
        {{"report_progress", {{"summary", "x"}}}, "task_id"},
        {{"report_progress", {{"task_id", taskID}}}, "summary"},
        {{"report_progress", {{"task_id", taskID}, {"summary", nullptr}}}, "summary"},
        {{"start_attempt", {{"task_id", taskID}, {"id", "a1"}, {"reportWithinMinutes", "soon"}}}, "reportWithinMinutes"},
        {{"remove_output", {{"task_id", taskID}, {"id", "o1"}, {"executor", Json::object()}}}, "executor"},
        {{"remove_output", {{"task_id", taskID}, {"id", "o1"}, {"command_id", "x"}}}, "command_id"},
        {{"replace_plan", {{"task_id", taskID}, {"plan", {{"checkpoints", 3}}}}}, "plan"},
        {{"replace_plan", {{"task_id", taskID}, {"plan", with(plan, "coverage", "most")}}}, "plan"},
        {{"start_attempt", {{"task_id", taskID}, {"id", "attempt-1"}}}, "id"},
        {{"finish_attempt", {{"task_id", taskID}, {"id", "a1"}, {"outcome", "maybe"}}}, "outcome"},
        {{"report_provider", {{"task_id", taskID}, {"provider", "gpt"}}}, "provider"},
        {{"report_session",
          {{"task_id", taskID},
           {"session", {{"id", "session-1"}, {"ownerID", session}, {"namespace", "codex"}, {"conversationID", "c"}}}}},
         "session"},
        {{"report_session",
          {{"task_id", taskID}, {"session", {{"id", session}, {"ownerID", session}, {"namespace", "codex"}}}}},
         "session"},
        {{"report_session",
          {{"task_id", taskID},
           {"session",
            {{"id", session}, {"ownerID", session}, {"namespace", "codex"}, {"conversationID", "c"},
             {"reportedAt", "2026-05-22T12:00:00Z"}}}}},
         "session"},
        {{"update_coordination", {{"task_id", taskID}, {"id", "request-1"}}}, "id"},
        {{"update_coordination", {{"task_id", taskID}, {"id", requestID}, {"request", badStatus}}}, "request"},
        {{"update_coordination", {{"task_id", taskID}, {"id", requestID}, {"request", badOutputID}}}, "request"},
        {{"update_coordination", {{"task_id", taskID}, {"id", requestID}, {"request", badTime}}}, "request"},
        {{"record_output", {{"task_id", taskID}, {"output", twoLocators}}}, "output"},
        {{"record_output", {{"task_id", taskID}, {"output", with(output, "locator", Json::object())}}}, "output"},
        {{"record_output", {{"task_id", taskID}, {"output", with(output, "locator", {{"web", Json::object()}})}}},
         "output"},
        {{"enroll", {{"task_id", taskID}, {"unclaimed", {{"how", "stolen"}}}}}, "unclaimed"},
        {{"enroll", {{"task_id", taskID}, {"unclaimed", "yes"}}}, "unclaimed"},
        {{"set_activity", {{"task_id", taskID}, {"waitingOn", "the review"}}}, "waitingOn"},
        {{"report_progress", {{"task_id", taskID}, {"summary", "x"}, {"handoff", {{"nextSteps", {1}}}}}}, "handoff"},
        {{"report_progress", {{"task_id", taskID}, {"summary", "x"}, {"handoff", {{"pr", "1"}}}}}, "handoff"},
        {{"set_completion", {{"task_id", taskID}, {"completed", "yes"}}}, "completed"},
        {{"set_completion", {{"task_id", taskID}, {"completed", false}, {"reason", 5}}}, "reason"},
        {{"create_agent_task", {{"title", ""}}}, "title"},
        {{"create_agent_task", {{"title", "   "}}}, "title"},
        {{"create_agent_task", {{"title", std::string(201, 'a')}}}, "title"},
        {{"read_agent_task", {{"task_id", 7}}}, "task_id"},
        {{"list_agent_tasks", {{"all", true}}}, "all"},
    };
    // Read after the accepted calls, which change the project, and just before the refused ones,
    // so that the comparison after the loop covers only the refusals.
    const std::int64_t before = s.steps.latestSequence(s.ann, s.project);
    std::vector<Sent> refusedCalls;
    for (const auto& r : refused) {
        SCOPED_TRACE(r.call.tool + " " + r.call.arguments.dump());
        const DevServerAnswer answer = agent.callTool(r.call.tool, r.call.arguments);
        // Here the answer must be a JSON-RPC error, whose code -32602 means invalid params, unlike
        // the isError results of the ruled-out calls.
        EXPECT_EQ(answer.body["error"]["code"], -32602) << answer.text;
        EXPECT_EQ(answer.body["error"]["data"]["argument"], r.argument) << answer.text;
        refusedCalls.push_back(r.call);
    }
    EXPECT_EQ(s.steps.latestSequence(s.ann, s.project), before);
    const auto refusedVerdicts = verdicts(tools, refusedCalls);
    for (std::size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(refusedCalls[i].tool + " " + refusedCalls[i].arguments.dump());
        // Problems in the schema itself are kept apart from refusals, so a malformed schema cannot
        // pass for one that rightly refuses the arguments.
        EXPECT_TRUE(refusedVerdicts[i].schemaProblems.empty()) << refusedVerdicts[i].schemaProblems[0];
        // One refusal is expected from each of the two drafts. A count of 1 would mean the drafts
        // read the schema differently, and 0 that the schema takes what the endpoint refuses.
        EXPECT_EQ(refusedVerdicts[i].refusals.size(), 2u);
    }
}

// Compares whole messages, so any change of wording on the server has to be made here too. Nested
// faults are named by a dotted path with array indexes, such as plan.checkpoints[0].status for the
// first checkpoint.
TEST(McpToolSchema, TheCheckNamesTheValueAndItsKindInPlainWords) {
    SchemaServer s;
    const std::string taskID = s.agent.tool("create_agent_task", {{"title", "Write the importer"}})["task_id"];
    // An empty path means the case does not look at the error's path at all; it is left empty for
    // faults in a top-level argument.
    struct Case {
        std::string tool;
        Json arguments;
        std::string message;
        std::string path;
    };
    // In the session case the id "x" is no UUID either, yet the expected message is about
    // conversationID being a number: the wrong kind is reported ahead of the wrong format.
    const std::vector<Case> cases = {
        {"start_attempt", {{"task_id", taskID}, {"id", "a1"}, {"reportWithinMinutes", "soon"}},
         "The argument \"reportWithinMinutes\" must be an integer.", ""},
        {"set_completion", {{"task_id", taskID}, {"completed", "yes"}}, "The argument \"completed\" must be a boolean.",
         ""},
        {"replace_plan",
         {{"task_id", taskID},
          {"plan", {{"summary", ""}, {"coverage", "partial"}, {"checkpoints", {{{"id", "c1"}, {"title", "t"}, {"status", "done"}}}}}}},
         "The argument \"plan.checkpoints[0].status\" must be one of: pending, working, completed, skipped.",
         "plan.checkpoints[0].status"},
        {"report_session",
         {{"task_id", taskID}, {"session", {{"id", "x"}, {"ownerID", "y"}, {"namespace", "codex"}, {"conversationID", 3}}}},
         "The argument \"session.conversationID\" must be a string.", "session.conversationID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const DevServerAnswer answer = s.agent.callTool(c.tool, c.arguments);
        EXPECT_EQ(answer.body["error"]["message"], c.message) << answer.text;
        if (!c.path.empty()) {
            EXPECT_EQ(answer.body["error"]["data"]["path"], c.path) << answer.text;
        }
    }
}

}  // namespace mcp_tool_schema_tests
}  // namespace dovede
