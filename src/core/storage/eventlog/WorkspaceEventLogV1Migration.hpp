#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/storage/eventlog/WorkspaceEventV1.hpp"

// Restores the blockers of a version-1 event log. The current reader reads a version-1
// file's events as current events of the same kinds but cannot see the blockers that
// version 1 kept inside work items and details edits; these are added back as blocker
// events right after the event that implied them. Pure.
namespace dovede::WorkspaceEventLogV1Migration {

// The blocker events a version-1 file's events imply, by the index of the event that
// implies them (ascending; events that imply none are left out), and how many events the
// file held.
struct ImpliedBlockers {
    std::size_t eventCount = 0;
    std::vector<std::pair<std::size_t, std::vector<WorkspaceEvent>>> byEvent;
};

// `events` with each event followed by the blocker events implied at its index, made in
// the list's own room (its events are moved, never copied). A count that is not the
// list's cannot be paired: `events` is returned unchanged.
std::vector<WorkspaceEvent> withImpliedBlockers(std::vector<WorkspaceEvent> events, ImpliedBlockers implied);

// `events` and `legacyEvents` are the same file's events read both ways. Each event is
// followed by the blocker events of its version-1 reading. Lists of different lengths
// cannot be paired: `events` is returned unchanged.
std::vector<WorkspaceEvent> migrate(const std::vector<WorkspaceEvent>& events,
                                    const std::vector<WorkspaceEventV1>& legacyEvents);

// The blocker events one version-1 event implies, in order. Their identifiers derive
// from the source event's and the work item's, so loading the same file twice gives the
// same identifiers: "event.1" and "work.7" give "event.1.v2.updated.work.7".
std::vector<WorkspaceEvent> blockerEvents(const WorkspaceEventV1& after);

}  // namespace dovede::WorkspaceEventLogV1Migration
