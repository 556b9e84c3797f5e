#pragma once

#include <cstddef>
#include <string>

#include "core/models/board/BoardColumnProjection.hpp"
#include "core/models/board/WorkLane.hpp"

namespace dovede::BoardColumnPolicy {

// Measures of a lane, in points.
inline constexpr double columnWidth = 286;
inline constexpr double columnPadding = 16;
inline constexpr double columnSpacing = 12;
inline constexpr double lanesSpacing = 16;
inline constexpr double cardSpacing = 12;
inline constexpr double blockedCardSpacing = 10;
inline constexpr double stackSpacing = 14;
inline constexpr double activeCardsMinimumHeight = 178;
inline constexpr double blockedGroupMinimumGap = 26;
// How long cards take to come into or leave a lane when what the lanes show changes.
inline constexpr double displayedColumnsChangeSeconds = 0.16;
// The corner radius of the curve a lane's scrolling list is cut to.
inline constexpr double listClipRadius = 20;

// The narrowest a lane gets before a row of lanes scrolls sideways: at the window's
// default size, 1280 by 820, three lanes stand whole beside an open detail column.
inline constexpr double leastLaneWidth = 208;

// The width, in whole points, of each of `count` lanes laid `lanesSpacing` apart in a row
// `rowWidth` wide: the lanes narrow with the row from `fullWidth` down to the least width,
// and a narrower row keeps that and scrolls them sideways.
double fittedLaneWidth(double rowWidth, std::size_t count, double fullWidth);
// The lane's height, padding included, for lanes given `height` points: never under 520.
double columnHeight(double height);
// The least height of a lane's card list, so that a short lane is still a large target.
double minimumDropHeight(double height);
// The cards the header counts: active and blocked together.
std::size_t cardCount(const BoardColumnProjection& column);
// Backlog and In Progress end with a button that opens the task composer; Done does not.
bool showsCreateButton(WorkLane lane);
// The "Blocked" group shows only when the lane has blocked cards.
bool showsBlockedGroup(const BoardColumnProjection& column);
// The tooltip of a lane's create button, e.g. "New In Progress Task".
std::string createTaskTooltip(WorkLane lane);

}  // namespace dovede::BoardColumnPolicy
