#pragma once

#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "core/models/projects/WorkspaceLifecycle.hpp"
#include "core/models/projects/WorkspaceProject.hpp"

namespace dovede {

// The account's local projects in catalog order and the active one. Nothing here enforces
// unique identifiers or that the active identifier is listed: every query takes the first
// match in catalog order.
struct WorkspaceProjectCatalog {
    std::vector<WorkspaceProject> projects;
    ProjectID activeProjectID;

    static constexpr auto members = std::tuple{
        &WorkspaceProjectCatalog::projects, &WorkspaceProjectCatalog::activeProjectID
    };

    // The project of the layout that predates the catalog; its event log lies at the root
    // of the data folder.
    static constexpr std::string_view defaultProjectID = "project.momentum";
    static constexpr std::string_view defaultProjectName = "Vizaduze";
    // How long a deleted project can be restored: 36 hours.
    static constexpr double deletionRetention = 129'600;

    // The catalog of a data folder whose only project is the legacy default project.
    static WorkspaceProjectCatalog initial(Instant at);
    // The first catalog of a new data folder: one "Start Here" project, active.
    static WorkspaceProjectCatalog introduction(ProjectID id, Instant at, std::int64_t version);
    // A deleted project's lifecycle: deleted at `deletedAt` by no one in particular,
    // restorable for `deletionRetention`; live otherwise.
    static WorkspaceLifecycle lifecycle(const WorkspaceProject& project);

    // The first project with the active identifier, deleted or not.
    std::optional<WorkspaceProject> activeProject() const;
    // The first project with the identifier, deleted or not.
    const WorkspaceProject* project(const ProjectID& id) const;
    // Live projects, most recently opened first; equal times by name under the user's
    // locale, case-insensitively; then catalog order.
    std::vector<WorkspaceProject> recentsFirstProjects() const;
    // Deleted projects still within their restore window, latest deletion first.
    std::vector<WorkspaceProject> deletedProjects(Instant now) const;
    // Deleted projects whose restore window has ended, in catalog order, except the active
    // project, the legacy default project and the protected identifiers.
    std::vector<ProjectID> expiredDeletedProjectIDs(Instant now, const std::unordered_set<ProjectID>& protectedIDs) const;
    // A copy in which every live introduction project is deleted (and updated) at `at`.
    WorkspaceProjectCatalog retiringDemoProjects(Instant at) const;

    friend bool operator==(const WorkspaceProjectCatalog&, const WorkspaceProjectCatalog&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceProjectCatalog);
