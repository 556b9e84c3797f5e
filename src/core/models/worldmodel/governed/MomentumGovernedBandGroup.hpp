#pragma once

#include <string>
#include <vector>

#include "core/models/board/SignalTone.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedPersonPresentation.hpp"

namespace dovede {

// The people of one pressure band, in the server's member order.
struct MomentumGovernedBandGroup {
    // The band's raw value.
    std::string id;
    std::string title;
    std::string accessibilityTitle;
    SignalTone tone = SignalTone::neutral;
    std::vector<MomentumGovernedPersonPresentation> people;

    friend bool operator==(const MomentumGovernedBandGroup&, const MomentumGovernedBandGroup&) = default;
};

}  // namespace dovede
