#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/projections/vizaduze/MomentumTab.hpp"

namespace dovede {

// A count on a tab with the sentence its tooltip and spoken hint read.
struct MomentumTabBadge {
    std::int64_t count = 0;
    std::string detail;
    friend bool operator==(const MomentumTabBadge&, const MomentumTabBadge&) = default;
};

// The counts behind the tab bar's badges: the two blocker tabs always count this device's
// rows; team pressure counts what the card shows, and says whose figures they are.
struct MomentumTabBadges {
    std::int64_t tasksBlockingYou = 0;
    std::int64_t tasksYoureBlocking = 0;
    std::int64_t teamPressure = 0;
    bool teamPressureVisibleOnly = true;

    // The badge of one tab; none for a count of 0 and always none for the Away tab.
    std::optional<MomentumTabBadge> badge(MomentumTab tab) const;

    friend bool operator==(const MomentumTabBadges&, const MomentumTabBadges&) = default;
};

}  // namespace dovede
