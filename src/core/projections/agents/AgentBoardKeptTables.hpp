#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/agents/AgentWorkByTask.hpp"
#include "core/models/assumptions/Assumption.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/projections/agents/AgentEligibleTasks.hpp"
#include "core/support/text/TextSlots.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/types/GroupedBySlot.hpp"

namespace dovede {

// What one agents board build worked out of the snapshot's tasks and assumptions: the
// eligible tasks looked up and in text order, and by eligible position the assumptions
// linking each task with their latest activity. A build told that only some work states
// changed since, in the very same snapshot, keeps them and takes those work states again,
// instead of sorting, hashing and walking the assumptions anew. Points into the snapshot.
struct AgentBoardKeptTables {
    AgentBoardKeptTables(const WorkspaceSnapshot& snapshot, const AgentWorkByTask& agentWork,
                         const std::unordered_set<WorkItemID>& eligibleIDs);

    const WorkspaceSnapshot* snapshot;
    std::size_t eligibleIDCount;
    AgentEligibleTasks eligible;
    // By eligible position: whether an assumption that blocks its linked tasks links it.
    std::vector<bool> assumptionBlocked;
    // The assumptions linking an eligible task, numbered; by number, their latest activity.
    TextSlots assumptionSlots;
    std::vector<std::optional<Instant>> activity;
    // By eligible position: the assumptions linking it, each once.
    GroupedBySlot<const Assumption*> assumptionsByTask;
    // The agents' labels the last build used.
    std::unordered_map<std::string, std::string> labels;

    // Whether these tables are the ones to keep for `snapshot` over `eligibleIDs`.
    bool over(const WorkspaceSnapshot& other, const std::unordered_set<WorkItemID>& eligibleIDs) const {
        return snapshot == &other && eligibleIDCount == eligibleIDs.size();
    }
};

}  // namespace dovede
