#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/momentum/MomentumImpactBand.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedRowPresentation.hpp"

namespace dovede {

// One row of the server's ranked answer, titled from the local snapshot. The server's
// codes are carried as text for the presentation to label.
struct MomentumGovernedTaskRow {
    WorkItemID id;
    // 0-based place in the server's list.
    int position = 0;
    MomentumGovernedRowPresentation presentation;
    // Only when the server's band is one of the known codes.
    std::optional<MomentumImpactBand> impactBand;
    std::vector<std::string> reasonCodes;
    std::optional<std::string> ageBucket;
    std::optional<std::string> blockerKind;
    std::optional<PersonID> ownerPersonID;
    std::optional<std::string> ownerName;
    bool hasVisibleTask = false;

    friend bool operator==(const MomentumGovernedTaskRow&, const MomentumGovernedTaskRow&) = default;
};

}  // namespace dovede
