#pragma once

#include "core/models/assumptions/AssumptionID.hpp"

namespace dovede {

class WorkspaceStore;

namespace TaskRelationshipsNavigation {

// Shows the assumption in the heads-up section: the section is selected only when it is
// not already, then the assumption.
void openAssumption(WorkspaceStore& store, const AssumptionID& assumptionID);

}  // namespace TaskRelationshipsNavigation
}  // namespace dovede
