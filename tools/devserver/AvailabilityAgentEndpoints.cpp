/*
 * Serves members' declarations of days away, agent work on a project's tasks, and the world-model
 * routes. Declarations and world-model envelopes are JSON documents in the database, each stored
 * with the user it belongs to. An owner's operation on a task goes through the project's log
 * instead: ownerOperation checks the form of the request, then the log calls ownerEvents with the
 * project's state, and the events that returns are recorded as one batch. Agent tasks and
 * operations need an event contract version of at least 5, which enableAgents sets on a project
 * without history.
 */
#include <httplib.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "core/json/Iso8601.hpp"
#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/projections/agents/AgentOwnership.hpp"
#include "core/support/identity/Sha256.hpp"
#include "core/support/identity/Uuid.hpp"
#include "devserver/agents/AgentTaskBatches.hpp"
#include "core/support/text/Text.hpp"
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

// The most Unicode scalars an owner's reopen note holds.
constexpr std::size_t maximumReopenNoteScalars = 2000;

// One instance serves all the routes installed below. The helpers that return an optional have
// already written the error answer when they return nothing, so a handler just returns and must
// not answer again.
class AvailabilityAgentEndpoints : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    using Access = WorkspaceAreaContext::Access;
    // One ingest at a time, so the duplicate check and the write of an envelope are one step.
    std::mutex ingestMutex;

    // Accepts ten characters of the form YYYY-MM-DD that name a real day. The fixed width also
    // lets declarationBody compare two days as plain text.
    static bool validDay(const std::string& text) {
        if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
        // The positions of the eight digits. Once they are checked, std::stoi below cannot throw.
        for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
            if (text[i] < '0' || text[i] > '9') return false;
        }
        const std::chrono::year_month_day day{std::chrono::year(std::stoi(text.substr(0, 4))),
                                              std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
                                              std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(8, 2))))};
        // Catches days the calendar does not have: "2023-02-29" passes the digit test and fails
        // here, while "2024-02-29" is accepted.
        return day.ok();
    }

    // The declaration in the body, or nothing with the 422 set.
    std::optional<Json> declarationBody(const Request& request, Response& response) {
        auto body = ApiReply::objectBody(request, response);
        if (!body) return std::nullopt;
        static const std::unordered_set<std::string> kinds = {"holiday", "conference", "work_travel", "unavailable"};
        auto kind = stringField(*body, "kind");
        auto availability = stringField(*body, "availability");
        auto startsOn = stringField(*body, "starts_on");
        auto endsOn = stringField(*body, "ends_on");
        // Both days are validated before they are compared, since the text order is the date order
        // only for valid ones: "2024-09-30" sorts before "2024-10-01". A range of one day, with
        // equal ends, is allowed.
        if (!kind || !kinds.contains(*kind) || !availability ||
            (*availability != "unavailable" && *availability != "limited") || !startsOn || !validDay(*startsOn) ||
            !endsOn || !validDay(*endsOn) || *endsOn < *startsOn) {
            fail(response, 422, "A declaration needs a kind, an availability and a valid range of days.",
                 "COMMAND_INVALID");
            return std::nullopt;
        }
        // Only the four checked fields are copied, so other keys in the body, such as a "user_id",
        // do not get into the stored document.
        return Json{{"kind", *kind}, {"availability", *availability}, {"starts_on", *startsOn}, {"ends_on", *endsOn}};
    }

    std::vector<Json> declarationsOf(const std::string& userID) {
        std::vector<Json> out;
        // Parsed without the non-throwing option that ownDeclaration uses: the stored texts are
        // expected to be JSON, as the two writers below leave them.
        for (const auto& text : db.documentsOwnedBy("availability", userID)) out.push_back(Json::parse(text));
        return out;
    }

    void listAvailability(const StoredUser& user, const Request&, Response& response) {
        // A user without declarations gets an empty list, not an error.
        answer(response, declarationsOf(user.id));
    }

    // The id, the user and the times are set here and not taken from the body. Both times start
    // out equal.
    void declareAvailability(const StoredUser& user, const Request& request, Response& response) {
        auto declaration = declarationBody(request, response);
        if (!declaration) return;
        (*declaration)["id"] = newID();
        (*declaration)["user_id"] = user.id;
        (*declaration)["created_at"] = (*declaration)["updated_at"] = timestamp(shared.now());
        // The user id is stored next to the document, which is what lets declarationsOf find it by
        // owner.
        if (!db.putDocument("availability", (*declaration)["id"], user.id, declaration->dump())) {
            return fail(response, 500, "The declaration could not be saved.", std::nullopt);
        }
        answer(response, *declaration);
    }

    // The user's own declaration named by the path; another's is as missing as none.
    std::optional<Json> ownDeclaration(const StoredUser& user, const std::string& idText, Response& response) {
        // An id that is not valid, a missing document, one that does not parse and one of another
        // user all end in the same 404.
        auto id = recordID(idText);
        auto stored = id ? db.document("availability", *id) : std::nullopt;
        // With exceptions turned off, unreadable text gives a discarded value, which the object
        // test below refuses.
        Json found = stored ? Json::parse(*stored, nullptr, false) : Json();
        if (!found.is_object() || found.value("user_id", "") != user.id) {
            fail(response, 404, "The declaration was not found.", "DECLARATION_NOT_FOUND");
            return std::nullopt;
        }
        return found;
    }

    // Replaces a declaration as a whole: a field missing from the body is refused, not kept from
    // before. Ownership is settled first, so the body is judged only for a declaration that is the
    // user's own.
    void updateAvailability(const StoredUser& user, const Request& request, Response& response) {
        auto existing = ownDeclaration(user, request.matches[1], response);
        if (!existing) return;
        auto declaration = declarationBody(request, response);
        if (!declaration) return;
        // The id and creation time are carried over and only "updated_at" moves on. Since the id
        // is the document's key, the save goes to the same document.
        declaration->update({{"id", (*existing)["id"]},
                             {"user_id", user.id},
                             {"created_at", (*existing)["created_at"]},
                             {"updated_at", timestamp(shared.now())}});
        if (!db.putDocument("availability", (*declaration)["id"], user.id, declaration->dump())) {
            return fail(response, 500, "The declaration could not be saved.", std::nullopt);
        }
        answer(response, *declaration);
    }

    // A second deletion finds nothing and is answered 404.
    void deleteAvailability(const StoredUser& user, const Request& request, Response& response) {
        auto existing = ownDeclaration(user, request.matches[1], response);
        if (!existing) return;
        db.deleteDocument("availability", (*existing)["id"]);
        answer(response, Json::object());
    }

    // Shows the declarations of every member to anyone with access to the workspace. Each entry
    // gains the member's identity, and a member who has declared nothing adds no entry.
    void workspaceAvailability(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.access(request.matches[1], user, response);
        if (!granted) return;
        Json out = Json::array();
        for (const auto& member : db.members(granted->workspace.id)) {
            // Built once for each member and reused for all of that member's declarations.
            const Json person = shared.memberJSON(member);
            for (auto declaration : declarationsOf(member.userID)) {
                declaration["person_id"] = member.personID;
                declaration["email"] = person["email"];
                // The key is left out for a member without a display name.
                if (person.contains("display_name")) declaration["display_name"] = person["display_name"];
                // The loop works on a copy, so dropping the times here changes only this answer,
                // not what is stored.
                declaration.erase("created_at");
                declaration.erase("updated_at");
                out.push_back(declaration);
            }
        }
        answer(response, out);
    }

    // The project named by the path, when the user is a member and agent reporting is on
    // for it; otherwise nothing with the answer set.
    struct AgentProject {
        // The access result is kept with the project because ownerEvents later needs the workspace
        // to work out who owns a task.
        Access granted;
        StoredProject project;
    };
    std::optional<AgentProject> agentProject(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.access(request.matches[1], user, response);
        if (!granted) return std::nullopt;
        auto found = shared.project(*granted, request.matches[2], response);
        if (!found) return std::nullopt;
        // The project exists and the user may see it, but it is answered 404 with a code of its
        // own, so a client can tell this case from a missing project.
        if (found->eventContractVersion < 5) {
            fail(response, 404, "Agent reporting is off for this project.", "AGENT_TASKS_UNAVAILABLE");
            return std::nullopt;
        }
        return AgentProject{std::move(*granted), std::move(*found)};
    }

    // Reading needs only access to the project; being the task's owner matters only for
    // operations.
    void agentTask(const StoredUser& user, const Request& request, Response& response) {
        auto found = agentProject(user, request, response);
        if (!found) return;
        const auto document =
            AgentTaskBatches::readTask(shared.context.logs, found->project.id, WorkItemID(request.matches[3]));
        if (!document) return fail(response, 404, "This task has no agent work.", "AGENT_TASK_NOT_FOUND");
        answer(response, *document);
    }

    // An owner's operation as sent, checked for form only.
    struct OwnerOperation {
        // In lower case, so that the same id sent in capitals is the same command.
        std::string commandID;
        WorkItemID taskID;
        // The revision the owner last read. ownerEvents refuses the operation if the task's agent
        // work has moved on from it.
        std::string expectedRevision;
        // A stop names the attempt; a reopen carries the owner's note, if any.
        std::optional<UUID> attemptID;
        // Used only for a stop: whether the task's claim is given up along with the attempt.
        bool release = false;
        std::optional<std::string> reason;
    };
    // Checks the request without looking at the project, so whether the task exists or the attempt
    // runs is not known yet. A set attemptID in the result marks a stop and an empty one a reopen;
    // ownerEvents chooses its branch by that alone.
    std::optional<OwnerOperation> ownerOperation(const Json& body, Response& response) {
        auto malformed = [&](const std::string& message) {
            fail(response, 422, message, "COMMAND_INVALID");
            return std::nullopt;
        };
        const auto commandID = recordID(stringField(body, "command_id").value_or(""));
        const auto taskID = stringField(body, "task_id");
        const auto revision = stringField(body, "expected_revision");
        const Json operation = body.value("operation", Json());
        // A missing protocol version compares unequal to the text and is refused as a wrong one
        // is. The operation must be known to be an object before its type is read, so the order of
        // these tests matters.
        if (stringField(body, "protocol_version") != "dovede.agent_task.v1" || !commandID || !taskID ||
            taskID->empty() || !revision || !operation.is_object() || !stringField(operation, "type")) {
            return malformed("An agent operation needs the protocol version, a command id, a task, the expected "
                             "revision and an operation.");
        }
        OwnerOperation out{UUID::parse(*commandID)->lowercaseString(), WorkItemID(*taskID), *revision, {}, false, {}};
        const std::string type = *stringField(operation, "type");
        // A stop. The attempt id sits at the top level of the body, while the outcome and the
        // release flag are inside the operation.
        if (type == "attempt.finish") {
            const auto attempt = UUID::parse(stringField(body, "attempt_id").value_or(""));
            const Json release = operation.value("release", Json());
            // The release flag has to be stated: a missing one is null, not a boolean, and is
            // refused instead of being read as false.
            if (!attempt || !release.is_boolean()) return malformed("A stop needs the attempt and whether to release.");
            // A well-formed request for something an owner may not do gets a different code than a
            // malformed one.
            if (stringField(operation, "outcome") != "cancelled") {
                fail(response, 422, "An owner can only stop an attempt as cancelled.", "INVALID_AGENT_OPERATION");
                return std::nullopt;
            }
            out.attemptID = attempt;
            out.release = release.get<bool>();
            return out;
        }
        if (type == "task.set_status") {
            // A missing reason and a null one both mean a reopen without a note. Other values that
            // are not text are refused.
            const Json reason = operation.value("reason", Json());
            if (!reason.is_null() && !reason.is_string()) return malformed("A reopen's reason must be text.");
            if (stringField(operation, "status") != "in_progress") {
                fail(response, 422, "An owner can only reopen a task to in progress.", "INVALID_AGENT_OPERATION");
                return std::nullopt;
            }
            if (reason.is_string()) out.reason = reason.get<std::string>();
            // Counts Unicode scalars and not bytes: 2000 emoji of four bytes each take 8000 bytes
            // and still pass.
            if (out.reason && text::unicodeScalarCount(*out.reason) > maximumReopenNoteScalars) {
                return malformed("A reopen's note holds at most 2000 characters.");
            }
            return out;
        }
        // Reached by every type other than the two handled above.
        fail(response, 422, "This server does not know the operation \"" + type + "\".", "INVALID_AGENT_OPERATION");
        return std::nullopt;
    }

    // The operation's events, once every check the owner's rules make passes: in this
    // order a task with agent work, its owner, the revision read, then the attempt still
    // running (a stop) or the task done (a reopen).
    std::expected<std::vector<WorkspaceEvent>, AppendRefusal> ownerEvents(const OwnerOperation& op,
                                                                          const AgentProject& found,
                                                                          const StoredUser& user,
                                                                          const ProjectState& state,
                                                                          const WorkspaceCommandID& commandID,
                                                                          Instant at) {
        // Runs as the callback of the batch built in agentOperation, so these checks are made on
        // the state the log hands over and not on one read earlier in the request. Both the task
        // and its agent work must be present.
        const auto item = state.snapshot.workItems.find(op.taskID);
        const auto work = state.snapshot.agentWorkByItemID.find(op.taskID);
        if (item == state.snapshot.workItems.end() || work == state.snapshot.agentWorkByItemID.end()) {
            return std::unexpected(AppendRefusal{404, "AGENT_TASK_NOT_FOUND", "This task has no agent work.", {}});
        }
        // Ownership depends on the workspace and its members as well as on the task, so the
        // members are read when the operation is decided.
        const auto basis =
            AgentTaskBatches::ownershipBasis(state, found.granted.workspace, shared.members(found.granted.workspace));
        if (!AgentOwnership::owns(op.taskID, UUID::parse(user.id), state.snapshot, basis)) {
            return std::unexpected(
                AppendRefusal{403, "NOT_TASK_OWNER", "Only the task's owner can stop or reopen it.", {}});
        }
        // With two operations sent for the same revision, the later one is refused here once the
        // first has changed it.
        if (work->second.revision != op.expectedRevision) {
            return std::unexpected(AppendRefusal{409, "REVISION_CONFLICT",
                                                 "The task changed since it was read. Read it again.", {}});
        }
        UUIDWorkspaceIDGenerator ids;
        if (op.attemptID) {
            // The pointer is null when no attempt is running, so it is tested before its id is
            // read.
            const auto* running = std::get_if<AgentExecution::Running>(&work->second.execution.value);
            // Compared as UUIDs, so differences in letter case do not matter. A running id that
            // cannot be parsed gives an empty value, which is unequal to the attempt asked for.
            if (!running || UUID::parse(running->id) != op.attemptID) {
                return std::unexpected(
                    AppendRefusal{409, "ATTEMPT_CONFLICT", "This attempt is no longer the one running.", {}});
            }
            // Without a release the finished attempt is recorded alone, with no unclaiming
            // attached to it.
            auto released = op.release ? std::optional(AgentUnclaimed::from(AgentUnclaimed::How::ownerStopped))
                                       : std::nullopt;
            return AgentTaskBatches::changeEvents(
                item->second,
                AgentTaskChange::attemptFinished(running->id, AgentAttemptOutcome::cancelled, std::nullopt,
                                                 std::nullopt, std::move(released)),
                commandID, at, ids, &work->second);
        }
        // Only a reopen gets here, and it makes sense only for a task that is done. Reopening one
        // twice fails the second time, here or already at the revision check.
        if (item->second.status != WorkStatus::complete) {
            return std::unexpected(AppendRefusal{409, "NOT_A_REOPEN", "This task is not done.", {}});
        }
        // A reopen without a reason carries no note.
        auto note = op.reason ? AgentReopenNote::from(*op.reason) : std::nullopt;
        // The false means no longer complete, which is the step back to "in_progress" that
        // ownerOperation insisted on.
        return AgentTaskBatches::changeEvents(
            item->second, AgentTaskChange::completionChanged(false, std::nullopt, std::nullopt, std::move(note)),
            commandID, at, ids, &work->second);
    }

    // Carries out an owner's stop or reopen. The access and form checks answer early; the rules
    // about the task itself are left to ownerEvents, which the log calls.
    void agentOperation(const StoredUser& user, const Request& request, Response& response) {
        auto found = agentProject(user, request, response);
        if (!found) return;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto operation = ownerOperation(*body, response);
        if (!operation) return;
        // The digest covers the user and the body as parsed and written out again. Spacing and the
        // order of keys therefore do not change it, but a different value under the same command
        // id does.
        ServerBatch batch{found->granted.workspace.id,
                          found->project.id,
                          user.id,
                          std::nullopt,
                          operation->commandID,
                          sha256::hexDigest("owner-operation\n" + user.id + "\n" + body->dump()),
                          Instant::fromUnixSeconds(shared.now()),
                          [&](const ProjectState& state, const WorkspaceCommandID& commandID, Instant at) {
                              // The callback holds references to this method's variables, so it
                              // must not be kept or called after the method returns.
                              return ownerEvents(*operation, *found, user, state, commandID, at);
                          }};
        batch.taskID = operation->taskID;
        auto recorded = shared.context.logs.appendServerBatch(batch);
        // A refusal from ownerEvents reaches the client with the status, code and message given
        // there.
        if (!recorded) return fail(response, recorded.error());
        // The replayed flag tells the client whether this call recorded the command or found it
        // already recorded.
        answer(response, {{"command_id", operation->commandID},
                          {"latest_sequence", recorded->appended.latestSequence},
                          {"replayed", recorded->replayed}});
    }

    // Reports what enableAgents would do and changes nothing, so a client can decide whether to
    // offer the switch. Members who do not own the workspace may ask as well.
    void agentEnablement(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.access(request.matches[1], user, response);
        if (!granted) return;
        auto found = shared.project(*granted, request.matches[2], response);
        if (!found) return;
        // Starts out as not eligible, and the branches below give a reason or lift that. An owner
        // whose project is already at version 5 counts as eligible even with history, which agrees
        // with enableAgents accepting such a call without a change.
        Json out = {{"enabled", found->eventContractVersion >= 5}, {"eligible", false}};
        if (!granted->owns()) {
            out["reason"] = "not_owner";
        } else if (shared.context.logs.hasHistory(found->id) && found->eventContractVersion < 5) {
            out["reason"] = "has_history";
        } else {
            out["eligible"] = true;
        }
        answer(response, out);
    }

    // Only an owner of the workspace gets past the first check. On a project where reporting is
    // already on, the call writes nothing and still succeeds, so it can be repeated.
    void enableAgents(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.ownerAccess(request.matches[1], user, response);
        if (!granted) return;
        auto found = shared.project(*granted, request.matches[2], response);
        if (!found) return;
        if (found->eventContractVersion < 5) {
            // The version can be raised only while the log is empty, so a project does not end up
            // with events from before and after the change.
            if (shared.context.logs.hasHistory(found->id)) {
                return fail(response, 409, "Agent reporting can only be turned on for a project without history.",
                            "HAS_HISTORY");
            }
            if (!db.setEventContractVersion(found->id, 5, shared.now())) {
                return fail(response, 500, "The project could not be changed.", std::nullopt);
            }
        }
        answer(response, {{"event_contract_version", 5}});
    }

    // The server computes no momentum: its answer for a project is the empty one, with
    // every view reported as computed over nothing.
    void momentum(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.access(request.matches[1], user, response);
        if (!granted) return;
        auto projectID = recordID(request.get_param_value("project_id"));
        std::optional<StoredProject> found;
        // Searches only the projects of this workspace, so the id of a project elsewhere is
        // answered 404, and so is a missing or malformed one.
        for (auto& candidate : db.projects(granted->workspace.id)) {
            if (projectID && candidate.id == *projectID) found = candidate;
        }
        if (!found) return fail(response, 404, "Project not found.", "PROJECT_NOT_FOUND");
        std::string asOf = timestamp(shared.now());
        // Without the parameter the answer is dated now. A given time is parsed and written out
        // again, so the client gets it back in the server's format and not as it was sent.
        if (request.has_param("as_of")) {
            auto parsed = iso8601::parseInternetDateTime(request.get_param_value("as_of"), false);
            if (!parsed) return fail(response, 422, "as_of must be a date and time.", "COMMAND_INVALID");
            asOf = iso8601::format(*parsed);
        }
        Json privacy = Json::object();
        for (const char* view : {"self_or_task_view", "team_pressure_view", "team_summary_view"}) {
            privacy[view] = {{"status_code", 200},
                             {"requested_count", 0},
                             {"suppressed_count", 0},
                             {"suppressed", false},
                             {"reasons", Json::array()}};
        }
        answer(response, {{"workspace_id", granted->workspace.id},
                          {"project_id", found->id},
                          {"as_of", asOf},
                          {"tasks_blocking_you", Json::array()},
                          {"tasks_youre_blocking", Json::array()},
                          {"team_members", Json::array()},
                          {"privacy", privacy}});
    }

    // One world-model envelope's verdict: stored once per account and source event.
    Json ingestOne(const StoredUser& user, const Json& envelope) {
        // Judges a single envelope and returns a verdict in place of an error answer, so one bad
        // entry does not stop the others in the list. The caller must hold ingestMutex.
        Json result = Json::object();
        // Copied before the checks, so that a rejected envelope can still be matched to what was
        // sent, provided it has a readable id.
        if (envelope.is_object() && envelope.contains("source_event_id") && envelope["source_event_id"].is_string()) {
            result["source_event_id"] = envelope["source_event_id"];
        }
        auto reject = [&](const std::string& reason) {
            result["status"] = "rejected";
            result["reason"] = reason;
            return result;
        };
        if (!envelope.is_object()) return reject("The envelope is not an object.");
        // Each of these must be text and not empty. The test for presence comes first because
        // reading a missing key from a const object is not allowed.
        for (const char* key : {"tenant_id", "source_app", "source_event_id", "actor_source_user_id", "actor_email",
                                "subject_type", "subject_id", "event_type", "mapping_version", "occurred_at"}) {
            if (!envelope.contains(key) || !envelope[key].is_string() || envelope[key].get<std::string>().empty()) {
                return reject(std::string("\"") + key + "\" is missing.");
            }
        }
        if (envelope["subject_type"] != "task" && envelope["subject_type"] != "assumption") {
            return reject("\"subject_type\" must be task or assumption.");
        }
        // The text check above has already covered "occurred_at", so reading it as a string here
        // cannot throw.
        if (!envelope.contains("payload_schema_version") || !envelope["payload_schema_version"].is_number_integer() ||
            !envelope.contains("payload") || !envelope["payload"].is_object() ||
            !iso8601::parseInternetDateTime(envelope["occurred_at"].get<std::string>(), true)) {
            return reject("The envelope's version, payload or time is not valid.");
        }
        // The account and the tenant are part of the key, so event "e7" of tenant "t1" and event
        // "e7" of tenant "t2" are two envelopes, as are those of two accounts.
        const std::string key = user.id + "\n" + envelope["tenant_id"].get<std::string>() + "\n" +
                                envelope["source_event_id"].get<std::string>();
        // The first envelope stands: a repeat is not compared with it and does not replace it,
        // even with another payload. The sender gets the id given the first time, so sending again
        // after a lost reply does no harm.
        if (auto existing = db.document("world-model", key)) {
            result["status"] = "duplicate";
            result["event_id"] = Json::parse(*existing).value("event_id", "");
            return result;
        }
        // The envelope is stored as it came, with the server's event id added. A failed write
        // counts as rejected, so the sender knows it was not kept.
        Json stored = envelope;
        stored["event_id"] = newID();
        if (!db.putDocument("world-model", key, user.id, stored.dump())) return reject("The envelope could not be stored.");
        result["status"] = "accepted";
        result["event_id"] = stored["event_id"];
        return result;
    }

    // Takes a list of envelopes and answers with a verdict for each, in the order sent. Only a
    // body that is not a list fails as a whole; rejected envelopes are reported inside a normal
    // answer.
    void ingestWorldModel(const StoredUser& user, const Request& request, Response& response) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_array()) return fail(response, 422, "The body must be a list of envelopes.", "invalid_body");
        // Held for the whole list. Since each envelope is stored before the next is looked at,
        // repeats within one list are found too: a new envelope, the same one again and a broken
        // one count as one accepted, one duplicate and one rejected.
        std::lock_guard lock(ingestMutex);
        int accepted = 0, duplicates = 0, rejected = 0;
        Json results = Json::array();
        for (const auto& envelope : body) {
            Json result = ingestOne(user, envelope);
            // Read before the result is moved into the list.
            const std::string status = result["status"];
            (status == "accepted" ? accepted : status == "duplicate" ? duplicates : rejected) += 1;
            results.push_back(std::move(result));
        }
        answer(response, {{"accepted", accepted}, {"duplicates", duplicates}, {"rejected", rejected}, {"results", results}});
    }
};

}  // namespace

// The handlers share ownership of the one area, so it lives as long as they do.
void installAvailabilityAgentEndpoints(httplib::Server& server, WorkspaceAreaContext& shared) {
    const auto area = std::make_shared<AvailabilityAgentEndpoints>(shared);
    const auto on = [&](auto handler) { return shared.authenticated(area, handler); };
    const std::string& w = workspacePattern;
    const std::string& wp = projectPattern;
    server.Get("/api/v1/availability/me", on(&AvailabilityAgentEndpoints::listAvailability));
    server.Post("/api/v1/availability/me", on(&AvailabilityAgentEndpoints::declareAvailability));
    // In this route and the next, the first capture is the declaration's id; in the workspace
    // routes the first capture is the workspace.
    server.Put("/api/v1/availability/me/" + uuidPattern, on(&AvailabilityAgentEndpoints::updateAvailability));
    server.Delete("/api/v1/availability/me/" + uuidPattern, on(&AvailabilityAgentEndpoints::deleteAvailability));
    server.Get(w + "/availability", on(&AvailabilityAgentEndpoints::workspaceAvailability));
    server.Get(wp + "/agent-enablement", on(&AvailabilityAgentEndpoints::agentEnablement));
    server.Post(wp + "/agent-enablement", on(&AvailabilityAgentEndpoints::enableAgents));
    // A task identifier is one percent-encoded segment that may hold an encoded "/"; the
    // router sees the decoded path, so the capture runs to the end.
    server.Get(wp + "/agent-tasks/(.+)", on(&AvailabilityAgentEndpoints::agentTask));
    // The task is named in the body here and not in the path, so this route needs no capture for
    // it.
    server.Post(wp + "/agent-operations", on(&AvailabilityAgentEndpoints::agentOperation));
    server.Get(w + "/world-model/momentum", on(&AvailabilityAgentEndpoints::momentum));
    server.Post("/world-model/ingest/dovede", on(&AvailabilityAgentEndpoints::ingestWorldModel));
}

}  // namespace dovede::devserver
