#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "core/json/JsonWriter.hpp"
#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/identity/Uuid.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/ProjectLogs.hpp"
#include "devserver/RouteFields.hpp"
#include "devserver/WorkspaceArea.hpp"
#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceDatabase.hpp"
#include "devserver/WorkspaceRouteAreas.hpp"

namespace dovede::devserver {
namespace {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;
using ApiReply::answer;
using ApiReply::fail;
using ApiReply::timestamp;

class ImportEndpoints : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    using NewWorkspace = WorkspaceAreaContext::NewWorkspace;

    static void importFailure(Response& response, int status, const std::string& code, const std::string& message) {
        fail(response, status, message, code);
    }

    // The tasks of a valid import intent as creation commands, or nothing.
    static std::optional<std::vector<WorkspaceCommand>> importedTasks(const Json& intent, const std::string& importID) {
        const Json source = intent.value("source", Json());
        const Json destination = intent.value("destination", Json());
        const Json tasks = intent.value("tasks", Json());
        if (intent.value("contract_version", Json()) != "dovede.workspace-import-intent.v1" || !source.is_object() ||
            !stringField(source, "kind") || !stringField(source, "adapter_version") ||
            !stringField(source, "source_fingerprint") || !destination.is_object() || !tasks.is_array() ||
            tasks.empty() || tasks.size() > maximumImportedTasks) {
            return std::nullopt;
        }
        std::vector<WorkspaceCommand> commands;
        for (const auto& task : tasks) {
            if (!task.is_object()) return std::nullopt;
            auto title = stringField(task, "title");
            auto summary = stringField(task, "composed_summary");
            auto status = stringField(task, "initial_status");
            if (!stringField(task, "source_row_key") || !title || !summary || !status ||
                (*status != "backlog" && *status != "inMotion")) {
                return std::nullopt;
            }
            commands.push_back(WorkspaceCommand::CreateWorkItem{
                WorkspaceCommandID("import." + importID + "." + std::to_string(commands.size())), *title, *summary,
                *status == "backlog" ? WorkStatus::backlog : WorkStatus::inMotion, ""});
        }
        return commands;
    }

    void importWorkspace(const StoredUser& user, const Request& request, Response& response) {
        const Json body = Json::parse(request.body, nullptr, false);
        auto importText = body.is_object() ? stringField(body, "client_import_id") : std::nullopt;
        auto importID = importText ? recordID(*importText) : std::nullopt;
        auto digest = body.is_object() ? stringField(body, "normalized_content_digest") : std::nullopt;
        const Json intent = body.is_object() ? body.value("intent", Json()) : Json();
        if (!importID || !digest || !intent.is_object() ||
            body.value("contract_version", Json()) != "dovede.workspace-import-request.v1") {
            importFailure(response, 422, "IMPORT_VALIDATION_FAILED", "The import request is not valid.");
            return;
        }
        if (json::canonicalSHA256(intent) != *digest) {
            importFailure(response, 422, "IMPORT_DIGEST_MISMATCH", "The import's digest does not match its content.");
            return;
        }
        // The same import again answers what the first one made; another with the same id
        // is refused.
        if (auto receipt = db.importReceipt(user.id, *importID)) {
            if (receipt->digest != *digest) {
                importFailure(response, 409, "IMPORT_ID_REUSED", "This import id was used for other content.");
                return;
            }
            ApiReply::answerText(response, receipt->result);
            return;
        }
        const Json destination = intent.value("destination", Json());
        auto projectName = destination.is_object() ? nameField(destination, "project_name") : std::nullopt;
        auto boardMode = destination.is_object() ? stringField(destination, "board_mode") : std::nullopt;
        auto commands = importedTasks(intent, *importID);
        if (!projectName || !boardMode || !isBoardMode(*boardMode) || !commands || !destination.contains("owner_team_id")) {
            importFailure(response, 422, "IMPORT_VALIDATION_FAILED", "The import's content is not valid.");
            return;
        }
        std::optional<std::string> ownerTeam;
        if (!destination["owner_team_id"].is_null()) {
            ownerTeam = shared.creatingTeam(user, destination["owner_team_id"], response);
            if (!ownerTeam) return;
        }
        // The tasks are created by the same rules as any other, from an empty project.
        WorkspaceSnapshot snapshot;
        std::vector<WorkspaceEvent> events;
        UUIDWorkspaceIDGenerator ids;
        const Instant at = Instant::fromUnixSeconds(shared.now());
        for (const auto& command : *commands) {
            auto validated = WorkspaceReducer::validateBase(
                command, snapshot, WorkspaceReducer::mintedContext(command, snapshot, at, ids));
            if (!validated) {
                importFailure(response, 422, "IMPORT_VALIDATION_FAILED", validated.error().errorDescription());
                return;
            }
            for (auto& event : *validated) {
                WorkspaceReducer::reduce(snapshot, event);
                events.push_back(std::move(event));
            }
        }
        NewWorkspace made = shared.newWorkspace(user, *projectName, *boardMode, newID(), *projectName, events);
        made.workspace.ownerTeamID = ownerTeam;
        const Json result = {{"contract_version", "dovede.workspace-import-result.v1"},
                             {"status", "imported"},
                             {"client_import_id", *importText},
                             {"normalized_content_digest", *digest},
                             {"workspace_id", made.workspace.id},
                             {"project_id", made.project.id},
                             {"imported_task_count", commands->size()},
                             {"created_at", timestamp(made.workspace.createdAt)}};
        if (db.createImportedWorkspace(made.workspace, made.owner, made.project, made.envelopes, user.id, *importID,
                                       {*digest, result.dump()}) &&
            !shared.context.logs.load(made.project.id, *boardMode)) {
            answer(response, result);
            return;
        }
        // A concurrent twin may have stored the receipt first.
        if (auto receipt = db.importReceipt(user.id, *importID); receipt && receipt->digest == *digest) {
            ApiReply::answerText(response, receipt->result);
            return;
        }
        importFailure(response, 500, "IMPORT_FAILED", "The import could not be saved.");
    }

    void importReceipt(const StoredUser& user, const Request& request, Response& response) {
        auto importID = recordID(request.matches[1]);
        auto receipt = importID ? db.importReceipt(user.id, *importID) : std::nullopt;
        if (!receipt) {
            importFailure(response, 404, "IMPORT_RECEIPT_NOT_FOUND", "No import with this id was found.");
            return;
        }
        ApiReply::answerText(response, receipt->result);
    }
};

}  // namespace

void installImportEndpoints(httplib::Server& server, WorkspaceAreaContext& shared) {
    const auto area = std::make_shared<ImportEndpoints>(shared);
    const auto on = [&](auto handler) { return shared.authenticated(area, handler); };
    server.Post("/api/v1/workspaces/imports", on(&ImportEndpoints::importWorkspace));
    server.Get("/api/v1/workspaces/imports/" + uuidPattern, on(&ImportEndpoints::importReceipt));
}

}  // namespace dovede::devserver
