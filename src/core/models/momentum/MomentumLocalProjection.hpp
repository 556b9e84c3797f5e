#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/momentum/MomentumBlockerRow.hpp"
#include "core/models/momentum/MomentumTeamPressureSummary.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The blocker tabs and team pressure of the Vizaduze screen, from this device's copy of
// the project or from the workspace's momentum answer.
struct MomentumLocalProjection {
    std::vector<MomentumBlockerRow> tasksBlockingYou;
    std::vector<MomentumBlockerRow> tasksYoureBlocking;
    MomentumTeamPressureSummary teamPressure;

    static constexpr auto members = std::tuple{&MomentumLocalProjection::tasksBlockingYou,
                                               &MomentumLocalProjection::tasksYoureBlocking,
                                               &MomentumLocalProjection::teamPressure};

    bool hasVisibleMomentumRisk() const {
        return !tasksBlockingYou.empty() || !tasksYoureBlocking.empty() || !teamPressure.reasonCategories.empty();
    }
    // "3 stalled", "3 stalled · oldest 12d"; none without rows.
    std::optional<std::string> blockingYouHeadline() const;

    friend bool operator==(const MomentumLocalProjection&, const MomentumLocalProjection&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumLocalProjection);
