/*
 * Computes lane sizes, card counts and the wording and visibility of lane parts from its arguments
 * and the header's constants.
 */
#include "core/projections/board/BoardColumnPolicy.hpp"

#include <algorithm>
#include <cmath>

namespace dovede::BoardColumnPolicy {

double fittedLaneWidth(double rowWidth, std::size_t count, double fullWidth) {
    if (count == 0) return fullWidth;
    const double lanes = static_cast<double>(count);
    // Three lanes in a row of 800 give (800 - 32) / 3 = 256.
    const double each = std::floor((rowWidth - (lanes - 1) * lanesSpacing) / lanes);
    // The inner `min` keeps the lower bound from passing `fullWidth`, which `clamp` requires.
    return std::clamp(each, std::min(leastLaneWidth, fullWidth), fullWidth);
}

double columnHeight(double height) { return std::max(height, 520.0); }

double minimumDropHeight(double height) { return std::max(height - 66, 444.0); }

std::size_t cardCount(const BoardColumnProjection& column) {
    return column.activeItems.size() + column.blockedItems.size();
}

bool showsCreateButton(WorkLane lane) { return lane != WorkLane::done; }

bool showsBlockedGroup(const BoardColumnProjection& column) { return !column.blockedItems.empty(); }

std::string createTaskTooltip(WorkLane lane) { return "New " + std::string(title(lane)) + " Task"; }

}  // namespace dovede::BoardColumnPolicy
