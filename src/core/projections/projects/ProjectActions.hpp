#pragma once

#include <vector>

#include "core/projections/projects/ProjectActionItem.hpp"

namespace dovede {

// A shared project's lifecycle actions: its main button and its "…" menu, whose last item
// is the main one.
struct ProjectActions {
    ProjectActionItem primary;
    std::vector<ProjectActionItem> menu;

    friend bool operator==(const ProjectActions&, const ProjectActions&) = default;
};

}  // namespace dovede
