#include "core/projections/board/BoardColumnPolicy.hpp"

#include <algorithm>

namespace dovede::BoardColumnPolicy {

double columnHeight(double height) { return std::max(height, 520.0); }

double minimumDropHeight(double height) { return std::max(height - 66, 444.0); }

std::size_t cardCount(const BoardColumnProjection& column) {
    return column.activeItems.size() + column.blockedItems.size();
}

bool showsCreateButton(WorkLane lane) { return lane != WorkLane::done; }

bool showsBlockedGroup(const BoardColumnProjection& column) { return !column.blockedItems.empty(); }

std::string createTaskTooltip(WorkLane lane) { return "New " + std::string(title(lane)) + " Task"; }

}  // namespace dovede::BoardColumnPolicy
