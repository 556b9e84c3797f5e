/*
 * Serves the members' side of agent reporting over HTTP: whether it is on for a project, turning
 * it on, reading one task's agent work, and an owner's stop or reopen. Each handler settles access
 * first, and a failed step has already set the answer, so the handler just returns. An owner's
 * operation is checked in two stages: its form against the request alone, then its rules against
 * the project state the log hands to a callback, which yields the events to append.
 */
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/projections/agents/AgentOwnership.hpp"
#include "core/support/identity/Sha256.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/text/Text.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/ProjectLogs.hpp"
#include "devserver/RouteFields.hpp"
#include "devserver/WorkspaceArea.hpp"
#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceDatabase.hpp"
#include "devserver/WorkspaceRouteAreas.hpp"
#include "devserver/agents/AgentTaskBatches.hpp"

namespace dovede::devserver {
namespace {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;
using ApiReply::answer;
using ApiReply::fail;

// The most Unicode scalars an owner's reopen note holds.
constexpr std::size_t maximumReopenNoteScalars = 2000;

// A project's agent reporting as its members see it: whether it is on, one task's agent
// work, and the owner's operations on it.
class AgentTaskEndpoints : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    using AgentProject = WorkspaceAreaContext::ProjectAccess;

    // The project named by the path, when the user is a member and agent reporting is on
    // for it; otherwise nothing with the answer set.
    std::optional<AgentProject> agentProject(const StoredUser& user, const Request& request, Response& response) {
        auto reached = shared.projectAccess(request.matches[1], request.matches[2], user, response);
        if (!reached) return std::nullopt;
        // Event contract version 5 is where agent reporting begins. Below it the task routes
        // answer 404 even to a member, while the enablement routes skip this check so that they
        // can still report on the project and turn it on.
        if (reached->project.eventContractVersion < 5) {
            fail(response, 404, "Agent reporting is off for this project.", "AGENT_TASKS_UNAVAILABLE");
            return std::nullopt;
        }
        return reached;
    }

    void agentTask(const StoredUser& user, const Request& request, Response& response) {
        auto found = agentProject(user, request, response);
        if (!found) return;
        const auto document =
            AgentTaskBatches::readTask(shared.context.logs, found->project.id, WorkItemID(request.matches[3]));
        // An empty document covers both a task the project does not have and one without agent
        // work, so the two get the same answer.
        if (!document) return fail(response, 404, "This task has no agent work.", "AGENT_TASK_NOT_FOUND");
        answer(response, *document);
    }

    // An owner's operation as sent, checked for form only.
    struct OwnerOperation {
        std::string commandID;
        WorkItemID taskID;
        // The revision the owner last read, kept as text and compared for equality in ownerEvents.
        std::string expectedRevision;
        // A stop names the attempt; a reopen carries the owner's note, if any.
        std::optional<UUID> attemptID;
        bool release = false;
        std::optional<std::string> reason;
    };
    std::optional<OwnerOperation> ownerOperation(const Json& body, Response& response) {
        // Sets the 422 answer and gives back the empty result in one step, so each malformed case
        // can return it directly.
        auto malformed = [&](const std::string& message) {
            fail(response, 422, message, "COMMAND_INVALID");
            return std::nullopt;
        };
        const auto commandID = recordID(stringField(body, "command_id").value_or(""));
        const auto taskID = stringField(body, "task_id");
        const auto revision = stringField(body, "expected_revision");
        // The body has to be a JSON object, as value() throws on other types. A missing operation
        // becomes null, which the object test below refuses.
        const Json operation = body.value("operation", Json());
        // A missing protocol version compares unequal to the text and is refused like a wrong one.
        // Passing this test also proves that the operation's type is present, which the
        // dereference below relies on.
        if (stringField(body, "protocol_version") != "dovede.agent_task.v1" || !commandID || !taskID ||
            taskID->empty() || !revision || !operation.is_object() || !stringField(operation, "type")) {
            return malformed("An agent operation needs the protocol version, a command id, a task, the expected "
                             "revision and an operation.");
        }
        // Lowercasing gives one command id to the same UUID sent in different letter case. The
        // attempt, release and reason start out unset, and each branch below fills in just its
        // own.
        OwnerOperation out{UUID::parse(*commandID)->lowercaseString(), WorkItemID(*taskID), *revision, {}, false, {}};
        const std::string type = *stringField(operation, "type");
        if (type == "attempt.finish") {
            const auto attempt = UUID::parse(stringField(body, "attempt_id").value_or(""));
            const Json release = operation.value("release", Json());
            // Release has no default: leaving it out gives null, which is not a boolean. This test
            // runs before the outcome test, so a stop that fails both is answered COMMAND_INVALID.
            if (!attempt || !release.is_boolean()) return malformed("A stop needs the attempt and whether to release.");
            if (stringField(operation, "outcome") != "cancelled") {
                fail(response, 422, "An owner can only stop an attempt as cancelled.", "INVALID_AGENT_OPERATION");
                return std::nullopt;
            }
            out.attemptID = attempt;
            out.release = release.get<bool>();
            return out;
        }
        if (type == "task.set_status") {
            // A reason that is absent and one sent as null are the same here: a reopen without a
            // note.
            const Json reason = operation.value("reason", Json());
            if (!reason.is_null() && !reason.is_string()) return malformed("A reopen's reason must be text.");
            if (stringField(operation, "status") != "in_progress") {
                fail(response, 422, "An owner can only reopen a task to in progress.", "INVALID_AGENT_OPERATION");
                return std::nullopt;
            }
            if (reason.is_string()) out.reason = reason.get<std::string>();
            // Counts Unicode scalars rather than bytes, so an "é" sent as one scalar counts once
            // although it takes two bytes in UTF-8. A note of 2000 passes and one of 2001 is
            // refused. The message below spells the limit out, so it must change along with the
            // constant.
            if (out.reason && text::unicodeScalarCount(*out.reason) > maximumReopenNoteScalars) {
                return malformed("A reopen's note holds at most 2000 characters.");
            }
            return out;
        }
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
        const auto item = state.snapshot.workItems.find(op.taskID);
        const auto work = state.snapshot.agentWorkByItemID.find(op.taskID);
        if (item == state.snapshot.workItems.end() || work == state.snapshot.agentWorkByItemID.end()) {
            return std::unexpected(AppendRefusal{404, "AGENT_TASK_NOT_FOUND", "This task has no agent work.", {}});
        }
        // Ownership is worked out from the state being appended to and the workspace's members
        // read now, not from anything the request claims.
        const auto basis =
            AgentTaskBatches::ownershipBasis(state, found.granted.workspace, shared.members(found.granted.workspace));
        if (!AgentOwnership::owns(op.taskID, UUID::parse(user.id), state.snapshot, basis)) {
            return std::unexpected(
                AppendRefusal{403, "NOT_TASK_OWNER", "Only the task's owner can stop or reopen it.", {}});
        }
        // An owner who acts on an old read is refused here, before the attempt or status is looked
        // at, so the answer is to read again even if the attempt has also ended.
        if (work->second.revision != op.expectedRevision) {
            return std::unexpected(AppendRefusal{409, "REVISION_CONFLICT",
                                                 "The task changed since it was read. Read it again.", {}});
        }
        UUIDWorkspaceIDGenerator ids;
        // An attempt id is what marks a stop, since ownerOperation sets it for attempt.finish
        // alone. Without one the operation is a reopen.
        if (op.attemptID) {
            const auto* running = std::get_if<AgentExecution::Running>(&work->second.execution.value);
            // Comparing parsed ids ignores letter case. A recorded id that does not parse gives an
            // empty optional, which never equals the one sent, so it ends in the conflict too.
            if (!running || UUID::parse(running->id) != op.attemptID) {
                return std::unexpected(
                    AppendRefusal{409, "ATTEMPT_CONFLICT", "This attempt is no longer the one running.", {}});
            }
            // Only a stop that asks for release carries the ownerStopped mark; otherwise the
            // finished attempt says nothing about the claim.
            auto released = op.release ? std::optional(AgentUnclaimed::from(AgentUnclaimed::How::ownerStopped))
                                       : std::nullopt;
            return AgentTaskBatches::changeEvents(
                item->second,
                AgentTaskChange::attemptFinished(running->id, AgentAttemptOutcome::cancelled, std::nullopt,
                                                 std::nullopt, std::move(released)),
                commandID, at, ids, &work->second);
        }
        // Past this test the item is complete, so changeEvents, given a completion of false,
        // always adds the move to inMotion: a reopen is recorded as two events.
        if (item->second.status != WorkStatus::complete) {
            return std::unexpected(AppendRefusal{409, "NOT_A_REOPEN", "This task is not done.", {}});
        }
        auto note = op.reason ? AgentReopenNote::from(*op.reason) : std::nullopt;
        return AgentTaskBatches::changeEvents(
            item->second, AgentTaskChange::completionChanged(false, std::nullopt, std::nullopt, std::move(note)),
            commandID, at, ids, &work->second);
    }

    void agentOperation(const StoredUser& user, const Request& request, Response& response) {
        auto found = agentProject(user, request, response);
        if (!found) return;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto operation = ownerOperation(*body, response);
        if (!operation) return;
        // The digest covers the user and the parsed body. Because dump() writes keys in sorted
        // order without the sender's spacing, the same JSON resent with other spacing or key order
        // gives the same digest, while a changed value gives another.
        ServerBatch batch{found->granted.workspace.id,
                          found->project.id,
                          user.id,
                          std::nullopt,
                          operation->commandID,
                          sha256::hexDigest("owner-operation\n" + user.id + "\n" + body->dump()),
                          Instant::fromUnixSeconds(shared.now()),
                          [&](const ProjectState& state, const WorkspaceCommandID& commandID, Instant at) {
                              // The rules run on the state passed in here, so they judge what the
                              // log holds at the append and not an earlier read. The callback
                              // captures this method's locals by reference, so the batch must not
                              // outlive the call.
                              return ownerEvents(*operation, *found, user, state, commandID, at);
                          }};
        batch.taskID = operation->taskID;
        auto recorded = shared.context.logs.appendServerBatch(batch);
        if (!recorded) return fail(response, recorded.error());
        answer(response, {{"command_id", operation->commandID},
                          {"latest_sequence", recorded->appended.latestSequence},
                          {"replayed", recorded->replayed}});
    }

    void agentEnablement(const StoredUser& user, const Request& request, Response& response) {
        auto reached = shared.projectAccess(request.matches[1], request.matches[2], user, response);
        if (!reached) return;
        const auto& found = reached->project;
        // The two flags are independent: an owner's project that is already on reads as both
        // enabled and eligible, even with history, which matches enableAgents accepting it.
        Json out = {{"enabled", found.eventContractVersion >= 5}, {"eligible", false}};
        if (!reached->granted.owns()) {
            out["reason"] = "not_owner";
        } else if (shared.context.logs.hasHistory(found.id) && found.eventContractVersion < 5) {
            out["reason"] = "has_history";
        } else {
            out["eligible"] = true;
        }
        answer(response, out);
    }

    void enableAgents(const StoredUser& user, const Request& request, Response& response) {
        // Asking for owner reach makes this stricter than the read above, which answers other
        // members too and gives them "not_owner" as the reason.
        auto reached = shared.projectAccess(request.matches[1], request.matches[2], user, response,
                                            WorkspaceAreaContext::Reach::owner);
        if (!reached) return;
        const auto& found = reached->project;
        // A project that is already on skips the history check and the write, so repeating the
        // request succeeds with the same answer.
        if (found.eventContractVersion < 5) {
            if (shared.context.logs.hasHistory(found.id)) {
                return fail(response, 409, "Agent reporting can only be turned on for a project without history.",
                            "HAS_HISTORY");
            }
            // The write comes last, after the owner and history checks, and a failed one is
            // answered 500 without an error code.
            if (!db.setEventContractVersion(found.id, 5, shared.now())) {
                return fail(response, 500, "The project could not be changed.", std::nullopt);
            }
        }
        answer(response, {{"event_contract_version", 5}});
    }
};

}  // namespace

// Registers the routes on one endpoints object, which they share through the pointer, and wraps
// each handler in the context's authentication. The handlers read the path captures by position: 1
// and 2 come from the project pattern and 3 from the task route, so a further group in that
// pattern would shift the task id.
void installAgentTaskEndpoints(httplib::Server& server, WorkspaceAreaContext& shared) {
    const auto area = std::make_shared<AgentTaskEndpoints>(shared);
    const auto on = [&](auto handler) { return shared.authenticated(area, handler); };
    const std::string& wp = projectPattern;
    server.Get(wp + "/agent-enablement", on(&AgentTaskEndpoints::agentEnablement));
    server.Post(wp + "/agent-enablement", on(&AgentTaskEndpoints::enableAgents));
    // A task identifier is one percent-encoded segment that may hold an encoded "/"; the
    // router sees the decoded path, so the capture runs to the end.
    server.Get(wp + "/agent-tasks/(.+)", on(&AgentTaskEndpoints::agentTask));
    server.Post(wp + "/agent-operations", on(&AgentTaskEndpoints::agentOperation));
}

}  // namespace dovede::devserver
