#pragma once

#include "core/models/availability/MomentumTimeRange.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedPresentation.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedWireProjection.hpp"

// The governed momentum presentation as its wire record, with the range it was built for.
namespace dovede::MomentumGovernedWireFactory {

MomentumGovernedWireProjection wire(const MomentumGovernedPresentation& presentation, MomentumTimeRange range);
MomentumGovernedWireTaskList list(const MomentumGovernedTaskListPresentation& list);

}  // namespace dovede::MomentumGovernedWireFactory
