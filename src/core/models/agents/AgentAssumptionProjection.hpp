#pragma once

#include <string>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {

// An assumption linked to an agent task.
struct AgentAssumptionProjection {
    AssumptionID id;
    SharedText title;
    // The display title of its state.
    std::string state;
    // Its state holds its linked tasks back.
    bool isBlocking = false;

    friend bool operator==(const AgentAssumptionProjection&, const AgentAssumptionProjection&) = default;
};

}  // namespace dovede
