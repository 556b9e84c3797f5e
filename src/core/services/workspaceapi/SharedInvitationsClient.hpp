/*
 * Declares the HTTP implementation of the invitation and notification interface. Its only state is
 * the shared request object given at construction, so calls leave nothing behind in the client,
 * and the access token is supplied afresh with each one.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/services/workspaceapi/SharedInvitationsClienting.hpp"

namespace dovede {

// A forward declaration is enough because the class appears here only inside a `shared_ptr`; the
// source file that calls it needs the full definition.
class SharedWorkspaceRequests;

// The workspace server's invitations and notifications over HTTP, through the requests it
// shares with the other areas.
class SharedInvitationsClient : public virtual SharedInvitationsClienting {
public:
    explicit SharedInvitationsClient(std::shared_ptr<SharedWorkspaceRequests> requests);

    Result<SharedWorkspaceInvite> createInvite(UUID workspaceID, std::string email, std::string accessToken) override;
    Result<std::vector<SharedWorkspaceInvite>> listPendingInvites(std::string accessToken) override;
    Result<SharedWorkspace> acceptInvite(UUID inviteID, std::string accessToken) override;
    Result<std::vector<YondelCompanyInvitation>> listPendingCompanyInvitations(std::string accessToken) override;
    // Both IDs have the same type, so swapping them compiles: company first, then invitation.
    Result<YondelCompanyAcceptanceResponse> acceptCompanyInvitation(UUID companyID, UUID invitationID,
                                                                    std::string accessToken) override;
    Result<std::vector<SharedWorkspaceNotification>> listNotifications(std::string accessToken) override;
    Result<SharedWorkspaceNotification> markNotificationRead(UUID notificationID, std::string accessToken) override;

private:
    std::shared_ptr<SharedWorkspaceRequests> requests_;
};

}  // namespace dovede
