/*
 * Turns each team operation into one HTTP request: a path, a method, an optional JSON body and the
 * caller's access token, all handed to the shared `SharedWorkspaceRequests::send`. The type given
 * to `send` decides how a 2xx answer is read: a list element by element, a single record, or
 * nothing at all for void. The methods check no arguments and keep no reply, so a refusal by the
 * server or a failed transfer reaches the caller through the returned task.
 */
#include "core/services/workspaceapi/SharedTeamsClient.hpp"

#include "core/models/teams/SharedTeamInviteJson.hpp"
#include "core/models/teams/SharedTeamJson.hpp"
#include "core/services/workspaceapi/SharedWorkspaceJSONExchange.hpp"
#include "core/services/workspaceapi/SharedWorkspaceRequestBuilding.hpp"
#include "core/services/workspaceapi/records/SharedInviteCreateRequestJson.hpp"
#include "core/services/workspaceapi/records/SharedTeamCreateRequestJson.hpp"
#include "core/services/workspaceapi/records/SharedTeamPolicyUpdateRequestJson.hpp"
#include "core/services/workspaceapi/records/SharedTeamRoleUpdateRequestJson.hpp"
#include "core/services/workspaceapi/records/SharedWorkspaceOwnerUpdateRequestJson.hpp"
#include "core/services/workspaceapi/records/WorkspaceOwnerMoveResultJson.hpp"

namespace dovede {
namespace {

using SharedWorkspaceJSONExchange::encodeBody;
using SharedWorkspaceJSONExchange::noBody;
using SharedWorkspaceRequestBuilding::pathID;
using SharedWorkspaceRequestBuilding::workspacePath;

// The common start of every path about one team. It has no trailing slash, so callers add their
// own, as in "/invites", and deleting the team uses it bare.
std::string teamPath(const UUID& teamID) { return "/api/v1/teams/" + pathID(teamID); }

}  // namespace

// The pointer is not checked here, and every operation dereferences it, so it must not be null.
SharedTeamsClient::SharedTeamsClient(std::shared_ptr<SharedWorkspaceRequests> requests)
    : requests_(std::move(requests)) {}

SharedTeamsClient::Result<std::vector<SharedTeam>> SharedTeamsClient::listTeams(std::string accessToken) {
    return requests_->send<std::vector<SharedTeam>>("/api/v1/teams", "GET", noBody(), std::move(accessToken));
}

SharedTeamsClient::Result<SharedTeam> SharedTeamsClient::createTeam(std::string name,
                                                                   std::optional<UUID> clientCreationID,
                                                                   std::string accessToken) {
    // An absent creation ID is passed on as absent; none is made up here.
    const SharedTeamCreateRequest body{std::move(name), clientCreationID};
    // The body is turned into text before `send` is called, so the task it returns holds no
    // reference to the local record.
    return requests_->send<SharedTeam>("/api/v1/teams", "POST", encodeBody(body), std::move(accessToken));
}

SharedTeamsClient::Result<SharedTeamInvite> SharedTeamsClient::createTeamInvite(UUID teamID, std::string email,
                                                                               std::string accessToken) {
    const SharedInviteCreateRequest body{std::move(email)};
    // The answer is read as the new invite, not as the team it belongs to.
    return requests_->send<SharedTeamInvite>(teamPath(teamID) + "/invites", "POST", encodeBody(body),
                                             std::move(accessToken));
}

SharedTeamsClient::Result<std::vector<SharedTeamInvite>> SharedTeamsClient::listPendingTeamInvites(
    std::string accessToken) {
    // No team ID goes into this path: the access token is the only thing that varies between
    // calls.
    return requests_->send<std::vector<SharedTeamInvite>>("/api/v1/teams/invites/pending", "GET", noBody(),
                                                          std::move(accessToken));
}

SharedTeamsClient::Result<SharedTeam> SharedTeamsClient::acceptTeamInvite(UUID inviteID, std::string accessToken) {
    // Addressed by the invite alone, so the caller need not know the team beforehand; the team
    // comes back as the answer.
    return requests_->send<SharedTeam>("/api/v1/teams/invites/" + pathID(inviteID) + "/accept", "POST", noBody(),
                                       std::move(accessToken));
}

SharedTeamsClient::Result<SharedTeam> SharedTeamsClient::linkTeamToCompany(UUID teamID, std::string accessToken) {
    // Linking and unlinking share this path and differ only in the method. The request names no
    // company.
    return requests_->send<SharedTeam>(teamPath(teamID) + "/company-link", "PUT", noBody(), std::move(accessToken));
}

SharedTeamsClient::Result<SharedTeam> SharedTeamsClient::unlinkTeamFromCompany(UUID teamID,
                                                                              std::string accessToken) {
    // Unlike `deleteTeam`, this DELETE expects a team in the answer: a 2xx whose body does not
    // read as one comes back as a transport failure.
    return requests_->send<SharedTeam>(teamPath(teamID) + "/company-link", "DELETE", noBody(),
                                       std::move(accessToken));
}

SharedTeamsClient::Result<void> SharedTeamsClient::leaveTeam(UUID teamID, std::string accessToken) {
    // With void, any 2xx status is success and the body is never read.
    return requests_->send<void>(teamPath(teamID) + "/leave", "POST", noBody(), std::move(accessToken));
}

SharedTeamsClient::Result<void> SharedTeamsClient::deleteTeam(UUID teamID, std::string accessToken) {
    return requests_->send<void>(teamPath(teamID), "DELETE", noBody(), std::move(accessToken));
}

SharedTeamsClient::Result<SharedTeam> SharedTeamsClient::updateTeamMemberRole(UUID teamID, UUID memberUserID,
                                                                             SharedWorkspaceRole role,
                                                                             std::string accessToken) {
    const SharedTeamRoleUpdateRequest body{role};
    // The team ID comes first, then the member's. Both are `UUID`, so the compiler will not notice
    // them swapped.
    return requests_->send<SharedTeam>(teamPath(teamID) + "/members/" + pathID(memberUserID) + "/role", "PATCH",
                                       encodeBody(body), std::move(accessToken));
}

SharedTeamsClient::Result<SharedTeam> SharedTeamsClient::updateTeamCreationPolicy(UUID teamID,
                                                                                 TeamCreationPolicy policy,
                                                                                 std::string accessToken) {
    const SharedTeamPolicyUpdateRequest body{policy};
    return requests_->send<SharedTeam>(teamPath(teamID) + "/policy", "PATCH", encodeBody(body),
                                       std::move(accessToken));
}

SharedTeamsClient::Result<WorkspaceOwnerMoveResult> SharedTeamsClient::moveWorkspaceOwner(
    UUID workspaceID, std::optional<UUID> ownerTeamID, bool confirmAttachmentDeletion, std::string accessToken) {
    // Attachments are not looked at on this side. The flag only travels in the body, and a 409
    // with DOWNGRADE_DELETES_ATTACHMENTS becomes `downgradeDeletesAttachments`, after which a
    // caller can ask again with true.
    const SharedWorkspaceOwnerUpdateRequest body{ownerTeamID, confirmAttachmentDeletion};
    // The path starts from the workspace, since the team is only the destination and may be
    // absent.
    return requests_->send<WorkspaceOwnerMoveResult>(workspacePath(workspaceID) + "/owner", "POST",
                                                     encodeBody(body), std::move(accessToken));
}

}  // namespace dovede
