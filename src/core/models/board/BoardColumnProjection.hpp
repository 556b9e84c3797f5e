#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "core/models/board/WorkItemCardProjection.hpp"
#include "core/models/board/WorkLane.hpp"

namespace dovede {

// One lane of the board, split into the tasks that can move and those held back.
struct BoardColumnProjection {
    WorkLane id = WorkLane::backlog;
    std::string title;
    // Cards of the lane's tasks not blocked on the board, then of those that are.
    std::vector<WorkItemCardProjection> activeItems;
    std::vector<WorkItemCardProjection> blockedItems;

    static constexpr auto members = std::tuple{
        &BoardColumnProjection::id, &BoardColumnProjection::title, &BoardColumnProjection::activeItems,
        &BoardColumnProjection::blockedItems
    };

    // The active cards followed by the blocked ones.
    std::vector<WorkItemCardProjection> items() const {
        std::vector<WorkItemCardProjection> all = activeItems;
        all.insert(all.end(), blockedItems.begin(), blockedItems.end());
        return all;
    }

    friend bool operator==(const BoardColumnProjection&, const BoardColumnProjection&) = default;
};

}  // namespace dovede
