#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "core/models/assumptions/Assumption.hpp"
#include "core/models/workspace/TaskHistoryIndex.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/events/WorkspaceEventIDList.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/types/GroupedBySlot.hpp"
#include "core/support/text/TextSlots.hpp"

namespace dovede {

// The events and assumptions that concern each task of one snapshot, so that a board of
// many cards does not walk the whole history once per card. It reads the index the
// snapshot keeps of its history (or, for a snapshot whose history was set by other means,
// one made afresh) and points into the snapshot it was built from: it is valid only while
// that snapshot lives unchanged.
class TaskEventIndex {
public:
    explicit TaskEventIndex(const WorkspaceSnapshot& snapshot);
    // It would point into a snapshot about to vanish.
    explicit TaskEventIndex(WorkspaceSnapshot&&) = delete;
    TaskEventIndex(const TaskEventIndex&) = delete;
    TaskEventIndex& operator=(const TaskEventIndex&) = delete;
    TaskEventIndex(TaskEventIndex&&) = default;
    TaskEventIndex& operator=(TaskEventIndex&&) = default;

    // The task's row among the tasks some assumption links (`TextSlots::none` when none
    // does), found once by a caller that asks the index several things of one task; the
    // overloads taking it give what those taking the identifier give.
    using TaskRow = TextSlots::Slot;
    TaskRow rowOf(const WorkItemID& itemID) const { return linkedSlots_.find(itemID.rawValue); }

    // The identifiers of the events of the history that concern the task, in history
    // order, each once. The lists it gives read one table of identifiers shared with the
    // snapshot, whose identifiers are never copied.
    WorkspaceEventIDList relatedEventIDs(const WorkItemID& itemID) const { return relatedEventIDs(itemID, rowOf(itemID)); }
    WorkspaceEventIDList relatedEventIDs(const WorkItemID& itemID, TaskRow row) const;

    // The snapshot's assumptions that list the task among their linked tasks, each once,
    // in no particular order.
    std::span<const Assumption* const> assumptionsLinking(const WorkItemID& itemID) const {
        return assumptionsLinking(rowOf(itemID));
    }
    std::span<const Assumption* const> assumptionsLinking(TaskRow row) const { return linking_.of(row); }

    const WorkspaceSnapshot& snapshot() const { return *snapshot_; }

private:
    using Position = TaskHistoryIndex::Position;

    const WorkspaceSnapshot* snapshot_;
    // Made only when the snapshot's own index does not cover its history.
    std::unique_ptr<TaskHistoryIndex> ownHistory_;
    const TaskHistoryIndex* history_;
    std::shared_ptr<const WorkspaceEventIDTable> eventIDs_;
    // The tasks some assumption links, the assumptions linking each, and beside each the
    // events acting on it.
    TextSlots linkedSlots_;
    GroupedBySlot<const Assumption*> linking_;
    GroupedBySlot<std::span<const Position>> linkingEvents_;
};

}  // namespace dovede
