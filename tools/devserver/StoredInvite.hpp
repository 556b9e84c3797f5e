#pragma once

#include <cstdint>
#include <string>

namespace dovede::devserver {

// An invitation to a workspace (or a team: `workspaceID` then holds the team) by e-mail;
// `status` is "pending" until accepted.
struct StoredInvite {
    std::string id;
    std::string workspaceID;
    std::string invitedEmail;
    std::string inviterUserID;
    std::string status;
    std::int64_t expiresAt = 0;
    std::int64_t createdAt = 0;

    friend bool operator==(const StoredInvite&, const StoredInvite&) = default;
};

}  // namespace dovede::devserver
