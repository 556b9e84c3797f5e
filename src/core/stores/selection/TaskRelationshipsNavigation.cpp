/*
 * Writes two selections in order, the section first and the assumption last, without checking here
 * that the workspace still holds the ID it is given.
 */
#include "core/stores/selection/TaskRelationshipsNavigation.hpp"

#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

namespace dovede::TaskRelationshipsNavigation {

void openAssumption(WorkspaceStore& store, const AssumptionID& assumptionID) {
    if (store.selection().selectedNavigation() != NavigationSection::headsUp) store.selection().setSelectedNavigation(NavigationSection::headsUp);
    store.selection().setSelectedAssumptionID(assumptionID);
}

}  // namespace dovede::TaskRelationshipsNavigation
