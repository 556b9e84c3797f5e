#pragma once

#include <string>
#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceInvite.hpp"
#include "core/models/sharing/SharedWorkspaceNotification.hpp"
#include "core/models/teams/YondelCompanyAcceptanceResponse.hpp"
#include "core/models/teams/YondelCompanyInvitation.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIResult.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The workspace server's invitations and notifications: inviting to a workspace, the
// signed-in user's pending project and company invitations and accepting them, and the
// user's notifications.
//
// Main thread only; the access token comes last; every failure is a
// `SharedWorkspaceAPIError`.
class SharedInvitationsClienting {
public:
    template <typename T>
    using Result = SharedWorkspaceAPIResult<T>;

    virtual ~SharedInvitationsClienting() = default;

    virtual Result<SharedWorkspaceInvite> createInvite(UUID workspaceID, std::string email,
                                                       std::string accessToken) = 0;
    virtual Result<std::vector<SharedWorkspaceInvite>> listPendingInvites(std::string accessToken) = 0;
    virtual Result<SharedWorkspace> acceptInvite(UUID inviteID, std::string accessToken) = 0;
    // Invitations to Yondel companies, and accepting one (its company, then itself).
    virtual Result<std::vector<YondelCompanyInvitation>> listPendingCompanyInvitations(std::string accessToken) = 0;
    virtual Result<YondelCompanyAcceptanceResponse> acceptCompanyInvitation(UUID companyID, UUID invitationID,
                                                                            std::string accessToken) = 0;
    virtual Result<std::vector<SharedWorkspaceNotification>> listNotifications(std::string accessToken) = 0;
    virtual Result<SharedWorkspaceNotification> markNotificationRead(UUID notificationID,
                                                                     std::string accessToken) = 0;
};

}  // namespace dovede
