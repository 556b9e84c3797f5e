#pragma once

#include "core/models/worldmodel/governed/MomentumGovernedTaskRowPresentation.hpp"

namespace dovede {

// A displayed task row in the wire form: the presentation's row itself, field for field,
// so the two cannot drift apart.
using MomentumGovernedWireTaskRow = MomentumGovernedTaskRowPresentation;

}  // namespace dovede
