#pragma once

#include <string_view>
#include <tuple>

#include "core/models/sharing/SharedInvite.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// What an invitation to a team names first: itself and the team.
struct TeamInviteHead {
    static constexpr std::string_view targetKey = "team_id";

    UUID id;
    UUID teamID;
    static constexpr auto members = std::tuple{&TeamInviteHead::id, &TeamInviteHead::teamID};

    friend bool operator==(const TeamInviteHead&, const TeamInviteHead&) = default;
};

// One invitation of an e-mail address to a team.
using SharedTeamInvite = SharedInvite<TeamInviteHead>;

}  // namespace dovede
