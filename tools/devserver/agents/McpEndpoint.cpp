/*
 * Takes an agent's JSON-RPC message from the HTTP request to a read of the project's state or a
 * batch appended to its log. A POST passes admitted, then caller, then the message checks, and
 * only then markConnected and the choice of method; a stage that refuses writes the response
 * itself and ends the request. A tool call is checked against its table entry before its arguments
 * are used, and both writing paths, createTask and report, end in record. Per-request state
 * travels in Caller, while the one endpoint object is shared by the handlers.
 */
#include <httplib.h>

#include <array>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/support/identity/Sha256.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/text/Text.hpp"
#include "devserver/agents/AgentBearer.hpp"
#include "devserver/agents/AgentTaskBatches.hpp"
#include "devserver/agents/AgentTokens.hpp"
#include "devserver/agents/LoopbackOrigins.hpp"
#include "devserver/agents/McpArgumentRules.hpp"
#include "devserver/agents/McpChallenge.hpp"
#include "devserver/agents/McpChangeBuilding.hpp"
#include "devserver/agents/McpToolTable.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/ProjectLogs.hpp"
#include "devserver/RouteFields.hpp"
#include "devserver/WorkspaceArea.hpp"
#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceDatabase.hpp"
#include "devserver/WorkspaceRouteAreas.hpp"
#include "devserver/texts/WrittenTextRules.hpp"

// The MCP endpoint of each project: JSON-RPC 2.0 over HTTP POST, one request per body,
// answered in JSON. A connected agent reads the project's agent tasks, creates tasks for
// agents and reports its work, each tool offered only under the permission its connection
// was granted. Access tokens are stored only as their digests.
namespace dovede::devserver {
namespace {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;
using ApiReply::answer;
using ApiReply::fail;
using ApiReply::timestamp;

using AgentTokens::connectionKind;
constexpr const char* tokenKind = AgentTokens::accessTokenKind;
// These are the codes JSON-RPC 2.0 reserves for its own errors. An unknown tool is answered with
// invalidParams, since the method tools/call itself exists.
constexpr int parseError = -32700;
constexpr int invalidRequest = -32600;
constexpr int methodNotFound = -32601;
constexpr int invalidParams = -32602;

// The protocol versions this endpoint speaks, newest first. Its answers are plain JSON
// to POST requests: no event stream and no sessions, which every one of these allows.
constexpr std::array<std::string_view, 2> protocolVersions = {"2025-06-18", "2025-03-26"};

// Versions are compared as whole texts, with no ordering: a newer date is as unknown as an older
// one.
bool speaks(std::string_view version) { return std::ranges::find(protocolVersions, version) != protocolVersions.end(); }

const McpTool* toolNamed(std::string_view name) {
    const auto& tools = McpToolTable::tools();
    // The pointer returned leads into the table, so tools() must hand out a table that outlives
    // the call.
    const auto found = std::ranges::find(tools, name, &McpTool::name);
    return found == tools.end() ? nullptr : &*found;
}

// The digest is the key a token's record is stored under, so the token itself cannot be read back
// from the database.
std::string tokenDigest(const std::string& token) { return AgentTokens::accessDigest(token); }

// The id is null when the request's own could not be read. A null data argument leaves the member
// out of the error.
Json rpcError(const Json& id, int code, const std::string& message, const Json& data = Json()) {
    Json error = {{"code", code}, {"message", message}};
    if (!data.is_null()) error["data"] = data;
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", error}};
}

Json rpcResult(const Json& id, Json result) { return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}}; }

// A tool's answer: the text an agent reads, with the structured value when there is one.
Json toolResult(const Json& value) {
    // The same value goes out twice, as serialized text and as structured content, so a client
    // that reads only one of them misses nothing.
    return {{"content", Json::array({{{"type", "text"}, {"text", value.dump()}}})},
            {"structuredContent", value},
            {"isError", false}};
}

// A well-formed call the rules refused: a sentence naming the rule.
Json toolRefusal(const std::string& sentence) {
    // This is a result with isError set and not an RPC error: the call was understood, and the
    // sentence is meant for the agent to read.
    return {{"content", Json::array({{{"type", "text"}, {"text", sentence}}})}, {"isError", true}};
}

// A tool as the listing shows it: its schema and its hints read from the table. Every
// tool works on this project's tasks alone, so none reaches an open world.
Json listed(const McpTool& tool) {
    Json annotations = {{"readOnlyHint", !tool.writes}, {"openWorldHint", false}};
    if (tool.writes) {
        annotations["destructiveHint"] = tool.destructive;
        annotations["idempotentHint"] = tool.idempotent;
    } else {
        // A tool that writes nothing can be repeated without further effect, so the hint holds
        // whatever the table says.
        annotations["idempotentHint"] = true;
    }
    return {{"name", tool.name},
            {"description", tool.description},
            {"inputSchema", McpArgumentRules::schema(tool.arguments)},
            {"annotations", annotations}};
}

// One object serves every project and handler thread. Nothing about a single request may be kept
// in its members; that belongs in Caller.
class McpEndpoint : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    // One first request at a time marks a connection connected.
    std::mutex connectionMutex;

    // Who calls: the connection behind the token, its account, workspace and project.
    struct Caller {
        // The connection's stored record, parsed. markConnected replaces it when it writes a newer
        // one.
        Json connection;
        StoredUser user;
        WorkspaceAreaContext::Access granted;
        StoredProject project;

        bool may(const char* scope) const {
            // A connection without scopes gets an empty array and so may use no tool.
            const Json& scopes = connection.value("scopes", Json::array());
            return std::find(scopes.begin(), scopes.end(), scope) != scopes.end();
        }
        // Counts on the record holding agent.agent_id as a string; there is no fallback as there
        // is for scopes and client_kind.
        std::string agentID() const { return connection["agent"]["agent_id"].get<std::string>(); }
        AgentExecutor executor() const {
            // Only the two kinds named below are passed on; another kind, or none, leaves the
            // executor's kind absent.
            const std::string kind = connection.value("client_kind", "other");
            return AgentExecutor{agentID(), connection["agent"]["label"].get<std::string>(),
                                 kind == "codex" || kind == "claude" ? std::optional(kind) : std::nullopt};
        }
    };

    // The caller of a request to the project's endpoint, or nothing with 401 (no token,
    // or one no live connection holds: `AgentBearer`) or 403 (another project, or access
    // lost) set.
    std::optional<Caller> caller(const Request& request, Response& response, const std::string& projectText) {
        auto unauthorized = [&] {
            // Where an app learns how to authorize itself for this endpoint.
            response.set_header(std::string(McpChallenge::fieldName),
                                McpChallenge::fieldValue(shared.baseURLFor(request), projectText));
            fail(response, 401, "This request needs a valid access token for an agent connection.", "invalid_token");
            return std::nullopt;
        };
        // Returns the connection record as text together with its owner, which is why the record
        // is parsed next.
        auto held = AgentBearer::holder(shared, request.get_header_value("Authorization"));
        if (!held) return unauthorized();
        Json connection = Json::parse(held->connection, nullptr, false);
        StoredUser& user = held->owner;
        auto forbidden = [&] {
            fail(response, 403, "This connection does not reach this project.", "forbidden");
            return std::nullopt;
        };
        // The path's project must be the one the connection was made for. A path whose id does not
        // parse compares unequal and is refused the same way.
        if (recordID(projectText) != connection.value("project_id", "")) return forbidden();
        // projectAccess writes its own refusal into a response. It gets a throwaway one, so lost
        // access reads exactly like a wrong project.
        Response scratch;
        auto reached = shared.projectAccess(connection.value("workspace_id", ""),
                                            connection["project_id"].get<std::string>(), user, scratch);
        if (!reached) return forbidden();
        // Version 5 is the lowest event contract accepted here, so a project at 4 is refused even
        // though the connection reaches it.
        if (reached->project.eventContractVersion < 5) {
            fail(response, 403, "Agent reporting is off for this project.", "AGENT_TASKS_UNAVAILABLE");
            return std::nullopt;
        }
        // user refers into held, whose owner is moved out here; held must not be used after this.
        return Caller{std::move(connection), std::move(user), std::move(reached->granted),
                      std::move(reached->project)};
    }

    // The first accepted request verifies the connection.
    void markConnected(Caller& who) {
        std::lock_guard lock(connectionMutex);
        // Read again under the lock, because the caller's copy was read before it. Of two first
        // requests at once, the second finds "connected" and leaves the first one's verified_at
        // alone.
        auto current = db.document(connectionKind, who.connection["connection_id"].get<std::string>());
        Json connection = current ? Json::parse(*current, nullptr, false) : Json();
        if (!connection.is_object() || connection["status"] == "connected") return;
        const std::string now = timestamp(shared.now());
        connection["status"] = "connected";
        connection["verified_at"] = now;
        connection["last_used_at"] = now;
        db.putDocument(connectionKind, connection["connection_id"].get<std::string>(), who.user.id, connection.dump());
        // Keeps the rest of this request working with the record as it was just stored.
        who.connection = std::move(connection);
    }

    // A browser page of another site may not reach the endpoint (a request without an
    // Origin comes from no browser), and a request naming a protocol version this endpoint
    // does not speak is refused before anything else is read.
    bool admitted(const Request& request, Response& response) {
        const std::string origin = request.get_header_value("Origin");
        // Tests for the header's presence, not its text: an empty Origin is still an Origin, and
        // it matches neither of the server's own.
        if (request.has_header("Origin") && !LoopbackOrigins::isOwn(shared.context.baseURL(), origin)) {
            fail(response, 403, "Requests from a web page of another site are not accepted.", "forbidden_origin");
            return false;
        }
        const std::string version = request.get_header_value("MCP-Protocol-Version");
        // A request without the header passes, which an initialize call needs because no version
        // has been agreed yet.
        if (request.has_header("MCP-Protocol-Version") && !speaks(version)) {
            // The message has not been parsed at this point, so the error carries a null id. Its
            // data lists the supported versions for the client to choose from.
            answer(response,
                   rpcError(nullptr, invalidRequest,
                            "This endpoint does not speak protocol version \"" + version + "\"; it speaks " +
                                std::string(protocolVersions[0]) + " and " + std::string(protocolVersions[1]) + ".",
                            {{"supported", protocolVersions}, {"requested", version}}),
                   400);
            return false;
        }
        return true;
    }

    // The endpoint offers no event stream and keeps no sessions to end.
    void refuseMethod(const Request& request, Response& response) {
        // Admission comes first here too, so a page of another site gets 403 and does not learn
        // which methods are allowed.
        if (!admitted(request, response)) return;
        response.set_header("Allow", "POST");
        fail(response, 405, "This endpoint answers POST requests only: it offers no event stream.",
             "method_not_allowed");
    }

    // Handles one POST. The token is checked before the body is parsed, so a caller without one
    // gets the 401 challenge whatever it sent.
    void serve(const Request& request, Response& response) {
        if (!admitted(request, response)) return;
        auto who = caller(request, response, request.matches[1]);
        if (!who) return;
        // With exceptions turned off, a body that is not JSON comes back as a discarded value,
        // tested next.
        const Json message = Json::parse(request.body, nullptr, false);
        if (message.is_discarded()) {
            return answer(response, rpcError(nullptr, parseError, "The body is not JSON."), 400);
        }
        const Json id = message.is_object() ? message.value("id", Json()) : Json();
        // A missing id and a null one look alike here. They part further down, where contains
        // tells a notification from a request whose id is null.
        const bool validID = id.is_null() || id.is_string() || id.is_number_integer();
        // The object test must stay first: value throws on any other kind of JSON, and the short
        // circuit keeps an array from reaching it.
        if (!message.is_object() || message.value("jsonrpc", Json()) != "2.0" || !message.contains("method") ||
            !message["method"].is_string() || !validID ||
            (message.contains("params") && !message["params"].is_object())) {
            const char* sentence = message.is_array() ? "Batches are not accepted: send one request per body."
                                                      : "The body is not a JSON-RPC 2.0 request.";
            // Echoes the id only when it is of an allowed kind; an id such as {} or 1.5 is
            // answered with null.
            return answer(response, rpcError(validID ? id : Json(), invalidRequest, sentence), 400);
        }
        // Placed after the message checks, so a malformed body does not verify a connection, and
        // before the notification test, so a notification does.
        markConnected(*who);
        const std::string method = message["method"];
        // A notification is acknowledged and never answered.
        if (!message.contains("id")) {
            response.status = 202;
            return;
        }
        // The checks above have proved params an object when present, so the methods below may
        // call value on it.
        const Json params = message.value("params", Json::object());
        if (method == "initialize") return answer(response, rpcResult(id, initialized(params)));
        if (method == "ping") return answer(response, rpcResult(id, Json::object()));
        if (method == "tools/list") return answer(response, rpcResult(id, {{"tools", toolList(*who)}}));
        if (method == "tools/call") return answer(response, call(*who, id, params));
        answer(response, rpcError(id, methodNotFound, "Unknown method \"" + method + "\"."));
    }

    // The version asked for when this endpoint speaks it, else the newest it speaks; a
    // client that speaks none of them ends the session itself.
    static Json initialized(const Json& params) {
        const Json asked = params.value("protocolVersion", Json());
        // A client asking for "2025-03-26" gets it back; one asking for a version not in the list,
        // or for none, gets "2025-06-18".
        const bool known = asked.is_string() && speaks(asked.get<std::string>());
        return {{"protocolVersion", known ? asked : Json(protocolVersions[0])},
                {"capabilities", {{"tools", {{"listChanged", false}}}}},
                {"serverInfo", {{"name", "dovede"}, {"version", "1"}}},
                {"instructions", "Report your work on this project's agent tasks. Read a task before you change it."}};
    }

    static Json toolList(const Caller& who) {
        Json tools = Json::array();
        for (const auto& tool : McpToolTable::tools()) {
            // The same test guards the call itself, so the listing and what can be called agree.
            if (who.may(tool.scope.c_str())) tools.push_back(listed(tool));
        }
        return tools;
    }

    static Json misfitAnswer(const Json& id, const McpArgumentMisfit& misfit) {
        Json data = {{"argument", misfit.argument}};
        // The path is added only when it says more than the argument: a misfit in "title" sends no
        // path, one in "plan.checkpoints[1].status" does.
        if (misfit.path != misfit.argument) data["path"] = misfit.path;
        return rpcError(id, invalidParams, misfit.message, data);
    }

    // Runs one tool call. Bad parameters and misfits become RPC errors, while a refusal by the
    // project's rules becomes a result marked as an error.
    Json call(Caller& who, const Json& id, const Json& params) {
        const Json name = params.value("name", Json());
        const Json arguments = params.value("arguments", Json::object());
        if (!name.is_string()) return rpcError(id, invalidParams, "The call needs the tool's name.", {{"argument", "name"}});
        if (!arguments.is_object()) {
            return rpcError(id, invalidParams, "The tool's arguments must be an object.", {{"argument", "arguments"}});
        }
        // A tool the connection's permissions do not offer is as unknown.
        const McpTool* tool = toolNamed(name.get<std::string>());
        if (!tool || !who.may(tool->scope.c_str())) {
            return rpcError(id, invalidParams, "Unknown tool \"" + name.get<std::string>() + "\".");
        }
        // Everything below reads the arguments without testing them again, so nothing may use them
        // before this line.
        if (auto misfit = McpArgumentRules::misfit(tool->arguments, arguments)) return misfitAnswer(id, *misfit);
        if (name == "list_agent_tasks") return rpcResult(id, toolResult(listTasks(who)));
        if (name == "read_agent_task") {
            // Reading task_id this way needs the tool's table entry to make it a required text;
            // the lookup has no fallback for a missing member.
            auto document = AgentTaskBatches::readTask(shared.context.logs, who.project.id,
                                                       WorkItemID(arguments["task_id"].get<std::string>()));
            return rpcResult(id, document ? toolResult(*document) : toolRefusal("This task has no agent work."));
        }
        // Every other tool in the table lands in report. A new tool that only reads, or that
        // builds its batch differently, needs its own branch before this.
        std::variant<Json, McpArgumentMisfit> outcome =
            name == "create_agent_task" ? createTask(who, arguments) : report(who, *tool, arguments);
        if (const auto* misfit = std::get_if<McpArgumentMisfit>(&outcome)) return misfitAnswer(id, *misfit);
        return rpcResult(id, std::get<Json>(outcome));
    }

    Json listTasks(const Caller& who) {
        Json tasks = Json::array();
        // The callback fills tasks by reference, and the sort below counts on it having finished
        // when inspect returns.
        shared.context.logs.inspect(who.project.id, [&](const ProjectState& state) {
            for (const auto& [taskID, work] : state.snapshot.agentWorkByItemID) {
                const auto item = state.snapshot.workItems.find(taskID);
                // Agent work whose task is not among the work items is left out, since there is no
                // title or status to show.
                if (item == state.snapshot.workItems.end()) continue;
                tasks.push_back({{"task_id", taskID.rawValue},
                                 {"title", item->second.title},
                                 {"status", AgentTaskBatches::statusWord(item->second.status)},
                                 {"revision", work.revision}});
            }
        });
        // Sorting by id gives the list an order that does not depend on how the map is walked.
        std::sort(tasks.begin(), tasks.end(), [](const Json& a, const Json& b) { return a["task_id"] < b["task_id"]; });
        return {{"tasks", tasks}};
    }

    // The batch under the call's command id (the one sent, or a new one), recorded for the
    // connection's account as its agent.
    Json record(const Caller& who, const std::string& toolName, const Json& arguments, const ServerBatch::Builder& build,
                const std::optional<WorkItemID>& taskID, const std::function<Json(const ProjectState&)>& answerOf) {
        // A missing command_id and a null one both lead to a new id. The parse is dereferenced
        // without a test, which needs each writing tool's table entry to describe command_id as a
        // UUID text.
        const Json sent = arguments.value("command_id", Json());
        const std::string commandID = sent.is_string() ? UUID::parse(sent.get<std::string>())->lowercaseString()
                                                       : UUID::random().lowercaseString();
        ServerBatch batch{who.granted.workspace.id,
                          who.project.id,
                          who.user.id,
                          who.agentID(),
                          commandID,
                          sha256::hexDigest("agent-report\n" + who.agentID() + "\n" + toolName + "\n" + arguments.dump()),
                          Instant::fromUnixSeconds(shared.now()),
                          build,
                          taskID};
        auto recorded = shared.context.logs.appendServerBatch(batch);
        // The append's refusal, including one the builder returns, reaches the agent as a
        // sentence; its status and code are not passed on.
        if (!recorded) return toolRefusal(recorded.error().message);
        // The id goes back with the answer, so an agent that sent none learns which one its call
        // was recorded under.
        Json out = {{"command_id", commandID}, {"latest_sequence", recorded->appended.latestSequence}};
        if (recorded->replayed) out["replayed"] = true;
        // A second look at the state, taken after the append: the revision answered is the one
        // current at this moment and may include a later batch.
        shared.context.logs.inspect(who.project.id, [&](const ProjectState& state) { out.update(answerOf(state)); });
        return toolResult(out);
    }

    std::variant<Json, McpArgumentMisfit> createTask(const Caller& who, const Json& arguments) {
        const auto title = nameField(arguments, "title");
        if (!title) return McpArgumentMisfit{"The argument \"title\" must hold 1 to 200 characters.", "title", "title"};
        // An optional summary may be null, and value with a text default would throw on null.
        // Testing the kind first turns null into an empty summary.
        const std::string summary = arguments.value("summary", Json("")).is_string() ? arguments.value("summary", "") : "";
        // The title's own bound is the tighter one: only the summary can pass a task's.
        if (auto fault = WrittenTextRules::taskFault(text::trimmed(*title), text::trimmed(summary))) {
            return McpArgumentMisfit{*fault, "summary", "summary"};
        }
        // The builder writes the new task's id here and the answer reads it. Both lambdas are
        // copied into function objects, and the shared pointer gives the copies one slot. It stays
        // empty when the builder has not run or has failed, and the answer then leaves out
        // task_id.
        auto created = std::make_shared<std::optional<WorkItemID>>();
        // Holds who by reference, so the builder must not be kept beyond this call; title and
        // summary are copies.
        auto build = [&who, title = *title, summary, created](const ProjectState& state,
                                                              const WorkspaceCommandID& commandID,
                                                              Instant at) -> std::expected<std::vector<WorkspaceEvent>, AppendRefusal> {
            UUIDWorkspaceIDGenerator ids;
            const WorkspaceCommand command(WorkspaceCommand::CreateWorkItem{commandID, title, summary, WorkStatus::backlog, ""});
            const auto context = WorkspaceReducer::mintedContext(command, state.snapshot, at, ids);
            // The reducer turns the command into events against the state handed to the builder,
            // so a task made here meets the same base rules as the command itself.
            auto events = WorkspaceReducer::validateBase(command, state.snapshot, context);
            if (!events) return std::unexpected(AppendRefusal{422, "COMMAND_INVALID", events.error().errorDescription(), {}});
            // The first event must be the creation, since the enrollment below needs the id it
            // carries.
            const auto* item = events->empty() ? nullptr : events->front().getIf<WorkspaceEvent::WorkItemCreated>();
            if (!item) return std::unexpected(AppendRefusal{422, "COMMAND_INVALID", "The task could not be made.", {}});
            *created = item->item.id;
            // Goes into the same list as the creation, so task and enrollment are handed over as
            // one batch. The task starts enrolled but unclaimed: creating it does not make the
            // agent its holder.
            events->push_back(WorkspaceEvent::AgentTaskUpdated{
                ids.eventID(), commandID, at, item->item.id,
                AgentTaskChange::enrolled(who.executor(), AgentUnclaimed::from(AgentUnclaimed::How::agentCreated))});
            return std::move(*events);
        };
        return record(who, "create_agent_task", arguments, build, std::nullopt, [created](const ProjectState& state) {
            Json out = Json::object();
            if (*created) {
                const auto work = state.snapshot.agentWorkByItemID.find(**created);
                out["task_id"] = (*created)->rawValue;
                if (work != state.snapshot.agentWorkByItemID.end()) out["revision"] = work->second.revision;
            }
            return out;
        });
    }

    std::variant<Json, McpArgumentMisfit> report(const Caller& who, const McpTool& tool, const Json& arguments) {
        // The change is built before any state is looked at, so arguments that do not read are
        // answered as a misfit and append nothing.
        auto built = McpChangeBuilding::change(tool, arguments, who.executor());
        if (auto* misfit = std::get_if<McpArgumentMisfit>(&built)) return std::move(*misfit);
        AgentTaskChange change = std::move(std::get<AgentTaskChange>(built));
        const WorkItemID taskID(arguments["task_id"].get<std::string>());
        const std::string agentID = who.agentID();
        auto build = [taskID, agentID, change = std::move(change)](
                         const ProjectState& state, const WorkspaceCommandID& commandID,
                         Instant at) -> std::expected<std::vector<WorkspaceEvent>, AppendRefusal> {
            // Existence and holder are tested inside the builder, against the state it is given
            // for this append, and not on an earlier look that could be out of date.
            const auto item = state.snapshot.workItems.find(taskID);
            if (item == state.snapshot.workItems.end()) {
                return std::unexpected(AppendRefusal{404, "AGENT_TASK_NOT_FOUND", "The project has no such task.", {}});
            }
            // An agent reports only on its own work: a task another agent holds is not its.
            const auto work = state.snapshot.agentWorkByItemID.find(taskID);
            if (work != state.snapshot.agentWorkByItemID.end()) {
                // A task with no agent work, or with work nobody holds, passes; only a holder with
                // a different id is refused.
                if (const auto holder = work->second.holder(); holder && holder->id != agentID) {
                    return std::unexpected(
                        AppendRefusal{403, "AGENT_NOT_HOLDER", "Another agent holds this task.", {}});
                }
            }
            UUIDWorkspaceIDGenerator ids;
            // A null pointer tells changeEvents that the task has no agent work yet.
            return AgentTaskBatches::changeEvents(
                item->second, change, commandID, at, ids,
                work != state.snapshot.agentWorkByItemID.end() ? &work->second : nullptr);
        };
        return record(who, tool.name, arguments, build, taskID, [taskID](const ProjectState& state) {
            Json out = {{"task_id", taskID.rawValue}};
            const auto work = state.snapshot.agentWorkByItemID.find(taskID);
            // The revision is left out if the task has no agent work when the state is read.
            if (work != state.snapshot.agentWorkByItemID.end()) out["revision"] = work->second.revision;
            return out;
        });
    }

    // For tests, until agent applications authorize themselves: a new access token for one
    // of the account's connections that is not disconnected.
    void mintToken(const StoredUser& user, const Request& request, Response& response) {
        auto id = recordID(request.matches[1]);
        auto stored = id ? db.document(connectionKind, *id) : std::nullopt;
        const Json connection = stored ? Json::parse(*stored, nullptr, false) : Json();
        // A missing record and one owned by another account get the same 404, so the answer does
        // not tell that the record exists.
        if (!connection.is_object() || connection.value("owner_user_id", "") != user.id) {
            return fail(response, 404, "The agent record was not found.", "CONNECTION_NOT_FOUND");
        }
        if (connection["status"] == "disconnected") {
            return fail(response, 409, "This connection is disconnected.", "CONNECTION_DISCONNECTED");
        }
        const std::string token = randomToken();
        // Copies the connection's current token generation, taking 0 when the record has none, so
        // the token stays tied to the generation it was made under.
        const Json record = {{"connection_id", *id},
                             {"created_at", timestamp(shared.now())},
                             {"generation", connection.value("token_generation", 0)}};
        if (!db.putDocument(tokenKind, tokenDigest(token), user.id, record.dump())) {
            return fail(response, 500, "The token could not be saved.", std::nullopt);
        }
        // The only place the token appears in clear; the stored record holds its connection, time
        // and generation, under the digest.
        answer(response, {{"access_token", token}, {"token_type", "Bearer"}});
    }
};

}  // namespace

void installMcpEndpoint(httplib::Server& server, WorkspaceAreaContext& shared) {
    // Each handler captures the shared pointer, so the endpoint lives as long as the server keeps
    // its routes. The context is held by reference and must outlive them.
    const auto area = std::make_shared<McpEndpoint>(shared);
    // The pattern has to capture the id, since serve reads it as the first match.
    server.Post("/mcp/" + uuidPattern, [area](const Request& request, Response& response) {
        area->serve(request, response);
    });
    const auto refuse = [area](const Request& request, Response& response) { area->refuseMethod(request, response); };
    server.Get("/mcp/" + uuidPattern, refuse);
    server.Delete("/mcp/" + uuidPattern, refuse);
    // The route exists only when test routes are turned on; otherwise the server does not register
    // it at all.
    if (shared.context.testRoutes) {
        server.Post("/test/agent-connections/([^/]+)/token", shared.authenticated(area, &McpEndpoint::mintToken));
    }
}

}  // namespace dovede::devserver
