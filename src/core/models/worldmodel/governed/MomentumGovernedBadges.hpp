#pragma once

#include <optional>

#include "core/models/worldmodel/governed/MomentumGovernedBadge.hpp"

namespace dovede {

// The badges of the three momentum tabs; absent means no badge.
struct MomentumGovernedBadges {
    std::optional<MomentumGovernedBadge> tasksBlockingYou;
    std::optional<MomentumGovernedBadge> tasksYoureBlocking;
    std::optional<MomentumGovernedBadge> teamPressure;

    friend bool operator==(const MomentumGovernedBadges&, const MomentumGovernedBadges&) = default;
};

}  // namespace dovede
