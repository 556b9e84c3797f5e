#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One invitation to a server workspace.
struct SharedWorkspaceInvite {
    // The status of an invitation still open; other statuses are held as the server sends them.
    static constexpr std::string_view pendingStatus = "pending";

    UUID id;
    UUID workspaceID;
    std::string invitedEmail;
    UUID inviterUserID;
    std::string status;
    Instant expiresAt;
    Instant createdAt;
    static constexpr auto members = std::tuple{
        &SharedWorkspaceInvite::id, &SharedWorkspaceInvite::workspaceID, &SharedWorkspaceInvite::invitedEmail,
        &SharedWorkspaceInvite::inviterUserID, &SharedWorkspaceInvite::status, &SharedWorkspaceInvite::expiresAt,
        &SharedWorkspaceInvite::createdAt};

    friend bool operator==(const SharedWorkspaceInvite&, const SharedWorkspaceInvite&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedWorkspaceInvite);
