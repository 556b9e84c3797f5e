#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/models/momentum/MomentumWorldModelAvailability.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedTaskSection.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedTeamSection.hpp"
#include "core/models/worldmodel/governed/MomentumProjectMode.hpp"
#include "core/models/worldmodel/governed/MomentumSecondarySurface.hpp"

namespace dovede {

// The content of the governed momentum screen for the open project: the two task
// sections, team pressure, the gated secondary surfaces and the names of the exposed
// team members.
struct MomentumGovernedProjection {
    MomentumWorldModelAvailability availability = MomentumWorldModelAvailability::notApplicable;
    MomentumProjectMode projectMode;
    MomentumGovernedTaskSection tasksBlockingYou;
    MomentumGovernedTaskSection tasksYoureBlocking;
    MomentumGovernedTeamSection teamPressure;
    std::map<MomentumSecondarySurface, MomentumSecondarySurfaceState> secondarySurfaces;
    std::optional<MomentumWorldModelNotApplicableReason> notApplicableReason;
    std::unordered_map<PersonID, std::string> teamMemberNames;

    std::optional<std::size_t> tasksBlockingYouBadge() const { return tasksBlockingYou.rowCount(); }
    std::optional<std::size_t> tasksYoureBlockingBadge() const { return tasksYoureBlocking.rowCount(); }

    friend bool operator==(const MomentumGovernedProjection&, const MomentumGovernedProjection&) = default;
};

}  // namespace dovede
