/*
 * Serves the routes by which a workspace owner invites an e-mail address, the invited user lists
 * and accepts invitations, and users read their notifications. Inviting stores a row with status
 * "pending" and an expiry; the listing and accept handlers match that row against the signed-in
 * user's e-mail rather than a user id, so an address can be invited before it has an account.
 * Inviting an existing account and accepting an invitation also raise a notification, which the
 * notification handlers return.
 */
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "core/support/text/EmailAddress.hpp"
#include "devserver/AccountDatabase.hpp"
#include "devserver/ApiReply.hpp"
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

// The handlers keep no state between requests; what one request leaves for the next lives in the
// database.
class InvitationEndpoints : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    using Access = WorkspaceAreaContext::Access;

    void inviteToWorkspace(const StoredUser& user, const Request& request, Response& response) {
        // ownerAccess and objectBody both receive the response, and the handler adds nothing when
        // either yields nothing, so the error answer is left to them.
        auto granted = shared.ownerAccess(request.matches[1], user, response);
        if (!granted) return;
        auto body = ApiReply::objectBody(request, response);
        if (!body) return;
        auto emailText = stringField(*body, "email");
        // A missing field becomes an empty string and goes through the same check as a mistyped
        // address. The normalized form is what gets stored, and acceptWorkspaceInvite later
        // compares it with user.email by exact equality.
        const std::string email = emailText ? EmailAddress::normalized(*emailText) : std::string();
        if (!validEmail(email)) {
            fail(response, 422, "Enter a valid e-mail address.", "COMMAND_INVALID");
            return;
        }
        // The expiry is counted in seconds from now and is itself already too late: an invitation
        // expiring at 1000 can be accepted at 999 but not at 1000.
        StoredInvite invite{newID(), granted->workspace.id, email, user.id, "pending", shared.now() + inviteLifetimeSeconds,
                            shared.now()};
        if (!db.createInvite("workspace", invite)) {
            fail(response, 500, "The invitation could not be saved.", std::nullopt);
            return;
        }
        // Runs after the save, so a notification never carries the id of an invitation that failed
        // to store. An address without an account gets no notification, yet its invitation stands.
        if (auto invitee = shared.context.accounts.userByEmail(email)) {
            shared.notify(invitee->id, granted->workspace.id, std::nullopt, user.id, "workspace_invite",
                   {{"workspace_name", granted->workspace.name}, {"invite_id", invite.id}});
        }
        answer(response, inviteJSON(invite, "workspace_id"));
    }

    void pendingWorkspaceInvites(const StoredUser& user, const Request&, Response& response) {
        Json out = Json::array();
        for (const auto& invite : db.pendingInvitesFor("workspace", user.email, shared.now())) {
            auto workspace = db.workspace(invite.workspaceID);
            // Invitations to a missing or deleted workspace are dropped from the list here, while
            // accepting one by its id answers 410.
            if (workspace && !workspace->deletedAt) out.push_back(inviteJSON(invite, "workspace_id"));
        }
        answer(response, out);
    }

    void acceptWorkspaceInvite(const StoredUser& user, const Request& request, Response& response) {
        auto inviteID = recordID(request.matches[1]);
        auto invite = inviteID ? db.invite("workspace", *inviteID) : std::nullopt;
        // Only the invited address sees an invitation at all.
        if (!invite || invite->invitedEmail != user.email || invite->status != "pending" || invite->expiresAt <= shared.now()) {
            // An unknown id, another person's invitation, a used one and an expired one share this
            // answer, so the caller cannot tell them apart.
            fail(response, 404, "Invitation not found.", "INVITE_NOT_FOUND");
            return;
        }
        auto workspace = db.workspace(invite->workspaceID);
        if (!workspace || workspace->deletedAt) {
            fail(response, 410, "This shared project has been deleted.", "WORKSPACE_DELETED");
            return;
        }
        StoredMember member{newID(), workspace->id, user.id, "member", personIDOf(user.id), shared.now()};
        // The invitation and the new member go to the database in one call, and the inviter is
        // notified only once it succeeds.
        if (!db.acceptWorkspaceInvite(invite->id, member, shared.now())) {
            fail(response, 500, "The invitation could not be accepted.", std::nullopt);
            return;
        }
        shared.notify(invite->inviterUserID, workspace->id, std::nullopt, user.id, "invite_accepted",
               {{"workspace_name", workspace->name}, {"email", user.email}});
        shared.answerWorkspace(response, workspace->id, user.id);
    }

    void listNotifications(const StoredUser& user, const Request&, Response& response) {
        Json out = Json::array();
        for (const auto& note : db.notificationsOf(user.id)) out.push_back(notificationJSON(note));
        answer(response, out);
    }

    void readNotification(const StoredUser& user, const Request& request, Response& response) {
        auto id = recordID(request.matches[1]);
        // An id that does not parse and an update that returns nothing end in the same 404.
        auto note = id ? db.markNotificationRead(*id, user.id, shared.now()) : std::nullopt;
        if (!note) {
            fail(response, 404, "Notification not found.", "NOTIFICATION_NOT_FOUND");
            return;
        }
        answer(response, notificationJSON(*note));
    }
};

}  // namespace

void installInvitationEndpoints(httplib::Server& server, WorkspaceAreaContext& shared) {
    // One area object serves all the routes below. The handlers read their id from
    // request.matches[1], so the first capture group of a pattern with an id must be that id.
    const auto area = std::make_shared<InvitationEndpoints>(shared);
    const auto on = [&](auto handler) { return shared.authenticated(area, handler); };
    const std::string& w = workspacePattern;
    server.Get("/api/v1/workspaces/invites/pending", on(&InvitationEndpoints::pendingWorkspaceInvites));
    server.Post("/api/v1/workspaces/invites/" + uuidPattern + "/accept", on(&InvitationEndpoints::acceptWorkspaceInvite));
    server.Get("/api/v1/workspaces/notifications", on(&InvitationEndpoints::listNotifications));
    server.Post("/api/v1/workspaces/notifications/" + uuidPattern + "/read", on(&InvitationEndpoints::readNotification));
    server.Post(w + "/invites", on(&InvitationEndpoints::inviteToWorkspace));
}

}  // namespace dovede::devserver
