/*
 * Answers two display questions for the focus lists from the arguments alone; without a selection,
 * no card counts as selected.
 */
#include "core/projections/board/FocusListsPresentation.hpp"

namespace dovede::FocusListsPresentation {

bool showsEmptyState(std::span<const FocusListGroupProjection> groups) { return groups.empty(); }

bool isSelected(const WorkItemID& cardID, const std::optional<WorkItemID>& selection) {
    return selection.has_value() && *selection == cardID;
}

}  // namespace dovede::FocusListsPresentation
