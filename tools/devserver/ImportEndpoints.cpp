#include <httplib.h>
#include <openssl/evp.h>

#include <cstdio>
#include <memory>
#include <span>
#include <nlohmann/json.hpp>

#include "core/importing/plan/ImportCommitIntentV1Json.hpp"
#include "core/importing/plan/ImportSourceJson.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/support/identity/Sha256.hpp"
#include "core/support/identity/Uuid.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/bodies/JsonListStream.hpp"
#include "devserver/ProjectLogs.hpp"
#include "devserver/RouteFields.hpp"
#include "devserver/WorkspaceArea.hpp"
#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceDatabase.hpp"
#include "devserver/WorkspaceRouteAreas.hpp"
#include "devserver/texts/WrittenTextRules.hpp"

namespace dovede::devserver {
namespace {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;
using ApiReply::answer;
using ApiReply::fail;
using ApiReply::timestamp;

// The identifiers of one import's new project. The tasks are all created at one instant,
// and the board orders tasks made at one instant by their identifiers: each task's
// identifier leads with its position in the intent, so the board shows them in the order
// of the file. The rest of each identifier is one random UUID per import.
class ImportOrderedIDs final : public WorkspaceIDGenerating {
public:
    WorkspaceCommandID commandID() override { return random_.commandID(); }
    WorkspaceEventID eventID() override { return random_.eventID(); }
    ProjectID projectID() override { return random_.projectID(); }
    WorkItemID workItemID() override {
        char lead[9];
        std::snprintf(lead, sizeof lead, "%08x", static_cast<unsigned>(nextTask_++));
        return WorkItemID("work." + std::string(lead) + tail_);
    }
    PersonID personID() override { return random_.personID(); }
    MeetingID meetingID() override { return random_.meetingID(); }
    AssumptionID assumptionID() override { return random_.assumptionID(); }
    ChallengeID challengeID() override { return random_.challengeID(); }
    ThreadEntryID threadEntryID() override { return random_.threadEntryID(); }
    AttachmentID attachmentID() override { return random_.attachmentID(); }
    AttachmentBlobID attachmentBlobID() override { return random_.attachmentBlobID(); }

private:
    UUIDWorkspaceIDGenerator random_;
    // "-xxxx-4xxx-yxxx-xxxxxxxxxxxx": a UUID's text after its first eight digits.
    std::string tail_ = UUID::random().lowercaseString().substr(8);
    // An intent holds at most 2,000 tasks, far below the eight digits' range.
    std::uint32_t nextTask_ = 0;
};

class ImportEndpoints : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    using NewWorkspace = WorkspaceAreaContext::NewWorkspace;

    static void importFailure(Response& response, int status, const std::string& code, const std::string& message) {
        fail(response, status, message, code);
    }

    // The intent's tasks as they are read, a task at a time: their canonical text (for the
    // digest) and, while every one reads by the intent contract and they are not too many,
    // the tasks themselves.
    struct ImportedTasks {
        std::size_t count = 0;
        bool valid = true;
        std::vector<ImportCommitTaskV1> tasks;
        std::string canonicalText = "[";
        bool finished = false;
        // The first task whose title or summary is too long, said as the refusal says it.
        std::optional<std::string> textFault;

        void start() { *this = {}; }
        void add(const Json& task) {
            // Read from the task as sent: the contract's reader refuses a long text too, but
            // without saying which.
            if (!textFault && task.is_object()) {
                const Json title = task.value("title", Json(""));
                const Json summary = task.value("composed_summary", Json(""));
                if (title.is_string() && summary.is_string()) {
                    textFault = WrittenTextRules::taskFault(title.get<std::string>(), summary.get<std::string>());
                }
            }
            if (count++ > 0) canonicalText += ',';
            json::serializeAppending(canonicalText, task);
            if (!valid || count > maximumImportedTasks) {
                valid = false;
                tasks = {};
                return;
            }
            auto decoded = json::decode<ImportCommitTaskV1>(task);
            if (!decoded) {
                valid = false;
                tasks = {};
                return;
            }
            tasks.push_back(std::move(*decoded));
        }
        // The list's canonical text, as the intent's digest reads it.
        const std::string& finishedText() {
            if (!finished) canonicalText += ']';
            finished = true;
            return canonicalText;
        }
    };

    // The canonical digest of the intent, its tasks (read apart, left empty in `intent`)
    // written in their place.
    static std::string intentDigest(const Json& intent, const std::string& tasksText) {
        if (!intent.contains("tasks") || !intent["tasks"].is_array()) return json::canonicalSHA256(intent);
        // Hashed in parts, so the tasks' text is not copied once more.
        const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> hashing(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        EVP_DigestInit_ex(hashing.get(), EVP_sha256(), nullptr);
        const auto feed = [&](std::string_view part) { EVP_DigestUpdate(hashing.get(), part.data(), part.size()); };
        feed("{");
        for (auto it = intent.begin(); it != intent.end(); ++it) {
            std::string member = it == intent.begin() ? "" : ",";
            json::serializeAppending(member, Json(it.key()));
            member += ':';
            if (it.key() != "tasks") json::serializeAppending(member, it.value());
            feed(member);
            if (it.key() == "tasks") feed(tasksText);
        }
        feed("}");
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(hashing.get(), digest, &length);
        return sha256::lowercaseHex(digest, length);
    }

    // The envelopes of the new project: each task's events are the batch of its own command,
    // as every reader of the project checks (a batch holds one command's events), numbered
    // from sequence 1 in the order they were made.
    static std::vector<SharedWorkspaceEventEnvelope> commandBatches(const NewWorkspace& made, const std::string& userID,
                                                                    const std::string& boardMode,
                                                                    const std::vector<WorkspaceEvent>& events) {
        const std::string contract = producerContractOf(boardMode);
        std::vector<SharedWorkspaceEventEnvelope> envelopes;
        envelopes.reserve(events.size());
        std::size_t first = 0;
        while (first < events.size()) {
            std::size_t end = first + 1;
            while (end < events.size() && events[end].commandID() == events[first].commandID()) ++end;
            const std::span<const WorkspaceEvent> batch(events.data() + first, end - first);
            for (auto& envelope : envelopesOfPart(made.workspace.id, made.project.id, static_cast<std::int64_t>(first) + 1,
                                                  userID, contract, UUID::random().lowercaseString(),
                                                  static_cast<std::int64_t>(batch.size()), 0, batch)) {
                envelopes.push_back(std::move(envelope));
            }
            first = end;
        }
        return envelopes;
    }

    // The tasks of an intent that reads by its contract, every bound the client's reader
    // checks included (row keys, order, titles, summaries, project name, authority), as
    // creation commands; nothing for any other intent.
    static std::optional<std::vector<WorkspaceCommand>> importedTasks(const Json& intent, ImportedTasks imported,
                                                                      const std::string& importID) {
        const Json tasks = intent.value("tasks", Json());
        if (intent.value("contract_version", Json()) != ImportCommitIntentV1::contractVersionText ||
            !tasks.is_array() || imported.count == 0 || !imported.valid) {
            return std::nullopt;
        }
        auto source = json::decode<ImportSource>(intent.value("source", Json()));
        auto destination = json::decode<ImportCommitDestinationV1>(intent.value("destination", Json()));
        if (!source || !destination) return std::nullopt;
        ImportCommitIntentV1 read;
        read.source = std::move(*source);
        read.destination = std::move(*destination);
        read.tasks = std::move(imported.tasks);
        if (!ImportCommitIntentRules::isWithinBounds(read)) return std::nullopt;
        std::vector<WorkspaceCommand> commands;
        commands.reserve(read.tasks.size());
        for (auto& task : read.tasks) {
            const WorkStatus status =
                task.initialStatus == ImportInitialStatus::inMotion ? WorkStatus::inMotion : WorkStatus::backlog;
            commands.push_back(WorkspaceCommand::CreateWorkItem{
                WorkspaceCommandID("import." + importID + "." + std::to_string(commands.size())), std::move(task.title),
                std::move(task.composedSummary), status, ""});
        }
        return commands;
    }

    void importWorkspace(const StoredUser& user, const Request& request, Response& response) {
        // The tasks are the bulk of the body: each is checked and written out as it is read.
        ImportedTasks imported;
        const Json body = JsonListStream::read(request.body, {"intent", "tasks"},
                                               {[&] { imported.start(); }, [&](Json&& task) { imported.add(task); }});
        auto importText = body.is_object() ? stringField(body, "client_import_id") : std::nullopt;
        auto importID = importText ? recordID(*importText) : std::nullopt;
        auto digest = body.is_object() ? stringField(body, "normalized_content_digest") : std::nullopt;
        const Json intent = body.is_object() ? body.value("intent", Json()) : Json();
        if (!importID || !digest || !intent.is_object() ||
            body.value("contract_version", Json()) != "dovede.workspace-import-request.v1") {
            importFailure(response, 422, "IMPORT_VALIDATION_FAILED", "The import request is not valid.");
            return;
        }
        if (intentDigest(intent, imported.finishedText()) != *digest) {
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
        if (destination.is_object() && nameHasControl(destination, "project_name")) {
            importFailure(response, 422, "IMPORT_VALIDATION_FAILED", controlInNameSentence);
            return;
        }
        auto projectName = destination.is_object() ? nameField(destination, "project_name") : std::nullopt;
        auto boardMode = destination.is_object() ? stringField(destination, "board_mode") : std::nullopt;
        if (imported.textFault) {
            importFailure(response, 422, "IMPORT_VALIDATION_FAILED", *imported.textFault);
            return;
        }
        auto commands = importedTasks(intent, std::move(imported), *importID);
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
        ImportOrderedIDs ids;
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
        NewWorkspace made = shared.newWorkspace(user, *projectName, *boardMode, newID(), *projectName, {});
        const std::vector<SharedWorkspaceEventEnvelope> envelopes = commandBatches(made, user.id, *boardMode, events);
        events = {};
        made.envelopes = envelopeTextsOf(envelopes);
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
            // What was just stored is taken in as it is, not read back and decoded again.
            !shared.context.logs.adopt(made.project.id, *boardMode, envelopes)) {
            answer(response, result);
            return;
        }
        // A concurrent request under the same id may have stored its receipt first: the same
        // content answers what it made, other content is refused as any reuse is.
        if (auto receipt = db.importReceipt(user.id, *importID)) {
            if (receipt->digest != *digest) {
                importFailure(response, 409, "IMPORT_ID_REUSED", "This import id was used for other content.");
                return;
            }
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
