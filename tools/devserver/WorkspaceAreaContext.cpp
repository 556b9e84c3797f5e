/*
 * Decides who may reach a workspace, project or team, turns stored rows into the JSON the client
 * reads, and builds new workspaces. A request passes the token check, then an access check that
 * either returns the rows it read or sets the refusal on the response and returns nothing, so a
 * caller can stop at an empty result. A user reaches a workspace by a member row of their own or
 * through its owning team. The remembered grants are shared between requests, guarded by a mutex
 * and tied to the database's change count.
 */
#include "devserver/WorkspaceAreaContext.hpp"

#include <algorithm>
#include <mutex>
#include <span>
#include <unordered_map>

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "core/support/identity/Uuid.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/agents/LoopbackOrigins.hpp"
#include "devserver/ProjectLogs.hpp"
#include "devserver/RouteFields.hpp"

namespace dovede::devserver {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;
using ApiReply::answer;
using ApiReply::fail;
using ApiReply::timestamp;

// Project grants read at a count of the database's changes, kept while it stays there.
struct WorkspaceAreaContext::RememberedGrants {
    // A bound on memory: a full map is emptied whole before the next grant goes in, so the 4,097th
    // leaves a map of one.
    static constexpr std::size_t atMost = 4'096;
    std::mutex mutex;
    // The count the whole map belongs to. SQLite's count starts at zero and only grows, so -1
    // matches no reading and the first lookup misses.
    std::int64_t changes = -1;
    std::unordered_map<std::string, ProjectAccess> grants;
};

// `db` is bound through the member `context`, not the moved-from argument, so `context` must stay
// declared before `db` in the class.
WorkspaceAreaContext::WorkspaceAreaContext(WorkspaceRoutesContext chosen)
    : context(std::move(chosen)), db(context.workspaces), remembered_(std::make_shared<RememberedGrants>()) {}

std::string WorkspaceAreaContext::baseURLFor(const Request& request) const {
    return LoopbackOrigins::reachedAt(context.baseURL(), request.get_header_value("Host"));
}

// The returned handler keeps `this`, so the context has to outlive the routes. When there is no
// user nothing is added here, as `authenticate` was handed the response.
WorkspaceAreaContext::Handler WorkspaceAreaContext::authenticated(UserHandler handler) {
    return [this, handler = std::move(handler)](const Request& request, Response& response) {
        auto user = context.authenticate(request, response);
        if (!user) return;
        handler(*user, request, response);
    };
}

Json WorkspaceAreaContext::memberJSON(const StoredMember& member) {
    Json out = {{"id", member.id},
                {"user_id", member.userID},
                {"role", member.role},
                {"person_id", member.personID},
                {"joined_at", timestamp(member.joinedAt)},
                {"email", ""}};
    // `email` stays in the record, empty, when the account is not found; `display_name` is then
    // left out.
    if (auto user = context.accounts.userByID(member.userID)) {
        out["email"] = user->email;
        if (user->displayName) out["display_name"] = *user->displayName;
    }
    return out;
}

Json WorkspaceAreaContext::projectJSON(const StoredProject& project) {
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

// The owning team's member as the workspace's member: role member, their own person, and
// the team membership's id and date, so the record stays the same on every listing.
namespace {

// An owner of the team comes out as a plain member too. `Access::owns` compares user ids and does
// not look at this role.
StoredMember asWorkspaceMember(const StoredMember& teamMember, const std::string& workspaceID) {
    return StoredMember{teamMember.id, workspaceID, teamMember.userID, "member", personIDOf(teamMember.userID),
                        teamMember.joinedAt};
}

}  // namespace

Departure WorkspaceAreaContext::departure(const std::string& workspaceID, const std::string& userID) {
    Departure leaving{workspaceID, {}, userID};
    for (const auto& project : db.projects(workspaceID)) leaving.projectIDs.push_back(project.id);
    return leaving;
}

// Gives nothing for a workspace without an owning team, a deleted team, or an account outside it.
// A direct membership is not looked for here; `access` tries that first.
std::optional<StoredMember> WorkspaceAreaContext::teamReachedMember(const StoredWorkspace& workspace,
                                                                    const std::string& userID) {
    if (!workspace.ownerTeamID || !activeTeam(*workspace.ownerTeamID)) return std::nullopt;
    auto teamMember = db.teamMember(*workspace.ownerTeamID, userID);
    if (!teamMember) return std::nullopt;
    return asWorkspaceMember(*teamMember, workspace.id);
}

std::vector<StoredMember> WorkspaceAreaContext::members(const StoredWorkspace& workspace) {
    std::vector<StoredMember> listed = db.members(workspace.id);
    if (!workspace.ownerTeamID || !activeTeam(*workspace.ownerTeamID)) return listed;
    // Someone who is both a direct member and in the team is listed once, by the direct row, which
    // keeps their workspace role. Direct members A and B with team members B and C give A, B, C.
    std::unordered_set<std::string> direct;
    for (const auto& member : listed) direct.insert(member.userID);
    for (const auto& teamMember : db.teamMembers(*workspace.ownerTeamID)) {
        if (!direct.contains(teamMember.userID)) listed.push_back(asWorkspaceMember(teamMember, workspace.id));
    }
    return listed;
}

SharedWorkspace WorkspaceAreaContext::roster(const StoredWorkspace& workspace) {
    SharedWorkspace out;
    out.id = *UUID::parse(workspace.id);
    out.name = workspace.name;
    out.ownerUserID = *UUID::parse(workspace.ownerUserID);
    for (const auto& member : members(workspace)) {
        SharedWorkspaceMember listed;
        // A membership id that is not a UUID gets a random one, different on each call, so the
        // member is better recognised by `userID`.
        listed.id = UUID::parse(member.id).value_or(UUID::random());
        listed.userID = *UUID::parse(member.userID);
        listed.role = member.role == "owner" ? SharedWorkspaceRole::owner : SharedWorkspaceRole::member;
        listed.personID = PersonID(member.personID);
        out.members.push_back(std::move(listed));
    }
    return out;
}

// Makes no access check, so callers check first; the viewer decides only the `role` and `team`
// entries. `role` follows the workspace's owner id, so a team owner who does not own the workspace
// reads "member" here and "owner" inside `team`.
Json WorkspaceAreaContext::workspaceJSON(const StoredWorkspace& workspace, const std::string& viewerID) {
    Json members = Json::array();
    for (const auto& member : this->members(workspace)) members.push_back(memberJSON(member));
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
    if (workspace.ownerTeamID) {
        out["owner_team_id"] = *workspace.ownerTeamID;
        // A viewer in the owning team is told the team itself, with the viewer's role in it,
        // so the app can name the owner and decide who may move the project.
        const auto team = db.team(*workspace.ownerTeamID);
        const auto viewerInTeam = db.teamMember(*workspace.ownerTeamID, viewerID);
        // Someone who is only a direct member still gets `owner_team_id`, but not the team's name
        // or policy.
        if (team && !team->deletedAt && viewerInTeam) {
            out["team"] = {{"id", team->id},
                           {"name", team->name},
                           {"project_creation_policy", team->projectCreationPolicy},
                           {"role", viewerInTeam->role == "owner" ? "owner" : "member"}};
        }
    }
    return out;
}

void WorkspaceAreaContext::answerWorkspace(Response& response, const std::string& workspaceID, const std::string& viewerID) {
    if (auto workspace = db.workspace(workspaceID)) {
        answer(response, workspaceJSON(*workspace, viewerID));
    } else {
        fail(response, 500, "The workspace could not be read.", std::nullopt);
    }
}

// A direct row is looked for before the team, so `throughTeam` is true only when the team is the
// sole way in. A text that is no record id skips the reads and ends in the same 404 as an unknown
// workspace.
std::optional<WorkspaceAreaContext::Access> WorkspaceAreaContext::access(const std::string& workspaceText, const StoredUser& user, Response& response,
                             bool allowDeleted) {
    auto workspaceID = recordID(workspaceText);
    std::optional<StoredWorkspace> workspace = workspaceID ? db.workspace(*workspaceID) : std::nullopt;
    std::optional<StoredMember> member = workspace ? db.member(workspace->id, user.id) : std::nullopt;
    bool throughTeam = false;
    if (!member && workspace) {
        member = teamReachedMember(*workspace, user.id);
        throughTeam = member.has_value();
    }
    if (!member) {
        fail(response, 404, "Workspace not found.", "WORKSPACE_NOT_FOUND");
        return std::nullopt;
    }
    // Comes after the membership check, so that only a member learns that the workspace was
    // deleted.
    if (workspace->deletedAt && !allowDeleted) {
        fail(response, 410, "This shared project has been deleted.", "WORKSPACE_DELETED");
        return std::nullopt;
    }
    return Access{*workspace, *member, throughTeam};
}

// A stranger gets the 404 from `access`, while a member who is not the owner gets 403.
std::optional<WorkspaceAreaContext::Access> WorkspaceAreaContext::ownerAccess(const std::string& workspaceText, const StoredUser& user, Response& response,
                                  bool allowDeleted) {
    auto granted = access(workspaceText, user, response, allowDeleted);
    if (granted && !granted->owns()) {
        fail(response, 403, "Only the workspace's owner can do this.", "OWNER_REQUIRED");
        return std::nullopt;
    }
    return granted;
}

// Searches only the granted workspace's projects, so an id from another workspace is answered as
// missing even if the user may reach it there.
std::optional<StoredProject> WorkspaceAreaContext::project(const Access& granted, const std::string& projectText, Response& response) {
    auto projectID = recordID(projectText);
    for (auto& candidate : db.projects(granted.workspace.id)) {
        if (projectID && candidate.id == *projectID) return candidate;
    }
    fail(response, 404, "Project not found.", "PROJECT_NOT_FOUND");
    return std::nullopt;
}

// Stops at the first refusal, which the failing step has put on the response. Deleted workspaces
// are not allowed for either reach, so their members get 410 for the projects too.
std::optional<WorkspaceAreaContext::ProjectAccess> WorkspaceAreaContext::projectAccess(
    const std::string& workspaceText, const std::string& projectText, const StoredUser& user, Response& response,
    Reach reach) {
    auto granted = reach == Reach::owner ? ownerAccess(workspaceText, user, response)
                                         : access(workspaceText, user, response);
    if (!granted) return std::nullopt;
    auto found = project(*granted, projectText, response);
    if (!found) return std::nullopt;
    return ProjectAccess{std::move(*granted), std::move(*found)};
}

std::optional<WorkspaceAreaContext::ProjectAccess> WorkspaceAreaContext::rememberedProjectAccess(
    const std::string& workspaceText, const std::string& projectText, const StoredUser& user, Response& response) {
    // The texts go in as the request wrote them, so two spellings of one id make two entries, each
    // checked in full. The line breaks keep the parts apart: without them `ab` and `c` would give
    // the same key as `a` and `bc`.
    std::string key = user.id;
    key += '\n';
    key += workspaceText;
    key += '\n';
    key += projectText;
    // Read before the records: a change made meanwhile leaves this grant with an old count,
    // never used again.
    const std::int64_t changes = db.changesBesideEventWrites();
    {
        // Held only for the lookup. The database reads below run without it, so a slow check does
        // not hold up requests whose grants are known; two requests may then work out the same
        // grant, and the later insert replaces the earlier.
        std::lock_guard lock(remembered_->mutex);
        if (remembered_->changes == changes) {
            if (const auto known = remembered_->grants.find(key); known != remembered_->grants.end()) {
                return known->second;
            }
        }
    }
    auto reached = projectAccess(workspaceText, projectText, user, response);
    if (!reached) return reached;
    std::lock_guard lock(remembered_->mutex);
    // Compared again, as other requests may have stored grants meanwhile. If this one read count 7
    // and the map has moved on to 8, the map is emptied and set back to 7; the next request reads
    // 8, finds no match and checks afresh. That costs a few reads, but no grant from 7 is used at
    // 8.
    if (remembered_->changes != changes || remembered_->grants.size() >= RememberedGrants::atMost) {
        remembered_->grants.clear();
        remembered_->changes = changes;
    }
    remembered_->grants.insert_or_assign(std::move(key), *reached);
    return reached;
}

void WorkspaceAreaContext::notify(const std::string& userID, const std::string& workspaceID, const std::optional<std::string>& projectID,
            const std::string& actorUserID, const std::string& type, const Json& payload) {
    db.createNotification(WorkspaceDatabase::Notification{newID(), userID, workspaceID, projectID, actorUserID,
                                                          type, payload.dump(), now(), std::nullopt});
}

// Builds the rows without storing them. One clock reading serves them all, so creation, update and
// joining times agree. The workspace's id is made first because the other rows and the envelopes
// carry it.
WorkspaceAreaContext::NewWorkspace WorkspaceAreaContext::newWorkspace(const StoredUser& user, const std::string& name, const std::string& boardMode,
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

// Counts the batches, makes all the envelope texts, then stores them and loads the project's log.
// The id comes back only when both the store and the load succeeded.
std::optional<std::string> WorkspaceAreaContext::createWorkspace(const StoredUser& user, const std::string& name,
                                           const std::string& boardMode, const std::string& clientProjectID,
                                           const std::string& projectName,
                                           const std::optional<std::string>& clientCreationID,
                                           std::vector<std::vector<WorkspaceEvent>> eventParts) {
    NewWorkspace made = newWorkspace(user, name, boardMode, clientProjectID, projectName, {});
    // Each command's events are a batch of their own, as every reader of the project checks
    // (a batch holds one command's events); a command may run across parts, so the batches'
    // lengths are counted first. The envelopes are made before the store begins, a part of
    // the events at a time, each part let go once made: the events and their texts are
    // never both held whole.
    std::vector<std::int64_t> batchLengths;
    {
        // Points at the previous event's own id, which holds because nothing changes the parts
        // during the count. Only neighbours are compared: parts [a, a, b] and [b, b, c] give
        // lengths 2, 3 and 1.
        const WorkspaceCommandID* previous = nullptr;
        for (const auto& part : eventParts) {
            for (const auto& event : part) {
                if (!previous || event.commandID() != *previous) batchLengths.push_back(0);
                ++batchLengths.back();
                previous = &event.commandID();
            }
        }
    }
    const std::string contract = producerContractOf(boardMode);
    std::vector<std::vector<std::string>> texts;
    texts.reserve(eventParts.size());
    std::size_t batch = 0;
    std::int64_t batchFirstSequence = 1;
    std::int64_t indexInBatch = 0;
    std::string batchID = UUID::random().lowercaseString();
    for (auto& part : eventParts) {
        std::vector<std::string> partTexts;
        partTexts.reserve(part.size());
        std::size_t first = 0;
        while (first < part.size()) {
            // What the open batch still lacks. The slice ends there or at the part's end,
            // whichever is nearer, so it never holds two commands. With parts [a, a, b] and [b, b,
            // c], b has length 3: the first part gives a slice of 1, leaving 2 for the second.
            const std::int64_t left = batchLengths[batch] - indexInBatch;
            const std::size_t end = first + static_cast<std::size_t>(
                std::min<std::int64_t>(left, static_cast<std::int64_t>(part.size() - first)));
            const std::span<const WorkspaceEvent> slice(part.data() + first, end - first);
            for (auto& text : envelopeTextsOfPart(made.workspace.id, made.project.id, batchFirstSequence, user.id,
                                                  contract, batchID, batchLengths[batch], indexInBatch, slice)) {
                partTexts.push_back(std::move(text));
            }
            indexInBatch += static_cast<std::int64_t>(slice.size());
            // The batch's id and first sequence change only once it is whole, so a command split
            // over two parts keeps both. Lengths 2, 3 and 1 start at sequences 1, 3 and 6.
            if (indexInBatch == batchLengths[batch]) {
                batchFirstSequence += batchLengths[batch];
                indexInBatch = 0;
                ++batch;
                batchID = UUID::random().lowercaseString();
            }
            first = end;
        }
        texts.push_back(std::move(partTexts));
        // Swapping with an empty vector gives the part's memory back at once; `clear` would keep
        // its capacity.
        std::vector<WorkspaceEvent>().swap(part);
    }
    eventParts = {};
    std::size_t next = 0;
    // An empty vector tells the store that no parts are left. Each part is moved out, so they can
    // be gone through only once.
    const auto nextPart = [&]() -> std::optional<std::vector<std::string>> {
        if (next == texts.size()) return std::vector<std::string>{};
        return std::move(texts[next++]);
    };
    // Stays empty when no hook is set. The hook holds `user` by reference, so it may be called
    // only while this method runs.
    std::function<void()> beforePiece;
    if (context.beforeSharePiece) beforePiece = [this, &user] { context.beforeSharePiece(user.id); };
    if (!db.createWorkspaceInParts(made.workspace, made.owner, made.project, clientCreationID, nextPart, beforePiece)) {
        return std::nullopt;
    }
    // The project's state is read back from what was stored; the texts are not needed
    // beside it.
    texts = {};
    // A value from `load` is the failure here, and no value is success.
    if (context.logs.load(made.project.id, boardMode)) return std::nullopt;
    return made.workspace.id;
}

// A deleted team keeps its row, so finding the row is not enough.
bool WorkspaceAreaContext::activeTeam(const std::string& teamID) {
    auto team = db.team(teamID);
    return team && !team->deletedAt;
}

std::optional<WorkspaceAreaContext::TeamAccess> WorkspaceAreaContext::teamAccess(const std::string& teamText, const StoredUser& user, Response& response,
                                     bool ownerOnly) {
    auto teamID = recordID(teamText);
    auto team = teamID ? db.team(*teamID) : std::nullopt;
    // A malformed id, an unknown team, a deleted team and a user outside it all end in the same
    // 404. Unlike a deleted workspace, a deleted team is not reported as such even to its members.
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

std::optional<std::string> WorkspaceAreaContext::creatingTeam(const StoredUser& user, const Json& teamText, Response& response) {
    auto granted = teamText.is_string() ? teamAccess(teamText.get<std::string>(), user, response, false)
                                        : std::nullopt;
    if (!granted) {
        // When `teamAccess` ran it has already set its refusal; only a value that is not a string,
        // which never reached it, still needs one.
        if (!teamText.is_string()) fail(response, 404, "The team was not found.", "TEAM_NOT_FOUND");
        return std::nullopt;
    }
    // Any policy but "everyone" limits creation to owners, so an unfamiliar value restricts rather
    // than opens.
    if (granted->team.projectCreationPolicy != "everyone" && granted->member.role != "owner") {
        fail(response, 403, "Only the team's owners can create projects in it.", "TEAM_CREATION_RESTRICTED");
        return std::nullopt;
    }
    return granted->team.id;
}

}  // namespace dovede::devserver
