/*
 * Builds changes from tool arguments and compares them with changes decoded from hand-written
 * JSON. One test runs a table of calls and their expected fields, server stamps included, and then
 * checks that the table covers the tools that have a case name. Another walks the tool table
 * itself and matches its record fields against the declared arguments. The last feeds values that
 * do not decode and expects the codec's own message, along with the argument and path that locate
 * it. No server is started: the builder is called directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/models/agents/tasks/AgentTaskChangeJson.hpp"
#include "devserver/agents/McpChangeBuilding.hpp"
#include "devserver/agents/McpToolTable.hpp"

// A reporting tool's change is built from its arguments by its row of record fields: each
// field read from its argument, or stamped by the server. These tables hold every reporting
// tool to the change its arguments make, and its failures to the words of the change's own
// codec.
namespace dovede {
namespace mcp_change_building_tests {

using devserver::McpArgumentMisfit;
using devserver::McpRecordField;
using devserver::McpTool;
using Json = nlohmann::json;

// The agent behind the calls. Its id, label and provider come back in the executor expected of
// enroll and start_attempt, and its id alone in report_provider, so a change here must be made in
// those rows too.
const AgentExecutor reporter{"agent-7", "Build agent", std::string("codex")};
// The built change is expected to hold the epoch where a record has a server time, such as
// reportedAt or createdAt, so the comparison does not depend on when the test runs.
constexpr const char* unstamped = "1970-01-01T00:00:00Z";
// One UUID in two spellings: start_attempt is sent the upper-case form, and its change must hold
// the lower-case one.
const std::string upperAttempt = "5B0C3D1E-0000-4000-8000-00000000A001";
const std::string lowerAttempt = "5b0c3d1e-0000-4000-8000-00000000a001";
const std::string sessionID = "11111111-2222-4333-8444-555555555555";
const std::string requestID = "22222222-2222-4333-8444-555555555555";

// Gives the table's own entry rather than a copy. An unknown name throws, so a misspelt tool in a
// row fails by that name instead of being passed over.
const McpTool& toolNamed(const std::string& name) {
    for (const auto& tool : devserver::McpToolTable::tools()) {
        if (tool.name == name) return tool;
    }
    throw std::logic_error("no tool " + name);
}

// The change the case's codec reads from the fields as written out.
AgentTaskChange recorded(const std::string& caseName, const Json& fields) {
    auto change = json::decode<AgentTaskChange>(Json{{caseName, fields}});
    // Expected fields that do not decode stop the test with the codec's message, so a slip in the
    // table is not mistaken for a wrong build.
    if (!change) throw std::logic_error(change.error().message());
    return *change;
}

struct Case {
    std::string tool;
    Json arguments;
    // The case's fields as the change's JSON writes them.
    Json fields;
};

Json handoff() { return {{"branch", "import"}, {"nextSteps", {"Review"}}}; }

std::vector<Case> everyReport() {
    const Json session = {{"id", sessionID}, {"ownerID", requestID}, {"namespace", "codex"},
                          {"conversationID", "c-1"}, {"subagentID", "s-1"}, {"subagentName", "Helper"},
                          {"chatTitle", "Import"}, {"environment", "laptop"}};
    Json sessionRecorded = session;
    sessionRecorded["reportedAt"] = unstamped;
    const Json request = {{"sourceSessionID", sessionID}, {"targetTaskID", "task.2"}, {"targetSessionID", requestID},
                          {"prompt", "Review it?"}, {"blockerID", "b-1"}, {"status", "replied"},
                          {"receivedAt", "2026-03-01T09:30:00Z"}, {"answer", "Yes"}, {"outputIDs", {requestID}}};
    // A request sent without an id takes the id of the call around it, and gains both times and an
    // empty revision. The call {id: R, request: {...}} is thus expected to record a request whose
    // own id is R.
    Json requestRecorded = request;
    requestRecorded["id"] = requestID;
    requestRecorded["createdAt"] = unstamped;
    requestRecorded["updatedAt"] = unstamped;
    requestRecorded["revision"] = "";
    // This request has an id of its own that differs from the outer one, and the inner id must
    // survive: the outer id fills a gap and does not overwrite.
    Json ownRequest = request;
    ownRequest["id"] = sessionID;
    Json ownRequestRecorded = requestRecorded;
    ownRequestRecorded["id"] = sessionID;
    const Json executor = {{"id", "agent-7"}, {"label", "Build agent"}, {"provider", "codex"}};
    const Json checkpoint = {{"id", "c1"}, {"title", "Read"}, {"status", "working"}};
    const Json plan = {{"summary", "Ship"}, {"checkpoints", {checkpoint}}, {"coverage", "partial"}};
    const Json output = {{"id", "o1"}, {"title", "PR"}, {"kind", "pull_request"},
                         {"locator", {{"web", {{"url", "https://example.com/pr/1"}}}}}};
    // Where the two sides of a row differ, the builder added or changed something. A null request
    // leaves the member out, enroll without arguments still gets its executor, and in
    // report_provider the argument wins: the provider is claude although the reporter's is codex.
    return {
        {"report_provider", {{"provider", "claude"}}, {{"id", "agent-7"}, {"provider", "claude"}}},
        {"report_session", {{"session", session}}, {{"session", sessionRecorded}}},
        {"update_coordination", {{"id", requestID}, {"request", request}},
         {{"id", requestID}, {"request", requestRecorded}}},
        {"update_coordination", {{"id", requestID}, {"request", ownRequest}},
         {{"id", requestID}, {"request", ownRequestRecorded}}},
        {"update_coordination", {{"id", requestID}, {"request", nullptr}}, {{"id", requestID}}},
        {"enroll", {{"unclaimed", {{"how", "agentCreated"}}}},
         {{"executor", executor}, {"unclaimed", {{"how", "agentCreated"}}}}},
        {"enroll", Json::object(), {{"executor", executor}}},
        {"start_attempt", {{"id", upperAttempt}, {"reportWithinMinutes", 30}},
         {{"id", lowerAttempt}, {"executor", executor}, {"reportWithinMinutes", 30}}},
        {"finish_attempt",
         {{"id", "a1"}, {"outcome", "failed"}, {"summary", "No"}, {"handoff", handoff()},
          {"unclaimed", {{"how", "agentReleased"}}}},
         {{"id", "a1"}, {"outcome", "failed"}, {"summary", "No"}, {"handoff", handoff()},
          {"unclaimed", {{"how", "agentReleased"}}}}},
        {"set_activity",
         {{"activity", "Reading"}, {"reportWithinMinutes", 45}, {"waitingOn", {{"note", "The owner"}}}},
         {{"activity", "Reading"}, {"reportWithinMinutes", 45}, {"waitingOn", {{"note", "The owner"}}}}},
        {"replace_plan", {{"plan", plan}}, {{"plan", plan}}},
        {"update_checkpoint", {{"checkpoint", checkpoint}}, {{"checkpoint", checkpoint}}},
        {"report_progress", {{"summary", "Read"}, {"checkpointID", "c1"}, {"handoff", handoff()}},
         {{"summary", "Read"}, {"checkpointID", "c1"}, {"handoff", handoff()}}},
        {"record_output", {{"output", output}}, {{"output", output}}},
        {"remove_output", {{"id", "o1"}}, {{"id", "o1"}}},
        {"set_completion", {{"completed", false}, {"summary", "Back"}, {"handoff", handoff()}, {"reason", "Redo"}},
         {{"completed", false}, {"summary", "Back"}, {"handoff", handoff()}, {"reason", "Redo"}}},
    };
}

TEST(McpChangeBuilding, EveryReportingToolBuildsItsCaseFromItsArgumentsAndTheServersStamps) {
    std::set<std::string> covered;
    for (const auto& c : everyReport()) {
        SCOPED_TRACE(c.tool + " " + c.arguments.dump());
        const McpTool& tool = toolNamed(c.tool);
        Json sent = c.arguments;
        // The task and the command id name the batch, not the change.
        sent["task_id"] = "task.1";
        sent["command_id"] = requestID;
        const auto built = devserver::McpChangeBuilding::change(tool, sent, reporter);
        // The message is read only when the assertion fails, which is when the variant holds the
        // misfit; std::get would throw on the other alternative.
        ASSERT_TRUE(std::holds_alternative<AgentTaskChange>(built)) << std::get<McpArgumentMisfit>(built).message;
        EXPECT_EQ(std::get<AgentTaskChange>(built), recorded(tool.caseName, c.fields));
        covered.insert(c.tool);
    }
    // Goes the other way, from the tool table to the rows, so a new tool with a case name fails
    // until a row is added for it. Tools with an empty case name build no change and are passed
    // over.
    for (const auto& tool : devserver::McpToolTable::tools()) {
        if (!tool.caseName.empty()) {
            EXPECT_TRUE(covered.contains(tool.name)) << tool.name << " has no case here";
        }
    }
}

// Every argument of a reporting tool but the task and the command id fills exactly one
// field of its change, and a field no argument fills is stamped by the server.
TEST(McpChangeBuilding, EachReportingToolsArgumentsFillItsFieldsOnce) {
    for (const auto& tool : devserver::McpToolTable::tools()) {
        if (tool.caseName.empty()) {
            EXPECT_TRUE(tool.record.empty()) << tool.name;
            continue;
        }
        SCOPED_TRACE(tool.name);
        // Multisets keep repeats: if two fields read "id", it is held twice here but declared once
        // by the tool, and the comparison below fails.
        std::multiset<std::string> read;
        for (const auto& field : tool.record) {
            // A field has exactly one source. With an argument alone the two sides are false and
            // true, which differ; with an argument and a stamp both are false, and with neither
            // both are true, so those two fail.
            EXPECT_NE(field.argument.empty(), field.stamp == McpRecordField::Stamp::none) << field.field;
            if (!field.argument.empty()) read.insert(field.argument);
        }
        std::multiset<std::string> own;
        for (const auto& member : tool.arguments.members) {
            if (member.name != "task_id" && member.name != "command_id") own.insert(member.name);
        }
        // Equality catches both directions: a declared argument that no field reads, and a field
        // that reads an argument the tool does not declare.
        EXPECT_EQ(read, own);
    }
}

// Values the schema lets through but a record's own reading refuses are named as the
// change's codec names them, under the argument they are in.
TEST(McpChangeBuilding, AValueThatDoesNotReadIsNamedAsTheChangesCodecNamesIt) {
    struct Misfit {
        std::string tool;
        Json arguments;
        // The same value as the change's JSON, whose codec's error the misfit carries.
        Json fields;
        std::string argument;
        std::string path;
    };
    // A member of the wrong type is located at the member, session.id, while a session that lacks
    // members is located at the session. The expected request repeats the outer id because the
    // builder fills it in, so both sides decode the same value.
    const std::vector<Misfit> cases = {
        {"report_session", {{"session", {{"id", 5}}}}, {{"session", {{"id", 5}}}}, "session", "session.id"},
        {"report_session", {{"session", {{"id", sessionID}}}}, {{"session", {{"id", sessionID}}}}, "session",
         "session"},
        {"update_coordination", {{"id", requestID}, {"request", {{"status", "lost"}}}},
         {{"id", requestID}, {"request", {{"id", requestID}, {"status", "lost"}}}}, "request", "request"},
        {"set_completion", {{"completed", "yes"}}, {{"completed", "yes"}}, "completed", "completed"},
        {"replace_plan", {{"plan", {{"summary", "s"}, {"checkpoints", {{{"id", 1}}}}}}},
         {{"plan", {{"summary", "s"}, {"checkpoints", {{{"id", 1}}}}}}}, "plan", "plan.checkpoints[0].id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool + " " + c.arguments.dump());
        const McpTool& tool = toolNamed(c.tool);
        const auto built = devserver::McpChangeBuilding::change(tool, c.arguments, reporter);
        ASSERT_TRUE(std::holds_alternative<McpArgumentMisfit>(built));
        const auto& misfit = std::get<McpArgumentMisfit>(built);
        // The expected wording is taken from the codec by decoding the same value directly, so
        // rewording a codec message needs no edit here.
        const auto codec = json::decode<AgentTaskChange>(Json{{tool.caseName, c.fields}});
        ASSERT_FALSE(codec.has_value());
        EXPECT_EQ(misfit.message, "The argument \"" + c.argument + "\" does not read: " + codec.error().message());
        EXPECT_EQ(misfit.argument, c.argument);
        EXPECT_EQ(misfit.path, c.path);
    }
}

}  // namespace mcp_change_building_tests
}  // namespace dovede
