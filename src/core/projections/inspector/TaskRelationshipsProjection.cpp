/*
 * Builds the inspector's lists of people and assumptions for one task by querying the snapshot,
 * turning each person into a single line of name and role. Either list stays empty when nothing
 * matches.
 */
#include "core/projections/inspector/TaskRelationshipsProjection.hpp"

#include <algorithm>

#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/support/text/IsolatedText.hpp"

namespace dovede::TaskRelationshipsProjection {

TaskRelationshipsPresentation make(const WorkspaceSnapshot& snapshot, const WorkItem& item) {
    TaskRelationshipsPresentation presentation;
    for (const Person& person : people(snapshot, item.affectedPersonIDs)) {
        // A person's name is theirs and may hold anything: it is drawn isolated and bounded.
        presentation.people.push_back({person.id, IsolatedText::bounded(person.name) + " \u00B7 " + person.role});
    }
    for (const Assumption* assumption : orderedAssumptionPointersLinkedTo(snapshot, item.id)) {
        // Closed assumptions are dropped here, after the query has ordered them, so the open ones
        // keep their relative order.
        if (assumption->state.isClosed()) continue;
        presentation.assumptions.push_back({assumption->id, assumption->title, assumption->state.title()});
    }
    return presentation;
}

}  // namespace dovede::TaskRelationshipsProjection
