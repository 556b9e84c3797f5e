/*
 * Turns each invitation and notification call into one HTTP request through the shared request
 * object. Reads are GETs without a body; creating, accepting and marking as read are POSTs, with
 * the target's ID in the path. Most methods hand back the task from `send` as it is, so its errors
 * reach the caller unchanged. The pending company invitations are the exception: their reply is a
 * wrapper record that is awaited and unpacked here.
 */
#include "core/services/workspaceapi/SharedInvitationsClient.hpp"

#include "core/models/sharing/SharedWorkspaceInviteJson.hpp"
#include "core/models/sharing/SharedWorkspaceJson.hpp"
#include "core/models/sharing/SharedWorkspaceNotificationJson.hpp"
#include "core/models/teams/YondelCompanyAcceptanceRequestJson.hpp"
#include "core/models/teams/YondelCompanyAcceptanceResponseJson.hpp"
#include "core/models/teams/YondelCompanyInvitationListJson.hpp"
#include "core/services/workspaceapi/SharedWorkspaceJSONExchange.hpp"
#include "core/services/workspaceapi/SharedWorkspaceRequestBuilding.hpp"
#include "core/services/workspaceapi/records/SharedInviteCreateRequestJson.hpp"

namespace dovede {
namespace {

using SharedWorkspaceJSONExchange::encodeBody;
using SharedWorkspaceJSONExchange::noBody;
using SharedWorkspaceRequestBuilding::pathID;
using SharedWorkspaceRequestBuilding::workspacePath;

}  // namespace

SharedInvitationsClient::SharedInvitationsClient(std::shared_ptr<SharedWorkspaceRequests> requests)
    : requests_(std::move(requests)) {}

// The workspace is named by the path and the invited person by the body, which carries nothing but
// the email. The email is passed on as given, with no check of its form here.
SharedInvitationsClient::Result<SharedWorkspaceInvite> SharedInvitationsClient::createInvite(
    UUID workspaceID, std::string email, std::string accessToken) {
    const SharedInviteCreateRequest body{std::move(email)};
    return requests_->send<SharedWorkspaceInvite>(workspacePath(workspaceID) + "/invites", "POST", encodeBody(body),
                                                  std::move(accessToken));
}

SharedInvitationsClient::Result<std::vector<SharedWorkspaceInvite>> SharedInvitationsClient::listPendingInvites(
    std::string accessToken) {
    return requests_->send<std::vector<SharedWorkspaceInvite>>("/api/v1/workspaces/invites/pending", "GET",
                                                               noBody(), std::move(accessToken));
}

// The path needs only the invite's ID; the workspace comes back in the reply, so the caller need
// not know it beforehand.
SharedInvitationsClient::Result<SharedWorkspace> SharedInvitationsClient::acceptInvite(UUID inviteID,
                                                                                     std::string accessToken) {
    return requests_->send<SharedWorkspace>("/api/v1/workspaces/invites/" + pathID(inviteID) + "/accept", "POST",
                                            noBody(), std::move(accessToken));
}

SharedInvitationsClient::Result<std::vector<YondelCompanyInvitation>>
SharedInvitationsClient::listPendingCompanyInvitations(std::string accessToken) {
    // The reply is an object holding the list, not a bare array as for project invites, so this
    // method is a coroutine that waits for it and takes the list out.
    auto list = co_await requests_->send<YondelCompanyInvitationList>("/api/v1/yondel/invitations/pending", "GET",
                                                                      noBody(), std::move(accessToken));
    // The error must be handled before `list` is dereferenced, since a failed result holds no
    // list. An empty list is a success, not an error.
    if (!list) co_return std::unexpected(std::move(list.error()));
    co_return std::move(list->invitations);
}

SharedInvitationsClient::Result<YondelCompanyAcceptanceResponse> SharedInvitationsClient::acceptCompanyInvitation(
    UUID companyID, UUID invitationID, std::string accessToken) {
    // The invitation ID is sent twice, in this body and as the second ID in the path, both from
    // the same parameter so that they cannot differ.
    const YondelCompanyAcceptanceRequest body{invitationID};
    return requests_->send<YondelCompanyAcceptanceResponse>(
        "/api/v1/yondel/invitations/" + pathID(companyID) + "/" + pathID(invitationID) + "/accept", "POST",
        encodeBody(body), std::move(accessToken));
}

SharedInvitationsClient::Result<std::vector<SharedWorkspaceNotification>> SharedInvitationsClient::listNotifications(
    std::string accessToken) {
    return requests_->send<std::vector<SharedWorkspaceNotification>>("/api/v1/workspaces/notifications", "GET",
                                                                     noBody(), std::move(accessToken));
}

// Returns the notification as the server sends it back; no local copy is kept or updated here.
SharedInvitationsClient::Result<SharedWorkspaceNotification> SharedInvitationsClient::markNotificationRead(
    UUID notificationID, std::string accessToken) {
    return requests_->send<SharedWorkspaceNotification>(
        "/api/v1/workspaces/notifications/" + pathID(notificationID) + "/read", "POST", noBody(),
        std::move(accessToken));
}

}  // namespace dovede
