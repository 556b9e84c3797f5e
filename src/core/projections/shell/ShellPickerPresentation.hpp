#pragma once

#include <string>
#include <vector>

#include "core/models/shell/PickerSegment.hpp"
#include "core/models/board/TaskSurfaceKind.hpp"
#include "core/models/shell/WorkspaceDisplayMode.hpp"

namespace dovede::ShellPickerPresentation {

// Board / Focus List, with the shown mode selected; each names its menu shortcut.
std::vector<PickerSegment<WorkspaceDisplayMode>> displayModeSegments(WorkspaceDisplayMode shown);

// You / Agents. The surface that is not shown cannot be chosen while a new task is being
// composed, and says so; the shown one stays enabled.
std::vector<PickerSegment<TaskSurfaceKind>> taskSurfaceSegments(TaskSurfaceKind shown, bool isCreatingTask);

// Whether the surface may be shown now.
bool canShowTaskSurface(TaskSurfaceKind shown, TaskSurfaceKind target, bool isCreatingTask);

// The accessible name of the You / Agents picker.
std::string taskSurfacePickerAccessibleName();

}  // namespace dovede::ShellPickerPresentation
