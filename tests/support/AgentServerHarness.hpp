#pragma once

// An agent connected to a project of the development server, as the tests need one: an
// account with a project whose agent reporting is on, a connection approved with chosen
// permissions, its access token from the test-only route, and a small JSON-RPC client for
// the project's MCP endpoint. Header-only: only tests that link the server include it.

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/support/identity/Uuid.hpp"
#include "support/DevServerHarness.hpp"

namespace dovede::testing {

struct AgentAccount {
    std::string email;
    std::string token;
    std::string userID;
};

struct AgentProject {
    std::string workspaceID;
    std::string projectID;
    std::string path() const { return "/api/v1/workspaces/" + workspaceID + "/projects/" + projectID; }
};

// A small JSON-RPC client over HTTP POST to one MCP endpoint.
struct McpClient {
    DevServerCaller* caller = nullptr;
    std::string endpoint;
    std::optional<std::string> token;
    int nextID = 1;

    // One body as sent, with the bearer token when there is one.
    DevServerAnswer post(const std::string& body) {
        std::vector<std::pair<std::string, std::string>> headers = {{"Content-Type", "application/json"},
                                                                    {"Accept", "application/json"}};
        if (token) headers.emplace_back("Authorization", "Bearer " + *token);
        return caller->raw("POST", caller->baseURL + endpoint, body, headers);
    }
    DevServerAnswer request(const std::string& method, const nlohmann::json& params = nlohmann::json::object()) {
        return post(nlohmann::json{{"jsonrpc", "2.0"}, {"id", nextID++}, {"method", method}, {"params", params}}.dump());
    }
    DevServerAnswer callTool(const std::string& name, const nlohmann::json& arguments = nlohmann::json::object()) {
        return request("tools/call", {{"name", name}, {"arguments", arguments}});
    }
    // The structured answer of a tool call that succeeded; throws otherwise.
    nlohmann::json tool(const std::string& name, const nlohmann::json& arguments = nlohmann::json::object()) {
        const DevServerAnswer answer = callTool(name, arguments);
        if (answer.status != 200 || !answer.body.contains("result") || answer.body["result"]["isError"] != false) {
            throw std::runtime_error(name + " failed: " + answer.text);
        }
        return answer.body["result"]["structuredContent"];
    }
};

// The steps from a signed-up account to an agent reporting on its project.
struct AgentServerSteps {
    DevServerCaller& caller;

    DevServerAnswer call(const AgentAccount& who, std::string method, std::string path,
                         std::optional<nlohmann::json> body = {}) {
        return caller.call(std::move(method), std::move(path), std::move(body), who.token);
    }
    AgentAccount account(const std::string& email) {
        const DevServerAnswer signedUp = caller.signup(email);
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        return AgentAccount{email, signedUp.body["access_token"], signedUp.body["user"]["id"]};
    }
    // A new workspace of `who` whose project takes agent reports (unless asked not to).
    AgentProject project(const AgentAccount& who, const std::string& mode = "personal", bool agentsOn = true) {
        const DevServerAnswer created =
            call(who, "POST", "/api/v1/workspaces",
                 nlohmann::json{{"name", "Launch"}, {"board_mode", mode},
                                {"client_creation_id", UUID::random().lowercaseString()}});
        if (created.status != 200) throw std::runtime_error("create failed: " + created.text);
        AgentProject out{created.body["id"], created.body["projects"][0]["id"]};
        if (agentsOn) {
            const DevServerAnswer enabled = call(who, "POST", out.path() + "/agent-enablement", nlohmann::json::object());
            if (enabled.status != 200) throw std::runtime_error("enable failed: " + enabled.text);
        }
        return out;
    }
    // `member` joins the workspace of `owner` through an invitation.
    void join(const AgentAccount& owner, const AgentProject& project, const AgentAccount& member) {
        const DevServerAnswer invited = call(owner, "POST", "/api/v1/workspaces/" + project.workspaceID + "/invites",
                                             nlohmann::json{{"email", member.email}});
        if (invited.status != 200) throw std::runtime_error("invite failed: " + invited.text);
        const DevServerAnswer accepted =
            call(member, "POST", "/api/v1/workspaces/invites/" + invited.body["id"].get<std::string>() + "/accept");
        if (accepted.status != 200) throw std::runtime_error("accept failed: " + accepted.text);
    }
    // An approved connection of `who` to the project with these permissions: its id.
    std::string connection(const AgentAccount& who, const AgentProject& project, const std::vector<std::string>& scopes,
                           const std::string& label = "Build agent", const std::string& kind = "codex") {
        const DevServerAnswer started =
            call(who, "POST", "/test/agent-authorizations",
                 nlohmann::json{{"workspace_id", project.workspaceID},
                                {"project_id", project.projectID},
                                {"client_name", label + " app"},
                                {"kind_hint", kind},
                                {"redirect_uri", "https://app.example/callback"},
                                {"requested_scopes", scopes}});
        if (started.status != 200) throw std::runtime_error("authorization failed: " + started.text);
        const std::string authorization = started.body["authorization_id"];
        const DevServerAnswer decided =
            call(who, "POST", "/api/v1/agent-connections/authorizations/" + authorization + "/decision",
                 nlohmann::json{{"decision", "approve"}, {"client_kind", kind}, {"scopes", scopes}, {"new_agent_label", label}});
        if (decided.status != 200) throw std::runtime_error("decision failed: " + decided.text);
        const DevServerAnswer listed = call(who, "GET", "/api/v1/agent-connections?project_id=" + project.projectID);
        for (const auto& connection : listed.body["connections"]) {
            if (connection["label"] == label) return connection["connection_id"];
        }
        throw std::runtime_error("no connection: " + listed.text);
    }
    std::string mint(const AgentAccount& who, const std::string& connectionID) {
        const DevServerAnswer minted = call(who, "POST", "/test/agent-connections/" + connectionID + "/token",
                                            nlohmann::json::object());
        if (minted.status != 200) throw std::runtime_error("mint failed: " + minted.text);
        return minted.body["access_token"];
    }
    McpClient agent(const AgentAccount& who, const AgentProject& project, const std::vector<std::string>& scopes,
                    const std::string& label = "Build agent") {
        return McpClient{&caller, "/mcp/" + project.projectID, mint(who, connection(who, project, scopes, label))};
    }
    std::int64_t latestSequence(const AgentAccount& who, const AgentProject& project) {
        const DevServerAnswer listed = call(who, "GET", project.path() + "/events?after_sequence=0");
        if (listed.status != 200) throw std::runtime_error("events failed: " + listed.text);
        return listed.body.empty() ? 0 : listed.body.back()["server_sequence"].get<std::int64_t>();
    }
};

inline const std::vector<std::string> allAgentScopes = {"dovede.read", "dovede.create", "dovede.report",
                                                        "dovede.complete"};

}  // namespace dovede::testing
