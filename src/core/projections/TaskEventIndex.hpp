#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/models/Assumption.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceEventIDList.hpp"
#include "core/models/WorkspaceSnapshot.hpp"
#include "core/support/GroupedBySlot.hpp"
#include "core/support/TextSlots.hpp"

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
    // A copy would append to the same table of identifiers with rows of its own.
    TaskEventIndex(const TaskEventIndex&) = delete;
    TaskEventIndex& operator=(const TaskEventIndex&) = delete;
    TaskEventIndex(TaskEventIndex&&) = default;
    TaskEventIndex& operator=(TaskEventIndex&&) = default;

    // The identifiers of the events of the history that concern the task, in history
    // order, each once. The lists it gives share one table of identifiers, each copied
    // from the history once however many lists name it. Not to be called from two threads
    // at once.
    WorkspaceEventIDList relatedEventIDs(const WorkItemID& itemID) const;

    // The snapshot's assumptions that list the task among their linked tasks, each once,
    // in no particular order.
    std::span<const Assumption* const> assumptionsLinking(const WorkItemID& itemID) const;

    const WorkspaceSnapshot& snapshot() const { return *snapshot_; }

private:
    using Position = std::uint32_t;
    using Slot = TextSlots::Slot;
    static constexpr Slot noSlot = TextSlots::none;

    template <typename Value>
    using Grouped = GroupedBySlot<Value>;

    const WorkspaceSnapshot* snapshot_;
    // Events that concern every task.
    std::vector<Position> everyTask_;
    // Tasks met in the history or among the assumptions' links.
    TextSlots itemSlots_;
    // Events naming the task itself, in their payload, rising.
    Grouped<Position> itemPositions_;
    // Events on an assumption, rising; they concern the tasks the assumption links now.
    TextSlots assumptionSlots_;
    Grouped<Position> assumptionPositions_;
    // The assumptions linking each task, and beside each its slot among the assumptions
    // of the history (`noSlot` when no event names it).
    Grouped<const Assumption*> linking_;
    Grouped<Slot> linkingSlots_;
    // The identifiers handed out so far, and the row of each history position among them
    // (`noRow` before it is handed out). Reserved for the whole history at first use, so
    // the table never moves under a list made earlier.
    static constexpr WorkspaceEventIDList::Row noRow = UINT32_MAX;
    mutable std::shared_ptr<WorkspaceEventIDList::Table> sharedIDs_;
    mutable std::vector<WorkspaceEventIDList::Row> rowOfPosition_;
};

}  // namespace dovede
