/*
 * Makes matching server and local records from a small number n. The identifiers are derived from
 * n, so a workspace, its project and its binding built with the same n refer to each other without
 * being passed around. ProjectShape holds what a test may vary about a server project, and its
 * defaults agree with those of binding(): the name Board, sequence 0 and the personal board mode.
 */
#pragma once

// Server workspace listings for the binding and refresh tests: workspace n and its project
// n carry UUIDs that differ in their last digits, all dated from one fixed instant.

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/projects/WorkspaceProject.hpp"

namespace dovede::listingfixture {

inline const Instant epoch = Instant::fromReferenceSeconds(801144000);
inline Instant at(double seconds) { return epoch.addingSeconds(seconds); }

inline UUID workspaceUUID(int n) {
    char text[37];
    // Eleven padded digits after the leading 1 complete the last group, so workspaceUUID(7) ends
    // in 100000000007, and with the terminator the text fills all 37 characters. A negative n
    // would put a minus sign among the digits, so n must be zero or more.
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-1%011d", n);
    return *UUID::parse(text);
}
inline UUID projectUUID(int n) {
    char text[37];
    // The leading 2 keeps project n distinct from workspace n.
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-2%011d", n);
    return *UUID::parse(text);
}

struct ProjectShape {
    std::string name = "Board";
    std::int64_t latestSequence = 0;
    ProjectBoardMode boardMode = ProjectBoardMode::personal;
    ProjectID clientProjectID = ProjectID("project.elsewhere");
    Instant createdAt = epoch;
};

inline SharedWorkspaceProject serverProject(int n, ProjectShape shape = {}) {
    // The update falls 60 seconds after the creation, so changing createdAt moves both.
    return SharedWorkspaceProject(projectUUID(n), workspaceUUID(n), std::move(shape.clientProjectID),
                                  std::move(shape.name), shape.createdAt, shape.createdAt.addingSeconds(60),
                                  shape.latestSequence, shape.boardMode);
}

inline SharedWorkspace workspace(int n, std::vector<SharedWorkspaceProject> projects,
                                 SharedWorkspaceRole role = SharedWorkspaceRole::owner,
                                 std::string name = "Team") {
    SharedWorkspace made;
    made.id = workspaceUUID(n);
    made.name = std::move(name);
    made.role = role;
    made.createdAt = epoch;
    made.updatedAt = epoch;
    // Projects take this workspace's identifier whatever number they were made with:
    // serverProject(5) listed in workspace 1 belongs to workspace 1.
    for (auto& project : projects) project.workspaceID = made.id;
    made.projects = std::move(projects);
    return made;
}

// Workspace n with its one project n.
inline SharedWorkspace workspace(int n, ProjectShape shape = {}) { return workspace(n, {serverProject(n, std::move(shape))}); }

// The binding a refresh makes for workspace n with its one project n, at the cursor.
inline SharedWorkspaceProjectBinding binding(int n, std::int64_t cursor = 0, ProjectID local = ProjectID(),
                                             std::string projectName = "Board") {
    // An empty identifier asks for the one derived from the server project.
    if (local.rawValue.empty()) local = SharedWorkspaceProjectBinding::canonicalLocalProjectID(projectUUID(n));
    return SharedWorkspaceProjectBinding(std::move(local), workspaceUUID(n), projectUUID(n), "Team",
                                         std::move(projectName), SharedWorkspaceRole::owner, cursor,
                                         ProjectBoardMode::personal);
}

inline WorkspaceProject localProject(std::string id, Instant createdAt = epoch) {
    return WorkspaceProject{ProjectID(std::move(id)), "Local", createdAt, createdAt, createdAt,
                            std::nullopt,              std::nullopt, std::nullopt};
}

}  // namespace dovede::listingfixture
