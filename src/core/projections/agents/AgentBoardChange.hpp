#pragma once

#include <unordered_set>
#include <utility>

#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// What changed in an agents board's inputs since the last make that handed the same kept
// board: the caller edits those inputs in place, so only it can tell. Either nothing can be
// assumed (every table of the board is made again), or the snapshot is the very one of the
// last make with nothing changed in it but the work states of `workStates` (a poll that
// brought reports), over the same eligible tasks. The other inputs (viewer, heads-up rows,
// freshness, request) may have changed either way: the make compares them itself.
struct AgentBoardChange {
    bool everything = true;
    // The tasks whose work state may have been added, changed or dropped.
    std::unordered_set<WorkItemID> workStates;

    static AgentBoardChange unknown() { return AgentBoardChange{}; }
    static AgentBoardChange ofWorkStates(std::unordered_set<WorkItemID> tasks) {
        return AgentBoardChange{false, std::move(tasks)};
    }

    friend bool operator==(const AgentBoardChange&, const AgentBoardChange&) = default;
};

}  // namespace dovede
