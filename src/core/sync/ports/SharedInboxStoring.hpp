#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/models/sharing/SharedWorkspaceNotification.hpp"
#include "core/models/teams/InboundInvitation.hpp"
#include "core/models/teams/YondelCompanyInvitation.hpp"
#include "core/support/concurrency/Task.hpp"

namespace dovede {

class SharedWorkspaceAPIClienting;

// The account's inbox as the shared refresh fills it: the invitations waiting for the
// user and the notifications of the shared workspaces. The sharing store answers it. Main
// thread only.
class SharedInboxStoring {
public:
    virtual ~SharedInboxStoring() = default;

    virtual Task<std::vector<YondelCompanyInvitation>> companyInvitations(
        std::shared_ptr<SharedWorkspaceAPIClienting> client, std::string accessToken) = 0;
    virtual void setPendingInvitations(std::vector<InboundInvitation> invitations) = 0;
    virtual void setSharedNotifications(std::vector<SharedWorkspaceNotification> notifications) = 0;
};

}  // namespace dovede
