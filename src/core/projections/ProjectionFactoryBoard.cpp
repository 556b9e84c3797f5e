/*
 * Turns a snapshot into the columns of the board and the single group of the focus list. Both
 * views start from one list of tasks, flagged and sorted once and afterwards only filtered or
 * dealt out, so they agree on order and on which tasks count as blocked. Cards also need a
 * TaskEventIndex: the board takes a ready one or builds one for the call, and the focus list
 * builds its own only when it has tasks to show.
 */
#include <algorithm>
#include <utility>

#include "core/models/WorkspaceSnapshotQueries.hpp"
#include "core/projections/ProjectionFactory.hpp"

namespace dovede::ProjectionFactory {

namespace {

// Points into the snapshot's task map, so an entry must not be used after the snapshot is changed
// or gone.
struct BoardEntry {
    const WorkItem* item;
    bool blockedOnBoard;
};

// Every task of the snapshot in board order, each with whether it is blocked on the
// board; the assumption-blocked set is computed once for all of them.
std::vector<BoardEntry> tasksInBoardOrder(const WorkspaceSnapshot& snapshot) {
    const auto assumptionBlocked = assumptionBlockedItemIDs(snapshot);
    std::vector<BoardEntry> entries;
    entries.reserve(snapshot.workItems.size());
    for (const auto& [id, item] : snapshot.workItems) {
        entries.push_back(BoardEntry{&item, isBlockedOnBoard(snapshot, item, &assumptionBlocked)});
    }
    // The blocked flags are worked out before sorting, so the comparator only reads them. The sort
    // needs boardOrderPrecedes to be a strict weak ordering: it must answer false for a task
    // compared with itself.
    std::stable_sort(entries.begin(), entries.end(), [](const BoardEntry& lhs, const BoardEntry& rhs) {
        return boardOrderPrecedes(*lhs.item, lhs.blockedOnBoard, *rhs.item, rhs.blockedOnBoard);
    });
    return entries;
}

}  // namespace

std::vector<BoardColumnProjection> boardColumns(const TaskEventIndex& index, Instant now,
                                                const CollectiveBoardContext* collective,
                                                const std::unordered_set<WorkItemID>& excluding) {
    const WorkspaceSnapshot& snapshot = index.snapshot();
    std::vector<BoardEntry> entries = tasksInBoardOrder(snapshot);
    // Erasing after the sort keeps the remaining tasks in board order.
    if (!excluding.empty()) {
        std::erase_if(entries, [&excluding](const BoardEntry& entry) { return excluding.contains(entry.item->id); });
    }

    std::vector<BoardColumnProjection> columns;
    columns.reserve(3);
    for (const WorkLane columnLane : allCases<WorkLane>()) {
        columns.push_back(BoardColumnProjection{columnLane, std::string(title(columnLane)), {}, {}});
    }
    // One pass over the ordered tasks: each card goes to its lane's column, in order.
    for (const auto& entry : entries) {
        const WorkLane taskLane = lane(*entry.item);
        auto column = std::find_if(columns.begin(), columns.end(),
                                   [taskLane](const BoardColumnProjection& candidate) { return candidate.id == taskLane; });
        // A task whose lane has no column is left off the board.
        if (column == columns.end()) continue;
        auto& cards = entry.blockedOnBoard ? column->blockedItems : column->activeItems;
        cards.push_back(cardProjection(*entry.item, index, now, collective));
    }
    return columns;
}

std::vector<BoardColumnProjection> boardColumns(const WorkspaceSnapshot& snapshot, Instant now,
                                                const CollectiveBoardContext* collective,
                                                const std::unordered_set<WorkItemID>& excluding) {
    // This index lasts for the one call. A caller that already holds an index of the same snapshot
    // saves the walk over the history by using the other overload.
    return boardColumns(TaskEventIndex(snapshot), now, collective, excluding);
}

std::vector<FocusListGroupProjection> focusGroups(const WorkspaceSnapshot& snapshot, Instant now,
                                                  const std::unordered_set<WorkItemID>& excluding) {
    const std::vector<BoardEntry> entries = tasksInBoardOrder(snapshot);
    std::vector<const WorkItem*> kept;
    for (const auto& entry : entries) {
        if (excluding.contains(entry.item->id)) continue;
        const WorkStatus status = entry.item->status;
        // A task in one of these two states still stays out of the list when the board shows it as
        // blocked.
        const bool moving = status == WorkStatus::inMotion || status == WorkStatus::recentlyUnblocked;
        if (moving && !entry.blockedOnBoard) kept.push_back(entry.item);
    }
    // Returning here gives no group at all, rather than an empty one, and avoids indexing the
    // history for nothing.
    if (kept.empty()) return {};

    const TaskEventIndex index(snapshot);
    FocusListGroupProjection group{WorkLane::inProgress, "In Progress",
                                   "Today's unblocked work. Move tasks to Done as you finish them.", {}};
    group.items.reserve(kept.size());
    for (const WorkItem* item : kept) group.items.push_back(cardProjection(*item, index, now));
    return {std::move(group)};
}

}  // namespace dovede::ProjectionFactory
