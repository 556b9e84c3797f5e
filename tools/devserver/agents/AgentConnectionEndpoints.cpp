/*
 * Serves the account's HTTP routes for agent authorizations and connections, which are kept as
 * JSON documents in the workspace database. A pending authorization is read and then decided; an
 * approval stores the connection, a code grant and the decided authorization together and answers
 * with the redirect that carries the code back to the app. Other routes list the connections, mark
 * them disconnected and give setup instructions. The record and body helpers fill in the error
 * response themselves, so a handler that gets an empty result from them simply returns.
 */
#include <httplib.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "core/services/http/HTTPURL.hpp"
#include "core/support/text/ShownName.hpp"
#include "core/support/text/Text.hpp"
#include "devserver/agents/AgentTokens.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/RouteFields.hpp"
#include "devserver/WorkspaceArea.hpp"
#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceDatabase.hpp"
#include "devserver/WorkspaceRouteAreas.hpp"

// Agent consent and connections. An outside AI application starts an authorization for
// one project on behalf of one account; only that account reads it and decides on it,
// and only while it still reaches the project. An approval makes a connection (or renews
// the app's existing one), which belongs to the account alone. Nothing here runs an MCP
// service: connections stay awaiting their first request until one is made elsewhere.
namespace dovede::devserver {
namespace {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;
using ApiReply::answer;
using ApiReply::fail;
using ApiReply::timestamp;

using AgentTokens::connectionKind;
using AgentTokens::inactivityDays;
using AgentTokens::authorizationKind;
using AgentTokens::authorizationLifetimeSeconds;
// Counted in Unicode scalar values, not bytes, so a name of 255 two-byte letters still fits
// although it takes 510 bytes in UTF-8.
constexpr std::size_t maximumAgentLabelLength = 255;
// An approval must name one of these, and setup writes instructions under the same four keys, so a
// kind added here needs an entry there too.
const std::unordered_set<std::string> clientKinds = {"claude", "chatgpt", "codex", "other"};
// Consulted only when seedAuthorization takes a request. An approval is checked against the
// authorization's own requested_scopes instead.
const std::unordered_set<std::string> knownScopes = {"dovede.read", "dovede.create", "dovede.report",
                                                     "dovede.complete"};

// A connection as the account's listing shows it: without what only this server keeps,
// and in need of reconnecting once its app went too long without renewing its access.
Json listedConnection(Json stored, std::int64_t now) {
    const std::string status = stored.value("status", "");
    // The deadline itself already counts as passed: with a refresh_deadline of 1000, the status is
    // kept at 999 and becomes reconnect_required at 1000. AgentBearer::holder compares the same
    // way, so the listing changes at the moment the tokens stop being accepted. Only this copy
    // changes; the stored document keeps its status.
    if ((status == "connected" || status == "awaiting_verification") && stored.contains("refresh_deadline") &&
        now >= stored["refresh_deadline"].get<std::int64_t>()) {
        stored["status"] = "reconnect_required";
    }
    // This must come after the deadline check, which still needs refresh_deadline.
    for (const char* key : {"client_name", "owner_user_id", "client_id", "token_generation", "refresh_deadline"}) {
        stored.erase(key);
    }
    return stored;
}

// An empty array passes, since there is no item to fail the test. Callers that need at least one
// entry must check for it, as approvalBody does by requiring the read permission.
bool isStringList(const Json& value) {
    return value.is_array() && std::ranges::all_of(value, [](const Json& item) { return item.is_string(); });
}

// One instance is built at installation and handed to each route registered there, so
// decisionMutex covers all decisions made through them. A member added here would likewise be
// shared between requests.
class AgentConnectionEndpoints : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    // One decision at a time, so an authorization is decided once and a renewed
    // connection is not renewed twice over.
    std::mutex decisionMutex;

    // The account's own stored record of the kind, or nothing with the 404 set: another
    // account's record is as missing as none.
    std::optional<Json> ownRecord(const char* kind, const std::string& idText, const StoredUser& user,
                                  Response& response, const char* code) {
        auto id = recordID(idText);
        // The database is asked only when the path's text gave a usable identifier; otherwise the
        // request falls through to the same 404 as an unknown one.
        auto stored = id ? db.document(kind, *id) : std::nullopt;
        Json found = stored ? Json::parse(*stored, nullptr, false) : Json();
        if (!found.is_object() || found.value("owner_user_id", "") != user.id) {
            fail(response, 404, "The agent record was not found.", code);
            return std::nullopt;
        }
        return found;
    }

    // Whether the account still reaches the workspace; asks without answering.
    bool reaches(const std::string& workspaceID, const StoredUser& user) {
        // The access check writes its refusal into the response it is given. The scratch object
        // takes that refusal, so listConnections can go on building its own answer.
        Response scratch;
        return shared.access(workspaceID, user, scratch).has_value();
    }

    // The account's connections of one app on one project that an approval would renew.
    std::vector<Json> renewable(const StoredUser& user, const Json& authorization) {
        std::vector<Json> out;
        for (const auto& text : db.documentsOwnedBy(connectionKind, user.id)) {
            Json connection = Json::parse(text, nullptr, false);
            // The app is matched by client_name, not by client_id. Connections of each client kind
            // are returned, and approvedConnection narrows them to the kind chosen. Disconnected
            // ones are left out, so approving that app again makes a new connection with a new
            // agent instead of reviving the old one.
            if (!connection.is_object() || connection["project_id"] != authorization["project_id"] ||
                connection.value("client_name", "") != authorization["client_name"].get<std::string>() ||
                connection["status"] == "disconnected") {
                continue;
            }
            out.push_back(std::move(connection));
        }
        return out;
    }

    // The pending authorization named by the path, with its project, while the account
    // still reaches it; otherwise nothing with the answer set.
    struct Pending {
        // The parsed document as stored when it was checked. It is a copy, so changing its state
        // has no effect until decide writes it back.
        Json authorization;
        // The project as the access check found it, so its name is the current one and not one
        // remembered by the authorization.
        StoredProject project;
    };
    // The order decides what a caller learns: ownership is checked first (404), then access to the
    // project, and only then the state (409). An account that lost the project is therefore not
    // told whether the request was decided. Expiry is not checked here; decide does that itself.
    std::optional<Pending> pending(const Request& request, const StoredUser& user, Response& response) {
        auto authorization = ownRecord(authorizationKind, request.matches[1], user, response, "AUTHORIZATION_NOT_FOUND");
        if (!authorization) return std::nullopt;
        auto reached = shared.projectAccess((*authorization)["workspace_id"].get<std::string>(),
                                            (*authorization)["project_id"].get<std::string>(), user, response);
        if (!reached) return std::nullopt;
        if ((*authorization)["state"] != "pending") {
            fail(response, 409, "This connection request was already decided.", "AUTHORIZATION_DECIDED");
            return std::nullopt;
        }
        return Pending{std::move(*authorization), std::move(reached->project)};
    }

    // Changes nothing and takes no lock, so a decision may land between this answer and the
    // account's own. The expiry is reported here but not enforced; decide is what refuses a late
    // request.
    void readAuthorization(const StoredUser& user, const Request& request, Response& response) {
        auto found = pending(request, user, response);
        if (!found) return;
        // On a const Json, [] requires the key to be present. Whatever stores an authorization
        // must therefore set each field read below, as seedAuthorization does.
        const Json& authorization = found->authorization;
        Json reconnects = Json::array();
        // The kind of app is not settled until the decision, so matches of each kind are offered
        // with their client_kind. The one that an approval would renew is the first whose kind
        // equals the chosen one.
        for (const auto& connection : renewable(user, authorization)) {
            // These two statuses are the ones under which AgentBearer accepts tokens. Renewing
            // such a connection raises its generation and so ends the app's present access, which
            // is what signs_out announces.
            const std::string status = connection["status"];
            reconnects.push_back({{"client_kind", connection["client_kind"]},
                                  {"connection_id", connection["connection_id"]},
                                  {"agent_id", connection["agent"]["agent_id"]},
                                  {"agent_label", connection["agent"]["label"]},
                                  {"signs_out", status == "connected" || status == "awaiting_verification"}});
        }
        answer(response, {{"authorization_id", authorization["authorization_id"]},
                          {"expires_at", timestamp(authorization["expires_at"].get<std::int64_t>())},
                          {"client",
                           {{"name", authorization["client_name"]},
                            {"kind_hint", authorization["kind_hint"]},
                            {"redirect_host", authorization["redirect_host"]}}},
                          {"project",
                           {{"workspace_id", found->project.workspaceID},
                            {"project_id", found->project.id},
                            {"name", found->project.name}}},
                          {"requested_scopes", authorization["requested_scopes"]},
                          {"persistence", {{"inactivity_days", inactivityDays}}},
                          {"reconnects", reconnects}});
    }

    // The approval in the body, checked against what was requested: the kind, the
    // permissions (read among them, none beyond the request) and the new agent's name.
    struct Approval {
        std::string clientKind;
        // Sorted and without duplicates, whatever order the body gave them in.
        Json scopes;
        // Already trimmed. It names a newly made agent only; a renewed connection keeps the label
        // it has.
        std::string label;
    };
    // The checks run in the order kind, permissions, name, and the first failure answers 422 and
    // stops. The name is required even when the approval ends up renewing a connection, because
    // this method does not look at which connections exist.
    std::optional<Approval> approvalBody(const Json& body, const Json& authorization, Response& response) {
        // Sets the answer and returns nullopt, which converts to an empty Approval, so each check
        // can refuse in a single return statement.
        auto refuse = [&](const std::string& message) {
            fail(response, 422, message, "INVALID_DECISION");
            return std::nullopt;
        };
        auto kind = stringField(body, "client_kind");
        if (!kind || !clientKinds.contains(*kind)) return refuse("The decision needs the kind of app.");
        if (!body.contains("scopes") || !isStringList(body["scopes"])) return refuse("The decision needs its permissions.");
        const Json& requested = authorization["requested_scopes"];
        std::vector<std::string> scopes;
        for (const auto& scope : body["scopes"]) {
            // Each granted permission must appear in the request, so an account can narrow what
            // the app asked for but not widen it.
            if (std::ranges::find(requested, scope) == requested.end()) {
                return refuse("A permission that was not requested cannot be granted.");
            }
            scopes.push_back(scope);
        }
        // Both unique, which drops only neighbouring duplicates, and binary_search below depend on
        // this sort. For example, create, read, create becomes create, create, read and then
        // create, read, and the search finds dovede.read.
        std::ranges::sort(scopes);
        scopes.erase(std::unique(scopes.begin(), scopes.end()), scopes.end());
        if (!std::ranges::binary_search(scopes, std::string("dovede.read"))) {
            return refuse("Reading the project's agent tasks is required.");
        }
        auto label = stringField(body, "new_agent_label");
        // A missing name becomes an empty string and is refused together with a blank one. The
        // length is taken after trimming, so spaces around a name do not count: 255 characters
        // pass and 256 do not.
        const std::string trimmed = label ? text::trimmed(*label) : std::string();
        if (trimmed.empty() || text::unicodeScalarCount(trimmed) > maximumAgentLabelLength ||
            ShownName::holdsControl(trimmed) || ShownName::holdsDirectionControl(trimmed)) {
            return refuse("The new agent needs a name of 1 to 255 characters.");
        }
        return Approval{*kind, scopes, trimmed};
    }

    // The connection an approval leaves: the app's renewed connection of that kind, or a
    // new one with a new agent.
    Json approvedConnection(const StoredUser& user, const Json& authorization, const StoredProject& project,
                            const Approval& approval) {
        const std::string now = timestamp(shared.now());
        for (auto connection : renewable(user, authorization)) {
            // The first renewable connection of the chosen kind is used, in the order the database
            // returns them. Its connection_id, agent, label and created_at are left alone, so the
            // agent keeps its identity across renewals.
            if (connection["client_kind"] != approval.clientKind) continue;
            connection["status"] = "awaiting_verification";
            connection["scopes"] = approval.scopes;
            connection["project_name"] = project.name;
            // The renewed connection's earlier tokens stop working.
            connection["token_generation"] = connection.value("token_generation", 0) + 1;
            // These fields describe the earlier access. A past refresh_deadline left in place
            // would make the listing show reconnect_required and make AgentBearer refuse the new
            // tokens at once.
            for (const char* key : {"verified_at", "last_used_at", "refresh_expires_at", "revoked_at", "revoked_reason",
                                    "refresh_deadline"}) {
                connection.erase(key);
            }
            return connection;
        }
        // No token_generation is set; readers take a missing one as 0, and the first renewal
        // stores 1. Nothing is saved here either, since decide writes the result together with the
        // other documents.
        return {{"connection_id", newID()},
                {"client_kind", approval.clientKind},
                {"label", approval.label},
                {"agent", {{"agent_id", newID()}, {"label", approval.label}}},
                {"workspace_id", project.workspaceID},
                {"project_id", project.id},
                {"project_name", project.name},
                {"scopes", approval.scopes},
                {"status", "awaiting_verification"},
                {"created_at", now},
                {"mcp_url", mcpURL(project)},
                {"owner_user_id", user.id},
                {"client_name", authorization["client_name"]}};
    }

    void decide(const StoredUser& user, const Request& request, Response& response) {
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        // Taken before the state is read and held until the writes are done. Of two approvals sent
        // at once, the second then finds the state approved and gets 409, instead of making a
        // second connection and code. The body is parsed beforehand, so a malformed one never
        // waits for the lock.
        std::lock_guard lock(decisionMutex);
        auto found = pending(request, user, response);
        if (!found) return;
        Json authorization = std::move(found->authorization);
        // The moment of expiry is already too late: with expires_at at 1000, a decision at 999
        // goes on and one at 1000 gets 410. A denial is held to the same limit.
        if (shared.now() >= authorization["expires_at"].get<std::int64_t>()) {
            return fail(response, 410, "This connection request expired. Start connecting again from the app.",
                        "AUTHORIZATION_EXPIRED");
        }
        const auto decision = stringField(*body, "decision");
        // A missing decision is an empty optional, which differs from both words and is refused
        // here. That is why the optional can be dereferenced below.
        if (decision != "approve" && decision != "deny") {
            return fail(response, 422, "The decision must be approve or deny.", "INVALID_DECISION");
        }
        // The documents are collected first and handed to the database in one call at the end, so
        // a refusal along the way leaves nothing stored and the authorization still pending.
        std::vector<WorkspaceDatabase::Document> writes;
        std::string redirect = authorization["redirect_uri"].get<std::string>();
        // The return address may already have a query: one ending in /cb continues with ?code=,
        // one ending in /cb?x=1 continues with &code=.
        redirect += redirect.find('?') == std::string::npos ? "?" : "&";
        if (*decision == "approve") {
            auto approval = approvalBody(*body, authorization, response);
            if (!approval) return;
            Json connection = approvedConnection(user, authorization, found->project, *approval);
            // A renewed connection takes over the client_id of this authorization. When the
            // authorization has none, the connection keeps the one it had.
            if (authorization.contains("client_id")) connection["client_id"] = authorization["client_id"];
            writes.push_back({connectionKind, connection["connection_id"].get<std::string>(), user.id, connection.dump()});
            authorization["state"] = "approved";
            // The code the app exchanges once for its tokens, bound to what it asked with.
            const std::string code = randomToken();
            const Json grant = {{"connection_id", connection["connection_id"]},
                                {"client_id", authorization.value("client_id", "")},
                                {"redirect_uri", authorization["redirect_uri"]},
                                {"code_challenge", authorization.value("code_challenge", "")},
                                {"resource", authorization.value("resource", "")},
                                {"scopes", approval->scopes},
                                {"expires_at", shared.now() + AgentTokens::codeLifetimeSeconds},
                                {"used", false}};
            // The grant is stored under the code's digest and does not contain the code, so the
            // plain code leaves the server only in the redirect.
            writes.push_back({AgentTokens::codeKind, AgentTokens::codeDigest(code), user.id, grant.dump()});
            redirect += "code=" + queryEscaped(code);
        } else {
            // A denial stores just the decided authorization: no connection is made or changed,
            // and no code exists. The app learns of it through the standard OAuth error value
            // access_denied.
            authorization["state"] = "denied";
            redirect += "error=access_denied";
        }
        // The app's own state value goes back to it so that it can match this answer to the
        // request it started. The query already holds code or error by now, so the separator is
        // always an ampersand.
        if (authorization.contains("oauth_state")) {
            redirect += "&state=" + queryEscaped(authorization["oauth_state"].get<std::string>());
        }
        // Written for approvals and denials alike. The stored state is what makes pending answer
        // 409 to a later decision on the same request.
        writes.push_back(
            {authorizationKind, authorization["authorization_id"].get<std::string>(), user.id, authorization.dump()});
        if (!db.putDocuments(writes)) return fail(response, 500, "The decision could not be saved.", std::nullopt);
        answer(response, {{"redirect_to", redirect},
                          {"expires_at", timestamp(shared.now() + AgentTokens::codeLifetimeSeconds)}});
    }

    void listConnections(const StoredUser& user, const Request& request, Response& response) {
        std::optional<std::string> projectID;
        if (request.has_param("project_id")) {
            // A filter that is present but unusable is refused, not ignored; ignoring it would
            // list the connections of each project as if they belonged to the one asked for.
            projectID = recordID(request.get_param_value("project_id"));
            if (!projectID) return fail(response, 422, "project_id must be a project's identifier.", "COMMAND_INVALID");
        }
        Json connections = Json::array();
        for (const auto& text : db.documentsOwnedBy(connectionKind, user.id)) {
            Json connection = Json::parse(text, nullptr, false);
            if (!connection.is_object() || (projectID && connection["project_id"] != *projectID)) continue;
            // A connection to a project its account no longer reaches reports nothing of it.
            if (connection["status"] != "disconnected" && !reaches(connection["workspace_id"].get<std::string>(), user)) {
                // Set before listedConnection runs. That function changes only connected and
                // awaiting_verification, so a passed refresh deadline cannot replace this status
                // with reconnect_required. The stored document is untouched, and the earlier
                // status shows again if access returns.
                connection["status"] = "project_access_removed";
                connection.erase("project_name");
            }
            connections.push_back(listedConnection(std::move(connection), shared.now()));
        }
        answer(response, {{"connections", connections}});
    }

    // Where a project's MCP endpoint would be on this server.
    std::string mcpURL(const StoredProject& project) const { return shared.context.baseURL() + "/mcp/" + project.id; }

    void setup(const StoredUser& user, const Request& request, Response& response) {
        const auto workspaceID = recordID(request.get_param_value("workspace_id"));
        const auto projectID = recordID(request.get_param_value("project_id"));
        if (!workspaceID || !projectID) {
            return fail(response, 422, "The setup needs a workspace and a project.", "COMMAND_INVALID");
        }
        // A project the account does not reach, or one that does not exist, is refused alike.
        Response scratch;
        auto reached = shared.projectAccess(*workspaceID, *projectID, user, scratch);
        if (!reached) return fail(response, 403, "This account does not reach the project.", "forbidden");
        const auto& project = reached->project;
        // Agent reporting starts with event contract version 5, so a project at 4 gets this 409
        // even though the account reaches it.
        if (project.eventContractVersion < 5) {
            return fail(response, 409, "Agent reporting is off for this project.", "AGENT_TASKS_UNAVAILABLE");
        }
        const std::vector<std::string> common = {"Add a custom connector named Dovede with the Dovede URL.",
                                                 "Approve the connection in your browser when Dovede asks."};
        Json clients = Json::object();
        for (const auto& kind : {"claude", "chatgpt", "other"}) clients[kind] = common;
        // A braced list of plain strings becomes a JSON array. It would become an object only if
        // each element were itself a pair starting with a string, so codex gets the same shape as
        // the other kinds.
        clients["codex"] = {"Run codex mcp add dovede --url with the Dovede URL.",
                            "Approve the connection in your browser when Dovede asks."};
        // This server is listed in no app's connector directory, so it offers no install links.
        // Under the name the app reached this server by, which the agent is then given.
        answer(response, {{"mcp_url", shared.baseURLFor(request) + "/mcp/" + project.id},
                          {"server_name", "dovede"},
                          {"project_name", project.name},
                          {"clients", clients},
                          {"install_links", Json::object()}});
    }

    void disconnect(const StoredUser& user, const Request& request, Response& response) {
        auto connection = ownRecord(connectionKind, request.matches[1], user, response, "CONNECTION_NOT_FOUND");
        if (!connection) return;
        // Disconnecting again writes nothing and still answers with success, so a repeated request
        // keeps the first revoked_at. The document is kept, not deleted, and the connection stays
        // in the listing as disconnected.
        if ((*connection)["status"] != "disconnected") {
            (*connection)["status"] = "disconnected";
            (*connection)["revoked_at"] = timestamp(shared.now());
            // Saving the status is enough to end access: AgentBearer reads the stored connection
            // each time it checks a token, so the token documents need no change here.
            if (!db.putDocument(connectionKind, (*connection)["connection_id"].get<std::string>(), user.id,
                                connection->dump())) {
                return fail(response, 500, "The connection could not be changed.", std::nullopt);
            }
        }
        answer(response, Json::object());
    }

    // For tests: what an app's start of an authorization leaves on the server, a pending
    // request for one project of the account's, returning to the app's address.
    void seedAuthorization(const StoredUser& user, const Request& request, Response& response) {
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto reached = shared.projectAccess(stringField(*body, "workspace_id").value_or(""),
                                            stringField(*body, "project_id").value_or(""), user, response);
        if (!reached) return;
        const auto& project = reached->project;
        const auto name = nameField(*body, "client_name");
        const auto redirect = stringField(*body, "redirect_uri");
        const auto parsed = redirect ? HTTPURL::parse(*redirect) : std::nullopt;
        // A request that names no permissions asks for reading alone, the one permission an
        // approval cannot do without.
        const Json scopes = body->value("requested_scopes", Json::array({"dovede.read"}));
        // The order matters: isStringList runs before the lookup in knownScopes because
        // get<std::string>() throws on an item that is not a string. The return address has to
        // pass mayCarryCredentials since decide later appends the code to it.
        if (!name || !parsed || !parsed->mayCarryCredentials() || !isStringList(scopes) ||
            !std::ranges::all_of(scopes, [](const Json& scope) { return knownScopes.contains(scope.get<std::string>()); })) {
            return fail(response, 422, "The request needs an app name, a safe return address and known permissions.",
                        "COMMAND_INVALID");
        }
        const std::string id = newID();
        // No oauth_state, client_id, code_challenge or resource is stored. Deciding a seeded
        // request therefore returns no state, puts no client_id on the connection and gives the
        // grant its default values for those fields.
        const Json authorization = {{"authorization_id", id},
                                    {"owner_user_id", user.id},
                                    {"workspace_id", project.workspaceID},
                                    {"project_id", project.id},
                                    {"client_name", *name},
                                    {"kind_hint", body->value("kind_hint", Json("other"))},
                                    {"redirect_uri", *redirect},
                                    {"redirect_host", parsed->host},
                                    {"requested_scopes", scopes},
                                    {"expires_at", shared.now() + authorizationLifetimeSeconds},
                                    {"state", "pending"}};
        if (!db.putDocument(authorizationKind, id, user.id, authorization.dump())) {
            return fail(response, 500, "The request could not be saved.", std::nullopt);
        }
        answer(response, {{"authorization_id", id}});
    }
};

}  // namespace

void installAgentConnectionEndpoints(httplib::Server& server, WorkspaceAreaContext& shared) {
    const auto area = std::make_shared<AgentConnectionEndpoints>(shared);
    // Adapts a handler that expects the signed-in account as its first argument into one the
    // server can call, so each route registered through it goes through the shared authentication.
    const auto on = [&](auto handler) { return shared.authenticated(area, handler); };
    // Literal segments first: "setup" and "authorizations" are not connection ids.
    server.Get("/api/v1/agent-connections/setup", on(&AgentConnectionEndpoints::setup));
    // The group matches a single path segment, which reaches the handler as request.matches[1]. It
    // accepts any characters but a slash, and ownRecord does the actual check of the identifier.
    server.Get("/api/v1/agent-connections/authorizations/([^/]+)", on(&AgentConnectionEndpoints::readAuthorization));
    server.Post("/api/v1/agent-connections/authorizations/([^/]+)/decision", on(&AgentConnectionEndpoints::decide));
    server.Get("/api/v1/agent-connections", on(&AgentConnectionEndpoints::listConnections));
    server.Delete("/api/v1/agent-connections/([^/]+)", on(&AgentConnectionEndpoints::disconnect));
    // Without this setting the path is not registered at all, so an ordinary server offers no way
    // here to create an authorization.
    if (shared.context.testRoutes) {
        server.Post("/test/agent-authorizations", on(&AgentConnectionEndpoints::seedAuthorization));
    }
}

}  // namespace dovede::devserver
