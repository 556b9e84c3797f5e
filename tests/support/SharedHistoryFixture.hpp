#pragma once

// A shared project's history for sync tests and benchmarks: one task created for every
// fifth event, moved back and forth by the four after it (a history the cache compaction
// keeps whole and the reducer replays).

#include <string>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"

namespace dovede::testing {

// Events `firstNumber` to `firstNumber + count - 1`, each "event.<n>" of "command.<n>".
inline std::vector<WorkspaceEvent> sharedHistory(int count, int firstNumber = 1) {
    std::vector<WorkspaceEvent> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int n = firstNumber; n < firstNumber + count; ++n) {
        const Instant at = Instant::fromReferenceSeconds(801144000).addingSeconds(n);
        const WorkspaceEventID eventID("event." + std::to_string(n));
        const WorkspaceCommandID commandID("command." + std::to_string(n));
        const WorkItemID itemID("work." + std::to_string(n - (n - 1) % 5));
        if ((n - 1) % 5 == 0) {
            WorkItem item;
            item.id = itemID;
            item.title = "Task " + std::to_string(n);
            item.updatedAt = at;
            out.emplace_back(WorkspaceEvent::WorkItemCreated{eventID, commandID, at, item});
        } else {
            const WorkStatus status = n % 2 == 0 ? WorkStatus::inMotion : WorkStatus::backlog;
            out.emplace_back(WorkspaceEvent::ItemMoved{eventID, commandID, at, itemID, status});
        }
    }
    return out;
}

}  // namespace dovede::testing
