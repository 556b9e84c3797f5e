/*
 * Scripts faults into an in-process dev server through its own /test/faults route and checks what
 * a caller then receives. The fixture signs up an account and creates a workspace, and the token
 * and ids from those two answers feed the later requests. Each test posts a fault, sends ordinary
 * requests that should or should not meet it, and compares the answers. A fault is consumed by the
 * requests it matches, so the order of scripting and calling decides the outcome. The last test
 * starts the server with faults off and expects the test routes to be absent.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "devserver/DevServer.hpp"
#include "support/DevServerHarness.hpp"
#include "support/InProcessDevServer.hpp"

namespace dovede {
namespace dev_server_fault_tests {

using devserver::DevServer;
using devserver::DevServerOptions;
using json = nlohmann::json;
using Answer = testing::DevServerAnswer;

// A server started for tests, whose scripted delays are recorded instead of slept.
struct FaultyServer : testing::InProcessDevServer {
    std::mutex mutex;
    // Filled by the sleeper in the order the delays are served, so a test can compare the whole
    // list.
    std::vector<std::chrono::milliseconds> delays;
    std::string token;
    json workspace;

    // The base is constructed before the members of this struct, so the configuring lambda sets
    // options only. The sleeper keeps `this` and must not run until mutex and delays exist.
    explicit FaultyServer(bool testFaults = true)
        : InProcessDevServer([this, testFaults](DevServerOptions& options) {
              options.testFaults = testFaults;
              options.sleeper = [this](std::chrono::milliseconds delay) {
                  std::lock_guard lock(mutex);
                  delays.push_back(delay);
              };
          }) {
        // Signup comes first because creating the workspace needs its token.
        token = caller.signup("ann@example.com").body["access_token"];
        workspace = caller.call("POST", "/api/v1/workspaces",
                                json{{"name", "Faults"}, {"board_mode", "personal"},
                                     {"client_creation_id", "6f1c1e43-3f7a-4a52-9c0e-0c4b6f1f2a11"}},
                                token)
                        .body;
    }
    // Reads the ids out of the creation answer, so it works only once the workspace exists. It
    // uses the first project and leaves off any query.
    std::string eventsPath() const {
        return "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/projects/" +
               workspace["projects"][0]["id"].get<std::string>() + "/events";
    }
    Answer script(const json& fault) { return caller.call("POST", "/test/faults", fault); }
    // `base` is the latest sequence the sender knows: 0 for the first append, 1 for the second,
    // and so on.
    Answer append(const std::string& commandID, std::int64_t base) {
        return caller.call("POST", eventsPath(),
                           json{{"base_sequence", base},
                                {"command", {{"createWorkItem", {{"commandID", commandID}, {"title", "T"}, {"summary", ""},
                                                                 {"status", "backlog"}, {"suggestedRecovery", ""}}}}},
                                {"producer_contract", "dovede.lifecycle.v2"}},
                           token);
    }
};

TEST(DevServerFaults, ScriptedFaultsReplaceTheAnswerOnceEach) {
    FaultyServer server;
    // These two appends give the log sequences 1 and 2, which the envelope cases below count on.
    ASSERT_EQ(server.append("c.1", 0).status, 200);
    ASSERT_EQ(server.append("c.2", 1).status, 200);
    struct Case {
        std::string name;
        json fault;
        // -1 stands for a request that got no HTTP answer, as when the connection is dropped.
        long status;
        std::function<void(const Answer&)> check;
    };
    const std::vector<Case> cases = {
        {"status with code", {{"status", 410}, {"code", "WORKSPACE_DELETED"}, {"message", "Gone."}}, 410,
         [](const Answer& a) { EXPECT_EQ(a.body["detail"], json({{"code", "WORKSPACE_DELETED"}, {"message", "Gone."}})); }},
        {"stale with sequence", {{"status", 409}, {"code", "STALE_SEQUENCE"}, {"latest_sequence", 9}}, 409,
         [](const Answer& a) { EXPECT_EQ(a.body["detail"]["latest_sequence"], 9); }},
        {"no content", {{"no_content", true}}, 204, [](const Answer& a) { EXPECT_EQ(a.text, ""); }},
        {"garbled", {{"garbled", true}}, 200, [](const Answer& a) { EXPECT_TRUE(a.body.is_discarded()); }},
        {"redirect", {{"redirect_to", "/api/v1/workspaces"}}, 200,
         [](const Answer& a) { EXPECT_EQ(a.body[0]["name"], "Faults"); }},
        {"rate limited", {{"status", 429}, {"retry_after", "17"}}, 429,
         [](const Answer& a) { EXPECT_EQ(a.header("Retry-After"), "17"); }},
        {"dropped", {{"drop", true}}, -1, [](const Answer&) {}},
        {"duplicate envelope", {{"envelopes", "duplicate"}}, 200,
         [](const Answer& a) {
             // Two stored envelopes become three, the first one repeated at the end.
             ASSERT_EQ(a.body.size(), 3u);
             EXPECT_EQ(a.body[2], a.body[0]);
         }},
        {"missing envelope", {{"envelopes", "missing"}}, 200,
         [](const Answer& a) {
             // Of sequences 1 and 2 only 2 is left, so the gap is at the start of the listing.
             ASSERT_EQ(a.body.size(), 1u);
             EXPECT_EQ(a.body[0]["server_sequence"], 2);
         }},
    };
    const std::string listing = server.eventsPath() + "?after_sequence=0";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json fault = c.fault;
        fault["method"] = "GET";
        // The path has no query, yet it has to match the listing, which adds ?after_sequence=0.
        fault["path"] = server.eventsPath();
        ASSERT_EQ(server.script(fault).status, 200);
        // In the redirect case the caller follows the redirect itself, hence the expected 200 with
        // the workspace list as its body.
        const Answer faulty = server.caller.call("GET", listing, {}, server.token);
        EXPECT_EQ(faulty.status, c.status) << faulty.text;
        c.check(faulty);
        // Used once: the next request is answered as usual.
        const Answer next = server.caller.call("GET", listing, {}, server.token);
        EXPECT_EQ(next.status, 200);
        // Both envelopes are back, so the fault changed the answer and not the stored log.
        EXPECT_EQ(next.body.size(), 2u);
    }
}

TEST(DevServerFaults, DelaysGoThroughTheSleeperAndFaultsMatchTheirRequestsOnly) {
    FaultyServer server;
    // With no status given, the delayed requests still get their ordinary answers.
    ASSERT_EQ(server.script({{"method", "POST"}, {"path", server.eventsPath()}, {"delay_ms", 250}, {"times", 2}}).status, 200);
    // This path is also a prefix of the events path, so both faults match an append. The one
    // scripted first is used first: c.1 and c.2 take the two delays, and c.3 meets the 500.
    ASSERT_EQ(server.script({{"method", "POST"}, {"path", "/api/v1/workspaces"}, {"status", 500}}).status, 200);
    // A listing is not an append: neither fault touches it.
    EXPECT_EQ(server.caller.call("GET", server.eventsPath() + "?after_sequence=0", {}, server.token).status, 200);
    EXPECT_EQ(server.append("c.1", 0).status, 200);
    EXPECT_EQ(server.append("c.2", 1).status, 200);
    // The delays are used up; the status fault matches the path's prefix and fires now.
    EXPECT_EQ(server.append("c.3", 2).status, 500);
    // The 500 is spent after one use, so the same command with the same base now succeeds.
    EXPECT_EQ(server.append("c.3", 2).status, 200);
    EXPECT_EQ(server.delays, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(250), std::chrono::milliseconds(250)}));

    // Names neither method nor path, and is cleared before the workspace listing could meet it.
    ASSERT_EQ(server.script({{"status", 503}}).status, 200);
    ASSERT_EQ(server.caller.call("DELETE", "/test/faults").status, 200);
    EXPECT_EQ(server.caller.call("GET", "/api/v1/workspaces", {}, server.token).status, 200);
    // An envelope mode the server does not know is refused when scripted, not when a request meets
    // it.
    EXPECT_EQ(server.script({{"envelopes", "shuffled"}}).status, 422);
}

TEST(DevServerFaults, AServerNotStartedForTestsHasNoFaultScript) {
    // The constructor still signs up and creates a workspace, since those routes do not depend on
    // testFaults.
    FaultyServer server(false);
    EXPECT_EQ(server.server->faults(), nullptr);
    EXPECT_EQ(server.script({{"status", 500}}).status, 404);
    EXPECT_EQ(server.caller.call("GET", "/api/v1/workspaces", {}, server.token).status, 200);
    // Nor can an agent application's pending request be made up.
    const json seed = {{"workspace_id", server.workspace["id"]},
                       {"project_id", server.workspace["projects"][0]["id"]},
                       {"client_name", "App"},
                       {"redirect_uri", "https://app.example/callback"}};
    // The seed uses real ids and a valid token, so the 404 points to the route and not to bad
    // input.
    EXPECT_EQ(server.caller.call("POST", "/test/agent-authorizations", seed, server.token).status, 404);
}

}  // namespace dev_server_fault_tests
}  // namespace dovede
