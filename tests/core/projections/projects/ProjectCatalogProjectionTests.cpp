/*
 * Checks which projects the switcher lists, which one is open or can be gone back to, and how a
 * project is tied to a shared workspace that may be live, deleted or unlisted. The path goes from
 * a project ID through the bindings to a workspace ID and on to the listed workspaces, and a break
 * on that path means the project is not treated as deleted. The builders fill in what these
 * lookups read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/projections/projects/ProjectSwitcherProjection.hpp"
#include "core/projections/projects/ProjectCatalogProjection.hpp"

namespace dovede {
namespace project_catalog_projection_tests {

const Instant catalogReference = Instant::fromReferenceSeconds(801144000);  // 2026-05-22T12:00:00Z
const UUID workspaceA = *UUID::parse("00000000-0000-4000-8000-00000000000a");
const UUID workspaceB = *UUID::parse("00000000-0000-4000-8000-00000000000b");
const UUID deleter = *UUID::parse("00000000-0000-4000-8000-0000000000dd");
const UUID liveWorkspace = *UUID::parse("00000000-0000-4000-8000-000000000001");
const UUID deletedWorkspace = *UUID::parse("00000000-0000-4000-8000-000000000002");
// Used in a binding but never put in a workspace list, so it stands for a workspace whose state is
// not known.
const UUID unlistedWorkspace = *UUID::parse("00000000-0000-4000-8000-000000000003");

// The name repeats the ID and the three times are equal, so no order by time can be read from
// these projects.
WorkspaceProject project(const std::string& id) {
    return WorkspaceProject{ProjectID(id), id, catalogReference, catalogReference, catalogReference};
}

SharedWorkspaceProjectBinding binding(const std::string& localID, UUID workspace) {
    SharedWorkspaceProjectBinding b;
    b.localProjectID = ProjectID(localID);
    b.workspaceID = workspace;
    return b;
}

// Sets the deleting user together with the deletion time, and for a live workspace sets neither.
SharedWorkspace workspace(UUID id, std::optional<Instant> deletedAt) {
    SharedWorkspace w;
    w.id = id;
    w.deletedAt = deletedAt;
    if (deletedAt) w.deletedByUserID = deleter;
    return w;
}

// Keeps the order, so comparing the result checks both which projects remain and how they are
// arranged.
std::vector<std::string> ids(const std::vector<WorkspaceProject>& projects) {
    std::vector<std::string> out;
    for (const auto& p : projects) out.push_back(p.id.rawValue);
    return out;
}

TEST(ProjectSwitcherProjection, LeavesOutOnlyProjectsBoundToDeletedWorkspaces) {
    // Dropped projects stand between kept ones. "local" has no binding, "shared.live" leads to a
    // live workspace and "unlisted" to one the list does not hold; these three stay.
    const std::vector<WorkspaceProject> projects = {project("local"), project("gone.one"), project("shared.live"),
                                                    project("unlisted"), project("gone.two")};
    const std::vector<SharedWorkspaceProjectBinding> bindings = {
        binding("gone.one", deletedWorkspace), binding("shared.live", liveWorkspace),
        binding("unlisted", unlistedWorkspace), binding("gone.two", deletedWorkspace)};
    const std::vector<SharedWorkspace> workspaces = {workspace(liveWorkspace, std::nullopt),
                                                     workspace(deletedWorkspace, catalogReference)};

    EXPECT_EQ(ids(ProjectSwitcherProjection::switchableProjects(projects, bindings, workspaces)),
              (std::vector<std::string>{"local", "shared.live", "unlisted"}));
    // Without the workspace list nothing is known to be deleted.
    EXPECT_EQ(ids(ProjectSwitcherProjection::switchableProjects(projects, bindings, {})),
              ids(projects));
}

TEST(ProjectSwitcherProjection, KeepsTheGivenOrder) {
    // c, a, b is not alphabetical, so a sort inside the projection would show.
    const std::vector<WorkspaceProject> projects = {project("c"), project("a"), project("b")};
    EXPECT_EQ(ids(ProjectSwitcherProjection::switchableProjects(projects, {}, {})),
              (std::vector<std::string>{"c", "a", "b"}));
}

TEST(ProjectCatalogProjection, ActiveAndPreviousProjects) {
    const std::vector<WorkspaceProject> projects = {project("a"), project("b"), project("c")};
    EXPECT_EQ(ProjectCatalogProjection::activeProject(projects, ProjectID("b"))->id, ProjectID("b"));
    // An unknown ID gives an empty result and no fallback to another project.
    EXPECT_FALSE(ProjectCatalogProjection::activeProject(projects, ProjectID("gone")));

    struct Case {
        std::vector<WorkspaceProject> switchable;
        std::string active;
        std::optional<std::string> previous;
    };
    const std::vector<Case> cases = {
        {projects, "a", "b"},         // the first that is not the open one
        {projects, "c", "a"},         // the open one need not be first
        {{project("a")}, "a", {}},    // nothing to go back to
        {{}, "a", {}},                // an empty switcher
        {projects, "unlisted", "a"},  // an open project the switcher leaves out
    };
    for (const auto& c : cases) {
        const auto previous = ProjectCatalogProjection::previousProject(c.switchable, ProjectID(c.active));
        // Ends the test on a mismatch, so *c.previous below is not read when it is empty.
        ASSERT_EQ(previous.has_value(), c.previous.has_value()) << c.active;
        if (previous) {
            EXPECT_EQ(previous->id, ProjectID(*c.previous)) << c.active;
        }
    }
}

TEST(ProjectCatalogProjection, LocalProjectOfAWorkspaceIsTheFirstBindingsOne) {
    const std::vector<SharedWorkspaceProjectBinding> bindings = {binding("shared.one", workspaceA),
                                                                 binding("shared.two", workspaceA)};
    // Both bindings lead to workspaceA, and the earlier one wins.
    EXPECT_EQ(ProjectCatalogProjection::localProjectID(bindings, workspaceA), ProjectID("shared.one"));
    EXPECT_FALSE(ProjectCatalogProjection::localProjectID(bindings, workspaceB));
    EXPECT_FALSE(ProjectCatalogProjection::localProjectID({}, workspaceA));
}

TEST(ProjectCatalogProjection, DeletedLifecycleOnlyForAListedDeletedWorkspace) {
    const Instant deletedAt = catalogReference.addingSeconds(-3600);
    // Built from the same ID and deletion time as the deleted case, so the comparison covers the
    // lifecycle's content and not just its presence.
    const auto expected = workspace(workspaceA, deletedAt).lifecycle();
    struct Case {
        const char* name;
        std::vector<SharedWorkspaceProjectBinding> bindings;
        std::vector<SharedWorkspace> workspaces;
        bool deleted;
    };
    // Four of the five rows each break the link between "p" and a deleted workspace in one way: no
    // binding, no listing, no deletion, or a first binding that leads elsewhere.
    const std::vector<Case> cases = {
        {"local project", {}, {workspace(workspaceA, deletedAt)}, false},
        {"workspace not listed", {binding("p", workspaceA)}, {workspace(workspaceB, deletedAt)}, false},
        {"workspace live", {binding("p", workspaceA)}, {workspace(workspaceA, std::nullopt)}, false},
        {"workspace deleted", {binding("p", workspaceA)}, {workspace(workspaceA, deletedAt)}, true},
        // The project's first binding decides, not a later one to another workspace.
        {"first binding live",
         {binding("p", workspaceB), binding("p", workspaceA)},
         {workspace(workspaceA, deletedAt), workspace(workspaceB, std::nullopt)},
         false},
    };
    for (const auto& c : cases) {
        const auto lifecycle = ProjectCatalogProjection::deletedLifecycle(c.bindings, c.workspaces, ProjectID("p"));
        ASSERT_EQ(lifecycle.has_value(), c.deleted) << c.name;
        if (lifecycle) {
            EXPECT_EQ(*lifecycle, expected) << c.name;
        }
    }
}

TEST(ProjectCatalogProjection, WorkspaceDeletionWaitsForTheAuthorisedUsersListing) {
    // Without an authorised user there is no listing to wait for, so the answer is yes at once.
    // With one, it turns on the second argument, whether that user's listing has come. workspaceA
    // serves here as a user ID.
    EXPECT_TRUE(ProjectCatalogProjection::canDecideWorkspaceDeletion(std::nullopt, false));
    EXPECT_FALSE(ProjectCatalogProjection::canDecideWorkspaceDeletion(workspaceA, false));
    EXPECT_TRUE(ProjectCatalogProjection::canDecideWorkspaceDeletion(workspaceA, true));
}

}  // namespace project_catalog_projection_tests
}  // namespace dovede
