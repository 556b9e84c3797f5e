/*
 * Checks which projects the switcher offers, given the projects, their bindings to shared
 * workspaces and the known workspaces. A project is left out when its binding leads to a workspace
 * that carries a deletion time; unbound projects and those bound to an unlisted workspace stay.
 * The result keeps the order of the input.
 */
#include <gtest/gtest.h>

#include "core/projections/ProjectSwitcherProjection.hpp"

namespace dovede {
namespace project_switcher_projection_tests {

const Instant reference = Instant::fromReferenceSeconds(801144000);  // 2026-05-22T12:00:00Z
// parse returns an optional that is read unchecked here, so these texts must stay well-formed.
const UUID liveWorkspace = *UUID::parse("00000000-0000-4000-8000-000000000001");
const UUID deletedWorkspace = *UUID::parse("00000000-0000-4000-8000-000000000002");
// Used in a binding but never put in the workspace list, which sets "not known" apart from
// "deleted".
const UUID unlistedWorkspace = *UUID::parse("00000000-0000-4000-8000-000000000003");

WorkspaceProject project(const std::string& id) {
    return WorkspaceProject{ProjectID(id), id, reference, reference, reference};
}

SharedWorkspaceProjectBinding binding(const std::string& localID, UUID workspace) {
    SharedWorkspaceProjectBinding b;
    b.localProjectID = ProjectID(localID);
    b.workspaceID = workspace;
    return b;
}

// An empty deletedAt makes a live workspace, and any time marks it as deleted.
SharedWorkspace workspace(UUID id, std::optional<Instant> deletedAt) {
    SharedWorkspace w;
    w.id = id;
    w.deletedAt = deletedAt;
    return w;
}

std::vector<std::string> ids(const std::vector<WorkspaceProject>& projects) {
    std::vector<std::string> out;
    for (const auto& p : projects) out.push_back(p.id.rawValue);
    return out;
}

TEST(ProjectSwitcherProjection, LeavesOutOnlyProjectsBoundToDeletedWorkspaces) {
    const std::vector<WorkspaceProject> projects = {project("local"), project("gone.one"), project("shared.live"),
                                                    project("unlisted"), project("gone.two")};
    // "local" has no binding at all. The two gone projects share one deleted workspace and are not
    // neighbours, so both must be found and the remaining three keep their order.
    const std::vector<SharedWorkspaceProjectBinding> bindings = {
        binding("gone.one", deletedWorkspace), binding("shared.live", liveWorkspace),
        binding("unlisted", unlistedWorkspace), binding("gone.two", deletedWorkspace)};
    const std::vector<SharedWorkspace> workspaces = {workspace(liveWorkspace, std::nullopt),
                                                     workspace(deletedWorkspace, reference)};

    EXPECT_EQ(ids(ProjectSwitcherProjection::switchableProjects(projects, bindings, workspaces)),
              (std::vector<std::string>{"local", "shared.live", "unlisted"}));
    // Without the workspace list nothing is known to be deleted.
    EXPECT_EQ(ids(ProjectSwitcherProjection::switchableProjects(projects, bindings, {})),
              ids(projects));
}

TEST(ProjectSwitcherProjection, KeepsTheGivenOrder) {
    // Deliberately out of alphabetical order, so that any sorting by name or identifier would
    // show.
    const std::vector<WorkspaceProject> projects = {project("c"), project("a"), project("b")};
    EXPECT_EQ(ids(ProjectSwitcherProjection::switchableProjects(projects, {}, {})),
              (std::vector<std::string>{"c", "a", "b"}));
}

}  // namespace project_switcher_projection_tests
}  // namespace dovede
