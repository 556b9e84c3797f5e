#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/models/connections/AgentConsentCallbackJson.hpp"
#include "core/models/connections/AgentConsentDecisionJson.hpp"
#include "core/models/connections/AgentConsentJson.hpp"

// A consent request as the server describes it, the decision sent back, and the return
// address the server answers with, which is opened only when it is safe.
namespace dovede {
namespace agent_consent_records_tests {

using Json = nlohmann::json;
using Kind = AgentConnectionClientKind;

const char* const authorizationText = "DDDDDDDD-0000-4000-8000-00000000000D";
const char* const connectionText = "11111111-1111-4111-8111-111111111111";
const char* const agentText = "22222222-2222-4222-8222-222222222222";

Json reconnectJSON(const char* kind, const char* label) {
    return {{"client_kind", kind}, {"connection_id", connectionText}, {"agent_id", agentText},
            {"agent_label", label}, {"signs_out", true}};
}

Json consentJSON() {
    return {{"authorization_id", authorizationText},
            {"expires_at", "2026-03-01T09:40:00Z"},
            {"client", {{"name", "Claude Desktop"}, {"kind_hint", "claude"}, {"redirect_host", "claude.ai"}}},
            {"project",
             {{"workspace_id", "AAAAAAAA-0000-4000-8000-00000000000A"},
              {"project_id", "BBBBBBBB-0000-4000-8000-00000000000B"},
              {"name", "Launch"}}},
            {"requested_scopes", Json::array({"dovede.read", "dovede.report"})},
            {"persistence", {{"inactivity_days", 30}}}};
}

TEST(AgentConsentRecord, StrictFieldsLenientHintAndReconnects) {
    struct Case {
        std::string name;
        std::function<void(Json&)> change;
        // None when the request must not read.
        std::function<void(const AgentConsent&)> check;
    };
    const auto hintIs = [](Kind kind) { return [kind](const AgentConsent& c) { EXPECT_EQ(c.client.kindHint, kind); }; };
    const auto reconnectLabels = [](std::vector<std::string> labels) {
        return [labels](const AgentConsent& c) {
            std::vector<std::string> read;
            for (const auto& entry : c.reconnects) read.push_back(entry.agentLabel);
            EXPECT_EQ(read, labels);
        };
    };
    const std::vector<Case> cases = {
        {"as sent", [](Json&) {},
         [](const AgentConsent& c) {
             EXPECT_EQ(c.authorizationID, *UUID::parse(authorizationText));
             EXPECT_EQ(c.client.name, "Claude Desktop");
             EXPECT_EQ(c.client.kindHint, Kind::claude);
             EXPECT_EQ(c.client.redirectHost, "claude.ai");
             EXPECT_EQ(c.project.name, "Launch");
             EXPECT_EQ(c.requestedScopes, (std::vector<std::string>{"dovede.read", "dovede.report"}));
             EXPECT_EQ(c.persistence.inactivityDays, 30);
             EXPECT_TRUE(c.reconnects.empty());
         }},
        {"hint unknown", [](Json& j) { j["client"]["kind_hint"] = "gemini"; }, hintIs(Kind::other)},
        {"hint null", [](Json& j) { j["client"]["kind_hint"] = nullptr; }, hintIs(Kind::other)},
        {"hint missing", [](Json& j) { j["client"].erase("kind_hint"); }, hintIs(Kind::other)},
        {"hint a number", [](Json& j) { j["client"]["kind_hint"] = 2; }, hintIs(Kind::other)},
        {"client name missing", [](Json& j) { j["client"].erase("name"); }, nullptr},
        {"redirect host missing", [](Json& j) { j["client"].erase("redirect_host"); }, nullptr},
        {"client null", [](Json& j) { j["client"] = nullptr; }, nullptr},
        {"reconnects a string", [](Json& j) { j["reconnects"] = "none"; }, reconnectLabels({})},
        {"reconnects null", [](Json& j) { j["reconnects"] = nullptr; }, reconnectLabels({})},
        {"invalid entries dropped",
         [](Json& j) {
             Json withoutLabel = reconnectJSON("codex", "gone");
             withoutLabel.erase("agent_label");
             Json badID = reconnectJSON("codex", "bad id");
             badID["agent_id"] = "agent-1";
             j["reconnects"] = Json::array({reconnectJSON("claude", "Scout"), reconnectJSON("gemini", "Other"),
                                            withoutLabel, badID, "text", reconnectJSON("codex", "Builder")});
         },
         reconnectLabels({"Scout", "Builder"})},
        {"kind of an entry capitalised", [](Json& j) { j["reconnects"] = Json::array({reconnectJSON("Claude", "Scout")}); },
         reconnectLabels({})},
        {"scopes missing", [](Json& j) { j.erase("requested_scopes"); }, nullptr},
        {"days as text", [](Json& j) { j["persistence"]["inactivity_days"] = "30"; }, nullptr},
        {"days fractional", [](Json& j) { j["persistence"]["inactivity_days"] = 1.5; }, nullptr},
        {"project without name", [](Json& j) { j["project"].erase("name"); }, nullptr},
        {"expiry not a date", [](Json& j) { j["expires_at"] = "soon"; }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json value = consentJSON();
        c.change(value);
        const auto decoded = json::decode<AgentConsent>(value, json::DateDecoding::lenient);
        ASSERT_EQ(decoded.has_value(), c.check != nullptr) << (decoded ? "" : decoded.error().description);
        if (c.check) c.check(*decoded);
    }
}

TEST(AgentConsentRecord, AReconnectIsTheFirstOfItsKind) {
    Json value = consentJSON();
    value["reconnects"] = Json::array({reconnectJSON("codex", "Builder"), reconnectJSON("claude", "Scout"),
                                       reconnectJSON("claude", "Second")});
    const auto consent = json::decode<AgentConsent>(value);
    ASSERT_TRUE(consent);
    ASSERT_TRUE(consent->reconnect(Kind::claude));
    EXPECT_EQ(consent->reconnect(Kind::claude)->agentLabel, "Scout");
    EXPECT_EQ(consent->reconnect(Kind::chatgpt), std::nullopt);
    const auto again = json::decode<AgentConsent>(json::encode(*consent));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *consent);
}

TEST(AgentConsentDecisionBody, ADeclineCarriesOnlyTheDecision) {
    struct Case {
        std::string name;
        AgentConsentDecision decision;
        Json body;
    };
    const std::vector<Case> cases = {
        {"decline with everything filled in", AgentConsentDecision::make(false, Kind::codex, {"dovede.read"}, "Builder"),
         {{"decision", "deny"}}},
        {"approval", AgentConsentDecision::make(true, Kind::claude, {"dovede.report", "dovede.read"}, "Claude on Launch"),
         {{"decision", "approve"},
          {"client_kind", "claude"},
          {"scopes", Json::array({"dovede.report", "dovede.read"})},
          {"new_agent_label", "Claude on Launch"}}},
        {"approval of an other app", AgentConsentDecision::make(true, Kind::other, {}, "Helper"),
         {{"decision", "approve"}, {"client_kind", "other"}, {"scopes", Json::array()}, {"new_agent_label", "Helper"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(json::encode(c.decision), c.body);
    }
}

TEST(AgentConsentCallbackRecord, BothFieldsAreRequired) {
    const Json whole = {{"redirect_to", "https://claude.ai/back?code=1"}, {"expires_at", "2026-03-01T09:40:00.5Z"}};
    const auto decoded = json::decode<AgentConsentCallback>(whole, json::DateDecoding::lenient);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->redirectTo, "https://claude.ai/back?code=1");
    for (const char* key : {"redirect_to", "expires_at"}) {
        SCOPED_TRACE(key);
        Json partial = whole;
        partial.erase(key);
        EXPECT_FALSE(json::decode<AgentConsentCallback>(partial, json::DateDecoding::lenient));
        partial[key] = 5;
        EXPECT_FALSE(json::decode<AgentConsentCallback>(partial, json::DateDecoding::lenient));
    }
}

TEST(AgentConsentCallbackRecord, TheReturnAddressOpensOnlyWhenSafeAndInTime) {
    const Instant expiry = Instant::fromUnixSeconds(std::int64_t{1'772'358'000});
    const Instant before = expiry.addingMicroseconds(-1);
    struct Case {
        std::string address;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"https://app.example:8443/callback/done?code=abc&state=x", true},
        {"https://app.example", true},
        {"https://me@app.example/callback", false},
        {"https://me:secret@app.example/callback", false},
        {"https://app.example/callback#", false},
        {"https://app.example/callback#frag", false},
        {"http://127.0.0.1:53682/callback?code=abc", true},
        {"http://localhost:8080/cb", true},
        {"http://[::1]:9000/cb", true},
        {"http://app.example/callback", false},
        {"http://LOCALHOST/cb", false},
        {"http://127.1/cb", false},
        {"HTTPS://app.example/callback", false},
        {"ftp://app.example/file", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"dovede://connect/x", false},
        {"https:///callback", false},
        {"/callback?code=1", false},
        {"https://app.example/call back", false},
        {"https://app.example/call\\back", false},
        {"https://app.example/call\tback", false},
        {"https://app.example/caf\xC3\xA9", false},
        {"https://app.example\\@evil.example/", false},
        {"https://app.example:port/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const AgentConsentCallback callback{c.address, expiry};
        EXPECT_EQ(callback.url(before).has_value(), c.opens);
        if (c.opens) {
            EXPECT_EQ(callback.url(before), c.address);
        }
        // At the expiry, and after it, nothing opens.
        EXPECT_EQ(callback.url(expiry), std::nullopt);
        EXPECT_EQ(callback.url(expiry.addingSeconds(60)), std::nullopt);
    }
}

TEST(AgentConsentCallbackRecord, LoopbackHostsAreReadExactly) {
    struct Case {
        std::string host;
        bool loopback;
    };
    const std::vector<Case> cases = {
        {"localhost", true},
        {"127.0.0.1", true},
        {"127.10.20.30", true},
        {"::1", true},
        {"[::1]", true},
        {"0:0:0:0:0:0:0:1", true},
        {"0000:0000:0000:0000:0000:0000:0000:0001", true},
        {"::0.0.0.1", true},
        {"[::0.0.0.1]", true},
        {"LOCALHOST", false},
        {"Localhost", false},
        {"127.0.0.01", false},
        {"127.1", false},
        {"127.0.0.256", false},
        {"127.+0.0.1", false},
        {"0.0.0.0", false},
        {"128.0.0.1", false},
        {"::ffff:127.0.0.1", false},
        {"1::", false},
        {"::", false},
        {"::1::", false},
        {"0:0:0:0:0:0:0:0:1", false},
        {"0:0:0:0:0:0:0:1::", false},
        {"00000::1", false},
        {"app.example", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(AgentConsentCallback::isLoopback(c.host), c.loopback);
    }
}

}  // namespace agent_consent_records_tests
}  // namespace dovede
