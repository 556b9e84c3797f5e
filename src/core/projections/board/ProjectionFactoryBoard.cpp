#include <algorithm>
#include <utility>

#include "core/models/board/BoardOrderKey.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/board/ProjectionFactory.hpp"

namespace dovede::ProjectionFactory {

namespace {

struct BoardEntry {
    const WorkItem* item;
    const Blocker* blocker;
    TaskEventIndex::TaskRow row;
    BoardOrderKey key;
};

// Every task of the snapshot in board order, each with its blocker, its row in the index
// and whether it is blocked on the board. Each task's identifier is looked up once per
// table: its row serves both the assumptions that hold it back and, later, its card.
std::vector<BoardEntry> tasksInBoardOrder(const TaskEventIndex& index) {
    const WorkspaceSnapshot& snapshot = index.snapshot();
    std::vector<BoardEntry> entries;
    entries.reserve(snapshot.workItems.size());
    for (const auto& [id, item] : snapshot.workItems) {
        const Blocker* found = blocker(snapshot, id);
        const auto row = index.rowOf(id);
        const auto linking = index.assumptionsLinking(row);
        const bool blockedOnBoard =
            found != nullptr || std::any_of(linking.begin(), linking.end(), [](const Assumption* assumption) {
                return blocksLinkedTasks(assumption->state);
            });
        entries.push_back(BoardEntry{&item, found, row, BoardOrderKey::of(item, blockedOnBoard)});
    }
    // Identifiers are unique, so the order is total and a plain sort gives the one order.
    std::sort(entries.begin(), entries.end(), [](const BoardEntry& lhs, const BoardEntry& rhs) {
        return boardOrderPrecedes(lhs.key, rhs.key);
    });
    return entries;
}

}  // namespace

std::vector<BoardColumnProjection> boardColumns(const TaskEventIndex& index, Instant now,
                                                const CollectiveBoardContext* collective,
                                                const std::unordered_set<WorkItemID>& excluding) {
    std::vector<BoardEntry> entries = tasksInBoardOrder(index);
    if (!excluding.empty()) {
        std::erase_if(entries, [&excluding](const BoardEntry& entry) { return excluding.contains(entry.item->id); });
    }

    std::vector<BoardColumnProjection> columns;
    columns.reserve(3);
    for (const WorkLane columnLane : allCases<WorkLane>()) {
        columns.push_back(BoardColumnProjection{columnLane, std::string(title(columnLane)), {}, {}});
    }
    // Room for every card first, so that no card is moved as its column grows.
    for (auto& column : columns) {
        const auto counted = [&](bool blocked) {
            return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [&](const BoardEntry& entry) {
                return entry.key.lane == column.id && entry.key.blockedOnBoard == blocked;
            }));
        };
        column.activeItems.reserve(counted(false));
        column.blockedItems.reserve(counted(true));
    }
    // One pass over the ordered tasks: each card goes to its lane's column, in order.
    for (const auto& entry : entries) {
        auto column = std::find_if(columns.begin(), columns.end(),
                                   [&entry](const BoardColumnProjection& candidate) { return candidate.id == entry.key.lane; });
        if (column == columns.end()) continue;
        auto& cards = entry.key.blockedOnBoard ? column->blockedItems : column->activeItems;
        cards.push_back(cardProjection(*entry.item, entry.blocker, entry.row, index, now, collective));
    }
    return columns;
}

std::vector<BoardColumnProjection> boardColumns(const WorkspaceSnapshot& snapshot, Instant now,
                                                const CollectiveBoardContext* collective,
                                                const std::unordered_set<WorkItemID>& excluding) {
    return boardColumns(TaskEventIndex(snapshot), now, collective, excluding);
}

std::vector<FocusListGroupProjection> focusGroups(const WorkspaceSnapshot& snapshot, Instant now,
                                                  const std::unordered_set<WorkItemID>& excluding) {
    const TaskEventIndex index(snapshot);
    std::vector<BoardEntry> kept = tasksInBoardOrder(index);
    std::erase_if(kept, [&excluding](const BoardEntry& entry) {
        const WorkStatus status = entry.item->status;
        const bool moving = status == WorkStatus::inMotion || status == WorkStatus::recentlyUnblocked;
        return !moving || entry.key.blockedOnBoard || excluding.contains(entry.item->id);
    });
    if (kept.empty()) return {};

    FocusListGroupProjection group{WorkLane::inProgress, "In Progress",
                                   "Today's unblocked work. Move tasks to Done as you finish them.", {}};
    group.items.reserve(kept.size());
    for (const auto& entry : kept) group.items.push_back(cardProjection(*entry.item, entry.blocker, entry.row, index, now));
    return {std::move(group)};
}

}  // namespace dovede::ProjectionFactory
