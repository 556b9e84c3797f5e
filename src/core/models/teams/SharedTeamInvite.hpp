#pragma once

#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One invitation of an e-mail address to a team.
struct SharedTeamInvite {
    UUID id;
    UUID teamID;
    std::string invitedEmail;
    // The user who sent it.
    UUID inviterUserID;
    // As the server gives it; "pending" marks an open invitation.
    std::string status;
    Instant expiresAt;
    Instant createdAt;
    static constexpr auto members = std::tuple{
        &SharedTeamInvite::id, &SharedTeamInvite::teamID, &SharedTeamInvite::invitedEmail,
        &SharedTeamInvite::inviterUserID, &SharedTeamInvite::status, &SharedTeamInvite::expiresAt,
        &SharedTeamInvite::createdAt};

    friend bool operator==(const SharedTeamInvite&, const SharedTeamInvite&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedTeamInvite);
