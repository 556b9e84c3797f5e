/*
 * Holds the role to give a team member, and nothing that says which member.
 */
#pragma once


#include <tuple>
#include "core/models/sharing/SharedWorkspaceRole.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The body of changing one team member's role.
struct SharedTeamRoleUpdateRequest {
    // Has no default initializer here, so set it when creating the request.
    SharedWorkspaceRole role;

    // A tuple even for one member, because the hash works from this list.
    static constexpr auto members = std::tuple{&SharedTeamRoleUpdateRequest::role};

    friend bool operator==(const SharedTeamRoleUpdateRequest&, const SharedTeamRoleUpdateRequest&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedTeamRoleUpdateRequest);
