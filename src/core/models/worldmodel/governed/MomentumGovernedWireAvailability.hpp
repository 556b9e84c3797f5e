#pragma once

#include "core/models/momentum/MomentumWorldModelAvailability.hpp"

namespace dovede {

// The wire form writes the world-model availability under its own case names, so it is that
// enumeration, not a second copy that must be kept in the same order.
using MomentumGovernedWireAvailability = MomentumWorldModelAvailability;

constexpr MomentumGovernedWireAvailability wireAvailability(MomentumWorldModelAvailability availability) {
    return availability;
}

}  // namespace dovede
