#pragma once

#include <map>

#include "core/models/momentum/MomentumWorldModelAvailability.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedBadges.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedNotice.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedTaskSectionPresentation.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedTeamPresentation.hpp"
#include "core/models/worldmodel/governed/MomentumSecondarySurface.hpp"

namespace dovede {

// Everything the governed momentum screen draws: the banner, the tab badges, the two task
// sections, the team-pressure card and the gated secondary surfaces.
struct MomentumGovernedPresentation {
    MomentumWorldModelAvailability availability = MomentumWorldModelAvailability::notApplicable;
    // Made for a local project: the sections are factual and team pressure does not apply.
    bool isFactualOnly = false;
    MomentumGovernedNotice banner;
    MomentumGovernedBadges badges;
    MomentumGovernedTaskSectionPresentation tasksBlockingYou;
    MomentumGovernedTaskSectionPresentation tasksYoureBlocking;
    MomentumGovernedTeamPresentation teamPressure;
    std::map<MomentumSecondarySurface, MomentumSecondarySurfaceState> gatedSurfaces;

    friend bool operator==(const MomentumGovernedPresentation&, const MomentumGovernedPresentation&) = default;
};

}  // namespace dovede
