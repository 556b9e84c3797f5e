/*
 * Checks which local projects are released when workspaces go away and which project becomes
 * active next. One form of plan is given the projects to remove; another derives them from the
 * bindings whose workspace is absent from a server listing. Both yield a WorkspaceTeardownPlan
 * holding the released ids, an optional next active project and a flag that a fresh project is
 * needed. The cases run against one catalog whose opening times and names are set so that recency,
 * name order and deletion each decide some outcome.
 */
#include <gtest/gtest.h>

#include "core/projections/projects/WorkspaceTeardownProjection.hpp"

namespace dovede {
namespace workspace_teardown_projection_tests {

const Instant reference = Instant::fromReferenceSeconds(801144000);  // 2026-05-22T12:00:00Z

// A larger number means opened longer ago. The other two instants are equal for all projects, so
// they can't influence which one is picked.
WorkspaceProject project(const std::string& id, const std::string& name, double openedSecondsAgo) {
    Instant opened = reference.addingSeconds(-openedSecondsAgo);
    return WorkspaceProject{ProjectID(id), name, reference, reference, opened};
}

WorkspaceProject deletedProject(const std::string& id, double openedSecondsAgo) {
    auto p = project(id, id, openedSecondsAgo);
    p.deletedAt = reference;
    return p;
}

UUID uuid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return *UUID::parse(text);
}

// The server project id follows from the workspace number, so two bindings to workspace 1 both
// carry uuid(101) and differ in their local project alone.
SharedWorkspaceProjectBinding binding(const std::string& localID, int workspace) {
    SharedWorkspaceProjectBinding b;
    b.localProjectID = ProjectID(localID);
    b.workspaceID = uuid(workspace);
    b.serverProjectID = uuid(100 + workspace);
    return b;
}

SharedWorkspace serverWorkspace(int n) {
    SharedWorkspace w;
    w.id = uuid(n);
    w.name = "Workspace " + std::to_string(n);
    return w;
}

// Keeps order and repeats, because plans are compared with the ids exactly as listed.
std::vector<ProjectID> ids(std::initializer_list<const char*> raw) {
    std::vector<ProjectID> out;
    for (const char* r : raw) out.emplace_back(r);
    return out;
}

// Catalog order a, b, c, d (deleted, opened last), e. Live projects recents first: b, then
// e before c (opened at the same time, "Echo" orders before "Zed"), then a.
WorkspaceProjectCatalog catalog() {
    // The catalog names "a" as its active project, while the cases pass an active id of their own.
    // Where the two differ, the result shows that the caller's id is the one that counts.
    return WorkspaceProjectCatalog{
        {project("a", "A", 300), project("b", "B", 10), project("c", "Zed", 200), deletedProject("d", 0),
         project("e", "Echo", 200)},
        ProjectID("a")};
}

TEST(WorkspaceTeardownProjection, PlansRemovalOfGivenProjects) {
    struct Case {
        const char* name;
        std::vector<ProjectID> removing;
        const char* active;
        WorkspaceTeardownPlan expected;
    };
    // A next project is named when the active one is among those released. Removing a and b leaves
    // c and e, both opened 200 seconds ago, so the name picks e. Removing a, b and e leaves c,
    // because d is deleted. Removing all four live ones leaves no successor and sets the flag. If
    // the active project stays, the next one is empty and the flag is false.
    const std::vector<Case> cases = {
        {"nothing to remove", {}, "a", WorkspaceTeardownPlan::none()},
        {"inactive projects only", ids({"c", "b"}), "a", {ids({"c", "b"}), std::nullopt, false}},
        {"active project goes to the most recently opened live one",
         ids({"a"}),
         "a",
         {ids({"a"}), ProjectID("b"), false}},
        {"equal opening times fall back to the name", ids({"b", "a"}), "b", {ids({"b", "a"}), ProjectID("e"), false}},
        {"deleted projects are never chosen, even when opened last",
         ids({"a", "b", "e"}),
         "e",
         {ids({"a", "b", "e"}), ProjectID("c"), false}},
        {"every live project, active included, needs a fresh project",
         ids({"e", "a", "b", "c"}),
         "a",
         {ids({"e", "a", "b", "c"}), std::nullopt, true}},
        {"the caller's active id counts, not the catalog's", ids({"b"}), "b", {ids({"b"}), ProjectID("e"), false}},
        {"catalog's own active project is released without being the caller's active",
         ids({"a"}),
         "b",
         {ids({"a"}), std::nullopt, false}},
        {"repeats and unknown ids are released as given",
         ids({"zzz", "b", "zzz"}),
         "a",
         {ids({"zzz", "b", "zzz"}), std::nullopt, false}},
        {"an active id outside the catalog released alone", ids({"zzz"}), "zzz", {ids({"zzz"}), ProjectID("b"), false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorkspaceTeardownProjection::plan(c.removing, catalog(), ProjectID(c.active)), c.expected);
    }
}

TEST(WorkspaceTeardownProjection, SingleProjectFormMatchesTheListForm) {
    // Covers both branches: with "a" active its release names a successor, with "b" active it
    // names none.
    for (const char* active : {"a", "b"}) {
        SCOPED_TRACE(active);
        EXPECT_EQ(WorkspaceTeardownProjection::plan(ProjectID("a"), catalog(), ProjectID(active)),
                  WorkspaceTeardownProjection::plan(ids({"a"}), catalog(), ProjectID(active)));
    }
    // Releasing the sole project leaves nothing to switch to, so the plan asks for a fresh one.
    WorkspaceProjectCatalog only{{project("solo", "Solo", 0)}, ProjectID("solo")};
    EXPECT_EQ(WorkspaceTeardownProjection::plan(ProjectID("solo"), only, ProjectID("solo")),
              (WorkspaceTeardownPlan{ids({"solo"}), std::nullopt, true}));
}

TEST(WorkspaceTeardownProjection, PlansFromServerListingByStaleBindings) {
    // The order differs from the catalog's on purpose. If workspace 1 is stale, the expected
    // release is c before b, which is binding order, whereas the catalog has b first.
    const std::vector<SharedWorkspaceProjectBinding> bindings = {binding("c", 1), binding("a", 2), binding("b", 1),
                                                                 binding("missing", 3)};
    struct Case {
        const char* name;
        std::vector<SharedWorkspace> listing;
        const char* active;
        WorkspaceTeardownPlan expected;
    };
    // With an empty listing every binding would look stale, yet nothing is released, so a listing
    // that came back blank can't wipe the local projects. Otherwise a binding is stale when its
    // workspace is not listed: a listing of 2 and 9 keeps a and releases c, b and missing.
    // Workspace 9 has no binding and has no effect.
    const std::vector<Case> cases = {
        {"an empty listing never tears down", {}, "a", WorkspaceTeardownPlan::none()},
        {"every bound workspace still listed",
         {serverWorkspace(3), serverWorkspace(2), serverWorkspace(1)},
         "a",
         WorkspaceTeardownPlan::none()},
        {"stale bindings in binding order", {serverWorkspace(2), serverWorkspace(9)}, "a",
         {ids({"c", "b", "missing"}), std::nullopt, false}},
        {"stale active project moves to the next live one",
         {serverWorkspace(1), serverWorkspace(3)},
         "a",
         {ids({"a"}), ProjectID("b"), false}},
        {"a stale binding outside the catalog is released all the same",
         {serverWorkspace(1), serverWorkspace(2)},
         "missing",
         {ids({"missing"}), ProjectID("b"), false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto plan = WorkspaceTeardownProjection::plan(bindings, c.listing, catalog(), ProjectID(c.active));
        EXPECT_EQ(plan, c.expected);
        // Ties isEmpty to equality with the empty plan for each outcome above.
        EXPECT_EQ(plan.isEmpty(), c.expected == WorkspaceTeardownPlan::none());
    }
}

TEST(WorkspaceTeardownPlan, IsEmptyOnlyForNone) {
    EXPECT_TRUE(WorkspaceTeardownPlan::none().isEmpty());
    EXPECT_FALSE((WorkspaceTeardownPlan{ids({"a"}), std::nullopt, false}).isEmpty());
    // A plan that releases nothing still counts as work if it asks for a fresh project or a
    // switch, so testing the id list alone would miss it.
    EXPECT_FALSE((WorkspaceTeardownPlan{{}, std::nullopt, true}).isEmpty());
    EXPECT_FALSE((WorkspaceTeardownPlan{{}, ProjectID("a"), false}).isEmpty());
    // The order of release is part of a plan's identity.
    EXPECT_NE(WorkspaceTeardownPlan{ids({"a", "b"})}, WorkspaceTeardownPlan{ids({"b", "a"})});
    // Unequal values may share a hash in general. This pins that the hash takes order into account
    // for this pair, as equality does.
    EXPECT_NE(std::hash<WorkspaceTeardownPlan>{}(WorkspaceTeardownPlan{ids({"a", "b"})}),
              std::hash<WorkspaceTeardownPlan>{}(WorkspaceTeardownPlan{ids({"b", "a"})}));
}

}  // namespace workspace_teardown_projection_tests
}  // namespace dovede
