#include "devserver/WorkspaceRoutes.hpp"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "core/json/DecodingError.hpp"
#include "core/json/Iso8601.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/SharedWorkspaceEventEnvelopeJson.hpp"
#include "core/models/TaskResponsibilityState.hpp"
#include "core/models/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/WorkStatus.hpp"
#include "core/models/WorkspaceCommandJson.hpp"
#include "core/models/WorkspaceEventJson.hpp"
#include "core/models/WorkspaceSnapshot.hpp"
#include "core/reducers/TaskResponsibilityFold.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/support/EmailAddress.hpp"
#include "core/support/Text.hpp"
#include "core/support/Uuid.hpp"
#include "devserver/AccountDatabase.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/PresignedStorage.hpp"
#include "devserver/ProjectLogs.hpp"
#include "devserver/WorkspaceDatabase.hpp"

namespace dovede::devserver {
namespace {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;
using ApiReply::answer;
using ApiReply::fail;
using ApiReply::timestamp;

constexpr std::size_t maximumNameLength = 200;
constexpr std::size_t maximumFilenameLength = 255;
constexpr std::int64_t inviteLifetimeSeconds = 14 * 24 * 60 * 60;
constexpr std::size_t maximumImportedTasks = 2000;
const std::string uuidPattern = "([0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12})";

// Lower-case UUID text for workspace, project and other server records; absent when the
// text is not a UUID.
std::optional<std::string> recordID(const std::string& text) {
    auto parsed = UUID::parse(text);
    if (!parsed) return std::nullopt;
    return parsed->lowercaseString();
}

// Accounts are named by their upper-case UUID text, as the account database mints them.
std::optional<std::string> accountID(const std::string& text) {
    auto parsed = UUID::parse(text);
    if (!parsed) return std::nullopt;
    return parsed->uuidString();
}

std::string newID() { return UUID::random().lowercaseString(); }

std::optional<std::string> stringField(const Json& body, const char* key) {
    auto found = body.find(key);
    if (found == body.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// A name that is not blank and not too long, trimmed.
std::optional<std::string> nameField(const Json& body, const char* key) {
    auto text = stringField(body, key);
    if (!text) return std::nullopt;
    std::string trimmed = text::trimmed(*text);
    if (trimmed.empty() || trimmed.size() > maximumNameLength) return std::nullopt;
    return trimmed;
}

bool hasLineBreakOrControl(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

bool validEmail(const std::string& email) {
    const auto at = email.find('@');
    return at != std::string::npos && at > 0 && at + 1 < email.size() && email.size() <= 320;
}

bool isBoardMode(const std::string& mode) { return mode == "personal" || mode == "collective"; }

Json inviteJSON(const StoredInvite& invite, const char* targetKey) {
    return {{"id", invite.id},
            {targetKey, invite.workspaceID},
            {"invited_email", invite.invitedEmail},
            {"inviter_user_id", invite.inviterUserID},
            {"status", invite.status},
            {"expires_at", timestamp(invite.expiresAt)},
            {"created_at", timestamp(invite.createdAt)}};
}

Json notificationJSON(const WorkspaceDatabase::Notification& note) {
    Json out = {{"id", note.id},
                {"workspace_id", note.workspaceID},
                {"type", note.type},
                {"payload", Json::parse(note.payload, nullptr, false)},
                {"created_at", timestamp(note.createdAt)}};
    if (note.projectID) out["project_id"] = *note.projectID;
    if (note.actorUserID) out["actor_user_id"] = *note.actorUserID;
    if (note.readAt) out["read_at"] = timestamp(*note.readAt);
    return out;
}

// A member's person in the project: stable for the account, so every project names the
// same account by the same person.
std::string personIDOf(const std::string& userID) { return "person." + *recordID(userID); }

// The query parameter as a whole non-negative decimal number.
std::optional<std::int64_t> sequenceParameter(const Request& request, const char* name) {
    if (!request.has_param(name)) return std::nullopt;
    const std::string text = request.get_param_value(name);
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoll(text);
}

}  // namespace

struct WorkspaceRoutes::Impl {
    WorkspaceRoutesContext context;
    WorkspaceDatabase& db;
    // One ingest at a time, so the duplicate check and the write of an envelope are one step.
    std::mutex ingestMutex;

    explicit Impl(WorkspaceRoutesContext chosen) : context(std::move(chosen)), db(context.workspaces) {}

    std::int64_t now() const { return context.now(); }

    // ---- Records as the client reads them

    Json memberJSON(const StoredMember& member) {
        Json out = {{"id", member.id},
                    {"user_id", member.userID},
                    {"role", member.role},
                    {"person_id", member.personID},
                    {"joined_at", timestamp(member.joinedAt)},
                    {"email", ""}};
        if (auto user = context.accounts.userByID(member.userID)) {
            out["email"] = user->email;
            if (user->displayName) out["display_name"] = *user->displayName;
        }
        return out;
    }

    Json projectJSON(const StoredProject& project) {
        return {{"id", project.id},
                {"workspace_id", project.workspaceID},
                {"client_project_id", project.clientProjectID},
                {"name", project.name},
                {"board_mode", project.boardMode},
                {"event_contract_version", project.eventContractVersion},
                {"created_at", timestamp(project.createdAt)},
                {"updated_at", timestamp(project.updatedAt)},
                {"latest_sequence", context.logs.latestSequence(project.id)}};
    }

    Json workspaceJSON(const StoredWorkspace& workspace, const std::string& viewerID) {
        Json members = Json::array();
        for (const auto& member : db.members(workspace.id)) members.push_back(memberJSON(member));
        Json invites = Json::array();
        for (const auto& invite : db.invitesOf("workspace", workspace.id)) {
            if (invite.status == "pending") invites.push_back(inviteJSON(invite, "workspace_id"));
        }
        Json projects = Json::array();
        for (const auto& project : db.projects(workspace.id)) projects.push_back(projectJSON(project));
        Json out = {{"id", workspace.id},
                    {"name", workspace.name},
                    {"owner_user_id", workspace.ownerUserID},
                    {"role", workspace.ownerUserID == viewerID ? "owner" : "member"},
                    {"created_at", timestamp(workspace.createdAt)},
                    {"updated_at", timestamp(workspace.updatedAt)},
                    {"members", members},
                    {"invites", invites},
                    {"projects", projects}};
        if (workspace.deletedAt) out["deleted_at"] = timestamp(*workspace.deletedAt);
        if (workspace.deletedByUserID) out["deleted_by_user_id"] = *workspace.deletedByUserID;
        if (workspace.ownerTeamID) out["owner_team_id"] = *workspace.ownerTeamID;
        return out;
    }

    void answerWorkspace(Response& response, const std::string& workspaceID, const std::string& viewerID) {
        if (auto workspace = db.workspace(workspaceID)) {
            answer(response, workspaceJSON(*workspace, viewerID));
        } else {
            fail(response, 500, "The workspace could not be read.", std::nullopt);
        }
    }

    // ---- Access

    struct Access {
        StoredWorkspace workspace;
        StoredMember member;
        bool throughTeam = false;
        bool owns() const { return workspace.ownerUserID == member.userID; }
    };

    // The workspace named by the path, when the user is a member of it. Anyone else gets
    // the answer a missing workspace gets, so the route tells nothing about it.
    std::optional<Access> access(const std::string& workspaceText, const StoredUser& user, Response& response,
                                 bool allowDeleted = false) {
        auto workspaceID = recordID(workspaceText);
        std::optional<StoredWorkspace> workspace = workspaceID ? db.workspace(*workspaceID) : std::nullopt;
        std::optional<StoredMember> member = workspace ? db.member(workspace->id, user.id) : std::nullopt;
        bool throughTeam = false;
        if (!member && workspace && workspace->ownerTeamID && activeTeam(*workspace->ownerTeamID)) {
            // Members of the owning team reach the workspace through the team.
            if (auto teamMember = db.teamMember(*workspace->ownerTeamID, user.id)) {
                member = StoredMember{teamMember->id, workspace->id, user.id, "member", personIDOf(user.id),
                                      teamMember->joinedAt};
                throughTeam = true;
            }
        }
        if (!member) {
            fail(response, 404, "Workspace not found.", "WORKSPACE_NOT_FOUND");
            return std::nullopt;
        }
        if (workspace->deletedAt && !allowDeleted) {
            fail(response, 410, "This shared project has been deleted.", "WORKSPACE_DELETED");
            return std::nullopt;
        }
        return Access{*workspace, *member, throughTeam};
    }

    std::optional<Access> ownerAccess(const std::string& workspaceText, const StoredUser& user, Response& response,
                                      bool allowDeleted = false) {
        auto granted = access(workspaceText, user, response, allowDeleted);
        if (granted && !granted->owns()) {
            fail(response, 403, "Only the workspace's owner can do this.", "OWNER_REQUIRED");
            return std::nullopt;
        }
        return granted;
    }

    std::optional<StoredProject> project(const Access& granted, const std::string& projectText, Response& response) {
        auto projectID = recordID(projectText);
        for (auto& candidate : db.projects(granted.workspace.id)) {
            if (projectID && candidate.id == *projectID) return candidate;
        }
        fail(response, 404, "Project not found.", "PROJECT_NOT_FOUND");
        return std::nullopt;
    }

    void notify(const std::string& userID, const std::string& workspaceID, const std::optional<std::string>& projectID,
                const std::string& actorUserID, const std::string& type, const Json& payload) {
        db.createNotification(WorkspaceDatabase::Notification{newID(), userID, workspaceID, projectID, actorUserID,
                                                              type, payload.dump(), now(), std::nullopt});
    }

    // ---- Creating workspaces

    struct NewWorkspace {
        StoredWorkspace workspace;
        StoredMember owner;
        StoredProject project;
        std::vector<std::string> envelopes;
    };

    // The rows of a new workspace owned by the user, with one project holding `events`
    // (already checked).
    NewWorkspace newWorkspace(const StoredUser& user, const std::string& name, const std::string& boardMode,
                              const std::string& clientProjectID, const std::string& projectName,
                              const std::vector<WorkspaceEvent>& events) {
        const std::int64_t at = now();
        NewWorkspace made{StoredWorkspace{newID(), name, user.id, std::nullopt, at, at, std::nullopt, std::nullopt},
                          {}, {}, {}};
        made.owner = StoredMember{newID(), made.workspace.id, user.id, "owner", personIDOf(user.id), at};
        made.project = StoredProject{newID(), made.workspace.id, clientProjectID, projectName, boardMode,
                                     boardMode == "collective" ? 3 : 2, at, at};
        made.envelopes = envelopeTexts(made.workspace.id, made.project.id, 1, user.id, producerContractOf(boardMode),
                                       events);
        return made;
    }

    std::optional<std::string> createWorkspace(const StoredUser& user, const std::string& name,
                                               const std::string& boardMode, const std::string& clientProjectID,
                                               const std::string& projectName,
                                               const std::optional<std::string>& clientCreationID,
                                               const std::vector<WorkspaceEvent>& events) {
        NewWorkspace made = newWorkspace(user, name, boardMode, clientProjectID, projectName, events);
        if (!db.createWorkspace(made.workspace, made.owner, made.project, clientCreationID, made.envelopes)) {
            return std::nullopt;
        }
        if (context.logs.load(made.project.id, boardMode)) return std::nullopt;
        return made.workspace.id;
    }

    void listWorkspaces(const StoredUser& user, const Request&, Response& response) {
        Json out = Json::array();
        for (const auto& workspace : db.workspacesOf(user.id)) out.push_back(workspaceJSON(workspace, user.id));
        answer(response, out);
    }

    void postWorkspace(const StoredUser& user, const Request& request, Response& response) {
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto name = nameField(*body, "name");
        auto boardMode = stringField(*body, "board_mode");
        auto creationText = stringField(*body, "client_creation_id");
        auto creationID = creationText ? recordID(*creationText) : std::nullopt;
        if (!name || !boardMode || !isBoardMode(*boardMode) || !creationID) {
            fail(response, 422, "A workspace needs a name, a board mode and a creation id.", "COMMAND_INVALID");
            return;
        }
        std::optional<std::string> ownerTeam;
        if (body->contains("owner_team_id") && !(*body)["owner_team_id"].is_null()) {
            ownerTeam = creatingTeam(user, (*body)["owner_team_id"], response);
            if (!ownerTeam) return;
        }
        // A repeated creation (a retry after a lost answer) gets the workspace it made.
        if (auto existing = db.workspaceByCreation(user.id, *creationID)) {
            answerWorkspace(response, *existing, user.id);
            return;
        }
        auto created = createWorkspace(user, *name, *boardMode, newID(), *name, creationID, {});
        if (created && ownerTeam) db.setOwnerTeam(*created, ownerTeam, now());
        if (!created) created = db.workspaceByCreation(user.id, *creationID);
        if (!created) {
            fail(response, 500, "The workspace could not be saved.", std::nullopt);
            return;
        }
        answerWorkspace(response, *created, user.id);
    }

    // The uploaded history, checked as the reducer and the claim fold read it.
    std::expected<std::vector<WorkspaceEvent>, std::string> uploadedEvents(const Json& list,
                                                                           const std::string& boardMode,
                                                                           const std::string& userID) {
        if (!list.is_array()) return std::unexpected(std::string("The events must be a list."));
        std::vector<WorkspaceEvent> events;
        std::unordered_set<std::string> seen;
        try {
            for (const auto& item : list) {
                if (!item.is_object()) return std::unexpected(std::string("Each event must be an object."));
                WorkspaceEvent event = json::Codec<WorkspaceEvent>::decode(item.at("payload"));
                if (item.at("event_id").get<std::string>() != event.id().rawValue ||
                    item.at("command_id").get<std::string>() != event.commandID().rawValue) {
                    return std::unexpected(std::string("An event's identifiers do not match its payload."));
                }
                if (!seen.insert(event.id().rawValue).second) {
                    return std::unexpected(std::string("An event occurs twice."));
                }
                events.push_back(std::move(event));
            }
        } catch (const std::exception& error) {
            return std::unexpected(std::string("An event does not read: ") + error.what());
        }
        const auto mode = boardMode == "collective" ? ProjectBoardMode::collective : ProjectBoardMode::personal;
        std::vector<SharedWorkspaceEventEnvelope> envelopes;
        for (const auto& text : envelopeTexts(newID(), newID(), 1, userID, producerContractOf(boardMode), events)) {
            envelopes.push_back(json::Codec<SharedWorkspaceEventEnvelope>::decode(Json::parse(text)));
        }
        auto folded = TaskResponsibilityFold::fold(mode, envelopes, TaskResponsibilityState::empty());
        if (!folded) return std::unexpected(folded.error().errorDescription());
        return events;
    }

    void shareLocalProject(const StoredUser& user, const Request& request, Response& response) {
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto name = nameField(*body, "workspace_name");
        auto boardMode = stringField(*body, "board_mode");
        const Json projectBody = body->value("project", Json());
        auto clientProjectID = projectBody.is_object() ? stringField(projectBody, "client_project_id") : std::nullopt;
        auto projectName = projectBody.is_object() ? nameField(projectBody, "name") : std::nullopt;
        if (!name || !boardMode || !isBoardMode(*boardMode) || !clientProjectID || clientProjectID->empty() ||
            clientProjectID->size() > maximumNameLength || !projectName) {
            fail(response, 422, "A shared project needs a workspace name, a board mode and a project.",
                 "COMMAND_INVALID");
            return;
        }
        if (auto contract = stringField(*body, "producer_contract");
            contract && *contract != producerContractOf(*boardMode)) {
            fail(response, 422, "This project takes events produced under " + producerContractOf(*boardMode) + ".",
                 "COMMAND_INVALID");
            return;
        }
        // Sharing the same local project again (a retry) answers the workspace it made.
        const std::string creationKey = "share:" + *clientProjectID;
        if (auto existing = db.workspaceByCreation(user.id, creationKey)) {
            answerWorkspace(response, *existing, user.id);
            return;
        }
        auto events = uploadedEvents(body->value("events", Json::array()), *boardMode, user.id);
        if (!events) {
            fail(response, 422, events.error(), "COMMAND_INVALID");
            return;
        }
        auto created = createWorkspace(user, *name, *boardMode, *clientProjectID, *projectName, creationKey, *events);
        if (!created) created = db.workspaceByCreation(user.id, creationKey);
        if (!created) {
            fail(response, 500, "The workspace could not be saved.", std::nullopt);
            return;
        }
        answerWorkspace(response, *created, user.id);
    }

    // ---- Event logs

    void listEvents(const StoredUser& user, const Request& request, Response& response) {
        auto granted = access(request.matches[1], user, response);
        if (!granted) return;
        auto found = project(*granted, request.matches[2], response);
        if (!found) return;
        auto after = sequenceParameter(request, "after_sequence");
        if (!after) {
            fail(response, 422, "after_sequence must be a whole number of at least 0.", "COMMAND_INVALID");
            return;
        }
        std::string out = "[";
        bool firstEnvelope = true;
        for (const auto& text : db.events(found->id, *after)) {
            if (!firstEnvelope) out += ',';
            out += text;
            firstEnvelope = false;
        }
        out += ']';
        ApiReply::answerText(response, std::move(out));
    }

    void appendEvents(const StoredUser& user, const Request& request, Response& response) {
        auto granted = access(request.matches[1], user, response);
        if (!granted) return;
        auto found = project(*granted, request.matches[2], response);
        if (!found) return;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        const Json base = body->value("base_sequence", Json());
        if (!base.is_number_integer() || base.get<std::int64_t>() < 0 || !body->contains("command")) {
            fail(response, 422, "An append needs a base_sequence and a command.", "COMMAND_INVALID");
            return;
        }
        std::optional<WorkspaceCommand> command;
        try {
            command.emplace(json::Codec<WorkspaceCommand>::decode((*body)["command"]));
        } catch (const json::DecodingError& error) {
            fail(response, 422, std::string("The command does not read: ") + error.what(), "COMMAND_INVALID");
            return;
        }
        const auto contract = body->value("producer_contract", Json());
        if (!contract.is_null() && !contract.is_string()) {
            fail(response, 422, "producer_contract must be text.", "COMMAND_INVALID");
            return;
        }
        AppendRequest append{granted->workspace.id,
                             found->id,
                             user.id,
                             granted->owns(),
                             base.get<std::int64_t>(),
                             std::move(*command),
                             contract.is_string() ? std::optional(contract.get<std::string>()) : std::nullopt,
                             Instant::fromUnixSeconds(now())};
        auto outcome = context.logs.append(append);
        if (!outcome) {
            fail(response, outcome.error());
            return;
        }
        std::string events = "[";
        for (std::size_t index = 0; index < outcome->envelopes.size(); ++index) {
            if (index > 0) events += ',';
            events += outcome->envelopes[index];
        }
        events += ']';
        ApiReply::answerText(response, "{\"events\":" + events +
                                           ",\"latest_sequence\":" + std::to_string(outcome->latestSequence) + "}");
    }

    // ---- A workspace's life

    void deleteWorkspace(const StoredUser& user, const Request& request, Response& response) {
        auto granted = ownerAccess(request.matches[1], user, response, true);
        if (!granted) return;
        if (!granted->workspace.deletedAt && !db.setDeleted(granted->workspace.id, now(), user.id, now())) {
            fail(response, 500, "The workspace could not be deleted.", std::nullopt);
            return;
        }
        answer(response, Json::object());
    }

    void restoreWorkspace(const StoredUser& user, const Request& request, Response& response) {
        auto granted = ownerAccess(request.matches[1], user, response, true);
        if (!granted) return;
        if (granted->workspace.deletedAt && !db.setDeleted(granted->workspace.id, std::nullopt, std::nullopt, now())) {
            fail(response, 500, "The workspace could not be restored.", std::nullopt);
            return;
        }
        answerWorkspace(response, granted->workspace.id, user.id);
    }

    void leaveWorkspace(const StoredUser& user, const Request& request, Response& response) {
        auto granted = access(request.matches[1], user, response, true);
        if (!granted) return;
        if (granted->owns()) {
            fail(response, 409, "Transfer the ownership of this workspace before leaving it.", "OWNER_CANNOT_LEAVE");
            return;
        }
        if (granted->throughTeam) {
            fail(response, 409,
                 "You have access to this project through the team that owns it. Leave the team to give it up.",
                 "TEAM_GRANT_HOLDS");
            return;
        }
        if (!db.removeMember(granted->workspace.id, user.id, now())) {
            fail(response, 500, "The membership could not be removed.", std::nullopt);
            return;
        }
        answer(response, Json::object());
    }

    void transferOwnership(const StoredUser& user, const Request& request, Response& response) {
        auto granted = ownerAccess(request.matches[1], user, response);
        if (!granted) return;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto newOwnerText = stringField(*body, "new_owner_user_id");
        auto newOwner = newOwnerText ? accountID(*newOwnerText) : std::nullopt;
        const Json leave = body->value("leave", Json(false));
        if (!newOwner || !leave.is_boolean() || *newOwner == user.id ||
            !db.member(granted->workspace.id, *newOwner)) {
            fail(response, 422, "The new owner must be another member of this workspace.", "COMMAND_INVALID");
            return;
        }
        if (!db.transferOwnership(granted->workspace.id, user.id, *newOwner, leave.get<bool>(), now())) {
            fail(response, 500, "The ownership could not be transferred.", std::nullopt);
            return;
        }
        notify(*newOwner, granted->workspace.id, std::nullopt, user.id, "ownership_transferred",
               {{"workspace_name", granted->workspace.name}});
        answer(response, Json::object());
    }

    // ---- Invitations

    void inviteToWorkspace(const StoredUser& user, const Request& request, Response& response) {
        auto granted = ownerAccess(request.matches[1], user, response);
        if (!granted) return;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto emailText = stringField(*body, "email");
        const std::string email = emailText ? EmailAddress::normalized(*emailText) : std::string();
        if (!validEmail(email)) {
            fail(response, 422, "Enter a valid e-mail address.", "COMMAND_INVALID");
            return;
        }
        StoredInvite invite{newID(), granted->workspace.id, email, user.id, "pending", now() + inviteLifetimeSeconds,
                            now()};
        if (!db.createInvite("workspace", invite)) {
            fail(response, 500, "The invitation could not be saved.", std::nullopt);
            return;
        }
        if (auto invitee = context.accounts.userByEmail(email)) {
            notify(invitee->id, granted->workspace.id, std::nullopt, user.id, "workspace_invite",
                   {{"workspace_name", granted->workspace.name}, {"invite_id", invite.id}});
        }
        answer(response, inviteJSON(invite, "workspace_id"));
    }

    void pendingWorkspaceInvites(const StoredUser& user, const Request&, Response& response) {
        Json out = Json::array();
        for (const auto& invite : db.pendingInvitesFor("workspace", user.email, now())) {
            auto workspace = db.workspace(invite.workspaceID);
            if (workspace && !workspace->deletedAt) out.push_back(inviteJSON(invite, "workspace_id"));
        }
        answer(response, out);
    }

    void acceptWorkspaceInvite(const StoredUser& user, const Request& request, Response& response) {
        auto inviteID = recordID(request.matches[1]);
        auto invite = inviteID ? db.invite("workspace", *inviteID) : std::nullopt;
        // Only the invited address sees an invitation at all.
        if (!invite || invite->invitedEmail != user.email || invite->status != "pending" || invite->expiresAt <= now()) {
            fail(response, 404, "Invitation not found.", "INVITE_NOT_FOUND");
            return;
        }
        auto workspace = db.workspace(invite->workspaceID);
        if (!workspace || workspace->deletedAt) {
            fail(response, 410, "This shared project has been deleted.", "WORKSPACE_DELETED");
            return;
        }
        StoredMember member{newID(), workspace->id, user.id, "member", personIDOf(user.id), now()};
        if (!db.acceptWorkspaceInvite(invite->id, member, now())) {
            fail(response, 500, "The invitation could not be accepted.", std::nullopt);
            return;
        }
        notify(invite->inviterUserID, workspace->id, std::nullopt, user.id, "invite_accepted",
               {{"workspace_name", workspace->name}, {"email", user.email}});
        answerWorkspace(response, workspace->id, user.id);
    }

    // ---- Notifications

    void listNotifications(const StoredUser& user, const Request&, Response& response) {
        Json out = Json::array();
        for (const auto& note : db.notificationsOf(user.id)) out.push_back(notificationJSON(note));
        answer(response, out);
    }

    void readNotification(const StoredUser& user, const Request& request, Response& response) {
        auto id = recordID(request.matches[1]);
        auto note = id ? db.markNotificationRead(*id, user.id, now()) : std::nullopt;
        if (!note) {
            fail(response, 404, "Notification not found.", "NOTIFICATION_NOT_FOUND");
            return;
        }
        answer(response, notificationJSON(*note));
    }


    // ---- Attachments and their presigned transfers

    Json attachmentJSON(const WorkspaceDatabase::Attachment& attachment) {
        Json out = {{"id", attachment.uploadID},
                    {"workspace_id", attachment.workspaceID},
                    {"project_id", attachment.projectID},
                    {"work_item_id", attachment.workItemID},
                    {"attachment_id", attachment.attachmentID},
                    {"blob_id", attachment.blobID},
                    {"filename", attachment.filename},
                    {"content_type", attachment.contentType},
                    {"byte_size", attachment.byteSize},
                    {"created_by_user_id", attachment.createdByUserID},
                    {"created_at", timestamp(attachment.createdAt)}};
        if (attachment.deletedAt) out["deleted_at"] = timestamp(*attachment.deletedAt);
        return out;
    }

    // A client-chosen identifier or label: present, short, one line, no path separator.
    static std::optional<std::string> labelField(const Json& body, const char* key, std::size_t maximum) {
        auto text = stringField(body, key);
        if (!text || text->empty() || text->size() > maximum || hasLineBreakOrControl(*text) ||
            text->find('/') != std::string::npos) {
            return std::nullopt;
        }
        return text;
    }

    void startUpload(const StoredUser& user, const Request& request, Response& response) {
        auto granted = access(request.matches[1], user, response);
        if (!granted) return;
        auto found = project(*granted, request.matches[2], response);
        if (!found) return;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto workItemID = labelField(*body, "work_item_id", maximumNameLength);
        auto filename = labelField(*body, "filename", maximumFilenameLength);
        // A content type has its slash; it goes back out as a header field, so one line only.
        auto contentType = stringField(*body, "content_type");
        if (contentType && (contentType->empty() || contentType->size() > maximumNameLength ||
                            hasLineBreakOrControl(*contentType))) {
            contentType.reset();
        }
        const Json size = body->value("byte_size", Json());
        const bool hasAttachmentID = body->contains("attachment_id");
        const bool hasBlobID = body->contains("blob_id");
        auto attachmentID = hasAttachmentID ? labelField(*body, "attachment_id", maximumNameLength)
                                            : std::optional("attachment." + newID());
        auto blobID = hasBlobID ? labelField(*body, "blob_id", maximumNameLength) : std::optional("blob." + newID());
        if (!workItemID || !filename || !contentType || !attachmentID || !blobID || !size.is_number_integer() ||
            size.get<std::int64_t>() < 0) {
            fail(response, 422, "An upload needs a task, a file name, a content type and a size.", "COMMAND_INVALID");
            return;
        }
        if (size.get<std::int64_t>() > context.maximumAttachmentBytes) {
            fail(response, 413, "The file is larger than attachments may be.", "ATTACHMENT_TOO_LARGE");
            return;
        }
        const std::string uploadID = newID();
        WorkspaceDatabase::Attachment upload{uploadID,     granted->workspace.id,
                                             found->id,    *workItemID,
                                             *attachmentID, *blobID,
                                             "projects/" + found->id + "/" + uploadID,
                                             *filename,    *contentType,
                                             size.get<std::int64_t>(), user.id,
                                             now(),        false,
                                             std::nullopt};
        if (!db.createUpload(upload)) {
            fail(response, 500, "The upload could not be saved.", std::nullopt);
            return;
        }
        const std::int64_t expiresAt = now() + context.presignedURLLifetimeSeconds;
        answer(response, {{"upload_id", uploadID},
                          {"attachment_id", upload.attachmentID},
                          {"blob_id", upload.blobID},
                          {"object_key", upload.objectKey},
                          {"upload_url", context.baseURL() + context.storage.signedPath("PUT", upload.objectKey, expiresAt)},
                          {"upload_url_expires_at", timestamp(expiresAt)},
                          {"required_headers", {{"Content-Type", upload.contentType}}}});
    }

    // A storage answer: plain text, shown to the user as it is.
    static void storageFailure(Response& response, int status, const std::string& text) {
        response.status = status;
        response.set_content(text, "text/plain; charset=utf-8");
    }

    // The upload or attachment a presigned URL names, when its signature holds.
    std::optional<WorkspaceDatabase::Attachment> signedObject(const std::string& method, const Request& request,
                                                              Response& response) {
        const std::string key = request.matches[1];
        if (!context.storage.verify(method, key, request.get_param_value("expires"),
                                    request.get_param_value("signature"), now())) {
            storageFailure(response, 403, "The transfer link has expired or is not valid.");
            return std::nullopt;
        }
        auto object = db.attachmentByObjectKey(key);
        if (!object || object->deletedAt) {
            storageFailure(response, 404, "The file does not exist.");
            return std::nullopt;
        }
        return object;
    }

    void putObject(const Request& request, Response& response, const httplib::ContentReader& reader) {
        auto upload = signedObject("PUT", request, response);
        if (!upload) {
            response.set_header("Connection", "close");
            return;
        }
        if (request.get_header_value("Content-Type") != upload->contentType ||
            request.get_header_value("Content-Length") != std::to_string(upload->byteSize)) {
            storageFailure(response, 400, "The upload does not match the size and type it was announced with.");
            response.set_header("Connection", "close");
            return;
        }
        const auto staged = context.storage.stagingPath(upload->objectKey);
        std::int64_t written = 0;
        {
            std::ofstream out(staged, std::ios::binary | std::ios::trunc);
            reader([&](const char* data, std::size_t length) {
                written += static_cast<std::int64_t>(length);
                if (written > upload->byteSize) return false;
                out.write(data, static_cast<std::streamsize>(length));
                return static_cast<bool>(out);
            });
            out.flush();
            if (!out) written = -1;
        }
        if (written != upload->byteSize || !context.storage.commit(upload->objectKey, staged)) {
            std::error_code ignored;
            std::filesystem::remove(staged, ignored);
            storageFailure(response, 400, "The upload was incomplete.");
            return;
        }
        response.status = 200;
    }

    void getObject(const Request& request, Response& response) {
        auto object = signedObject("GET", request, response);
        if (!object) return;
        if (!object->completed || context.storage.size(object->objectKey) != object->byteSize) {
            storageFailure(response, 404, "The file does not exist.");
            return;
        }
        auto file = std::make_shared<std::ifstream>(context.storage.objectPath(object->objectKey), std::ios::binary);
        response.set_content_provider(
            static_cast<std::size_t>(object->byteSize), object->contentType,
            [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                std::vector<char> buffer(std::min<std::size_t>(length, 256 * 1024));
                file->seekg(static_cast<std::streamoff>(offset));
                file->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                const auto got = file->gcount();
                if (got <= 0) return false;
                sink.write(buffer.data(), static_cast<std::size_t>(got));
                return true;
            });
    }

    void completeUpload(const StoredUser& user, const Request& request, Response& response) {
        auto granted = access(request.matches[1], user, response);
        if (!granted) return;
        auto found = project(*granted, request.matches[2], response);
        if (!found) return;
        auto uploadID = recordID(request.matches[3]);
        auto upload = uploadID ? db.upload(found->id, *uploadID) : std::nullopt;
        if (!upload || upload->createdByUserID != user.id || upload->deletedAt) {
            fail(response, 404, "Upload not found.", "UPLOAD_NOT_FOUND");
            return;
        }
        if (context.storage.size(upload->objectKey) != upload->byteSize) {
            fail(response, 409, "The file has not been uploaded yet.", "UPLOAD_INCOMPLETE");
            return;
        }
        if (!upload->completed && !db.completeUpload(upload->uploadID)) {
            fail(response, 500, "The upload could not be completed.", std::nullopt);
            return;
        }
        upload->completed = true;
        answer(response, attachmentJSON(*upload));
    }

    void downloadLink(const StoredUser& user, const Request& request, Response& response) {
        auto granted = access(request.matches[1], user, response);
        if (!granted) return;
        auto found = project(*granted, request.matches[2], response);
        if (!found) return;
        auto attachment = db.attachment(found->id, request.matches[3]);
        if (!attachment || attachment->deletedAt) {
            fail(response, 404, "Attachment not found.", "ATTACHMENT_NOT_FOUND");
            return;
        }
        const std::int64_t expiresAt = now() + context.presignedURLLifetimeSeconds;
        answer(response, {{"download_url", context.baseURL() + context.storage.signedPath("GET", attachment->objectKey, expiresAt)},
                          {"download_url_expires_at", timestamp(expiresAt)},
                          {"filename", attachment->filename},
                          {"content_type", attachment->contentType},
                          {"byte_size", attachment->byteSize}});
    }

    void deleteAttachment(const StoredUser& user, const Request& request, Response& response) {
        auto granted = access(request.matches[1], user, response);
        if (!granted) return;
        auto found = project(*granted, request.matches[2], response);
        if (!found) return;
        const std::string attachmentID = request.matches[3];
        auto attachment = db.attachment(found->id, attachmentID);
        if (!attachment || !db.deleteAttachment(found->id, attachmentID, now())) {
            fail(response, 404, "Attachment not found.", "ATTACHMENT_NOT_FOUND");
            return;
        }
        context.storage.remove(attachment->objectKey);
        auto deleted = db.attachment(found->id, attachmentID);
        answer(response, {{"attachment_id", attachmentID},
                          {"deleted_at", timestamp(deleted && deleted->deletedAt ? *deleted->deletedAt : now())}});
    }


    // ---- Imports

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
            ownerTeam = creatingTeam(user, destination["owner_team_id"], response);
            if (!ownerTeam) return;
        }
        // The tasks are created by the same rules as any other, from an empty project.
        WorkspaceSnapshot snapshot;
        std::vector<WorkspaceEvent> events;
        UUIDWorkspaceIDGenerator ids;
        const Instant at = Instant::fromUnixSeconds(now());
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
        NewWorkspace made = newWorkspace(user, *projectName, *boardMode, newID(), *projectName, events);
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
            !context.logs.load(made.project.id, *boardMode)) {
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


    // ---- Teams

    bool activeTeam(const std::string& teamID) {
        auto team = db.team(teamID);
        return team && !team->deletedAt;
    }

    Json teamJSON(const StoredTeam& team, const std::string& viewerID) {
        Json members = Json::array();
        std::string role = "member";
        for (const auto& member : db.teamMembers(team.id)) {
            Json entry = memberJSON(member);
            entry.erase("person_id");
            members.push_back(entry);
            if (member.userID == viewerID) role = member.role;
        }
        Json invites = Json::array();
        for (const auto& invite : db.invitesOf("team", team.id)) {
            if (invite.status == "pending") invites.push_back(inviteJSON(invite, "team_id"));
        }
        Json out = {{"id", team.id},
                    {"name", team.name},
                    {"role", role},
                    {"created_at", timestamp(team.createdAt)},
                    {"updated_at", timestamp(team.updatedAt)},
                    {"project_creation_policy", team.projectCreationPolicy},
                    {"members", members},
                    {"invites", invites},
                    {"workspace_ids", db.workspacesOfTeam(team.id)},
                    {"company_link", nullptr}};
        if (team.deletedAt) out["deleted_at"] = timestamp(*team.deletedAt);
        return out;
    }

    void answerTeam(Response& response, const std::string& teamID, const std::string& viewerID) {
        if (auto team = db.team(teamID)) {
            answer(response, teamJSON(*team, viewerID));
        } else {
            fail(response, 500, "The team could not be read.", std::nullopt);
        }
    }

    struct TeamAccess {
        StoredTeam team;
        StoredMember member;
    };

    // The team named by the path, when the user belongs to it (and owns it, if asked).
    std::optional<TeamAccess> teamAccess(const std::string& teamText, const StoredUser& user, Response& response,
                                         bool ownerOnly) {
        auto teamID = recordID(teamText);
        auto team = teamID ? db.team(*teamID) : std::nullopt;
        auto member = team && !team->deletedAt ? db.teamMember(team->id, user.id) : std::nullopt;
        if (!member) {
            fail(response, 404, "The team was not found.", "TEAM_NOT_FOUND");
            return std::nullopt;
        }
        if (ownerOnly && member->role != "owner") {
            fail(response, 403, "Only an owner of the team can do this.", "OWNER_REQUIRED");
            return std::nullopt;
        }
        return TeamAccess{*team, *member};
    }

    // The team a new project is put under, when the user may create projects in it.
    std::optional<std::string> creatingTeam(const StoredUser& user, const Json& teamText, Response& response) {
        auto granted = teamText.is_string() ? teamAccess(teamText.get<std::string>(), user, response, false)
                                            : std::nullopt;
        if (!granted) {
            if (!teamText.is_string()) fail(response, 404, "The team was not found.", "TEAM_NOT_FOUND");
            return std::nullopt;
        }
        if (granted->team.projectCreationPolicy != "everyone" && granted->member.role != "owner") {
            fail(response, 403, "Only the team's owners can create projects in it.", "TEAM_CREATION_RESTRICTED");
            return std::nullopt;
        }
        return granted->team.id;
    }

    void listTeams(const StoredUser& user, const Request&, Response& response) {
        Json out = Json::array();
        for (const auto& team : db.teamsOf(user.id)) out.push_back(teamJSON(team, user.id));
        answer(response, out);
    }

    void createTeam(const StoredUser& user, const Request& request, Response& response) {
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto name = nameField(*body, "name");
        auto creationText = stringField(*body, "client_creation_id");
        auto creationID = creationText ? recordID(*creationText) : std::nullopt;
        if (!name || (body->contains("client_creation_id") && !creationID)) {
            fail(response, 422, "A team needs a name.", "COMMAND_INVALID");
            return;
        }
        if (creationID) {
            if (auto existing = db.teamByCreation(user.id, *creationID)) return answerTeam(response, *existing, user.id);
        }
        StoredTeam team{newID(), *name, "owners", now(), now(), std::nullopt};
        StoredMember owner{newID(), team.id, user.id, "owner", user.id, now()};
        if (!db.createTeam(team, owner, creationID)) {
            auto existing = creationID ? db.teamByCreation(user.id, *creationID) : std::nullopt;
            if (!existing) return fail(response, 500, "The team could not be saved.", std::nullopt);
            return answerTeam(response, *existing, user.id);
        }
        answerTeam(response, team.id, user.id);
    }

    void inviteToTeam(const StoredUser& user, const Request& request, Response& response) {
        auto granted = teamAccess(request.matches[1], user, response, true);
        if (!granted) return;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto emailText = stringField(*body, "email");
        const std::string email = emailText ? EmailAddress::normalized(*emailText) : std::string();
        if (!validEmail(email)) return fail(response, 422, "Enter a valid e-mail address.", "COMMAND_INVALID");
        StoredInvite invite{newID(), granted->team.id, email, user.id, "pending", now() + inviteLifetimeSeconds, now()};
        if (!db.createInvite("team", invite)) return fail(response, 500, "The invitation could not be saved.", std::nullopt);
        answer(response, inviteJSON(invite, "team_id"));
    }

    void pendingTeamInvites(const StoredUser& user, const Request&, Response& response) {
        Json out = Json::array();
        for (const auto& invite : db.pendingInvitesFor("team", user.email, now())) {
            if (activeTeam(invite.workspaceID)) out.push_back(inviteJSON(invite, "team_id"));
        }
        answer(response, out);
    }

    void acceptTeamInvite(const StoredUser& user, const Request& request, Response& response) {
        auto inviteID = recordID(request.matches[1]);
        auto invite = inviteID ? db.invite("team", *inviteID) : std::nullopt;
        if (!invite || invite->invitedEmail != user.email || invite->status != "pending" ||
            invite->expiresAt <= now() || !activeTeam(invite->workspaceID)) {
            return fail(response, 404, "Invitation not found.", "INVITE_NOT_FOUND");
        }
        StoredMember member{newID(), invite->workspaceID, user.id, "member", user.id, now()};
        if (!db.acceptTeamInvite(invite->id, member, now())) {
            return fail(response, 500, "The invitation could not be accepted.", std::nullopt);
        }
        answerTeam(response, invite->workspaceID, user.id);
    }

    // This server knows no companies, so no team can be linked to one.
    void linkCompany(const StoredUser& user, const Request& request, Response& response) {
        auto granted = teamAccess(request.matches[1], user, response, true);
        if (!granted) return;
        fail(response, 409, "No company is available to link this team to.", "COMPANY_NOT_AVAILABLE");
    }

    void unlinkCompany(const StoredUser& user, const Request& request, Response& response) {
        auto granted = teamAccess(request.matches[1], user, response, true);
        if (!granted) return;
        answerTeam(response, granted->team.id, user.id);
    }

    void leaveTeam(const StoredUser& user, const Request& request, Response& response) {
        auto granted = teamAccess(request.matches[1], user, response, false);
        if (!granted) return;
        if (!db.removeTeamMember(granted->team.id, user.id, now())) {
            return fail(response, 409, "Promote another owner first — a team without an owner cannot be managed.",
                        "LAST_TEAM_OWNER");
        }
        answer(response, Json::object());
    }

    void deleteTeam(const StoredUser& user, const Request& request, Response& response) {
        auto granted = teamAccess(request.matches[1], user, response, true);
        if (!granted) return;
        StoredTeam team = granted->team;
        team.deletedAt = now();
        team.updatedAt = now();
        if (!db.updateTeam(team)) return fail(response, 500, "The team could not be deleted.", std::nullopt);
        answer(response, Json::object());
    }

    void setTeamRole(const StoredUser& user, const Request& request, Response& response) {
        auto granted = teamAccess(request.matches[1], user, response, true);
        if (!granted) return;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto role = stringField(*body, "role");
        auto memberID = accountID(request.matches[2]);
        if (!role || (*role != "owner" && *role != "member")) {
            return fail(response, 422, "The role must be owner or member.", "COMMAND_INVALID");
        }
        if (!memberID || !db.teamMember(granted->team.id, *memberID)) {
            return fail(response, 404, "The member was not found.", "MEMBER_NOT_FOUND");
        }
        if (!db.setTeamRole(granted->team.id, *memberID, *role, now())) {
            return fail(response, 409, "Promote another owner first — a team without an owner cannot be managed.",
                        "LAST_TEAM_OWNER");
        }
        answerTeam(response, granted->team.id, user.id);
    }

    void setTeamPolicy(const StoredUser& user, const Request& request, Response& response) {
        auto granted = teamAccess(request.matches[1], user, response, true);
        if (!granted) return;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto policy = stringField(*body, "project_creation_policy");
        if (!policy || (*policy != "everyone" && *policy != "owners")) {
            return fail(response, 422, "The policy must be everyone or owners.", "COMMAND_INVALID");
        }
        StoredTeam team = granted->team;
        team.projectCreationPolicy = *policy;
        team.updatedAt = now();
        if (!db.updateTeam(team)) return fail(response, 500, "The team could not be saved.", std::nullopt);
        answerTeam(response, team.id, user.id);
    }

    // Moving a workspace between its owner and a team. A team's remote attachments do not
    // go with the workspace to a single account, so that move deletes them, and only when
    // the caller confirmed it.
    void moveWorkspaceOwner(const StoredUser& user, const Request& request, Response& response) {
        auto granted = ownerAccess(request.matches[1], user, response);
        if (!granted) return;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        const Json confirm = body->value("confirm_attachment_deletion", Json(false));
        if (!body->contains("owner_team_id") || !confirm.is_boolean()) {
            return fail(response, 422, "The move needs owner_team_id and confirm_attachment_deletion.", "COMMAND_INVALID");
        }
        std::optional<std::string> target;
        if (!(*body)["owner_team_id"].is_null()) {
            target = creatingTeam(user, (*body)["owner_team_id"], response);
            if (!target) return;
        }
        std::vector<std::pair<std::string, std::string>> doomed;
        if (granted->workspace.ownerTeamID && !target) {
            for (const auto& project : db.projects(granted->workspace.id)) {
                for (const auto& attachmentID : db.liveAttachmentIDs(project.id)) doomed.emplace_back(project.id, attachmentID);
            }
        }
        if (!doomed.empty() && !confirm.get<bool>()) {
            return fail(response, 409,
                        "Moving this project to your own account deletes its remote attachments. Confirm to go on.",
                        "DOWNGRADE_DELETES_ATTACHMENTS");
        }
        if (!db.setOwnerTeam(granted->workspace.id, target, now())) {
            return fail(response, 500, "The owner could not be changed.", std::nullopt);
        }
        for (const auto& [projectID, attachmentID] : doomed) {
            if (auto attachment = db.attachment(projectID, attachmentID)) context.storage.remove(attachment->objectKey);
            db.deleteAttachment(projectID, attachmentID, now());
        }
        Json out = {{"workspace_id", granted->workspace.id}, {"attachments_deleted", doomed.size()}};
        if (target) out["owner_team_id"] = *target;
        answer(response, out);
    }


    // ---- Availability

    static bool validDay(const std::string& text) {
        if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
        for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
            if (text[i] < '0' || text[i] > '9') return false;
        }
        const std::chrono::year_month_day day{std::chrono::year(std::stoi(text.substr(0, 4))),
                                              std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
                                              std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(8, 2))))};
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
        if (!kind || !kinds.contains(*kind) || !availability ||
            (*availability != "unavailable" && *availability != "limited") || !startsOn || !validDay(*startsOn) ||
            !endsOn || !validDay(*endsOn) || *endsOn < *startsOn) {
            fail(response, 422, "A declaration needs a kind, an availability and a valid range of days.",
                 "COMMAND_INVALID");
            return std::nullopt;
        }
        return Json{{"kind", *kind}, {"availability", *availability}, {"starts_on", *startsOn}, {"ends_on", *endsOn}};
    }

    std::vector<Json> declarationsOf(const std::string& userID) {
        std::vector<Json> out;
        for (const auto& text : db.documentsOwnedBy("availability", userID)) out.push_back(Json::parse(text));
        return out;
    }

    void listAvailability(const StoredUser& user, const Request&, Response& response) {
        answer(response, declarationsOf(user.id));
    }

    void declareAvailability(const StoredUser& user, const Request& request, Response& response) {
        auto declaration = declarationBody(request, response);
        if (!declaration) return;
        (*declaration)["id"] = newID();
        (*declaration)["user_id"] = user.id;
        (*declaration)["created_at"] = (*declaration)["updated_at"] = timestamp(now());
        if (!db.putDocument("availability", (*declaration)["id"], user.id, declaration->dump())) {
            return fail(response, 500, "The declaration could not be saved.", std::nullopt);
        }
        answer(response, *declaration);
    }

    // The user's own declaration named by the path; another's is as missing as none.
    std::optional<Json> ownDeclaration(const StoredUser& user, const std::string& idText, Response& response) {
        auto id = recordID(idText);
        auto stored = id ? db.document("availability", *id) : std::nullopt;
        Json found = stored ? Json::parse(*stored, nullptr, false) : Json();
        if (!found.is_object() || found.value("user_id", "") != user.id) {
            fail(response, 404, "The declaration was not found.", "DECLARATION_NOT_FOUND");
            return std::nullopt;
        }
        return found;
    }

    void updateAvailability(const StoredUser& user, const Request& request, Response& response) {
        auto existing = ownDeclaration(user, request.matches[1], response);
        if (!existing) return;
        auto declaration = declarationBody(request, response);
        if (!declaration) return;
        declaration->update({{"id", (*existing)["id"]},
                             {"user_id", user.id},
                             {"created_at", (*existing)["created_at"]},
                             {"updated_at", timestamp(now())}});
        if (!db.putDocument("availability", (*declaration)["id"], user.id, declaration->dump())) {
            return fail(response, 500, "The declaration could not be saved.", std::nullopt);
        }
        answer(response, *declaration);
    }

    void deleteAvailability(const StoredUser& user, const Request& request, Response& response) {
        auto existing = ownDeclaration(user, request.matches[1], response);
        if (!existing) return;
        db.deleteDocument("availability", (*existing)["id"]);
        answer(response, Json::object());
    }

    void workspaceAvailability(const StoredUser& user, const Request& request, Response& response) {
        auto granted = access(request.matches[1], user, response);
        if (!granted) return;
        Json out = Json::array();
        for (const auto& member : db.members(granted->workspace.id)) {
            const Json person = memberJSON(member);
            for (auto declaration : declarationsOf(member.userID)) {
                declaration["person_id"] = member.personID;
                declaration["email"] = person["email"];
                if (person.contains("display_name")) declaration["display_name"] = person["display_name"];
                declaration.erase("created_at");
                declaration.erase("updated_at");
                out.push_back(declaration);
            }
        }
        answer(response, out);
    }

    // ---- Agents and the world model

    // This server runs no agent service: nothing can be connected, authorised or
    // operated, and every such request says so in the code the app knows.
    void agentsUnavailable(const StoredUser&, const Request&, Response& response) {
        fail(response, 404, "Agent connections are not available on this server.", "AGENT_TASKS_UNAVAILABLE");
    }

    void listAgentConnections(const StoredUser&, const Request&, Response& response) {
        answer(response, {{"connections", Json::array()}});
    }

    void agentEnablement(const StoredUser& user, const Request& request, Response& response) {
        auto granted = access(request.matches[1], user, response);
        if (!granted) return;
        auto found = project(*granted, request.matches[2], response);
        if (!found) return;
        Json out = {{"enabled", found->eventContractVersion >= 5}, {"eligible", false}};
        if (!granted->owns()) {
            out["reason"] = "not_owner";
        } else if (context.logs.hasHistory(found->id) && found->eventContractVersion < 5) {
            out["reason"] = "has_history";
        } else {
            out["eligible"] = true;
        }
        answer(response, out);
    }

    void enableAgents(const StoredUser& user, const Request& request, Response& response) {
        auto granted = ownerAccess(request.matches[1], user, response);
        if (!granted) return;
        auto found = project(*granted, request.matches[2], response);
        if (!found) return;
        if (found->eventContractVersion < 5) {
            if (context.logs.hasHistory(found->id)) {
                return fail(response, 409, "Agent reporting can only be turned on for a project without history.",
                            "HAS_HISTORY");
            }
            if (!db.setEventContractVersion(found->id, 5, now())) {
                return fail(response, 500, "The project could not be changed.", std::nullopt);
            }
        }
        answer(response, {{"event_contract_version", 5}});
    }

    // The server computes no momentum: its answer for a project is the empty one, with
    // every view reported as computed over nothing.
    void momentum(const StoredUser& user, const Request& request, Response& response) {
        auto granted = access(request.matches[1], user, response);
        if (!granted) return;
        auto projectID = recordID(request.get_param_value("project_id"));
        std::optional<StoredProject> found;
        for (auto& candidate : db.projects(granted->workspace.id)) {
            if (projectID && candidate.id == *projectID) found = candidate;
        }
        if (!found) return fail(response, 404, "Project not found.", "PROJECT_NOT_FOUND");
        std::string asOf = timestamp(now());
        if (request.has_param("as_of")) {
            auto parsed = iso8601::parseInternetDateTime(request.get_param_value("as_of"), false);
            if (!parsed) return fail(response, 422, "as_of must be a date and time.", "COMMAND_INVALID");
            asOf = iso8601::format(*parsed);
        }
        Json privacy = Json::object();
        for (const char* view : {"self_or_task_view", "team_pressure_view", "team_summary_view"}) {
            privacy[view] = {{"status_code", "ok"},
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
        Json result = Json::object();
        if (envelope.is_object() && envelope.contains("source_event_id") && envelope["source_event_id"].is_string()) {
            result["source_event_id"] = envelope["source_event_id"];
        }
        auto reject = [&](const std::string& reason) {
            result["status"] = "rejected";
            result["reason"] = reason;
            return result;
        };
        if (!envelope.is_object()) return reject("The envelope is not an object.");
        for (const char* key : {"tenant_id", "source_app", "source_event_id", "actor_source_user_id", "actor_email",
                                "subject_type", "subject_id", "event_type", "mapping_version", "occurred_at"}) {
            if (!envelope.contains(key) || !envelope[key].is_string() || envelope[key].get<std::string>().empty()) {
                return reject(std::string("\"") + key + "\" is missing.");
            }
        }
        if (envelope["subject_type"] != "task" && envelope["subject_type"] != "assumption") {
            return reject("\"subject_type\" must be task or assumption.");
        }
        if (!envelope.contains("payload_schema_version") || !envelope["payload_schema_version"].is_number_integer() ||
            !envelope.contains("payload") || !envelope["payload"].is_object() ||
            !iso8601::parseInternetDateTime(envelope["occurred_at"].get<std::string>(), true)) {
            return reject("The envelope's version, payload or time is not valid.");
        }
        const std::string key = user.id + "\n" + envelope["tenant_id"].get<std::string>() + "\n" +
                                envelope["source_event_id"].get<std::string>();
        if (auto existing = db.document("world-model", key)) {
            result["status"] = "duplicate";
            result["event_id"] = Json::parse(*existing).value("event_id", "");
            return result;
        }
        Json stored = envelope;
        stored["event_id"] = newID();
        if (!db.putDocument("world-model", key, user.id, stored.dump())) return reject("The envelope could not be stored.");
        result["status"] = "accepted";
        result["event_id"] = stored["event_id"];
        return result;
    }

    void ingestWorldModel(const StoredUser& user, const Request& request, Response& response) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_array()) return fail(response, 422, "The body must be a list of envelopes.", "invalid_body");
        std::lock_guard lock(ingestMutex);
        int accepted = 0, duplicates = 0, rejected = 0;
        Json results = Json::array();
        for (const auto& envelope : body) {
            Json result = ingestOne(user, envelope);
            const std::string status = result["status"];
            (status == "accepted" ? accepted : status == "duplicate" ? duplicates : rejected) += 1;
            results.push_back(std::move(result));
        }
        answer(response, {{"accepted", accepted}, {"duplicates", duplicates}, {"rejected", rejected}, {"results", results}});
    }

    // Company invitations come from a company directory this server does not have.
    void pendingCompanyInvitations(const StoredUser&, const Request&, Response& response) {
        answer(response, {{"invitations", Json::array()}});
    }

    void acceptCompanyInvitation(const StoredUser&, const Request&, Response& response) {
        fail(response, 404, "The invitation was not found.", "INVITATION_NOT_FOUND");
    }

    // ---- Routing

    using Handler = void (Impl::*)(const StoredUser&, const Request&, Response&);

    httplib::Server::Handler authenticated(Handler handler) {
        return [this, handler](const Request& request, Response& response) {
            auto user = context.authenticate(request, response);
            if (!user) return;
            (this->*handler)(*user, request, response);
        };
    }

    void install(httplib::Server& server) {
        const std::string w = "/api/v1/workspaces/" + uuidPattern;
        const std::string wp = w + "/projects/" + uuidPattern;
        // Literal segments first: the router takes the first pattern that matches.
        server.Get("/api/v1/workspaces", authenticated(&Impl::listWorkspaces));
        server.Post("/api/v1/workspaces", authenticated(&Impl::postWorkspace));
        server.Post("/api/v1/workspaces/share-local-project", authenticated(&Impl::shareLocalProject));
        server.Get("/api/v1/workspaces/invites/pending", authenticated(&Impl::pendingWorkspaceInvites));
        server.Post("/api/v1/workspaces/invites/" + uuidPattern + "/accept",
                    authenticated(&Impl::acceptWorkspaceInvite));
        server.Get("/api/v1/workspaces/notifications", authenticated(&Impl::listNotifications));
        server.Post("/api/v1/workspaces/imports", authenticated(&Impl::importWorkspace));
        server.Get("/api/v1/workspaces/imports/" + uuidPattern, authenticated(&Impl::importReceipt));
        server.Post("/api/v1/workspaces/notifications/" + uuidPattern + "/read",
                    authenticated(&Impl::readNotification));
        server.Get(wp + "/events", authenticated(&Impl::listEvents));
        server.Post(wp + "/events", authenticated(&Impl::appendEvents));
        server.Delete(w, authenticated(&Impl::deleteWorkspace));
        server.Post(w + "/restore", authenticated(&Impl::restoreWorkspace));
        server.Delete(w + "/members/me", authenticated(&Impl::leaveWorkspace));
        server.Post(w + "/transfer-ownership", authenticated(&Impl::transferOwnership));
        server.Post(w + "/invites", authenticated(&Impl::inviteToWorkspace));
        server.Post(w + "/owner", authenticated(&Impl::moveWorkspaceOwner));
        const std::string t = "/api/v1/teams/" + uuidPattern;
        server.Get("/api/v1/teams", authenticated(&Impl::listTeams));
        server.Post("/api/v1/teams", authenticated(&Impl::createTeam));
        server.Get("/api/v1/teams/invites/pending", authenticated(&Impl::pendingTeamInvites));
        server.Post("/api/v1/teams/invites/" + uuidPattern + "/accept", authenticated(&Impl::acceptTeamInvite));
        server.Post(t + "/invites", authenticated(&Impl::inviteToTeam));
        server.Put(t + "/company-link", authenticated(&Impl::linkCompany));
        server.Delete(t + "/company-link", authenticated(&Impl::unlinkCompany));
        server.Post(t + "/leave", authenticated(&Impl::leaveTeam));
        server.Delete(t, authenticated(&Impl::deleteTeam));
        server.Patch(t + "/members/" + uuidPattern + "/role", authenticated(&Impl::setTeamRole));
        server.Patch(t + "/policy", authenticated(&Impl::setTeamPolicy));
        server.Get("/api/v1/availability/me", authenticated(&Impl::listAvailability));
        server.Post("/api/v1/availability/me", authenticated(&Impl::declareAvailability));
        server.Put("/api/v1/availability/me/" + uuidPattern, authenticated(&Impl::updateAvailability));
        server.Delete("/api/v1/availability/me/" + uuidPattern, authenticated(&Impl::deleteAvailability));
        server.Get(w + "/availability", authenticated(&Impl::workspaceAvailability));
        server.Get("/api/v1/agent-connections/authorizations/([^/]+)", authenticated(&Impl::agentsUnavailable));
        server.Post("/api/v1/agent-connections/authorizations/([^/]+)/decision", authenticated(&Impl::agentsUnavailable));
        server.Get("/api/v1/agent-connections/setup", authenticated(&Impl::agentsUnavailable));
        server.Get("/api/v1/agent-connections", authenticated(&Impl::listAgentConnections));
        server.Delete("/api/v1/agent-connections/([^/]+)", authenticated(&Impl::agentsUnavailable));
        server.Get(wp + "/agent-enablement", authenticated(&Impl::agentEnablement));
        server.Post(wp + "/agent-enablement", authenticated(&Impl::enableAgents));
        server.Get(wp + "/agent-tasks/([^/]+)", authenticated(&Impl::agentsUnavailable));
        server.Post(wp + "/agent-operations", authenticated(&Impl::agentsUnavailable));
        server.Get(w + "/world-model/momentum", authenticated(&Impl::momentum));
        server.Post("/world-model/ingest/dovede", authenticated(&Impl::ingestWorldModel));
        server.Get("/api/v1/yondel/invitations/pending", authenticated(&Impl::pendingCompanyInvitations));
        server.Post("/api/v1/yondel/invitations/" + uuidPattern + "/" + uuidPattern + "/accept",
                    authenticated(&Impl::acceptCompanyInvitation));
        server.Post(wp + "/attachments/uploads", authenticated(&Impl::startUpload));
        server.Post(wp + "/attachments/uploads/" + uuidPattern + "/complete", authenticated(&Impl::completeUpload));
        server.Get(wp + "/attachments/([^/]+)/download", authenticated(&Impl::downloadLink));
        server.Delete(wp + "/attachments/([^/]+)", authenticated(&Impl::deleteAttachment));
        // The presigned transfers carry their own signature instead of a bearer token.
        const std::string objectPattern = "/storage/(projects/[0-9a-f-]{36}/[0-9a-f-]{36})";
        server.Put(objectPattern, [this](const Request& request, Response& response, const httplib::ContentReader& reader) {
            putObject(request, response, reader);
        });
        server.Get(objectPattern, [this](const Request& request, Response& response) { getObject(request, response); });
    }
};

WorkspaceRoutes::WorkspaceRoutes(WorkspaceRoutesContext context) : impl_(std::make_unique<Impl>(std::move(context))) {}
WorkspaceRoutes::~WorkspaceRoutes() = default;

void WorkspaceRoutes::install(httplib::Server& server) { impl_->install(server); }

}  // namespace dovede::devserver
