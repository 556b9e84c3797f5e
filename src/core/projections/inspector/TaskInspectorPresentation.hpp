#pragma once

#include <optional>
#include <string>

#include "core/models/inspector/BlockerWhoHold.hpp"
#include "core/models/inspector/TaskInspectorEmptyState.hpp"
#include "core/models/inspector/TaskInspectorMode.hpp"

// The task inspector's mode rule and the texts that depend on the mode alone.
namespace dovede::TaskInspectorPresentation {

// The first rule that holds decides: creating, nothing selected, a task only followed on
// the viewer's board, a task the viewer may change, anything else read-only.
TaskInspectorMode mode(bool isCreatingTask, bool hasSelectedItem, bool isContextOnly, bool mayEdit);

// The empty state's texts: the first-task invitation on an empty board, else the
// pick-a-task hint.
TaskInspectorEmptyState emptyState(bool hasBoardTasks);

// The header's title and detail line; the empty state passes its own texts.
std::string headerTitle(TaskInspectorMode mode, const std::optional<TaskInspectorEmptyState>& emptyState);
std::string headerDetail(TaskInspectorMode mode, const std::optional<TaskInspectorEmptyState>& emptyState);
// The expand button's tooltip.
std::string expandTooltip(TaskInspectorMode mode);
// The expanded sheet's title.
std::string expandedSheetTitle(TaskInspectorMode mode);
// The form's footer note: the composer's, a blocker Who not stored (`whoHold`: it names no
// one member of the shared project, a member took the kept name since and waits to be
// chosen, or What is still blank), the shared edit not yet sent, or the autosave. The
// autosave is never claimed for a name that went nowhere yet.
std::string footerNote(TaskInspectorMode mode, bool isSharedEditUnsent,
                       BlockerWhoHold whoHold = BlockerWhoHold::none);

}  // namespace dovede::TaskInspectorPresentation
