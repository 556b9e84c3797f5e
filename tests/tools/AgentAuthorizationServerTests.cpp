#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/models/connections/AgentConsentLink.hpp"
#include "core/support/identity/Base64.hpp"
#include "core/support/identity/Sha256.hpp"
#include "devserver/agents/AgentTokens.hpp"
#include "devserver/WorkspaceDatabase.hpp"
#include "support/AgentAuthorizationBrowser.hpp"
#include "support/AgentServerHarness.hpp"
#include "support/InProcessDevServer.hpp"

// An agent application authorizing itself on the development server over real HTTP: the
// metadata it starts from, the browser's sign-in, the user's decision through the consent
// route, the code exchange and the refresh rules; and every refused request leaving the
// stored records as they were. `dovede-agent-report connect` with the owner's store making
// the decision is in the connection end-to-end tests.
namespace dovede {
namespace agent_authorization_tests {

using Json = nlohmann::json;
using testing::AgentAccount;
using testing::AgentProject;
using testing::DevServerAnswer;
using testing::formEncoded;
using testing::queryOf;

constexpr std::int64_t authorizationTestDay = 24 * 60 * 60;
const std::string authorizationTestVerifier = "a-verifier-of-enough-length-for-pkce-0123456789";
const std::string authorizationTestRedirect = "http://127.0.0.1:9/callback";

std::string challengeOf(const std::string& verifier) {
    const auto digest = sha256::digest(verifier);
    return base64::encodeURL(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

struct AuthorizingServer {
    testing::InProcessDevServer server{[](devserver::DevServerOptions& options) { options.testFaults = true; }};
    testing::AgentServerSteps steps{server.caller};
    AgentAccount ann = steps.account("ann@example.com");
    AgentAccount eve = steps.account("eve@example.com");
    AgentProject project = steps.project(ann);
    std::string mcpURL = server.caller.baseURL + "/mcp/" + project.projectID;

    DevServerAnswer post(const std::string& path, const std::string& body, const std::string& type) {
        return server.caller.raw("POST", path.starts_with("http") ? path : server.caller.baseURL + path, body,
                                 {{"Content-Type", type}, {"Accept", "application/json"}});
    }
    DevServerAnswer form(const std::string& path, const std::map<std::string, std::string>& fields) {
        return testing::browserForm(server.caller.baseURL, path, fields);
    }
    DevServerAnswer registerApp(const Json& metadata) {
        return post("/register", metadata.dump(), "application/json");
    }
    std::string clientID(const std::string& redirect = authorizationTestRedirect) {
        const DevServerAnswer registered = registerApp({{"client_name", "Build agent"}, {"redirect_uris", {redirect}}});
        if (registered.status != 201) throw std::runtime_error("register failed: " + registered.text);
        return registered.body["client_id"];
    }
    std::map<std::string, std::string> authorizeFields(const std::string& client) const {
        return {{"response_type", "code"},
                {"client_id", client},
                {"redirect_uri", authorizationTestRedirect},
                {"state", "s-1"},
                {"code_challenge", challengeOf(authorizationTestVerifier)},
                {"code_challenge_method", "S256"},
                {"scope", "dovede.read dovede.report"},
                {"resource", mcpURL}};
    }
    // The browser's sign-in on the authorization form.
    DevServerAnswer signIn(const std::map<std::string, std::string>& fields, const std::string& email = "ann@example.com",
                           const std::string& password = "correct horse") {
        return testing::signInToAuthorize(server.caller.baseURL, fields, email, password);
    }
    // The user's decision on the pending request the sign-in left: where the browser goes.
    std::string approve(const DevServerAnswer& signedIn, const std::vector<std::string>& scopes = {"dovede.read", "dovede.report"}) {
        const auto link = AgentConsentLink::parse(signedIn.header("Location").value_or(""));
        if (!link) throw std::runtime_error("no consent link: " + signedIn.text);
        const DevServerAnswer decided =
            steps.call(ann, "POST", "/api/v1/agent-connections/authorizations/" + link->id.lowercaseString() + "/decision",
                       Json{{"decision", "approve"}, {"client_kind", "codex"}, {"scopes", scopes},
                            {"new_agent_label", "Build agent"}});
        if (decided.status != 200) throw std::runtime_error("decision failed: " + decided.text);
        return decided.body["redirect_to"];
    }
    std::map<std::string, std::string> codeExchange(const std::string& client, const std::string& code) const {
        return {{"grant_type", "authorization_code"}, {"code", code},
                {"client_id", client},                {"redirect_uri", authorizationTestRedirect},
                {"code_verifier", authorizationTestVerifier}, {"resource", mcpURL}};
    }
    // The tokens of a whole authorization, as an app gets them.
    struct Tokens {
        std::string client;
        Json body;
    };
    Tokens authorized() {
        const std::string client = clientID();
        const std::string back = approve(signIn(authorizeFields(client)));
        const DevServerAnswer exchanged = form("/token", codeExchange(client, queryOf(back)["code"]));
        if (exchanged.status != 200) throw std::runtime_error("exchange failed: " + exchanged.text);
        return {client, exchanged.body};
    }
    DevServerAnswer refresh(const Tokens& tokens, const std::string& refreshToken) {
        return form("/token", {{"grant_type", "refresh_token"}, {"refresh_token", refreshToken}, {"client_id", tokens.client}});
    }
    long mcpStatus(const std::string& accessToken) {
        testing::McpClient agent{&server.caller, "/mcp/" + project.projectID, accessToken};
        return agent.request("tools/list").status;
    }
    Json onlyConnection() {
        // A fresh session, as the test clock may have moved past the last one.
        ann.token = server.caller.login(ann.email).body["access_token"];
        const Json listed = steps.call(ann, "GET", "/api/v1/agent-connections").body["connections"];
        if (listed.size() != 1) throw std::runtime_error("expected one connection: " + listed.dump());
        return listed[0];
    }
    // Every agent record the server keeps, to show that a refusal changed none.
    std::vector<std::string> storedRecords() {
        auto opened = devserver::WorkspaceDatabase::open(server.folder / "data");
        if (!opened) throw std::runtime_error(opened.error());
        std::vector<std::string> out;
        for (const char* kind : {"agent-oauth-client", "agent-authorization", "agent-authorization-code",
                                 "agent-connection", "agent-access-token", "agent-refresh-token"}) {
            for (auto& body : (*opened)->documents(kind)) out.push_back(kind + (":" + body));
        }
        std::ranges::sort(out);
        return out;
    }
};

// The server answers on 127.0.0.1 and as "localhost": an app given either name finds
// every address of its authorization under that name, and completes it there.
TEST(AgentAuthorizationServer, AnAppGivenLocalhostOr127001CompletesDiscoveryUnderThatName) {
    AuthorizingServer s;
    const std::string canonical = s.server.caller.baseURL;
    const std::string port = canonical.substr(canonical.rfind(':') + 1);
    for (const std::string& base : {"http://127.0.0.1:" + port, "http://localhost:" + port}) {
        SCOPED_TRACE(base);
        testing::DevServerCaller app{base};
        const std::string mcpURL = base + "/mcp/" + s.project.projectID;
        const DevServerAnswer refused = app.raw("POST", mcpURL, R"({"jsonrpc":"2.0","id":1,"method":"initialize"})",
                                                {{"Content-Type", "application/json"}, {"Accept", "application/json"}});
        EXPECT_EQ(refused.status, 401) << refused.text;
        const std::string resourceMetadata = base + "/.well-known/oauth-protected-resource/mcp/" + s.project.projectID;
        EXPECT_EQ(refused.header("WWW-Authenticate"), "Bearer resource_metadata=\"" + resourceMetadata + "\"");
        const DevServerAnswer resource = app.call("GET", resourceMetadata);
        ASSERT_EQ(resource.status, 200) << resource.text;
        EXPECT_EQ(resource.body["resource"], mcpURL);
        EXPECT_EQ(resource.body["authorization_servers"], Json({base}));
        const DevServerAnswer metadata = app.call("GET", base + "/.well-known/oauth-authorization-server");
        ASSERT_EQ(metadata.status, 200) << metadata.text;
        EXPECT_EQ(metadata.body["issuer"], base);
        EXPECT_EQ(metadata.body["authorization_endpoint"], base + "/authorize");
        EXPECT_EQ(metadata.body["token_endpoint"], base + "/token");
        EXPECT_EQ(metadata.body["registration_endpoint"], base + "/register");
        const DevServerAnswer registered =
            app.raw("POST", metadata.body["registration_endpoint"],
                    Json{{"client_name", "Build agent"}, {"redirect_uris", {authorizationTestRedirect}}}.dump(),
                    {{"Content-Type", "application/json"}, {"Accept", "application/json"}});
        ASSERT_EQ(registered.status, 201) << registered.text;
        const std::string client = registered.body["client_id"];
        auto fields = s.authorizeFields(client);
        fields["resource"] = mcpURL;
        const DevServerAnswer signedIn = testing::signInToAuthorize(base, fields, "ann@example.com");
        ASSERT_EQ(signedIn.status, 303) << signedIn.text;
        const std::string back = s.approve(signedIn);
        auto exchange = s.codeExchange(client, queryOf(back)["code"]);
        exchange["resource"] = mcpURL;
        const DevServerAnswer tokens = testing::browserForm(base, "/token", exchange);
        ASSERT_EQ(tokens.status, 200) << tokens.text;
        testing::McpClient agent{&app, "/mcp/" + s.project.projectID, tokens.body["access_token"].get<std::string>()};
        EXPECT_EQ(agent.request("tools/list").status, 200);
    }
    // A request that came by another name gets the canonical addresses.
    const DevServerAnswer elsewhere = s.server.caller.raw("GET", canonical + "/.well-known/oauth-authorization-server",
                                                          "", {{"Host", "attacker.example:" + port}});
    EXPECT_EQ(elsewhere.body["issuer"], canonical) << elsewhere.text;
}

TEST(AgentAuthorizationServer, MetadataLeadsFromARefusedCallToTheAuthorizationServer) {
    AuthorizingServer s;
    const DevServerAnswer refused = testing::McpClient{&s.server.caller, "/mcp/" + s.project.projectID, std::nullopt}
                                        .request("initialize");
    ASSERT_EQ(refused.status, 401);
    const std::string challenge = refused.header("WWW-Authenticate").value_or("");
    const std::string metadataURL = s.server.caller.baseURL + "/.well-known/oauth-protected-resource/mcp/" + s.project.projectID;
    EXPECT_EQ(challenge, "Bearer resource_metadata=\"" + metadataURL + "\"");
    const DevServerAnswer resource = s.server.caller.call("GET", metadataURL);
    ASSERT_EQ(resource.status, 200) << resource.text;
    EXPECT_EQ(resource.body["resource"], s.mcpURL);
    const DevServerAnswer metadata =
        s.server.caller.call("GET", resource.body["authorization_servers"][0].get<std::string>() +
                                        "/.well-known/oauth-authorization-server");
    ASSERT_EQ(metadata.status, 200) << metadata.text;
    EXPECT_EQ(metadata.body["code_challenge_methods_supported"], Json::array({"S256"}));
    EXPECT_EQ(metadata.body["token_endpoint"], s.server.caller.baseURL + "/token");
    EXPECT_EQ(metadata.body["registration_endpoint"], s.server.caller.baseURL + "/register");
}

TEST(AgentAuthorizationServer, TheSignInPageEscapesWhatTheAppSupplied) {
    AuthorizingServer s;
    const DevServerAnswer registered =
        s.registerApp({{"client_name", "<script>alert(\"x\")</script>"}, {"redirect_uris", {authorizationTestRedirect}}});
    ASSERT_EQ(registered.status, 201) << registered.text;
    auto fields = s.authorizeFields(registered.body["client_id"]);
    fields["state"] = "\"><img src=x onerror=alert(1)>";
    const DevServerAnswer page = s.server.caller.raw("GET", s.server.caller.baseURL + "/authorize?" + formEncoded(fields), "");
    ASSERT_EQ(page.status, 200) << page.text;
    EXPECT_NE(page.text.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"), std::string::npos) << page.text;
    EXPECT_EQ(page.text.find("<script>"), std::string::npos);
    EXPECT_EQ(page.text.find("<img"), std::string::npos);
}

// The name an app registers under prefills the new agent's name in every consent review:
// one with a direction override or a control character is refused, not kept.
TEST(AgentAuthorizationServer, AnAppsNameHoldsNoControlOrDirectionCharacter) {
    AuthorizingServer s;
    for (const std::string& name : {std::string("\u202Etob dliuB"), std::string("Build\u2066 agent"),
                                   std::string("Build\u0085agent"), std::string("Build\x1b[2Jagent")}) {
        SCOPED_TRACE(name);
        const DevServerAnswer refused = s.registerApp({{"client_name", name}, {"redirect_uris", {authorizationTestRedirect}}});
        EXPECT_EQ(refused.status, 400) << refused.text;
        EXPECT_EQ(refused.body["error"], "invalid_client_metadata") << refused.text;
    }
    EXPECT_EQ(s.registerApp({{"client_name", "Zo\u00EB's agent"}, {"redirect_uris", {authorizationTestRedirect}}}).status,
              201);
}

// The consent sheet shows the app's name as a name: one that shows nothing, hides text in
// it or mixes scripts in a word as only a look-alike does is refused as the app's metadata.
TEST(AgentAuthorizationServer, AnAppsNameIsOneThatShowsWhatItIs) {
    AuthorizingServer s;
    for (const std::string& name : {std::string("\u200B"), std::string("\u200B\u200D\u2060"), std::string("\u3164"),
                                   std::string("Build\u200Bagent"), std::string("Build \u0430gent")}) {
        SCOPED_TRACE(name);
        const DevServerAnswer refused = s.registerApp({{"client_name", name}, {"redirect_uris", {authorizationTestRedirect}}});
        EXPECT_EQ(refused.status, 400) << refused.text;
        EXPECT_EQ(refused.body["error"], "invalid_client_metadata") << refused.text;
        EXPECT_FALSE(refused.body["error_description"].get<std::string>().empty());
    }
    for (const std::string& name : {std::string("\u30D3\u30EB\u30C9 agent"), std::string("\U0001F916 Build agent")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(s.registerApp({{"client_name", name}, {"redirect_uris", {authorizationTestRedirect}}}).status, 201);
    }
}

TEST(AgentAuthorizationServer, ACodeIsExchangedOnceForTokensThatReachTheProject) {
    AuthorizingServer s;
    const std::string client = s.clientID();
    const DevServerAnswer signedIn = s.signIn(s.authorizeFields(client));
    ASSERT_EQ(signedIn.status, 303) << signedIn.text;
    EXPECT_TRUE(signedIn.header("Location").value_or("").starts_with("dovede://connect/"));
    const std::string back = s.approve(signedIn);
    const auto returned = queryOf(back);
    EXPECT_TRUE(back.starts_with(authorizationTestRedirect + "?code="));
    EXPECT_EQ(returned.at("state"), "s-1");
    const DevServerAnswer exchanged = s.form("/token", s.codeExchange(client, returned.at("code")));
    ASSERT_EQ(exchanged.status, 200) << exchanged.text;
    EXPECT_EQ(exchanged.body["token_type"], "Bearer");
    EXPECT_EQ(exchanged.body["scope"], "dovede.read dovede.report");
    EXPECT_TRUE(exchanged.body["refresh_token"].is_string());
    EXPECT_EQ(s.onlyConnection()["status"], "awaiting_verification");
    // The watch sees the connection connected at the agent's first request.
    EXPECT_EQ(s.mcpStatus(exchanged.body["access_token"]), 200);
    EXPECT_EQ(s.onlyConnection()["status"], "connected");
    // Tokens are kept only as digests.
    for (const auto& record : s.storedRecords()) {
        EXPECT_EQ(record.find(exchanged.body["access_token"].get<std::string>()), std::string::npos);
        EXPECT_EQ(record.find(exchanged.body["refresh_token"].get<std::string>()), std::string::npos);
        EXPECT_EQ(record.find(returned.at("code")), std::string::npos);
    }
    // A disconnect refuses the agent's next call, and its refresh.
    ASSERT_EQ(s.steps.call(s.ann, "DELETE", "/api/v1/agent-connections/" + s.onlyConnection()["connection_id"].get<std::string>())
                  .status,
              200);
    EXPECT_EQ(s.mcpStatus(exchanged.body["access_token"]), 401);
    EXPECT_EQ(s.refresh({client, exchanged.body}, exchanged.body["refresh_token"]).body["error"], "invalid_grant");
}

TEST(AgentAuthorizationServer, ARenewalEndsTheEarlierTokensAndAReusedRefreshTokenSignsTheConnectionOut) {
    AuthorizingServer s;
    const auto first = s.authorized();
    const DevServerAnswer renewed = s.refresh(first, first.body["refresh_token"]);
    ASSERT_EQ(renewed.status, 200) << renewed.text;
    EXPECT_NE(renewed.body["refresh_token"], first.body["refresh_token"]);
    EXPECT_EQ(s.mcpStatus(first.body["access_token"]), 401);
    EXPECT_EQ(s.mcpStatus(renewed.body["access_token"]), 200);

    const DevServerAnswer reused = s.refresh(first, first.body["refresh_token"]);
    EXPECT_EQ(reused.status, 400);
    EXPECT_EQ(reused.body["error"], "invalid_grant");
    const Json connection = s.onlyConnection();
    EXPECT_EQ(connection["status"], "reconnect_required");
    EXPECT_EQ(connection["revoked_reason"], "reuse_detected");
    // Neither the thief's nor the app's latest tokens work any more.
    EXPECT_EQ(s.mcpStatus(renewed.body["access_token"]), 401);
    EXPECT_EQ(s.refresh(first, renewed.body["refresh_token"]).body["error"], "invalid_grant");
}

TEST(AgentAuthorizationServer, ThirtyDaysWithoutARefreshMakeTheConnectionReconnectRequired) {
    AuthorizingServer s;
    const auto first = s.authorized();
    s.server.now += 29 * authorizationTestDay;
    const DevServerAnswer renewed = s.refresh(first, first.body["refresh_token"]);
    ASSERT_EQ(renewed.status, 200) << renewed.text;
    s.server.now += 30 * authorizationTestDay - 1;
    EXPECT_NE(s.onlyConnection()["status"], "reconnect_required");
    s.server.now += 1;
    const Json connection = s.onlyConnection();
    EXPECT_EQ(connection["status"], "reconnect_required");
    EXPECT_FALSE(connection.contains("revoked_reason"));
    EXPECT_EQ(s.refresh(first, renewed.body["refresh_token"]).body["error"], "invalid_grant");
    EXPECT_EQ(s.onlyConnection()["status"], "reconnect_required");
}

TEST(AgentAuthorizationServer, RefusedRequestsGetTheProtocolsErrorAndStoreNothing) {
    AuthorizingServer s;
    const std::string client = s.clientID();
    const auto fields = s.authorizeFields(client);
    auto with = [&](std::map<std::string, std::string> changed, const std::string& key, std::optional<std::string> value) {
        if (value) changed[key] = *value;
        else changed.erase(key);
        return changed;
    };
    struct Case {
        std::string name;
        std::function<DevServerAnswer()> send;
        long status;
        std::string error;  // the JSON error, or the one on the return address
    };
    const std::string otherProject = s.server.caller.baseURL + "/mcp/" + UUID::random().lowercaseString();
    const std::vector<Case> cases = {
        {"a plain http return address elsewhere",
         [&] { return s.registerApp({{"redirect_uris", {"http://app.example/callback"}}}); }, 400, "invalid_redirect_uri"},
        {"a return address of another scheme",
         [&] { return s.registerApp({{"redirect_uris", {"javascript:alert(1)"}}}); }, 400, "invalid_redirect_uri"},
        // A host with a Cyrillic "а" that reads as another host: the app opens only ASCII
        // return addresses, so a host that is not ASCII is refused at registration.
        {"a return address whose host mixes scripts",
         [&] { return s.registerApp({{"redirect_uris", {"https://b\u0430nk.example.com/callback"}}}); }, 400,
         "invalid_redirect_uri"},
        {"a return address with a space",
         [&] { return s.registerApp({{"redirect_uris", {"https://app.example/call back"}}}); }, 400,
         "invalid_redirect_uri"},
        {"an unknown permission", [&] { return s.signIn(with(fields, "scope", "dovede.read dovede.admin")); }, 303,
         "invalid_scope"},
        {"no PKCE challenge", [&] { return s.signIn(with(fields, "code_challenge", std::nullopt)); }, 303, "invalid_request"},
        {"the plain PKCE method", [&] { return s.signIn(with(fields, "code_challenge_method", "plain")); }, 303,
         "invalid_request"},
        {"a project the account does not reach", [&] { return s.signIn(fields, "eve@example.com"); }, 303, "invalid_target"},
        {"a project that does not exist", [&] { return s.signIn(with(fields, "resource", otherProject)); }, 303,
         "invalid_target"},
        {"a return address the app did not register",
         [&] { return s.signIn(with(fields, "redirect_uri", "http://127.0.0.1:9/elsewhere")); }, 400, ""},
        {"a wrong password", [&] { return s.signIn(fields, "ann@example.com", "wrong horse"); }, 401, ""},
    };
    const auto before = s.storedRecords();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DevServerAnswer answer = c.send();
        EXPECT_EQ(answer.status, c.status) << answer.text;
        if (c.status == 303) {
            const auto returned = queryOf(answer.header("Location").value_or(""));
            EXPECT_EQ(returned.count("error") ? returned.at("error") : "", c.error);
            EXPECT_FALSE(returned.count("error_description") ? returned.at("error_description").empty() : true);
            EXPECT_EQ(returned.count("state") ? returned.at("state") : "", "s-1");
        } else if (!c.error.empty()) {
            EXPECT_EQ(answer.body["error"], c.error);
            EXPECT_FALSE(answer.body.value("error_description", "").empty());
        }
        EXPECT_EQ(s.storedRecords(), before);
    }

    // The code exchange: a missing or wrong verifier and another return address are refused
    // without using the code up; a used or expired code is refused.
    const std::string code = queryOf(s.approve(s.signIn(fields)))["code"];
    const auto exchange = s.codeExchange(client, code);
    const std::vector<std::pair<std::string, std::map<std::string, std::string>>> refusedExchanges = {
        {"no verifier", with(exchange, "code_verifier", std::nullopt)},
        {"a wrong verifier", with(exchange, "code_verifier", authorizationTestVerifier + "x")},
        {"another return address", with(exchange, "redirect_uri", "http://127.0.0.1:9/elsewhere")},
    };
    const auto pending = s.storedRecords();
    for (const auto& [name, request] : refusedExchanges) {
        SCOPED_TRACE(name);
        const DevServerAnswer answer = s.form("/token", request);
        EXPECT_EQ(answer.status, 400) << answer.text;
        EXPECT_EQ(answer.body["error"], "invalid_grant");
        EXPECT_EQ(s.storedRecords(), pending);
    }
    ASSERT_EQ(s.form("/token", exchange).status, 200);
    // A used code is refused; it ends its connection (see below) and changes nothing else.
    const auto withoutConnections = [&] {
        auto records = s.storedRecords();
        std::erase_if(records, [](const std::string& record) { return record.starts_with("agent-connection:"); });
        return records;
    };
    const auto exchanged = withoutConnections();
    const DevServerAnswer used = s.form("/token", exchange);
    EXPECT_EQ(used.body["error"], "invalid_grant");
    EXPECT_EQ(used.body["error_description"], "The authorization code was already used.");
    EXPECT_EQ(withoutConnections(), exchanged);

    const std::string late = queryOf(s.approve(s.signIn(fields)))["code"];
    s.server.now += 5 * 60;
    const auto expiring = s.storedRecords();
    EXPECT_EQ(s.form("/token", s.codeExchange(client, late)).body["error_description"],
              "The authorization code expired: authorize again.");
    EXPECT_EQ(s.storedRecords(), expiring);
}

TEST(AgentAuthorizationServer, ACodePresentedAgainEndsTheTokensItGave) {
    struct Case {
        std::string name;
        // The app renewed its tokens before the code came again.
        bool renewedFirst;
    };
    const std::vector<Case> cases = {{"presented again at once", false}, {"presented again after a renewal", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AuthorizingServer s;
        const std::string client = s.clientID();
        const auto exchange = s.codeExchange(client, queryOf(s.approve(s.signIn(s.authorizeFields(client))))["code"]);
        const DevServerAnswer first = s.form("/token", exchange);
        ASSERT_EQ(first.status, 200) << first.text;
        AuthorizingServer::Tokens latest{client, first.body};
        if (c.renewedFirst) {
            const DevServerAnswer renewed = s.refresh(latest, first.body["refresh_token"]);
            ASSERT_EQ(renewed.status, 200) << renewed.text;
            latest.body = renewed.body;
        }
        ASSERT_EQ(s.mcpStatus(latest.body["access_token"]), 200);

        const DevServerAnswer again = s.form("/token", exchange);
        EXPECT_EQ(again.status, 400);
        EXPECT_EQ(again.body["error"], "invalid_grant");
        EXPECT_EQ(s.mcpStatus(first.body["access_token"]), 401);
        EXPECT_EQ(s.mcpStatus(latest.body["access_token"]), 401);
        EXPECT_EQ(s.refresh(latest, latest.body["refresh_token"]).body["error"], "invalid_grant");
        const Json connection = s.onlyConnection();
        EXPECT_EQ(connection["status"], "reconnect_required");
        EXPECT_EQ(connection["revoked_reason"], "reuse_detected");
    }
}

TEST(AgentAuthorizationServer, UnusedRegistrationsAreBoundedPerAddressAndForgottenAfterADay) {
    AuthorizingServer s;
    // A registration that started an authorization is neither counted nor forgotten.
    const std::string used = s.clientID();
    ASSERT_EQ(s.signIn(s.authorizeFields(used)).status, 303);
    std::vector<std::string> unused;
    for (std::size_t index = 0; index < devserver::AgentTokens::maximumUnusedRegistrationsPerAddress; ++index) {
        unused.push_back(s.clientID());
    }
    const auto registrationsKept = [&] {
        auto opened = devserver::WorkspaceDatabase::open(s.server.folder / "data");
        if (!opened) throw std::runtime_error(opened.error());
        return (*opened)->documents("agent-oauth-client").size();
    };
    const auto authorizePage = [&](const std::string& client) {
        return s.server.caller.raw("GET", s.server.caller.baseURL + "/authorize?" + formEncoded(s.authorizeFields(client)), "");
    };
    struct Step {
        std::string name;
        std::int64_t advance;
        long status;
        std::optional<std::string> retryAfter;
    };
    const std::vector<Step> steps = {
        {"past the bound", 0, 429, std::to_string(authorizationTestDay)},
        {"a second before the oldest is forgotten", authorizationTestDay - 1, 429, "1"},
        {"once they are forgotten", 1, 201, std::nullopt},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        s.server.now += step.advance;
        const DevServerAnswer answer = s.registerApp({{"client_name", "Another"}, {"redirect_uris", {authorizationTestRedirect}}});
        EXPECT_EQ(answer.status, step.status) << answer.text;
        EXPECT_EQ(answer.header("Retry-After"), step.retryAfter);
        if (step.status == 429) {
            EXPECT_EQ(answer.body["error"], "temporarily_unavailable");
        }
    }
    // The used one and the newest are kept; the unused ones are gone.
    EXPECT_EQ(registrationsKept(), 2u);
    EXPECT_EQ(authorizePage(used).status, 200);
    EXPECT_EQ(authorizePage(unused.front()).status, 400);
}

TEST(AgentAuthorizationServer, TheSetupReadRefusesWhileReportingIsOffAndToAnAccountOutsideTheProject) {
    AuthorizingServer s;
    const AgentProject off = s.steps.project(s.ann, "personal", false);
    auto setup = [&](const AgentAccount& who, const AgentProject& project) {
        return s.steps.call(who, "GET",
                            "/api/v1/agent-connections/setup?workspace_id=" + project.workspaceID +
                                "&project_id=" + project.projectID);
    };
    EXPECT_EQ(setup(s.ann, s.project).status, 200);
    EXPECT_EQ(setup(s.ann, off).status, 409);
    EXPECT_EQ(setup(s.eve, s.project).status, 403);
    EXPECT_EQ(setup(s.ann, AgentProject{s.project.workspaceID, UUID::random().lowercaseString()}).status, 403);
    EXPECT_EQ(setup(s.ann, AgentProject{UUID::random().lowercaseString(), s.project.projectID}).status, 403);
}

}  // namespace agent_authorization_tests
}  // namespace dovede
