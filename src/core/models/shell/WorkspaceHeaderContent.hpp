#pragma once

#include <string>

namespace dovede {

// What the main pane's header shows for the selected section and surface.
struct WorkspaceHeaderContent {
    std::string title;
    std::string symbolName;
    std::string description;
    bool showsDisplayModePicker = false;
    bool showsNewTaskButton = false;
    // The You / Agents row under the header.
    bool showsTaskSurfaceControls = false;

    friend bool operator==(const WorkspaceHeaderContent&, const WorkspaceHeaderContent&) = default;
};

}  // namespace dovede
