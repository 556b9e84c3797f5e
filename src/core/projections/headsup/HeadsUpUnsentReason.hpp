#pragma once

#include <string>

#include "core/models/assumptions/AssumptionID.hpp"

namespace dovede {

// Text typed in Varid Ez for an assumption whose row left the list (a teammate decided it
// first, say) before it was sent: the screen's host hands it back rather than emptying it
// away.
struct HeadsUpUnsentReason {
    AssumptionID assumptionID;
    std::string text;

    friend bool operator==(const HeadsUpUnsentReason&, const HeadsUpUnsentReason&) = default;
};

}  // namespace dovede
