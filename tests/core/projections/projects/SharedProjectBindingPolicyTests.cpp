/*
 * Checks the rules that tie projects on a server to projects in a local catalog. Each call gets
 * bindings, a catalog or listed workspaces as plain values, and the tests compare the returned
 * state with the one expected. The first tests take single steps: choosing a local id, putting in
 * a binding, adding a catalog entry and refreshing names and cursors; the reconciliation test
 * checks their combined outcome. The last three deal with the local project a server project came
 * from: recognising it, finding it redundant and choosing what to open in its place.
 */
#include <gtest/gtest.h>

#include "core/projections/projects/SharedProjectBindingPolicy.hpp"
#include "support/SharedListingFixtures.hpp"

namespace dovede {
namespace shared_project_binding_policy_tests {

using namespace listingfixture;
namespace Policy = SharedProjectBindingPolicy;

// The active id need not belong to a listed project: one test passes no projects at all together
// with the active id "project.a".
WorkspaceProjectCatalog catalogOf(std::vector<WorkspaceProject> projects, std::string active) {
    return WorkspaceProjectCatalog{std::move(projects), ProjectID(std::move(active))};
}

TEST(SharedProjectBindingPolicy, LocalProjectIDReusesOnlyAUsableFirstBinding) {
    WorkspaceProject introduction = localProject("project.intro");
    introduction.introductionVersion = 1;
    const SharedWorkspaceProject project = serverProject(1);
    // Spelt out as a literal instead of being taken from a fixture, so that a change in the form
    // of the fallback id fails here.
    const ProjectID canonical("shared.00000000-0000-4000-8000-200000000001");
    struct Case {
        const char* name;
        Policy::Bindings bindings;
        std::vector<WorkspaceProject> catalog;
        ProjectID expected;
    };
    // The id of a binding is reused only if the catalog lists it and the entry is not an
    // introduction project. In the last row the first binding names "project.gone", which is not
    // listed; the search does not go on to the usable second binding, and the canonical id is
    // returned.
    const std::vector<Case> cases = {
        {"unbound", {}, {}, canonical},
        {"bound and listed", {binding(1, 0, ProjectID("project.mine"))}, {localProject("project.mine")},
         ProjectID("project.mine")},
        {"bound but missing from the catalog", {binding(1, 0, ProjectID("project.mine"))}, {}, canonical},
        {"bound to the introduction project", {binding(1, 0, ProjectID("project.intro"))}, {introduction}, canonical},
        {"only the first binding counts",
         {binding(1, 0, ProjectID("project.gone")), binding(1, 0, ProjectID("project.mine"))},
         {localProject("project.mine")},
         canonical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "project.mine" is the active project in every row, yet the unbound row and the row with
        // an empty catalog give the canonical id. Being active does not make a local id usable.
        EXPECT_EQ(Policy::localProjectID(project, c.bindings, catalogOf(c.catalog, "project.mine")), c.expected);
    }
}

TEST(SharedProjectBindingPolicy, UpsertKeepsTheCursorOfTheSameBindingAndRestartsUnderANewLocalID) {
    const ProjectID canonical = binding(1).localProjectID;
    // The binding under test stands second, with cursor 40, beside an unrelated one with cursor 7.
    // This lets the checks tell a replacement in place from an append and shows that the neighbour
    // is left alone.
    const Policy::Bindings before = {binding(2, 7), binding(1, 40)};

    // The same workspace again under the same local id: replaced in place, cursor kept.
    const auto again = Policy::upserting(before, workspace(1, ProjectShape{.name = "Renamed"}), canonical);
    // Stops the test on a wrong size, since the lines below index into the result.
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].localProjectID, canonical);
    EXPECT_EQ(again[1].projectName, "Renamed");
    EXPECT_EQ(again[1].lastServerSequence, 40);
    EXPECT_EQ(again[0], before[0]);

    // The same server project under another local id: the old binding goes, the new one
    // is appended at cursor 0.
    const auto moved = Policy::upserting(before, workspace(1), ProjectID("project.other"));
    // The size stays at two because the old binding is removed: a server project does not end up
    // bound under two local ids. Compare the cursor, 40 in the first call and 0 here.
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0], before[0]);
    EXPECT_EQ(moved[1].localProjectID, ProjectID("project.other"));
    EXPECT_EQ(moved[1].lastServerSequence, 0);
}

TEST(SharedProjectBindingPolicy, EnsuringAProjectRenamesAnEntryButKeepsItsDeletion) {
    WorkspaceProject deleted = localProject("shared.x");
    deleted.deletedAt = at(5);
    const SharedWorkspaceProject project = serverProject(1, ProjectShape{.name = "Server name"});

    // The flag false leaves the active project as it was. The entry is found by its id and takes
    // its name and updatedAt from the server project, not from the time passed in; its deletion at
    // 5 stays, so refreshing a name does not bring a deleted project back.
    const auto renamed = Policy::ensuringProject(catalogOf({deleted}, "project.a"), ProjectID("shared.x"), project,
                                                 false, at(100));
    ASSERT_EQ(renamed.projects.size(), 1u);
    EXPECT_EQ(renamed.projects[0].name, "Server name");
    EXPECT_EQ(renamed.projects[0].updatedAt, project.updatedAt);
    EXPECT_EQ(renamed.projects[0].deletedAt, at(5));
    EXPECT_EQ(renamed.activeProjectID, ProjectID("project.a"));

    // Here no entry exists, so one is made: createdAt comes from the server project, lastOpenedAt
    // from the time passed in. The flag true also makes it the active project.
    const auto added =
        Policy::ensuringProject(catalogOf({}, "project.a"), ProjectID("shared.y"), project, true, at(100));
    ASSERT_EQ(added.projects.size(), 1u);
    EXPECT_EQ(added.projects[0].createdAt, project.createdAt);
    EXPECT_EQ(added.projects[0].lastOpenedAt, at(100));
    EXPECT_FALSE(added.projects[0].deletedAt);
    EXPECT_EQ(added.activeProjectID, ProjectID("shared.y"));
}

TEST(SharedProjectBindingPolicy, ReplacingSwapsTheWorkspaceOfTheSameIDOrAppends) {
    SharedWorkspace renamed = workspace(1);
    renamed.name = "Renamed";
    // The workspace to replace stands second and differs in name, so the match goes by id and the
    // position is kept.
    const auto replaced = Policy::replacing(renamed, {workspace(2), workspace(1)});
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(replaced[1].name, "Renamed");
    // An id that is not in the list is added at the end, after the ones already there.
    const auto appended = Policy::replacing(workspace(3), {workspace(2)});
    ASSERT_EQ(appended.size(), 2u);
    EXPECT_EQ(appended[1].id, workspaceUUID(3));
}

TEST(SharedProjectBindingPolicy, MetadataFollowsTheListingAndNoCursorStaysAboveTheServersLatest) {
    struct Case {
        const char* name;
        std::int64_t cursor;
        std::int64_t latest;
        std::int64_t expectedCursor;
        bool healed;
    };
    // The cursor after a refresh is the lower of the two numbers: 120 against 100 becomes 100,
    // while 100 against 120 stays at 100. It is never raised to the latest, since a refresh of
    // metadata only lowers a cursor that is too high.
    const std::vector<Case> cases = {
        {"cursor above the server's latest", 120, 100, 100, true},
        {"cursor below the server's latest", 100, 120, 100, false},
        {"cursor at the server's latest", 100, 100, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharedWorkspace listed = workspace(
            1, {serverProject(1, ProjectShape{.name = "New name", .latestSequence = c.latest,
                                               .boardMode = ProjectBoardMode::collective})},
            SharedWorkspaceRole::member, "New team");
        const auto refreshed = Policy::refreshingMetadata({binding(1, c.cursor)}, {listed});
        ASSERT_EQ(refreshed.bindings.size(), 1u);
        const auto& made = refreshed.bindings[0];
        EXPECT_EQ(made.lastServerSequence, c.expectedCursor);
        EXPECT_EQ(made.workspaceName, "New team");
        EXPECT_EQ(made.projectName, "New name");
        EXPECT_EQ(made.role, SharedWorkspaceRole::member);
        EXPECT_EQ(made.boardMode, ProjectBoardMode::collective);
        EXPECT_EQ(made.eventContractVersion, 3);
        // A lowered cursor is reported with the project id, the old value and the new one, here
        // 120 and 100. Equal values are not a correction, so that row must report nothing.
        if (c.healed) {
            EXPECT_EQ(refreshed.selfHeals,
                      (std::vector<Policy::SequenceSelfHeal>{{projectUUID(1), c.cursor, c.latest}}));
        } else {
            EXPECT_TRUE(refreshed.selfHeals.empty());
        }
    }
}

TEST(SharedProjectBindingPolicy, ReconciliationBindsTheFirstProjectOfEveryListedWorkspaceOnce) {
    // The three listed workspaces cover different cases: one with two projects, one with none and
    // one that is deleted. Workspace 5, bound below, is not listed at all.
    SharedWorkspace two = workspace(2, {serverProject(2), serverProject(9)});
    SharedWorkspace empty = workspace(3, std::vector<SharedWorkspaceProject>{});
    SharedWorkspace deleted = workspace(4);
    deleted.deletedAt = at(1);
    // A binding of a workspace's second project is refreshed, though never made.
    SharedWorkspaceProjectBinding second(ProjectID("project.second"), workspaceUUID(2), projectUUID(9), "Old", "Old",
                                         SharedWorkspaceRole::owner, 3, ProjectBoardMode::personal);
    const auto catalog = catalogOf({localProject("project.second")}, "project.second");

    const auto result = Policy::reconciled({binding(5, 8), second}, catalog, {two, empty, deleted}, at(50));

    std::vector<ProjectID> bound;
    for (const auto& made : result.bindings) bound.push_back(made.localProjectID);
    // Existing bindings keep their places, even number 5, whose workspace is not listed. New ones
    // follow in listing order: project 2 is bound although project 9 of the same workspace already
    // was, workspace 3 has nothing to bind, and the deleted workspace 4 is still bound.
    EXPECT_EQ(bound, (std::vector<ProjectID>{binding(5).localProjectID, ProjectID("project.second"),
                                             binding(2).localProjectID, binding(4).localProjectID}));
    EXPECT_EQ(result.bindings[1].workspaceName, "Team");
    EXPECT_EQ(result.bindings[2].lastServerSequence, 0);
    // There are four bindings but three catalog entries, so a binding does not always bring an
    // entry with it.
    ASSERT_EQ(result.catalog.projects.size(), 3u);
    EXPECT_EQ(result.catalog.projects[1].id, binding(2).localProjectID);
    EXPECT_EQ(result.catalog.projects[1].lastOpenedAt, at(50));
    // Adding entries during reconciliation does not switch the open project.
    EXPECT_EQ(result.catalog.activeProjectID, ProjectID("project.second"));

    // A state in step reconciles to itself.
    const auto again = Policy::reconciled(result.bindings, result.catalog, {two, empty, deleted}, at(60));
    EXPECT_EQ(again.bindings, result.bindings);
    EXPECT_EQ(again.catalog, result.catalog);
}

TEST(SharedProjectBindingPolicy, ALocalOriginIsLiveOrdinaryAndCreatedWithinASecond) {
    struct Case {
        const char* name;
        double createdOffset;
        bool deleted;
        bool introduction;
        std::string id;
        bool expected;
    };
    // Each row expected to be false breaks one condition only; the deleted, introduction and
    // other-id rows have no time offset. The time limit works in both directions and is strict:
    // 0.5 seconds before or after passes, 1.0 does not.
    const std::vector<Case> cases = {
        {"same id, 0.5 s apart", 0.5, false, false, "project.origin", true},
        {"same id, 0.5 s before", -0.5, false, false, "project.origin", true},
        {"exactly one second apart", 1.0, false, false, "project.origin", false},
        {"deleted", 0, true, false, "project.origin", false},
        {"introduction project", 0, false, true, "project.origin", false},
        {"another id", 0, false, false, "project.other", false},
    };
    // The local id is compared with clientProjectID, the id the server project carries for its
    // origin, and not with the server project's own id.
    const SharedWorkspaceProject project = serverProject(1, ProjectShape{.clientProjectID = ProjectID("project.origin")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceProject local = localProject(c.id, epoch.addingSeconds(c.createdOffset));
        if (c.deleted) local.deletedAt = at(2);
        if (c.introduction) local.introductionVersion = 1;
        EXPECT_EQ(Policy::isLocalOrigin(local, project), c.expected);
    }
}

TEST(SharedProjectBindingPolicy, OriginsAreRedundantOnlyWhenTheirServerProjectIsBoundElsewhere) {
    const SharedWorkspace listed = workspace(1, ProjectShape{.clientProjectID = ProjectID("project.origin")});
    const auto catalog = catalogOf({localProject("project.origin"), localProject("project.other")}, "project.other");
    struct Case {
        const char* name;
        Policy::Bindings bindings;
        std::vector<ProjectID> expected;
    };
    // An origin can be dropped only if its server project is bound under another local id and the
    // origin has no binding itself. In the third row it is bound to project 2, so dropping it
    // would leave that binding without its project. In the last row nothing else stands for it, so
    // it stays.
    const std::vector<Case> cases = {
        {"bound under its server id", {binding(1)}, {ProjectID("project.origin")}},
        {"still bound under the origin itself", {binding(1, 0, ProjectID("project.origin"))}, {}},
        {"the origin is bound to something else", {binding(1), binding(2, 0, ProjectID("project.origin"))}, {}},
        {"not bound at all", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Policy::redundantLocalOrigins(c.bindings, {listed}, catalog), c.expected);
    }
}

TEST(SharedProjectBindingPolicy, TheOpenOriginIsReplacedByItsBoundProjectElseTheFirstSwitchable) {
    const SharedWorkspace listed = workspace(1, ProjectShape{.clientProjectID = ProjectID("project.origin")});
    const ProjectID bound = binding(1).localProjectID;
    WorkspaceProject boundEntry = localProject(bound.rawValue);
    // The bound project was opened long before the recent one, at -100 against 100. The first
    // check still expects it, which shows that the binding goes before recency.
    boundEntry.lastOpenedAt = at(-100);
    WorkspaceProject recent = localProject("project.recent");
    recent.lastOpenedAt = at(100);
    // Projects in this list are on their way out and cannot be chosen as a replacement, as the
    // last check shows when the origin is the only entry.
    const std::vector<ProjectID> retiring = {ProjectID("project.origin")};

    EXPECT_EQ(Policy::replacementForActive(ProjectID("project.origin"), retiring,
                                           catalogOf({localProject("project.origin"), recent, boundEntry},
                                                     "project.origin"),
                                           {binding(1)}, {listed}, at(5)),
              bound);
    // Without the bound project's entry, the most recent remaining project opens.
    EXPECT_EQ(Policy::replacementForActive(ProjectID("project.origin"), retiring,
                                           catalogOf({localProject("project.origin"), recent}, "project.origin"),
                                           {binding(1)}, {listed}, at(5)),
              ProjectID("project.recent"));
    // Nothing left to open.
    EXPECT_EQ(Policy::replacementForActive(ProjectID("project.origin"), retiring,
                                           catalogOf({localProject("project.origin")}, "project.origin"),
                                           {binding(1)}, {listed}, at(5)),
              std::nullopt);
}

}  // namespace shared_project_binding_policy_tests
}  // namespace dovede
