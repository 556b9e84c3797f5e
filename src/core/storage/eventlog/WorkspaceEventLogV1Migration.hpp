#pragma once

#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/storage/eventlog/WorkspaceEventV1.hpp"

// Restores the blockers of a version-1 event log. The current reader reads a version-1
// file's events as current events of the same kinds but cannot see the blockers that
// version 1 kept inside work items and details edits; these are added back as blocker
// events right after the event that implied them. Pure.
namespace dovede::WorkspaceEventLogV1Migration {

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
