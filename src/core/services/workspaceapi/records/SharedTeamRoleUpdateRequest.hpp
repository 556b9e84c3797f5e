#pragma once


#include "core/models/sharing/SharedWorkspaceRole.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The body of changing one team member's role.
struct SharedTeamRoleUpdateRequest {
    SharedWorkspaceRole role;

    friend bool operator==(const SharedTeamRoleUpdateRequest&, const SharedTeamRoleUpdateRequest&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(role).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedTeamRoleUpdateRequest);
