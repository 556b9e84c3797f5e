#pragma once

#include <string>

#include "core/models/shell/NavigationSection.hpp"
#include "core/models/board/TaskSurfaceKind.hpp"
#include "core/models/shell/WorkspaceHeaderContent.hpp"

namespace dovede::WorkspaceHeaderPresentation {

// `governedMomentum`: whether the store gave a governed momentum projection, which words
// the Vizaduze and Meetings descriptions after the governed signals.
WorkspaceHeaderContent content(NavigationSection section, TaskSurfaceKind surface, bool governedMomentum = false);

// The one-line description under the title; on the Tasks section it follows the surface.
std::string headerDescription(NavigationSection section, TaskSurfaceKind surface, bool governedMomentum = false);

// The New Task button's label and help text.
std::string newTaskButtonTitle();
std::string newTaskButtonTooltip();

}  // namespace dovede::WorkspaceHeaderPresentation
