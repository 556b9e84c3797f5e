#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/models/connections/AgentConsentDecision.hpp"
#include "core/models/connections/AgentConsentLink.hpp"
#include "core/projections/shell/ConsentLinkPolicy.hpp"
#include "core/projections/connections/AgentConsentReview.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "support/AgentAuthorizationBrowser.hpp"
#include "support/AgentReportProcess.hpp"
#include "support/SharedDeviceHarness.hpp"
#include "support/TestedPrograms.hpp"

// An outside application connecting to a project of the development server in this process:
// `dovede-agent-report connect` runs as its own process, the test does the browser's steps,
// and the owner reviews and decides the request in her store, whose real client also
// watches for the new connection. Server and store share the store's virtual clock, so the
// watch's passes and deadline come without waiting.
namespace dovede {
namespace agent_connection_end_to_end_tests {

using Json = nlohmann::json;

// The kind of app the owner picks in the review; the connect sheet watches for the same.
constexpr AgentConnectionClientKind connectionJourneyKind = AgentConnectionClientKind::codex;
// What the connect sheet passes to the watch.
constexpr double connectionJourneyTimeout = 60;
constexpr double connectionJourneyInterval = 3;

// A status as the server writes it, so a failure names it.
std::string connectionStatusWord(AgentConnectionStatus status) { return std::string(rawValue(status)); }

struct ConnectionJourney : testing::SharedDeviceHarness {
    ConnectionJourney()
        : SharedDeviceHarness([this](devserver::DevServerOptions& options) {
              // The owner's session outlives the journey: its refresh is not what is tested.
              options.accessTokenLifetimeSeconds = 24 * 60 * 60;
              // The server reads the store's own clock (the scheduler is a base, built
              // already). The test thread moves it only while no request is being served.
              options.clock = [this] { return static_cast<std::int64_t>(scheduler.now().unixSeconds()); };
          }) {}

    AuthSession dee = signUp("dee@example.com");
    testing::Device laptop = open(dee, folder / "dee-laptop");
    UUID serverProjectID;
    std::string mcpURL;

    // Dee makes a shared project for agents in her app, with reporting on.
    void makeProjectForAgents() {
        ASSERT_EQ(run(laptop->connections().createProjectForAgents("Launch", ProjectBoardMode::personal, std::nullopt)),
                  AgentProjectCreation::created());
        const auto binding = laptop->connections().agentConnectionTargetProject();
        ASSERT_TRUE(binding);
        serverProjectID = binding->serverProjectID;
        mcpURL = server.caller.baseURL + "/mcp/" + serverProjectID.lowercaseString();
    }

    // A store operation run to its end without moving the clock, so that a watch sleeping
    // on it stays where it is.
    template <typename T>
    T untilDone(Task<T> task) {
        auto result = testing::runToEnd(std::move(task), queue);
        if (!result) throw std::runtime_error("the operation waited on the clock");
        return std::move(*result);
    }

    // The agent's application starts connecting; the browser opens the address it printed
    // and Dee signs in there, which hands the consent link to her app.
    struct Started {
        std::unique_ptr<testing::ReporterProcess> agent;
        AgentConsentLink link;
    };
    Started startConnecting(const std::string& tokenFile) {
        auto agent = std::make_unique<testing::ReporterProcess>(
            testing::agentReportProgram(), std::vector<std::string>{"connect", "--url", mcpURL, "--token-file", tokenFile,
                                                          "--client-name", "Nightly builder"});
        const std::string address = agent->lineStartingWith(server.caller.baseURL + "/authorize?");
        if (address.empty()) throw std::runtime_error("connect printed no authorization address");
        const testing::DevServerAnswer page = server.caller.raw("GET", address, "");
        if (page.status != 200 || page.text.find("Nightly builder") == std::string::npos) {
            throw std::runtime_error("no sign-in page: " + page.text);
        }
        const auto fields = testing::queryOf(address);
        const testing::DevServerAnswer signedIn =
            testing::signInToAuthorize(server.caller.baseURL, {fields.begin(), fields.end()}, dee.user.email);
        const auto link = ConsentLinkPolicy::receive(std::nullopt, signedIn.header("Location").value_or(""));
        if (!link) throw std::runtime_error("the sign-in led to no consent link: " + signedIn.text);
        return {std::move(agent), *link};
    }

    // Dee's review in her app: the request read through her store, her decision sent through
    // it, and the browser sent back to the address the review lets it open.
    struct Reviewed {
        AgentConsent consent;
        std::string returnAddress;
    };
    Reviewed review(const AgentConsentLink& link, bool approve) {
        auto consent = untilDone(laptop->connections().readAgentConsent(link.id, dee.user.id));
        if (!consent) throw std::runtime_error("the consent read failed: " + consent.error().sentence);
        const std::string typedName =
            AgentConsentReview::defaultAgentName(connectionJourneyKind, consent->project.name);
        const std::set<std::string> scopes(consent->requestedScopes.begin(), consent->requestedScopes.end());
        if (approve && !AgentConsentReview::canApprove(typedName, scopes, false)) {
            throw std::runtime_error("the review would not approve");
        }
        const auto decision = AgentConsentDecision::make(
            approve, connectionJourneyKind, {scopes.begin(), scopes.end()},
            AgentConsentReview::sentAgentName(typedName, connectionJourneyKind, *consent));
        const auto callback = untilDone(laptop->connections().decideAgentConsent(link.id, dee.user.id, decision));
        if (!callback) throw std::runtime_error("the decision failed: " + callback.error().sentence);
        const auto back = AgentConsentReview::returnURL(*callback, consent->client.redirectHost, scheduler.now());
        if (!back) throw std::runtime_error("the review would not open " + callback->redirectTo);
        const testing::DevServerAnswer returned = server.caller.raw("GET", *back, "");
        if (returned.status != 200) throw std::runtime_error("the app's return address answered " + returned.text);
        return {std::move(*consent), *back};
    }

    // One call of the agent through the reporting tool with the token file `connect` wrote.
    testing::FinishedReporter agentCall(const std::string& tokenFile, const std::string& tool) {
        return testing::runReporter(testing::agentReportProgram(), {"--url", mcpURL, "--token-file", tokenFile},
                                    Json{{"tool", tool}, {"arguments", Json::object()}}.dump() + "\n");
    }

    // The account's connections as the store reads them now.
    std::vector<AgentConnection> listedConnections() {
        if (!testing::runToEnd(laptop->connections().refreshAgentConnections(), queue)) {
            throw std::runtime_error("the connections read did not finish");
        }
        return laptop->connections().agentConnections();
    }
};

TEST(AgentConnectionEndToEnd, ConnectEndsWithATokenFileOnceTheOwnerApprovesInHerApp) {
    ConnectionJourney j;
    ASSERT_NO_FATAL_FAILURE(j.makeProjectForAgents());
    const std::string file = (j.server.folder / "agent-token.json").string();
    auto started = j.startConnecting(file);
    const auto reviewed = j.review(started.link, true);
    // What the review shows is the request the agent's application made.
    EXPECT_EQ(reviewed.consent.client.name, "Nightly builder");
    EXPECT_EQ(reviewed.consent.client.redirectHost, "127.0.0.1");
    EXPECT_EQ(reviewed.consent.project.projectID, j.serverProjectID);
    EXPECT_EQ(reviewed.consent.project.name, "Launch");
    EXPECT_FALSE(AgentConsentReview::isExpired(reviewed.consent, j.scheduler.now()));
    EXPECT_TRUE(reviewed.returnAddress.starts_with("http://127.0.0.1:")) << reviewed.returnAddress;
    const testing::FinishedReporter connected = started.agent->finish();
    ASSERT_EQ(connected.exitCode, 0) << connected.errorText;

    // Only the user reads the token file, and it names the project's endpoint.
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(file);
    const Json stored = Json::parse(in, nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["mcp_url"], j.mcpURL);

    // The new connection awaits its first request, which the reporter makes with that file.
    auto listed = j.listedConnections();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(connectionStatusWord(listed[0].status),
              connectionStatusWord(AgentConnectionStatus::awaitingVerification));
    EXPECT_EQ(listed[0].clientKind, connectionJourneyKind);
    EXPECT_EQ(listed[0].label, "Codex on Launch");
    const testing::FinishedReporter call = j.agentCall(file, "list_agent_tasks");
    ASSERT_EQ(call.answers.size(), 1u) << call.errorText;
    EXPECT_EQ(call.answers[0]["ok"], true) << call.answers[0].dump();
    listed = j.listedConnections();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(connectionStatusWord(listed[0].status), connectionStatusWord(AgentConnectionStatus::connected));
}

TEST(AgentConnectionEndToEnd, ConnectWritesNoFileWhenTheOwnerDeclinesInHerApp) {
    ConnectionJourney j;
    ASSERT_NO_FATAL_FAILURE(j.makeProjectForAgents());
    const std::string file = (j.server.folder / "declined.json").string();
    auto started = j.startConnecting(file);
    j.review(started.link, false);
    const testing::FinishedReporter declined = started.agent->finish();
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_EQ(declined.errorText, "The connection was not approved.\n");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(j.listedConnections().empty());
}

TEST(AgentConnectionEndToEnd, TheWatchSeesTheFirstRequestOrTimesOutApprovedAwaitingOne) {
    struct Case {
        std::string name;
        bool agentCalls;
        AgentConnectionWaitOutcome::Kind ending;
        AgentConnectionStatus listedAs;
    };
    const std::vector<Case> cases = {
        {"the agent's first request", true, AgentConnectionWaitOutcome::Kind::connected,
         AgentConnectionStatus::connected},
        {"no request before the deadline", false, AgentConnectionWaitOutcome::Kind::approvedAwaitingFirstRequest,
         AgentConnectionStatus::awaitingVerification},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionJourney j;
        ASSERT_NO_FATAL_FAILURE(j.makeProjectForAgents());
        // The sheet watches from before the agent's application even starts.
        const Instant began = j.scheduler.now();
        std::optional<AgentConnectionWaitOutcome> outcome;
        Task<AgentConnectionWaitOutcome> watch = j.laptop->connections().awaitNewAgentConnection(
            connectionJourneyKind, j.serverProjectID, {}, connectionJourneyTimeout, connectionJourneyInterval);
        watch.start([&outcome](AgentConnectionWaitOutcome value) { outcome = std::move(value); });
        j.queue.runUntilIdle();
        ASSERT_FALSE(outcome);

        const std::string file = (j.server.folder / "agent-token.json").string();
        auto started = j.startConnecting(file);
        j.review(started.link, true);
        const testing::FinishedReporter connected = started.agent->finish();
        ASSERT_EQ(connected.exitCode, 0) << connected.errorText;

        // The next pass sees the approval; the watch goes on for the first request.
        j.scheduler.advance(connectionJourneyInterval, j.queue);
        EXPECT_FALSE(outcome);
        ASSERT_EQ(j.laptop->connections().agentConnections().size(), 1u);
        EXPECT_EQ(connectionStatusWord(j.laptop->connections().agentConnections()[0].status),
                  connectionStatusWord(AgentConnectionStatus::awaitingVerification));

        if (c.agentCalls) {
            const testing::FinishedReporter call = j.agentCall(file, "list_agent_tasks");
            ASSERT_EQ(call.answers.size(), 1u) << call.errorText;
            EXPECT_EQ(call.answers[0]["ok"], true) << call.answers[0].dump();
        }
        int passes = 0;
        while (!outcome && j.scheduler.now().secondsSince(began) < 2 * connectionJourneyTimeout) {
            j.scheduler.advance(connectionJourneyInterval, j.queue);
            ++passes;
        }
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->kind, c.ending);
        ASSERT_TRUE(outcome->connection);
        EXPECT_EQ(outcome->connection->label, "Codex on Launch");
        EXPECT_EQ(outcome->connection->projectID, j.serverProjectID);
        EXPECT_EQ(connectionStatusWord(outcome->connection->status), connectionStatusWord(c.listedAs));
        if (c.agentCalls) {
            // Seen at the first pass after the request.
            EXPECT_EQ(passes, 1);
        } else {
            // Given up at the first pass at or past the deadline, not before.
            const double waited = j.scheduler.now().secondsSince(began);
            EXPECT_GE(waited, connectionJourneyTimeout);
            EXPECT_LT(waited, connectionJourneyTimeout + connectionJourneyInterval);
        }
    }
}

}  // namespace agent_connection_end_to_end_tests
}  // namespace dovede
