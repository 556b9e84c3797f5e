/*
 * Works out which local projects to release and what should be active afterwards. The form taking
 * a list does the work: the one-project form wraps its id in a list, and the form taking bindings
 * first collects the ids whose workspace is not listed.
 */
#include "core/projections/projects/WorkspaceTeardownProjection.hpp"

#include <algorithm>
#include <unordered_set>

namespace dovede::WorkspaceTeardownProjection {

WorkspaceTeardownPlan plan(const std::vector<ProjectID>& removing, const WorkspaceProjectCatalog& catalog,
                           const ProjectID& activeProjectID) {
    if (removing.empty()) return WorkspaceTeardownPlan::none();

    // Serves only the lookups; the plan keeps the caller's list with its order and any duplicates.
    const std::unordered_set<ProjectID> released(removing.begin(), removing.end());
    WorkspaceTeardownPlan result;
    result.projectsToRelease = removing;
    if (!released.contains(activeProjectID)) return result;

    const auto remaining = catalog.recentsFirstProjects();
    // Takes the first project that stays: with recents A, B, C and both A and B released, C
    // becomes active.
    auto next = std::find_if(remaining.begin(), remaining.end(),
                             [&](const WorkspaceProject& project) { return !released.contains(project.id); });
    if (next != remaining.end()) {
        result.nextActiveProjectID = next->id;
    } else {
        result.needsFreshLocalProject = true;
    }
    return result;
}

WorkspaceTeardownPlan plan(const ProjectID& removing, const WorkspaceProjectCatalog& catalog,
                           const ProjectID& activeProjectID) {
    return plan(std::vector<ProjectID>{removing}, catalog, activeProjectID);
}

WorkspaceTeardownPlan plan(const std::vector<SharedWorkspaceProjectBinding>& bindings,
                           const std::vector<SharedWorkspace>& serverWorkspaces,
                           const WorkspaceProjectCatalog& catalog, const ProjectID& activeProjectID) {
    // Without this return the set below would be empty and every binding would count as stale.
    if (serverWorkspaces.empty()) return WorkspaceTeardownPlan::none();

    std::unordered_set<UUID> listed;
    for (const auto& workspace : serverWorkspaces) listed.insert(workspace.id);
    std::vector<ProjectID> stale;
    for (const auto& binding : bindings) {
        if (!listed.contains(binding.workspaceID)) stale.push_back(binding.localProjectID);
    }
    // When no binding is stale the list is empty, and the call returns the plan that does nothing.
    return plan(stale, catalog, activeProjectID);
}

}  // namespace dovede::WorkspaceTeardownProjection
