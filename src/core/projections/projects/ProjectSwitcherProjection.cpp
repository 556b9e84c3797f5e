/*
 * Filters a project list in three passes: the deleted workspaces become a set of ids, the bindings
 * that name them become a set of hidden local projects, and the remaining projects are copied in
 * their given order.
 */
#include "core/projections/projects/ProjectSwitcherProjection.hpp"

#include <unordered_set>

namespace dovede::ProjectSwitcherProjection {

std::vector<WorkspaceProject> switchableProjects(const std::vector<WorkspaceProject>& projects,
                                                 const std::vector<SharedWorkspaceProjectBinding>& bindings,
                                                 const std::vector<SharedWorkspace>& workspaces) {
    std::unordered_set<UUID> deletedWorkspaceIDs;
    for (const auto& workspace : workspaces) {
        if (workspace.deletedAt) deletedWorkspaceIDs.insert(workspace.id);
    }
    // One binding to a deleted workspace hides the project, even when another of its bindings
    // names a live one.
    std::unordered_set<ProjectID> hidden;
    for (const auto& binding : bindings) {
        if (deletedWorkspaceIDs.contains(binding.workspaceID)) hidden.insert(binding.localProjectID);
    }
    std::vector<WorkspaceProject> switchable;
    for (const auto& project : projects) {
        if (!hidden.contains(project.id)) switchable.push_back(project);
    }
    return switchable;
}

}  // namespace dovede::ProjectSwitcherProjection
