#pragma once

#include <optional>

#include "core/models/board/CountedResponsibility.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// What the task surface needs to know about one task to place it, read from the same
// sources as `TaskSurfaceInput` without gathering every task.
struct TaskSurfaceItemFacts {
    // Absent for a local project.
    std::optional<ProjectBoardMode> boardMode;
    std::optional<UUID> currentAuthUserID;
    // Whether the project holds the task at all.
    bool exists = false;
    // The task's counted responsibility; not read for a local project.
    std::optional<CountedResponsibility> responsibility;
    bool pendingCompletedDeletion = false;
    bool contextOnly = false;
    bool trackedContext = false;
    bool excluded = false;

    friend bool operator==(const TaskSurfaceItemFacts&, const TaskSurfaceItemFacts&) = default;
};

}  // namespace dovede
