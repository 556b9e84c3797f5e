#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/models/board/FocusListGroupProjection.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede::FocusListsPresentation {

// The focus lists' words and measures: the empty state shown when nothing is in progress,
// and the spacing of the column of group cards.
inline constexpr std::string_view emptyTitle = "Nothing in progress";
inline constexpr std::string_view emptyDetail =
    "On the board, move today's tasks from Backlog into In Progress \u2014 they show up here ready to check off.";
inline constexpr std::string_view emptySymbol = "text.alignleft";

inline constexpr double stackSpacing = 16;
inline constexpr double bottomPadding = 24;
inline constexpr double groupSpacing = 12;
inline constexpr double headerSpacing = 4;
inline constexpr double headerHorizontalPadding = 2;
inline constexpr double titleSize = 18;
inline constexpr double titleTracking = -0.5;
inline constexpr double descriptionSize = 14;

// The empty state stands in for the groups only when there is no group at all; a group
// without cards still shows its header.
bool showsEmptyState(std::span<const FocusListGroupProjection> groups);

// A card is selected exactly when the selection holds its id.
bool isSelected(const WorkItemID& cardID, const std::optional<WorkItemID>& selection);

}  // namespace dovede::FocusListsPresentation
