#pragma once

#include <vector>

#include "core/models/teams/InboundInvitation.hpp"
#include "core/models/sharing/SharedWorkspaceNotification.hpp"

namespace dovede {

// What the sharing feature keeps for the signed-in account; both are forgotten with it.
struct SharingState {
    // Project and company invitations waiting for the user, soonest expiry first; observed as
    // `pendingInvitations`.
    std::vector<InboundInvitation> pendingInvitations;
    // The server's notifications in its order; observed as `sharedNotifications`.
    std::vector<SharedWorkspaceNotification> sharedNotifications;

    friend bool operator==(const SharingState&, const SharingState&) = default;
};

}  // namespace dovede
