#pragma once

#include <cstdint>
#include <vector>

#include "core/models/commands/WorkspaceCommandKind.hpp"

namespace dovede {

// The command kinds that make the same sort of change as a command carrying a
// WorkStatus, without naming a status.
enum class StatusFreeDoor : std::uint8_t {
    createWorkItemInLane,
    createWorkItemInLaneWithBlocker,
    moveItemToLane,
    textAndSuggestedRecovery,
};

inline std::vector<WorkspaceCommandKind> commandKinds(StatusFreeDoor door) {
    switch (door) {
        case StatusFreeDoor::createWorkItemInLane: return {WorkspaceCommandKind::createWorkItemInLane};
        case StatusFreeDoor::createWorkItemInLaneWithBlocker:
            return {WorkspaceCommandKind::createWorkItemInLaneWithBlocker};
        case StatusFreeDoor::moveItemToLane: return {WorkspaceCommandKind::moveItemToLane};
        case StatusFreeDoor::textAndSuggestedRecovery:
            return {WorkspaceCommandKind::updateWorkItemText, WorkspaceCommandKind::updateSuggestedRecovery};
    }
    return {};
}

}  // namespace dovede
