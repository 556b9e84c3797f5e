#pragma once

#include <optional>
#include <string>

#include "core/models/agents/tasks/AgentDoneWindow.hpp"
#include "core/models/shell/FocusedText.hpp"
#include "core/models/shell/NavigationSection.hpp"
#include "core/models/board/TaskSurfaceKind.hpp"

namespace dovede {

// What the menu bar's items follow.
struct MenuModelInputs {
    bool signedIn = false;
    NavigationSection selectedNavigation = NavigationSection::work;
    TaskSurfaceKind taskSurfaceKind = TaskSurfaceKind::tasks;
    bool isCreatingTask = false;
    bool canUndoLastDelete = false;
    AgentDoneWindow agentDoneWindow = AgentDoneWindow::day;
    // The version a completed update check found, if any.
    std::optional<std::string> availableUpdateVersion;
    // The text field that has the keys; none when they are elsewhere.
    std::optional<FocusedText> focusedText;
    bool clipboardHasText = false;

    friend bool operator==(const MenuModelInputs&, const MenuModelInputs&) = default;
};

}  // namespace dovede
