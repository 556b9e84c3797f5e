#pragma once


#include <tuple>
#include "core/models/sharing/TeamCreationPolicy.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The body of changing who may create projects in a team.
struct SharedTeamPolicyUpdateRequest {
    TeamCreationPolicy projectCreationPolicy;

    static constexpr auto members = std::tuple{&SharedTeamPolicyUpdateRequest::projectCreationPolicy};

    friend bool operator==(const SharedTeamPolicyUpdateRequest&, const SharedTeamPolicyUpdateRequest&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedTeamPolicyUpdateRequest);
