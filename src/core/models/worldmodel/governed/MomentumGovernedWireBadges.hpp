#pragma once

#include <optional>
#include <tuple>

#include "core/models/worldmodel/governed/MomentumGovernedWireBadge.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The two task tabs' badges in the wire form; the team badge is not carried.
struct MomentumGovernedWireBadges {
    std::optional<MomentumGovernedWireBadge> tasksBlockingYou;
    std::optional<MomentumGovernedWireBadge> tasksYoureBlocking;

    static constexpr auto members =
        std::tuple{&MomentumGovernedWireBadges::tasksBlockingYou, &MomentumGovernedWireBadges::tasksYoureBlocking};
    friend bool operator==(const MomentumGovernedWireBadges&, const MomentumGovernedWireBadges&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumGovernedWireBadges);
