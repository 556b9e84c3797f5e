/*
 * Runs the reporting tool as a child process against a development server and checks its exit
 * code, its error text and the JSON answers it prints. The tests that run the tool each build
 * their own in-process server with an account, a project and a minted token, then hand the tool a
 * token file and lines of tool calls. The last test leaves the tool out: it runs the server as a
 * separate process, reports to it from a second thread, kills it and starts another on the same
 * data folder. What the first server acknowledged is then compared with the events the second one
 * lists.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/support/identity/Uuid.hpp"
#include "support/AgentReportProcess.hpp"
#include "support/AgentServerHarness.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/ScratchFolder.hpp"
#include "support/TestedPrograms.hpp"

// The reporting tool as its own process against a running server, and reports that the
// server acknowledged surviving a kill of the server.
namespace dovede {
namespace agent_report_process_tests {

using Json = nlohmann::json;
using testing::AgentAccount;
using testing::AgentProject;
using testing::McpClient;

// Runs the tool with `input` on its standard input until it ends.
testing::FinishedReporter runReporter(const std::vector<std::string>& arguments, const std::string& input) {
    return testing::runReporter(testing::agentReportProgram(), arguments, input);
}

// The order of the members matters: they are initialized from top to bottom and each step uses the
// ones above it. The token belongs to a connection made for `project`, and `url` is that same
// project's endpoint.
struct ReportingServer {
    testing::InProcessDevServer server{[](devserver::DevServerOptions& options) { options.testFaults = true; }};
    testing::AgentServerSteps steps{server.caller};
    AgentAccount ann = steps.account("ann@example.com");
    AgentProject project = steps.project(ann);
    std::string connection = steps.connection(ann, project, testing::allAgentScopes);
    std::string token = steps.mint(ann, connection);
    std::string url = server.caller.baseURL + "/mcp/" + project.projectID;
};

// A refused line does not end the run or change the exit code: three of the five answers here are
// errors, yet the tool exits with 0 and still handles the last line.
TEST(AgentReportProcess, ReportsOneAnswerPerLineAndReadsOnAfterABadOne) {
    ReportingServer s;
    const std::string file = testing::reporterTokenFile(s.server.folder / "token", s.token, 0600);
    const std::string input = R"({"tool":"create_agent_task","arguments":{"title":"Write the importer"}})"
                              "\n"
                              "this is not JSON\n"
                              "\n"
                              R"({"arguments":{}})"
                              "\n"
                              R"({"tool":"report_progress","arguments":{"task_id":"work.none","summary":"x"}})"
                              "\n"
                              R"({"tool":"list_agent_tasks"})"
                              "\n";
    const testing::FinishedReporter run = runReporter({"--url", s.url, "--token-file", file}, input);
    EXPECT_EQ(run.exitCode, 0) << run.errorText;
    ASSERT_EQ(run.answers.size(), 5u) << run.errorText;
    EXPECT_EQ(run.answers[0]["ok"], true);
    EXPECT_TRUE(run.answers[0]["result"]["task_id"].is_string());
    EXPECT_EQ(run.answers[1]["line"], 2);
    EXPECT_EQ(run.answers[1]["ok"], false);
    EXPECT_TRUE(run.answers[1]["error"].get<std::string>().starts_with("This line is not a JSON object"));
    EXPECT_EQ(run.answers[2]["line"], 4);
    EXPECT_EQ(run.answers[2]["error"], "This line names no tool.");
    EXPECT_EQ(run.answers[3]["error"], "The project has no such task.");
    EXPECT_EQ(run.answers[4]["ok"], true);
    EXPECT_EQ(run.answers[4]["result"]["tasks"].size(), 1u);
    // The agent's reports count as the connection's first request.
    EXPECT_EQ(s.steps.call(s.ann, "GET", "/api/v1/agent-connections").body["connections"][0]["status"], "connected");
}

TEST(AgentReportProcess, RefusesATokenFileOthersCanReadAndADeadToken) {
    ReportingServer s;
    // Compared again at the end: an unchanged sequence shows that none of the refused runs left an
    // event in the project's log.
    const std::int64_t before = s.steps.latestSequence(s.ann, s.project);
    const std::string input = R"({"tool":"create_agent_task","arguments":{"title":"Sneaked in"}})"
                              "\n";
    const testing::FinishedReporter shared = runReporter(
        {"--url", s.url, "--token-file", testing::reporterTokenFile(s.server.folder / "shared", s.token, 0644)}, input);
    // Exit code 2 stands for a run that cannot begin, as with this 0644 file or the missing token
    // file argument below. A token that the server turns down ends with 1.
    EXPECT_EQ(shared.exitCode, 2);
    EXPECT_TRUE(shared.answers.empty());
    EXPECT_NE(shared.errorText.find("only you can read"), std::string::npos) << shared.errorText;
    const testing::FinishedReporter dead = runReporter(
        {"--url", s.url, "--token-file", testing::reporterTokenFile(s.server.folder / "dead", "not-a-token", 0600)},
        input);
    EXPECT_EQ(dead.exitCode, 1);
    EXPECT_NE(dead.errorText.find("The token was refused"), std::string::npos) << dead.errorText;
    EXPECT_EQ(runReporter({"--url", s.url}, input).exitCode, 2);
    EXPECT_EQ(s.steps.latestSequence(s.ann, s.project), before);
}

// A refusal of the project is told in the server's own sentence, not in a guess at why.
TEST(AgentReportProcess, ARefusedProjectIsToldInTheServersSentence) {
    ReportingServer s;
    // A second project of the same account. The token's connection was made for the first one, so
    // the token itself is good and only the project in the address is out of its reach.
    const AgentProject other = s.steps.project(s.ann, "personal", false);
    const std::string file = testing::reporterTokenFile(s.server.folder / "token", s.token, 0600);
    const testing::FinishedReporter run =
        runReporter({"--url", s.server.caller.baseURL + "/mcp/" + other.projectID, "--token-file", file},
                    "{\"tool\":\"list_agent_tasks\"}\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.answers.empty());
    EXPECT_NE(run.errorText.find("This connection does not reach this project."), std::string::npos) << run.errorText;
    EXPECT_EQ(run.errorText.find("no longer reaches"), std::string::npos) << run.errorText;
}

TEST(AgentReportProcess, ReadsTheAccessTokenFromTheFileConnectWrites) {
    ReportingServer s;
    const std::string written = nlohmann::json{{"access_token", s.token}, {"refresh_token", "r"}}.dump();
    const testing::FinishedReporter run = runReporter(
        {"--url", s.url, "--token-file", testing::reporterTokenFile(s.server.folder / "connected.json", written, 0600)},
        "{\"tool\":\"list_agent_tasks\"}\n");
    EXPECT_EQ(run.exitCode, 0) << run.errorText;
    ASSERT_EQ(run.answers.size(), 1u) << run.errorText;
    EXPECT_EQ(run.answers[0]["ok"], true);
    // The file is valid JSON with a refresh token but no `access_token`, which counts as holding
    // no token. The input is empty because the tool has to stop before it reads a call.
    const testing::FinishedReporter empty =
        runReporter({"--url", s.url, "--token-file",
                     testing::reporterTokenFile(s.server.folder / "empty.json", R"({"refresh_token":"r"})", 0600)},
                    "");
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_NE(empty.errorText.find("holds no token"), std::string::npos) << empty.errorText;
}

TEST(AgentReportServerProcess, AcknowledgedReportsSurviveAKillOfTheServer) {
    // Declared outside the block, like the account, project and token, so that the data folder
    // outlives the first server and the second one can open it.
    testing::ScratchFolder folder;
    AgentAccount ann;
    AgentProject project;
    std::string taskID;
    std::string token;
    // Summaries by the sequence the server answered with. Only the reporter thread writes here
    // while it runs, and this thread reads after the join, so the map needs no lock.
    std::map<std::int64_t, std::string> acknowledged;
    {
        testing::DevServerProcess process(testing::devServerProgram(), folder / "data", {"--test-faults"});
        testing::DevServerCaller caller{process.baseURL};
        testing::AgentServerSteps steps{caller};
        ann = steps.account("ann@example.com");
        project = steps.project(ann);
        McpClient agent = steps.agent(ann, project, testing::allAgentScopes);
        token = *agent.token;
        taskID = agent.tool("create_agent_task", {{"title", "Write the importer"}})["task_id"];
        agent.tool("start_attempt", {{"task_id", taskID}, {"id", UUID::random().lowercaseString()}});
        std::atomic<int> count{0};
        std::atomic<bool> stop{false};
        std::thread reporter([&] {
            testing::DevServerCaller own{process.baseURL};
            McpClient client{&own, agent.endpoint, agent.token};
            for (int i = 0; !stop; ++i) {
                const std::string summary = "Step " + std::to_string(i);
                const testing::DevServerAnswer answer =
                    client.callTool("report_progress", {{"task_id", taskID}, {"summary", summary}});
                // The status is tested first, so the body is not indexed when the kill cuts a call
                // off. Such a report is not recorded as acknowledged, and the loop ends there.
                if (answer.status != 200 || answer.body["result"]["isError"] != false) break;
                acknowledged[answer.body["result"]["structuredContent"]["latest_sequence"]] = summary;
                // Raised after the entry is stored, so a count of 30 means that 30
                // acknowledgements are already in the map.
                ++count;
            }
        });
        // Kill it mid-stream once enough reports are acknowledged: count them, not the clock.
        while (count < 30) std::this_thread::yield();
        // SIGKILL cannot be caught, so the server gets no chance to write anything out on its way
        // down. `stop` is set only afterwards, which keeps reports flowing until the kill lands.
        process.stop(SIGKILL);
        stop = true;
        // The thread holds references to locals of this block, so it must end before they are
        // destroyed.
        reporter.join();
    }
    ASSERT_GE(acknowledged.size(), 30u);
    testing::DevServerProcess restarted(testing::devServerProgram(), folder / "data", {"--test-faults"});
    testing::DevServerCaller caller{restarted.baseURL};
    const testing::DevServerAnswer listed = caller.call("GET", project.path() + "/events?after_sequence=0", {}, ann.token);
    ASSERT_EQ(listed.status, 200) << listed.text;
    std::map<std::int64_t, std::string> stored;
    for (const auto& envelope : listed.body) {
        // The empty defaults let events of other kinds fall through: without `agentTaskUpdated` or
        // `change` the result is an empty object, which contains no `progressReported`.
        const Json& change = envelope["payload"].value("agentTaskUpdated", Json::object()).value("change", Json::object());
        if (change.contains("progressReported")) {
            stored[envelope["server_sequence"]] = change["progressReported"]["summary"];
        }
    }
    // Checked in one direction only, because the log may also hold a report whose answer was lost
    // in the kill. A missing sequence makes `stored[sequence]` an empty string, which differs from
    // any "Step N".
    for (const auto& [sequence, summary] : acknowledged) {
        SCOPED_TRACE(sequence);
        EXPECT_EQ(stored[sequence], summary);
    }
    // The agent goes on reporting where the log stands.
    McpClient agent{&caller, "/mcp/" + project.projectID, token};
    const Json after = agent.tool("report_progress", {{"task_id", taskID}, {"summary", "After the restart"}});
    // Sequences run on without a gap or a reuse: if 40 events were listed, this report must get
    // 41.
    EXPECT_EQ(after["latest_sequence"], listed.body.size() + 1);
}

}  // namespace agent_report_process_tests
}  // namespace dovede
