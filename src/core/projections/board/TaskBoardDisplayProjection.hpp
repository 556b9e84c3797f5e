#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "core/models/board/BoardColumnProjection.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede::TaskBoardDisplayProjection {

// The columns the board draws. While a clear of the Done column runs, the Done lane is the
// copy taken when the clear began, less the cards already cleared, so the cards leave one
// by one even though the store removed them at once; the other lanes stay live.
std::vector<BoardColumnProjection> displayedColumns(const std::vector<BoardColumnProjection>& columns,
                                                    const std::optional<BoardColumnProjection>& clearingDoneColumn,
                                                    const std::unordered_set<WorkItemID>& remainingItemIDs);

}  // namespace dovede::TaskBoardDisplayProjection
