/*
 * Answers questions about projects by scanning the given lists from the front. The first match
 * wins, so list order matters wherever entries repeat. Results are returned as copies and stay
 * valid after the lists change. No match gives none.
 */
#include "core/projections/projects/ProjectCatalogProjection.hpp"

namespace dovede::ProjectCatalogProjection {

std::optional<WorkspaceProject> activeProject(const std::vector<WorkspaceProject>& projects,
                                              const ProjectID& activeProjectID) {
    for (const auto& project : projects) {
        if (project.id == activeProjectID) return project;
    }
    return std::nullopt;
}

std::optional<WorkspaceProject> previousProject(const std::vector<WorkspaceProject>& switchable,
                                                const ProjectID& activeProjectID) {
    // With A open and the list A, B, C, this gives B; with B open it gives A. The caller's order
    // therefore decides which project counts as previous.
    for (const auto& project : switchable) {
        if (project.id != activeProjectID) return project;
    }
    return std::nullopt;
}

std::optional<ProjectID> localProjectID(const std::vector<SharedWorkspaceProjectBinding>& bindings,
                                        const UUID& workspaceID) {
    for (const auto& binding : bindings) {
        if (binding.workspaceID == workspaceID) return binding.localProjectID;
    }
    return std::nullopt;
}

std::optional<WorkspaceLifecycle> deletedLifecycle(const std::vector<SharedWorkspaceProjectBinding>& bindings,
                                                   const std::vector<SharedWorkspace>& workspaces,
                                                   const ProjectID& projectID) {
    // Points into the caller's list to avoid a copy, and is used only during this call.
    const SharedWorkspaceProjectBinding* bound = nullptr;
    for (const auto& binding : bindings) {
        if (binding.localProjectID == projectID) {
            bound = &binding;
            break;
        }
    }
    if (!bound) return std::nullopt;
    for (const auto& workspace : workspaces) {
        if (workspace.id != bound->workspaceID) continue;
        // The first workspace with the bound id settles the answer: if it is live, the search
        // stops here with none.
        if (!workspace.deletedAt) return std::nullopt;
        return workspace.lifecycle();
    }
    return std::nullopt;
}

bool canDecideWorkspaceDeletion(const std::optional<UUID>& authorizingUserID, bool hasAcceptedListing) {
    // With a user set and no accepted listing the answer is false; without a user the listing
    // doesn't matter.
    return !authorizingUserID || hasAcceptedListing;
}

}  // namespace dovede::ProjectCatalogProjection
