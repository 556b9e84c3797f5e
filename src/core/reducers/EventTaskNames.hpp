#pragma once

#include <unordered_set>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/events/WorkspaceEvent.hpp"

// Which tasks an event can change. Checks that fold a few events onto a large state start
// from these tasks' records alone: a task appears, disappears or changes only through
// events that name it, and a loaded workspace replaces everything.
namespace dovede::EventTaskNames {

// Adds the tasks `event` names to `named`; sets `everything` for a loaded workspace.
void note(const WorkspaceEvent& event, std::unordered_set<WorkItemID>& named, bool& everything);

}  // namespace dovede::EventTaskNames
