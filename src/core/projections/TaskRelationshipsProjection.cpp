/*
 * Gathers what the task's detail shows of its relations: the affected people with their roles, and
 * the assumptions linked to it that are not closed.
 */
#include "core/projections/TaskRelationshipsProjection.hpp"

#include <algorithm>

#include "core/models/WorkspaceSnapshotQueries.hpp"

namespace dovede::TaskRelationshipsProjection {

TaskRelationshipsPresentation make(const WorkspaceSnapshot& snapshot, const WorkItem& item) {
    TaskRelationshipsPresentation presentation;
    for (const Person& person : people(snapshot, item.affectedPersonIDs)) {
        presentation.people.push_back({person.id, person.name + " \u00B7 " + person.role});
    }
    for (const Assumption& assumption : orderedAssumptions(snapshot)) {
        const auto& links = assumption.linkedWorkItemIDs;
        // Links are looked up from the assumption's side, so each open assumption's list is
        // searched for this task. Skipping closed ones first saves that search.
        if (assumption.state.isClosed() || std::find(links.begin(), links.end(), item.id) == links.end()) continue;
        presentation.assumptions.push_back({assumption.id, assumption.title, assumption.state.title()});
    }
    return presentation;
}

}  // namespace dovede::TaskRelationshipsProjection
