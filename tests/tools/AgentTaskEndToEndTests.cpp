#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "support/AgentReportProcess.hpp"
#include "support/AgentServerHarness.hpp"
#include "support/SharedDeviceHarness.hpp"
#include "support/TestedPrograms.hpp"

// An agent task from the first report to the owner's reopen: the reporting tool as its own
// process reports on a shared project of the development server in this process, and the
// owner's store, with its real sync client, watches the Agents board. Server and store share
// the store's virtual clock, so a report window passes without waiting.
namespace dovede {
namespace agent_task_end_to_end_tests {

using Json = nlohmann::json;

struct AgentTaskJourney : testing::SharedDeviceHarness {
    AgentTaskJourney()
        : SharedDeviceHarness([this](devserver::DevServerOptions& options) {
              options.testFaults = true;
              options.sleeper = [](std::chrono::milliseconds) {};
              // The owner's session outlives the journey: its refresh is not what is
              // tested.
              options.accessTokenLifetimeSeconds = 24 * 60 * 60;
              // The server reads the store's own clock (the scheduler is a base, built
              // already). The test thread moves it only while no request is being served:
              // every call it makes waits for its answer.
              options.clock = [this] { return static_cast<std::int64_t>(scheduler.now().unixSeconds()); };
          }) {}

    AuthSession dee = signUp("dee@example.com");
    testing::Device laptop = open(dee, folder / "dee-laptop");
    testing::DevServerCaller& caller = server.caller;
    testing::AgentServerSteps steps{caller};
    std::string tokenPath;
    std::string endpoint;

    // Dee shares a project, turns agent reports on and approves a connection for her agent.
    void shareAndConnect() {
        ASSERT_EQ(run(laptop->sharing().createAndShareProject("Launch", ProjectBoardMode::personal, std::nullopt)),
                  std::nullopt);
        const auto binding = laptop->activeSharedProjectBinding();
        ASSERT_TRUE(binding);
        const testing::AgentAccount account{dee.user.email, dee.tokens.accessToken, dee.user.id.lowercaseString()};
        const testing::AgentProject project{binding->workspaceID.lowercaseString(),
                                            binding->serverProjectID.lowercaseString()};
        const auto enabled = steps.call(account, "POST", project.path() + "/agent-enablement", Json::object());
        ASSERT_EQ(enabled.status, 200) << enabled.text;
        const std::string token =
            steps.mint(account, steps.connection(account, project, testing::allAgentScopes, "Build agent"));
        tokenPath = testing::reporterTokenFile(server.folder / "agent-token", token, 0600);
        endpoint = caller.baseURL + "/mcp/" + project.projectID;
        // The store learns of the switch the way the app does when it comes to the front.
        ASSERT_EQ(run(laptop->sync().refreshSharedWorkspaceStateWithRecovery()), SharedRefreshOutcome::refreshed());
    }

    // One tool call through the reporting tool, run as its own process: its structured answer.
    Json report(const std::string& tool, const Json& arguments) {
        const std::string line = Json{{"tool", tool}, {"arguments", arguments}}.dump() + "\n";
        const testing::FinishedReporter finished =
            testing::runReporter(testing::agentReportProgram(), {"--url", endpoint, "--token-file", tokenPath}, line);
        EXPECT_EQ(finished.exitCode, 0) << finished.errorText;
        if (finished.answers.size() != 1u || finished.answers[0]["ok"] != true) {
            ADD_FAILURE() << tool << " was refused: "
                          << (finished.answers.empty() ? finished.errorText : finished.answers[0].dump());
            return Json::object();
        }
        return finished.answers[0]["result"];
    }

    // The owner's board after the store's foreground poll: the task's state there.
    std::optional<AgentOwnerState> stateOnTheBoard(const WorkItemID& taskID) {
        EXPECT_EQ(run(laptop->sync().pollActiveSharedProjectDelta()), SharedRefreshOutcome::refreshed());
        EXPECT_FALSE(laptop->lastError());
        const AgentBoardProjection board = laptop->agents().agentBoardProjection();
        EXPECT_TRUE(board.availability.isReady());
        for (const auto& task : board.tasks) {
            if (task.id == taskID) return task.ownerState;
        }
        return std::nullopt;
    }

    void passMinutes(int minutes) {
        scheduler.advance(minutes * 60.0, queue);
        settle();
    }
};

TEST(AgentTaskEndToEnd, TheOwnerWatchesStopsAndReopensWhatAnAgentReports) {
    AgentTaskJourney j;
    ASSERT_NO_FATAL_FAILURE(j.shareAndConnect());
    EXPECT_TRUE(j.laptop->agents().agentBoardAvailability().isReady());

    const std::string created = j.report("create_agent_task", {{"title", "Write the importer"}}).value("task_id", "");
    ASSERT_FALSE(created.empty());
    const WorkItemID taskID(created);
    // The owner stops attempts by their UUID; the agent names its attempts so.
    const std::string firstAttempt = UUID::random().lowercaseString();
    const std::string secondAttempt = UUID::random().lowercaseString();
    j.report("start_attempt", {{"task_id", created}, {"id", firstAttempt}, {"reportWithinMinutes", 30}});
    j.report("set_activity", {{"task_id", created}, {"activity", "working"}});
    auto state = j.stateOnTheBoard(taskID);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->getIf<AgentOwnerState::Working>()) << state->word();
    EXPECT_TRUE(j.laptop->agents().ownsAgentTask(taskID));

    // Still inside the promised window, then silent past it.
    j.passMinutes(25);
    state = j.stateOnTheBoard(taskID);
    EXPECT_TRUE(state && state->getIf<AgentOwnerState::Working>()) << (state ? state->word() : "gone");
    j.passMinutes(6);
    state = j.stateOnTheBoard(taskID);
    ASSERT_TRUE(state);
    const auto* stale = state->getIf<AgentOwnerState::Stale>();
    ASSERT_TRUE(stale) << state->word();
    EXPECT_EQ(stale->promisedWithinMinutes, 30);

    // The owner stops the silent attempt; the task is free for an agent again.
    const AgentStopOutcome stopped = j.run(j.laptop->agents().stopAgentAttempt(taskID, firstAttempt));
    EXPECT_EQ(stopped, AgentStopOutcome::stopped()) << stopped.message();
    state = j.stateOnTheBoard(taskID);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->getIf<AgentOwnerState::Available>()) << state->word();
    EXPECT_FALSE(j.laptop->lastError());

    // The agent picks it up again and finishes it.
    j.report("start_attempt", {{"task_id", created}, {"id", secondAttempt}, {"reportWithinMinutes", 30}});
    j.report("finish_attempt",
             {{"task_id", created}, {"id", secondAttempt}, {"outcome", "succeeded"}, {"summary", "Imported the file"}});
    j.report("set_completion", {{"task_id", created}, {"completed", true}, {"summary", "The importer ships"}});
    state = j.stateOnTheBoard(taskID);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->getIf<AgentOwnerState::Done>()) << state->word();

    // The owner reopens it with a note, which the agent reads through its read tool.
    const std::string note = "The header row is imported as a task.";
    EXPECT_EQ(j.run(j.laptop->agents().reopenAgentTask(taskID, note)), AgentReopenOutcome::reopened());
    state = j.stateOnTheBoard(taskID);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->getIf<AgentOwnerState::Reopened>()) << state->word();
    EXPECT_FALSE(j.laptop->lastError());
    const Json read = j.report("read_agent_task", {{"task_id", created}});
    EXPECT_NE(read.value("status", ""), "done") << read.dump();
    EXPECT_EQ(read["agent_work"]["reopened"]["reason"], note) << read.dump();
}

}  // namespace agent_task_end_to_end_tests
}  // namespace dovede
