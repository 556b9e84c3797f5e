/*
 * Rebuilds an earlier state by copying the matching events out of the history, sorting the copy
 * and folding it through the reducer.
 */
#include "core/reducers/WorkspaceSnapshotReplay.hpp"

#include <algorithm>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/reducers/WorkspaceReducer.hpp"

namespace dovede {

WorkspaceSnapshot replayedThrough(const WorkspaceSnapshot& snapshot, Instant moment) {
    std::vector<WorkspaceEvent> events;
    for (const auto& event : snapshot.eventHistory) {
        if (event.occurredAt() <= moment) events.push_back(event);
    }
    // Events equal in both time and identifier keep their order in the history, because the sort
    // is stable.
    std::stable_sort(events.begin(), events.end(), [](const WorkspaceEvent& lhs, const WorkspaceEvent& rhs) {
        if (lhs.occurredAt() != rhs.occurredAt()) return lhs.occurredAt() < rhs.occurredAt();
        return lhs.id().rawValue < rhs.id().rawValue;
    });
    return WorkspaceReducer::replay(events);
}

}  // namespace dovede
