#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/models/sharing/SharedWorkspaceRole.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One member of a team.
struct SharedTeamMember {
    // The membership.
    UUID id;
    // The member's account.
    UUID userID;
    std::string email;
    std::optional<std::string> displayName;
    SharedWorkspaceRole role = SharedWorkspaceRole::member;
    Instant joinedAt;
    static constexpr auto members = std::tuple{
        &SharedTeamMember::id, &SharedTeamMember::userID, &SharedTeamMember::email, &SharedTeamMember::displayName,
        &SharedTeamMember::role, &SharedTeamMember::joinedAt};

    // The display name as given when it holds more than spaces and tabs, otherwise the
    // e-mail address.
    std::string displayLabel() const;

    friend bool operator==(const SharedTeamMember&, const SharedTeamMember&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedTeamMember);
