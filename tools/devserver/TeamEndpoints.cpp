/*
 * Answers the HTTP requests about teams: their members, invitations, company link, role and policy
 * changes, and the move of a workspace between an account and a team. A handler first asks the
 * shared context for access, which writes the refusal itself, so an empty result means only that
 * the handler must return. It then checks the body, writes through the database and, where the
 * team is the reply, reads it back with answerTeam. The install function at the end makes one
 * handler object and wraps its methods in the context's authentication.
 */
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "core/support/text/EmailAddress.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/PresignedStorage.hpp"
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

// The class adds no fields of its own. One instance serves all the routes installed below, and
// httplib runs handlers on several threads, so mutable state added here would need a lock.
class TeamEndpoints : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    using Access = WorkspaceAreaContext::Access;

    // The reply depends on who asks: `role` is the viewer's own, picked up while the members are
    // listed. A viewer who is not among them is shown as "member".
    Json teamJSON(const StoredTeam& team, const std::string& viewerID) {
        Json members = Json::array();
        std::string role = "member";
        for (const auto& member : db.teamMembers(team.id)) {
            Json entry = shared.memberJSON(member);
            entry.erase("person_id");
            members.push_back(entry);
            if (member.userID == viewerID) role = member.role;
        }
        Json invites = Json::array();
        for (const auto& invite : db.invitesOf("team", team.id)) {
            // Accepted invitations are left out by their status. Expiry is not tested in this
            // loop; acceptTeamInvite is where it refuses an invitation.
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
        // The key is in every reply, null without a link, whereas `deleted_at` below appears only
        // when it is set.
        if (auto link = db.companyLinkOf(team.id)) {
            out["company_link"] = {{"company_id", link->companyID},
                                   {"company_name", link->companyName},
                                   {"linked_at", timestamp(link->linkedAt)}};
        }
        if (team.deletedAt) out["deleted_at"] = timestamp(*team.deletedAt);
        return out;
    }

    // Reads the team afresh, so that after a write the reply shows the stored row and not the
    // handler's earlier copy. A team that cannot be read back is a 500, since the callers have
    // already found or written it.
    void answerTeam(Response& response, const std::string& teamID, const std::string& viewerID) {
        if (auto team = db.team(teamID)) {
            answer(response, teamJSON(*team, viewerID));
        } else {
            fail(response, 500, "The team could not be read.", std::nullopt);
        }
    }

    void listTeams(const StoredUser& user, const Request&, Response& response) {
        Json out = Json::array();
        for (const auto& team : db.teamsOf(user.id)) out.push_back(teamJSON(team, user.id));
        answer(response, out);
    }

    // Creating is repeatable when the client sends `client_creation_id`: the same account sending
    // the same ID again gets the team it already made. Without the ID, each successful request
    // makes another team.
    void createTeam(const StoredUser& user, const Request& request, Response& response) {
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        // Tested ahead of the general check, so that a control character in the name gets its own
        // sentence and code.
        if (nameHasControl(*body, "name")) return fail(response, 422, controlInNameSentence, "INVALID_NAME");
        auto name = nameField(*body, "name");
        auto creationText = stringField(*body, "client_creation_id");
        auto creationID = creationText ? recordID(*creationText) : std::nullopt;
        // The creation ID may be absent, but one that is present and unusable is refused. Ignoring
        // it would let a client's repeat make a second team.
        if (!name || (body->contains("client_creation_id") && !creationID)) {
            fail(response, 422, "A team needs a name.", "COMMAND_INVALID");
            return;
        }
        if (creationID) {
            if (auto existing = db.teamByCreation(user.id, *creationID)) return answerTeam(response, *existing, user.id);
        }
        // A new team starts with the "owners" policy and with its creator as its one member, an
        // owner. The account's ID serves as the member's person ID too.
        StoredTeam team{newID(), *name, "owners", shared.now(), shared.now(), std::nullopt};
        StoredMember owner{newID(), team.id, user.id, "owner", user.id, shared.now()};
        if (!db.createTeam(team, owner, creationID)) {
            // Two requests with the same creation ID can both pass the lookup above before either
            // has saved. The one whose insert fails looks again and answers with the other's team;
            // only when there is none is it a 500.
            auto existing = creationID ? db.teamByCreation(user.id, *creationID) : std::nullopt;
            if (!existing) return fail(response, 500, "The team could not be saved.", std::nullopt);
            return answerTeam(response, *existing, user.id);
        }
        answerTeam(response, team.id, user.id);
    }

    void inviteToTeam(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.teamAccess(request.matches[1], user, response, true);
        if (!granted) return;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto emailText = stringField(*body, "email");
        // Stored in normalised form because acceptTeamInvite compares it with the account's
        // address by plain equality. A missing field becomes empty text and goes through the same
        // validity check.
        const std::string email = emailText ? EmailAddress::normalized(*emailText) : std::string();
        if (!validEmail(email)) return fail(response, 422, "Enter a valid e-mail address.", "COMMAND_INVALID");
        StoredInvite invite{newID(), granted->team.id, email, user.id, "pending", shared.now() + inviteLifetimeSeconds, shared.now()};
        if (!db.createInvite("team", invite)) return fail(response, 500, "The invitation could not be saved.", std::nullopt);
        answer(response, inviteJSON(invite, "team_id"));
    }

    void pendingTeamInvites(const StoredUser& user, const Request&, Response& response) {
        Json out = Json::array();
        for (const auto& invite : db.pendingInvitesFor("team", user.email, shared.now())) {
            // Invitations to a team that is no longer active are dropped here, as acceptTeamInvite
            // would answer them with a 404.
            if (shared.activeTeam(invite.workspaceID)) out.push_back(inviteJSON(invite, "team_id"));
        }
        answer(response, out);
    }

    void acceptTeamInvite(const StoredUser& user, const Request& request, Response& response) {
        auto inviteID = recordID(request.matches[1]);
        auto invite = inviteID ? db.invite("team", *inviteID) : std::nullopt;
        // All these cases share one 404, so the reply does not tell another address's invitation
        // from one that does not exist. The expiry second itself is too late: with `expiresAt`
        // 1000, the invitation is accepted at 999 and refused at 1000.
        if (!invite || invite->invitedEmail != user.email || invite->status != "pending" ||
            invite->expiresAt <= shared.now() || !shared.activeTeam(invite->workspaceID)) {
            return fail(response, 404, "Invitation not found.", "INVITE_NOT_FOUND");
        }
        // An invitation carries no role: whoever accepts joins as "member", and setTeamRole can
        // promote them later.
        StoredMember member{newID(), invite->workspaceID, user.id, "member", user.id, shared.now()};
        if (!db.acceptTeamInvite(invite->id, member, shared.now())) {
            return fail(response, 500, "The invitation could not be accepted.", std::nullopt);
        }
        answerTeam(response, invite->workspaceID, user.id);
    }

    // An owner links the team to the company the owner manages in Yondel: the one company
    // the request can name is the requester's own, so no body names one.
    void linkCompany(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.teamAccess(request.matches[1], user, response, true);
        if (!granted) return;
        // The lookup goes by the requester's account, so a team owner who manages no company gets
        // the 409 and the team's present link is left as it was.
        const auto company = db.companyManagedBy(user.id);
        if (!company) {
            return fail(response, 409, "No company is available to link this team to.", "COMPANY_NOT_AVAILABLE");
        }
        if (!db.linkTeamToCompany(granted->team.id, company->id, shared.now())) {
            return fail(response, 500, "The link could not be saved.", std::nullopt);
        }
        answerTeam(response, granted->team.id, user.id);
    }

    void unlinkCompany(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.teamAccess(request.matches[1], user, response, true);
        if (!granted) return;
        if (!db.unlinkTeamFromCompany(granted->team.id)) {
            return fail(response, 500, "The link could not be removed.", std::nullopt);
        }
        answerTeam(response, granted->team.id, user.id);
    }

    // Passes false to teamAccess where the handlers that manage the team pass true.
    void leaveTeam(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.teamAccess(request.matches[1], user, response, false);
        if (!granted) return;
        // The team's projects the member reaches only through the team are left with it.
        std::vector<Departure> departing;
        for (const auto& workspaceID : db.workspacesOfTeam(granted->team.id)) {
            // With team workspaces A and B and a direct membership of A, only B gives a departure;
            // access to A does not depend on the team.
            if (!db.member(workspaceID, user.id)) departing.push_back(shared.departure(workspaceID, user.id));
        }
        // Read once, so that the departures and the removal of the member carry the same second.
        const std::int64_t now = shared.now();
        const auto changed = shared.context.logs.endMemberships(
            departing, Instant::fromUnixSeconds(now), [&](WorkspaceDatabase::EventWrites releases) {
                return db.removeTeamMember(granted->team.id, user.id, now, releases);
            });
        if (changed == MembershipChange::busy) return fail(response, ProjectLogs::busyRefusal());
        if (changed == MembershipChange::failed) {
            return fail(response, 409, "Promote another owner first — a team without an owner cannot be managed.",
                        "LAST_TEAM_OWNER");
        }
        answer(response, Json::object());
    }

    void deleteTeam(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.teamAccess(request.matches[1], user, response, true);
        if (!granted) return;
        // Deleting only marks the row. updateTeam takes the whole record, so the copy from the
        // access check carries the unchanged fields along.
        StoredTeam team = granted->team;
        team.deletedAt = shared.now();
        team.updatedAt = shared.now();
        if (!db.updateTeam(team)) return fail(response, 500, "The team could not be deleted.", std::nullopt);
        answer(response, Json::object());
    }

    void setTeamRole(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.teamAccess(request.matches[1], user, response, true);
        if (!granted) return;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto role = stringField(*body, "role");
        auto memberID = accountID(request.matches[2]);
        // The role is checked before the member is looked up: a bad role for an unknown member is
        // a 422, not a 404.
        if (!role || (*role != "owner" && *role != "member")) {
            return fail(response, 422, "The role must be owner or member.", "COMMAND_INVALID");
        }
        if (!memberID || !db.teamMember(granted->team.id, *memberID)) {
            return fail(response, 404, "The member was not found.", "MEMBER_NOT_FOUND");
        }
        // The handler does not count owners itself; it relies on the database call to refuse, and
        // answers a false result as the last-owner conflict.
        if (!db.setTeamRole(granted->team.id, *memberID, *role, shared.now())) {
            return fail(response, 409, "Promote another owner first — a team without an owner cannot be managed.",
                        "LAST_TEAM_OWNER");
        }
        answerTeam(response, granted->team.id, user.id);
    }

    void setTeamPolicy(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.teamAccess(request.matches[1], user, response, true);
        if (!granted) return;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto policy = stringField(*body, "project_creation_policy");
        if (!policy || (*policy != "everyone" && *policy != "owners")) {
            return fail(response, 422, "The policy must be everyone or owners.", "COMMAND_INVALID");
        }
        // Changes one field of the record the access check returned and writes the whole record
        // back.
        StoredTeam team = granted->team;
        team.projectCreationPolicy = *policy;
        team.updatedAt = shared.now();
        if (!db.updateTeam(team)) return fail(response, 500, "The team could not be saved.", std::nullopt);
        answerTeam(response, team.id, user.id);
    }

    // Moving a workspace between its owner and a team. A team's remote attachments do not
    // go with the workspace to a single account, so that move deletes them, and only when
    // the caller confirmed it.
    void moveWorkspaceOwner(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.ownerAccess(request.matches[1], user, response);
        if (!granted) return;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        const Json confirm = body->value("confirm_attachment_deletion", Json(false));
        // A null `owner_team_id` means the move to the owner's own account, so a missing key is
        // refused and not read as null. A missing confirmation counts as false, but a value such
        // as "yes" is refused.
        if (!body->contains("owner_team_id") || !confirm.is_boolean()) {
            return fail(response, 422, "The move needs owner_team_id and confirm_attachment_deletion.", "COMMAND_INVALID");
        }
        std::optional<std::string> target;
        if (!(*body)["owner_team_id"].is_null()) {
            // creatingTeam has already answered when it returns nothing.
            target = shared.creatingTeam(user, (*body)["owner_team_id"], response);
            if (!target) return;
        }
        std::vector<std::pair<std::string, std::string>> doomed;
        // Only a move from a team to an account fills the list. Moves from team to team, or from
        // an account to a team, keep their attachments and need no confirmation.
        if (granted->workspace.ownerTeamID && !target) {
            for (const auto& project : db.projects(granted->workspace.id)) {
                for (const auto& attachmentID : db.liveAttachmentIDs(project.id)) doomed.emplace_back(project.id, attachmentID);
            }
        }
        // Refused before anything is written, so the caller can repeat the same request with the
        // confirmation set.
        if (!doomed.empty() && !confirm.get<bool>()) {
            return fail(response, 409,
                        "Moving this project to your own account deletes its remote attachments. Confirm to go on.",
                        "DOWNGRADE_DELETES_ATTACHMENTS");
        }
        // The owner changes before any attachment is deleted: if this write fails, the attachments
        // are still there.
        if (!db.setOwnerTeam(granted->workspace.id, target, shared.now())) {
            return fail(response, 500, "The owner could not be changed.", std::nullopt);
        }
        for (const auto& [projectID, attachmentID] : doomed) {
            // The storage key is known only from the attachment's row, so the row is read and the
            // object removed before deleteAttachment runs.
            if (auto attachment = db.attachment(projectID, attachmentID)) shared.context.storage.remove(attachment->objectKey);
            db.deleteAttachment(projectID, attachmentID, shared.now());
        }
        // The count is that of the list gathered above: two projects with three and one live
        // attachments give 4.
        Json out = {{"workspace_id", granted->workspace.id}, {"attachments_deleted", doomed.size()}};
        if (target) out["owner_team_id"] = *target;
        answer(response, out);
    }
};

}  // namespace

void installTeamEndpoints(httplib::Server& server, WorkspaceAreaContext& shared) {
    const auto area = std::make_shared<TeamEndpoints>(shared);
    // Captures by reference, so it may be used only within this function; the handler object is
    // handed on as a shared pointer, which can keep it alive afterwards.
    const auto on = [&](auto handler) { return shared.authenticated(area, handler); };
    const std::string& w = workspacePattern;
    const std::string& t = teamPattern;
    server.Post(w + "/owner", on(&TeamEndpoints::moveWorkspaceOwner));
    server.Get("/api/v1/teams", on(&TeamEndpoints::listTeams));
    server.Post("/api/v1/teams", on(&TeamEndpoints::createTeam));
    server.Get("/api/v1/teams/invites/pending", on(&TeamEndpoints::pendingTeamInvites));
    server.Post("/api/v1/teams/invites/" + uuidPattern + "/accept", on(&TeamEndpoints::acceptTeamInvite));
    server.Post(t + "/invites", on(&TeamEndpoints::inviteToTeam));
    server.Put(t + "/company-link", on(&TeamEndpoints::linkCompany));
    server.Delete(t + "/company-link", on(&TeamEndpoints::unlinkCompany));
    server.Post(t + "/leave", on(&TeamEndpoints::leaveTeam));
    server.Delete(t, on(&TeamEndpoints::deleteTeam));
    // setTeamRole reads the member from the second capture, so the team pattern must keep exactly
    // one capture group.
    server.Patch(t + "/members/" + uuidPattern + "/role", on(&TeamEndpoints::setTeamRole));
    server.Patch(t + "/policy", on(&TeamEndpoints::setTeamPolicy));
}

}  // namespace dovede::devserver
