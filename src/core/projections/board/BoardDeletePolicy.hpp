#pragma once

#include <functional>
#include <optional>
#include <span>

#include "core/models/board/BoardColumnProjection.hpp"
#include "core/models/board/CountedResponsibility.hpp"
#include "core/models/board/DropItem.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede::BoardDeletePolicy {

// Whether the user may delete a completed task from the Done lane. Context-only tasks are
// never theirs to delete; on a collective board a member may delete only a task they hold
// themselves, while the owner and every personal or local board may delete any.
bool canDeleteCompletedTask(bool isContextOnly, const std::optional<SharedWorkspaceProjectBinding>& binding,
                            const std::optional<CountedResponsibility>& responsibility,
                            const std::optional<UUID>& activeUserID);

// Whether the user may clear all completed tasks: on a collective board only its owner;
// on a personal or local board anyone.
bool canClearCompleted(const std::optional<SharedWorkspaceProjectBinding>& binding);

// The task a drop on the Done lane's delete zone deletes: the dropped identifier only when
// it names a card the zone may delete (shown in Done and allowed); anything else deletes
// nothing and says nothing.
std::optional<WorkItemID> deleteZoneDrop(std::span<const DropItem> items,
                                         const std::function<bool(const WorkItemID&)>& isDeletable);

// The delete zone sits at the foot of the Done lane only, and only while at least one of
// its cards, active or blocked, may be deleted.
bool showsDeleteZone(const BoardColumnProjection& column, const std::function<bool(const WorkItemID&)>& canDelete);

// The empty room above the delete zone, for a lane whose card list is at least
// `minimumDropHeight` tall: a third of it, never under 142 points.
double deleteZoneGap(double minimumDropHeight);

}  // namespace dovede::BoardDeletePolicy
