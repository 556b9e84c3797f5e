#pragma once

#include <optional>

#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

namespace dovede {

// The board a shared project is rebuilt as, with the responsibility state to use instead
// of the folded one when the board had to be taken from the project's local event log.
struct SharedReloadSnapshot {
    WorkspaceSnapshot snapshot;
    std::optional<TaskResponsibilityState> seededResponsibility;

    friend bool operator==(const SharedReloadSnapshot&, const SharedReloadSnapshot&) = default;
};

}  // namespace dovede
