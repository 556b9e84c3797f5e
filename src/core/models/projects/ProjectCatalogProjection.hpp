#pragma once

#include <vector>

#include "core/models/projects/ProjectSummaryProjection.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// The view model of the local project list: the live projects, most recently opened
// first, and the active project's id as the catalog holds it (even when it names no
// listed project).
struct ProjectCatalogProjection {
    std::vector<ProjectSummaryProjection> projects;
    ProjectID activeProjectID;

    ProjectCatalogProjection() = default;
    explicit ProjectCatalogProjection(const WorkspaceProjectCatalog& catalog);

    friend bool operator==(const ProjectCatalogProjection&, const ProjectCatalogProjection&) = default;
};

}  // namespace dovede
