#pragma once

#include "core/models/board/TaskSurfaceKind.hpp"
#include "core/models/shell/WorkspaceDisplayMode.hpp"

namespace dovede {
class WorkspaceStore;
}

namespace dovede::app::ShellActions {

// Shows the surface unless a task being composed holds the current one; on the You
// surface the selection is then kept valid for the display mode.
void showTaskSurface(WorkspaceStore& store, TaskSurfaceKind kind);

// "Show Board" / "Show Focus List": the You surface of the Tasks section in that mode.
void showDisplayMode(WorkspaceStore& store, WorkspaceDisplayMode mode);

}  // namespace dovede::app::ShellActions
