/*
 * Builds the segments of two pickers from the values passed in, keeping nothing between calls.
 * Each builder walks a fixed list, which sets the order of the segments, and selects the one equal
 * to the shown value. Help texts come from MenuModel, and the surface picker asks
 * canShowTaskSurface about each segment.
 */
#include "core/projections/shell/ShellPickerPresentation.hpp"

#include "core/projections/shell/MenuModel.hpp"

namespace dovede::ShellPickerPresentation {

std::vector<PickerSegment<WorkspaceDisplayMode>> displayModeSegments(WorkspaceDisplayMode shown) {
    std::vector<PickerSegment<WorkspaceDisplayMode>> result;
    for (auto mode : {WorkspaceDisplayMode::board, WorkspaceDisplayMode::focusLists}) {
        PickerSegment<WorkspaceDisplayMode> segment;
        segment.value = mode;
        segment.label = std::string(title(mode));
        segment.selected = mode == shown;
        segment.helpText = MenuModel::tooltip(
            segment.label, mode == WorkspaceDisplayMode::board ? MenuCommand::showBoard : MenuCommand::showFocusList);
        result.push_back(std::move(segment));
    }
    return result;
}

bool canShowTaskSurface(TaskSurfaceKind shown, TaskSurfaceKind target, bool isCreatingTask) {
    // The shown surface passes whatever the flag says: with tasks shown and a new task open, tasks
    // is allowed and agents is not.
    return target == shown || !isCreatingTask;
}

std::vector<PickerSegment<TaskSurfaceKind>> taskSurfaceSegments(TaskSurfaceKind shown, bool isCreatingTask) {
    std::vector<PickerSegment<TaskSurfaceKind>> result;
    for (auto kind : {TaskSurfaceKind::tasks, TaskSurfaceKind::agents}) {
        PickerSegment<TaskSurfaceKind> segment;
        segment.value = kind;
        segment.label = kind == TaskSurfaceKind::tasks ? "You" : "Agents";
        segment.selected = kind == shown;
        segment.enabled = canShowTaskSurface(shown, kind, isCreatingTask);
        // One command switches both ways, so enabled segments share one text; a disabled segment
        // tells how to enable it instead.
        segment.helpText = segment.enabled
                               ? MenuModel::tooltip("Switch between You and Agents", MenuCommand::switchTaskSurface)
                               : "Finish or cancel the new task before switching.";
        result.push_back(std::move(segment));
    }
    return result;
}

std::string taskSurfacePickerAccessibleName() { return "Task category"; }

}  // namespace dovede::ShellPickerPresentation
