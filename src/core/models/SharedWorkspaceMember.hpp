#pragma once

#include <optional>
#include <string>

#include "core/models/PersonID.hpp"
#include "core/models/SharedWorkspaceRole.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"
#include "core/support/Uuid.hpp"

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

    friend bool operator==(const SharedWorkspaceMember&, const SharedWorkspaceMember&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(id, userID, email, displayName, role, personID, joinedAt).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedWorkspaceMember);
