#include "core/stores/TaskRelationshipsNavigation.hpp"

#include "core/stores/WorkspaceStore.hpp"

namespace dovede::TaskRelationshipsNavigation {

void openAssumption(WorkspaceStore& store, const AssumptionID& assumptionID) {
    if (store.selectedNavigation() != NavigationSection::headsUp) store.setSelectedNavigation(NavigationSection::headsUp);
    store.setSelectedAssumptionID(assumptionID);
}

}  // namespace dovede::TaskRelationshipsNavigation
