/*
 * Answers who may delete or clear completed tasks, when the delete zone shows and what a drop on
 * it removes. The permission checks read only the sharing binding and responsibility; the zone
 * functions take the per-task decision as a callback.
 */
#include "core/projections/board/BoardDeletePolicy.hpp"

#include <algorithm>

#include "core/projections/board/DragPayload.hpp"

namespace dovede::BoardDeletePolicy {

bool canDeleteCompletedTask(bool isContextOnly, const std::optional<SharedWorkspaceProjectBinding>& binding,
                            const std::optional<CountedResponsibility>& responsibility,
                            const std::optional<UUID>& activeUserID) {
    if (isContextOnly) return false;
    if (!binding) return true;
    if (binding->boardMode != ProjectBoardMode::collective || binding->role != SharedWorkspaceRole::member) return true;
    // From here on the viewer is a member of a collective board, so a task without a counted
    // responsibility is refused.
    if (!responsibility) return false;
    const auto holder = responsibility->claimantUserID();
    // Both values must be present first, because two empty optionals would compare equal and allow
    // the deletion.
    return holder.has_value() && activeUserID.has_value() && *holder == *activeUserID;
}

bool canClearCompleted(const std::optional<SharedWorkspaceProjectBinding>& binding) {
    if (!binding || binding->boardMode != ProjectBoardMode::collective) return true;
    return binding->role == SharedWorkspaceRole::owner;
}

std::optional<WorkItemID> deleteZoneDrop(std::span<const DropItem> items,
                                         const std::function<bool(const WorkItemID&)>& isDeletable) {
    auto itemID = DragPayload::decode(items);
    if (!itemID || !isDeletable(*itemID)) return std::nullopt;
    return itemID;
}

bool showsDeleteZone(const BoardColumnProjection& column, const std::function<bool(const WorkItemID&)>& canDelete) {
    if (column.id != WorkLane::done) return false;
    const auto deletable = [&](const WorkItemCardProjection& item) { return canDelete(item.id); };
    return std::any_of(column.activeItems.begin(), column.activeItems.end(), deletable) ||
           std::any_of(column.blockedItems.begin(), column.blockedItems.end(), deletable);
}

// The floor applies below about 418 points; at 444 the gap is 150.96.
double deleteZoneGap(double minimumDropHeight) { return std::max(0.34 * minimumDropHeight, 142.0); }

}  // namespace dovede::BoardDeletePolicy
