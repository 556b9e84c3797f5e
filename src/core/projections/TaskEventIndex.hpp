#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/models/Assumption.hpp"
#include "core/models/AssumptionID.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceEventID.hpp"
#include "core/models/WorkspaceSnapshot.hpp"

namespace dovede {

// The events and assumptions that concern each task of one snapshot, gathered in one
// pass so that a board of many cards does not walk the whole history once per card. It
// points into the snapshot it was built from and is valid only while that snapshot
// lives unchanged.
class TaskEventIndex {
public:
    explicit TaskEventIndex(const WorkspaceSnapshot& snapshot);
    // It would point into a snapshot about to vanish.
    explicit TaskEventIndex(WorkspaceSnapshot&&) = delete;

    // The identifiers of the events of the history that concern the task, in history
    // order, each once.
    std::vector<WorkspaceEventID> relatedEventIDs(const WorkItemID& itemID) const;

    // The snapshot's assumptions that list the task among their linked tasks, each once,
    // in no particular order.
    const std::vector<const Assumption*>& assumptionsLinking(const WorkItemID& itemID) const;

    const WorkspaceSnapshot& snapshot() const { return *snapshot_; }

private:
    using Position = std::uint32_t;

    const WorkspaceSnapshot* snapshot_;
    // The identifier of each event of the history, by position.
    std::vector<const WorkspaceEventID*> eventIDs_;
    // Events that concern every task.
    std::vector<Position> everyTask_;
    // Events naming the task itself, in their payload: the positions of the task in slot
    // k are `itemPositions_[itemOffsets_[k] .. itemOffsets_[k + 1])`. The keys view the
    // identifiers held by the snapshot's events; one flat list instead of a list per task
    // keeps the index to a few allocations however long the history.
    std::unordered_map<std::string_view, std::uint32_t> itemSlots_;
    std::vector<std::uint32_t> itemOffsets_;
    std::vector<Position> itemPositions_;
    // Events on an assumption; they concern the tasks the assumption links now.
    std::unordered_map<AssumptionID, std::vector<Position>> byAssumption_;
    std::unordered_map<WorkItemID, std::vector<const Assumption*>> assumptionsByItem_;
};

}  // namespace dovede
