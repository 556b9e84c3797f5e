#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/board/SignalTone.hpp"
#include "core/models/people/PersonID.hpp"

namespace dovede {

// One person's pressure row on the governed team-pressure card.
struct MomentumGovernedPersonPresentation {
    PersonID id;
    // From the snapshot, or "Team member".
    std::string name;
    std::string bandLabel;
    SignalTone bandTone = SignalTone::neutral;
    std::optional<std::string> trendLabel;
    // Reason labels, then the bucket lines.
    std::vector<std::string> tags;
    std::string accessibilityLabel;

    friend bool operator==(const MomentumGovernedPersonPresentation&,
                           const MomentumGovernedPersonPresentation&) = default;
};

}  // namespace dovede
