/*
 * Chooses the task inspector's mode from four flags and supplies the fixed texts that go with it.
 * The mode comes first: the header, tooltip, sheet title and footer functions all take it as an
 * argument. On an empty inspector the header also reads the texts built by emptyState, so the
 * caller passes that result on. Nothing is stored between calls.
 */
#include "core/projections/inspector/TaskInspectorPresentation.hpp"

namespace dovede::TaskInspectorPresentation {

namespace {
constexpr const char* keepVisibleDetail = "Keep the task, linked people, and operating assumptions visible.";
}

TaskInspectorMode mode(bool isCreatingTask, bool hasSelectedItem, bool isContextOnly, bool mayEdit) {
    // Creating wins even while a task is still selected.
    if (isCreatingTask) return TaskInspectorMode::create;
    if (!hasSelectedItem) return TaskInspectorMode::empty;
    // Tested before `mayEdit`, so a task that is only followed stays context-only even when both
    // flags are true.
    if (isContextOnly) return TaskInspectorMode::contextOnly;
    if (mayEdit) return TaskInspectorMode::edit;
    return TaskInspectorMode::readOnly;
}

TaskInspectorEmptyState emptyState(bool hasBoardTasks) {
    if (hasBoardTasks) {
        return {"Selected task", keepVisibleDetail, "No task selected",
                "Pick a task on the board to see its people and assumptions.", "tray", "New task"};
    }
    return {"Create task", "Nothing on the board yet.", "Add the first task",
            "It starts in Backlog, and you can move it as the work moves.", "square.and.pencil", "New task"};
}

std::string headerTitle(TaskInspectorMode mode, const std::optional<TaskInspectorEmptyState>& emptyState) {
    if (mode == TaskInspectorMode::create) return "Create task";
    // Without the empty state's texts, this mode falls through to the general title.
    if (mode == TaskInspectorMode::empty && emptyState) return emptyState->sectionTitle;
    return "Selected task";
}

std::string headerDetail(TaskInspectorMode mode, const std::optional<TaskInspectorEmptyState>& emptyState) {
    switch (mode) {
        case TaskInspectorMode::create: return "Fill this in and add it directly to the board.";
        case TaskInspectorMode::empty: return emptyState ? emptyState->sectionDetail : keepVisibleDetail;
        case TaskInspectorMode::contextOnly: return "Follow this teammate task without changing their work.";
        case TaskInspectorMode::edit:
        case TaskInspectorMode::readOnly: return keepVisibleDetail;
    }
    // Reached only by a value outside the cases above; the switch has no default, so a compiler
    // can warn when a new mode is left out.
    return keepVisibleDetail;
}

std::string expandTooltip(TaskInspectorMode mode) {
    return mode == TaskInspectorMode::create ? "Expand task editor" : "Expand selected task";
}

std::string expandedSheetTitle(TaskInspectorMode mode) {
    return mode == TaskInspectorMode::create ? "Create task" : "Selected task";
}

std::string footerNote(TaskInspectorMode mode, bool isSharedEditUnsent, BlockerWhoHold whoHold) {
    if (mode == TaskInspectorMode::create) return "New tasks append events and appear on the board.";
    // A held Who outranks an unsent edit: with `refused` and `isSharedEditUnsent` both set, the
    // Who line shows. Only `none` goes on to the two lines below.
    switch (whoHold) {
        case BlockerWhoHold::refused: return "The Who is not saved until it names one member.";
        case BlockerWhoHold::offered: return "The Who is not saved until you choose the member.";
        case BlockerWhoHold::awaitingWhat: return "The Who is saved once What says what is needed.";
        case BlockerWhoHold::none: break;
    }
    if (isSharedEditUnsent) return "Not shared yet — sends when you pause or click away.";
    return "Changes autosave as you type.";
}

}  // namespace dovede::TaskInspectorPresentation
