#pragma once

#include <optional>
#include <vector>

#include "core/models/projects/WorkspaceProject.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/teams/WorkspaceOwnerGroup.hpp"
#include "core/projections/projects/ProjectsPaneSelection.hpp"

namespace dovede {

// The Projects pane's sidebar: the live shared projects grouped by owner, how many
// invitations wait, and what is deleted but still restorable.
struct ProjectsPaneList {
    int invitationCount = 0;
    // Groups and their workspaces already in display order.
    std::vector<WorkspaceOwnerGroup> groups;
    // Deleted shared workspaces whose restore window is open, most recently deleted first.
    std::vector<SharedWorkspace> deletedShared;
    // Deleted local projects, as the caller passed them.
    std::vector<WorkspaceProject> deletedLocal;

    bool showsInvitations() const { return invitationCount > 0; }
    int recentlyDeletedCount() const { return static_cast<int>(deletedShared.size() + deletedLocal.size()); }
    bool showsRecentlyDeleted() const { return recentlyDeletedCount() > 0; }
    // The selectable entries in sidebar order: the invitations when any, every grouped
    // project, then the recently deleted entry when anything is deleted.
    std::vector<ProjectsPaneSelection> order() const;
    // The live workspace a project selection points to; none for any other selection.
    std::optional<SharedWorkspace> workspace(const std::optional<ProjectsPaneSelection>& selection) const;
    // The same without a copy; null when none.
    const SharedWorkspace* findWorkspace(const UUID& workspaceID) const;

    friend bool operator==(const ProjectsPaneList&, const ProjectsPaneList&) = default;
};

}  // namespace dovede
