#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/models/people/PersonID.hpp"
#include "core/models/sharing/SharedWorkspaceRole.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One member of a server workspace.
struct SharedWorkspaceMember {
    // The membership.
    UUID id;
    // The member's account.
    UUID userID;
    std::string email;
    std::optional<std::string> displayName;
    SharedWorkspaceRole role = SharedWorkspaceRole::member;
    // The person that stands for the member among a shared project's people.
    PersonID personID;
    Instant joinedAt;
    static constexpr auto members = std::tuple{
        &SharedWorkspaceMember::id, &SharedWorkspaceMember::userID, &SharedWorkspaceMember::email,
        &SharedWorkspaceMember::displayName, &SharedWorkspaceMember::role, &SharedWorkspaceMember::personID,
        &SharedWorkspaceMember::joinedAt};

    friend bool operator==(const SharedWorkspaceMember&, const SharedWorkspaceMember&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedWorkspaceMember);
