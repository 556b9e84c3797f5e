/*
 * Chooses between the live board columns and a version whose Done lane is rebuilt from a saved
 * copy. keptCards does the filtering, once for active and once for blocked cards.
 */
#include "core/projections/board/TaskBoardDisplayProjection.hpp"

#include <algorithm>

namespace dovede::TaskBoardDisplayProjection {

namespace {

// Keeps the cards' order. An id in remaining that matches no card has no effect.
std::vector<WorkItemCardProjection> keptCards(const std::vector<WorkItemCardProjection>& cards,
                                              const std::unordered_set<WorkItemID>& remaining) {
    std::vector<WorkItemCardProjection> kept;
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(kept),
                 [&](const WorkItemCardProjection& card) { return remaining.contains(card.id); });
    return kept;
}

}  // namespace

std::vector<BoardColumnProjection> displayedColumns(const std::vector<BoardColumnProjection>& columns,
                                                    const std::optional<BoardColumnProjection>& clearingDoneColumn,
                                                    const std::unordered_set<WorkItemID>& remainingItemIDs) {
    // With no clear running, remainingItemIDs is ignored.
    if (!clearingDoneColumn) return columns;
    std::vector<BoardColumnProjection> displayed;
    displayed.reserve(columns.size());
    for (const BoardColumnProjection& column : columns) {
        // The live columns decide which lanes appear and where; if they have no Done lane, the
        // saved copy isn't shown.
        if (column.id != WorkLane::done) {
            displayed.push_back(column);
            continue;
        }
        // The live Done cards are not read, so a task finished during the clear stays out until it
        // ends. If the copy holds A, B, C and B, C remain, the lane shows B, C.
        BoardColumnProjection frozen;
        frozen.id = clearingDoneColumn->id;
        frozen.title = clearingDoneColumn->title;
        frozen.activeItems = keptCards(clearingDoneColumn->activeItems, remainingItemIDs);
        frozen.blockedItems = keptCards(clearingDoneColumn->blockedItems, remainingItemIDs);
        displayed.push_back(std::move(frozen));
    }
    return displayed;
}

}  // namespace dovede::TaskBoardDisplayProjection
