/*
 * Checks the stored project catalog: its JSON form, its starting contents, the order of its lists
 * and the rules for deleted projects. Helpers build projects around one fixed instant and reduce
 * results to their IDs, so that a test can compare membership and order in one step. Times are
 * passed in as arguments, which lets the tests stand exactly on the 36 hour boundary. The last
 * test covers which effects a project may have, depending on whether it is an introduction
 * project.
 */
#include <gtest/gtest.h>

#include "core/models/projects/WorkspaceProjectCapabilities.hpp"
#include "core/models/projects/WorkspaceProjectCatalogJson.hpp"
#include "core/models/projects/WorkspaceProjectJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace workspace_project_catalog_tests {

const Instant reference = Instant::fromReferenceSeconds(801144000);  // 2026-05-22T12:00:00Z

// Creation and update stay at the reference instant; only the last opening can be moved, which is
// what the ordering test varies.
WorkspaceProject project(std::string id, std::string name, Instant opened = reference) {
    return WorkspaceProject{ProjectID(std::move(id)), std::move(name), reference, reference, opened};
}

// Only the deletion time is set. The update time stays at the reference instant, even when the
// deletion lies before it.
WorkspaceProject deleted(std::string id, Instant at) {
    auto p = project(std::move(id), "Old");
    p.deletedAt = at;
    return p;
}

std::vector<std::string> ids(const std::vector<WorkspaceProject>& projects) {
    std::vector<std::string> out;
    for (const auto& p : projects) out.push_back(p.id.rawValue);
    return out;
}

std::vector<std::string> ids(const std::vector<ProjectID>& projects) {
    std::vector<std::string> out;
    for (const auto& p : projects) out.push_back(p.rawValue);
    return out;
}

TEST(WorkspaceProject, JSONLeavesOutAbsentFieldsAndReadsThemAsAbsent) {
    EXPECT_EQ(testing::canonicalJSON(project("project.a", "A")),
              R"({"createdAt":"2026-05-22T12:00:00Z","id":"project.a","lastOpenedAt":"2026-05-22T12:00:00Z",)"
              R"("name":"A","updatedAt":"2026-05-22T12:00:00Z"})");

    auto full = project("project.a", "A");
    full.deletedAt = reference.addingSeconds(60);
    full.introductionVersion = 1;
    // The set is filled in the order b, a but written as a, b, so the text does not depend on the
    // hash order.
    full.trackedContextItemIDs = std::unordered_set<WorkItemID>{WorkItemID("work.b"), WorkItemID("work.a")};
    EXPECT_EQ(testing::canonicalJSON(full),
              R"({"createdAt":"2026-05-22T12:00:00Z","deletedAt":"2026-05-22T12:01:00Z","id":"project.a",)"
              R"("introductionVersion":1,"lastOpenedAt":"2026-05-22T12:00:00Z","name":"A",)"
              R"("trackedContextItemIDs":["work.a","work.b"],"updatedAt":"2026-05-22T12:00:00Z"})");
    EXPECT_EQ(testing::roundTrip(full), full);

    // Null and left out mean the same for optional fields: the deletion time and introduction
    // version are null here, the tracked IDs have no key, and the accessors report a live,
    // ordinary project with an empty set.
    auto withNulls = json::decodeText<WorkspaceProject>(
        R"({"id":"p","name":"n","createdAt":"2026-05-22T12:00:00Z","updatedAt":"2026-05-22T12:00:00Z",)"
        R"("lastOpenedAt":"2026-05-22T12:00:00Z","deletedAt":null,"introductionVersion":null,"extra":1})");
    ASSERT_TRUE(withNulls);
    EXPECT_FALSE(withNulls->isDeleted());
    EXPECT_FALSE(withNulls->isIntroduction());
    EXPECT_TRUE(withNulls->trackedContextItems().empty());
}

TEST(WorkspaceProject, MissingLastOpenedAtOrAFractionalDateMakesTheCatalogUnreadable) {
    // One project without lastOpenedAt fails the whole catalog; the entry is not skipped or given
    // a default date.
    EXPECT_FALSE(json::decodeText<WorkspaceProjectCatalog>(
        R"({"activeProjectID":"p","projects":[{"id":"p","name":"n","createdAt":"2026-05-22T12:00:00Z",)"
        R"("updatedAt":"2026-05-22T12:00:00Z"}]})"));
    // The half second in createdAt is the sole difference from a readable project, so dates are
    // accepted in whole seconds only.
    EXPECT_FALSE(json::decodeText<WorkspaceProject>(
        R"({"id":"p","name":"n","createdAt":"2026-05-22T12:00:00.5Z","updatedAt":"2026-05-22T12:00:00Z",)"
        R"("lastOpenedAt":"2026-05-22T12:00:00Z"})"));
    // The empty project list is valid by itself, so the error has to name the absent active ID.
    EXPECT_EQ(testing::decodingFailure<WorkspaceProjectCatalog>(R"({"projects":[]})"),
              R"(No value associated with key "activeProjectID".)");
}

TEST(WorkspaceProjectCatalog, InitialAndIntroductionCatalogs) {
    const auto initial = WorkspaceProjectCatalog::initial(reference);
    ASSERT_EQ(initial.projects.size(), 1u);
    EXPECT_EQ(initial.projects[0], project("project.momentum", "Vizaduze"));
    EXPECT_EQ(initial.activeProjectID, ProjectID("project.momentum"));

    const auto intro = WorkspaceProjectCatalog::introduction(ProjectID("project.x"), reference, 1);
    auto expected = project("project.x", "Start Here");
    expected.introductionVersion = 1;
    EXPECT_EQ(intro.projects, std::vector{expected});
    EXPECT_EQ(intro.activeProjectID, ProjectID("project.x"));
}

TEST(WorkspaceProjectCatalog, RecentsFirstOrdersByOpeningThenNameCaseInsensitivelyThenCatalogOrder) {
    // Four live projects share one opening time and fall back to their names. Ignoring case puts
    // "alpha" before "Beta", which plain ASCII order would reverse. The two projects named "Same"
    // tie on both and keep their catalog order.
    WorkspaceProjectCatalog catalog{
        {project("beta", "Beta"), project("twin-1", "Same"), deleted("gone", reference),
         project("newest", "Zed", reference.addingSeconds(10)), project("alpha", "alpha"), project("twin-2", "Same")},
        ProjectID("gone")};
    EXPECT_EQ(ids(catalog.recentsFirstProjects()),
              (std::vector<std::string>{"newest", "alpha", "beta", "twin-1", "twin-2"}));
    // Looking up the active project does not skip deleted ones, unlike the list above.
    ASSERT_TRUE(catalog.activeProject());
    EXPECT_EQ(catalog.activeProject()->id, ProjectID("gone"));
}

TEST(WorkspaceProjectCatalog, RestoreWindowEndsExactlyThirtySixHoursAfterDeletion) {
    const Instant now = reference;
    // Deleted exactly 129,600 seconds ago, so the window ends at now and the project is already
    // expired. One second later there is still one second left and it can be restored.
    const Instant atBoundary = now.addingSeconds(-129600);
    const Instant oneSecondLater = atBoundary.addingSeconds(1);
    WorkspaceProjectCatalog catalog{{project("live", "Live"), deleted("expired", atBoundary),
                                     deleted("restorable", oneSecondLater), deleted("project.momentum", atBoundary),
                                     deleted("active", atBoundary), deleted("protected", atBoundary),
                                     deleted("older", atBoundary.addingSeconds(-1))},
                                    ProjectID("active")};

    EXPECT_FALSE(catalog.projects[1].isRestorable(now));
    EXPECT_TRUE(catalog.projects[2].isRestorable(now));
    // Being past the window is not enough to be listed. The initial project's ID, the active
    // project and the IDs passed in as protected are held back, although they were deleted at the
    // same instant as "expired".
    EXPECT_EQ(ids(catalog.expiredDeletedProjectIDs(now, {ProjectID("protected")})),
              (std::vector<std::string>{"expired", "older"}));
    // Only projects that can still be restored appear here, so the expired ones are gone from this
    // list whether or not they are protected.
    EXPECT_EQ(ids(catalog.deletedProjects(now)), std::vector<std::string>{"restorable"});
    EXPECT_TRUE(WorkspaceProjectCatalog{}.expiredDeletedProjectIDs(now, {}).empty());
}

TEST(WorkspaceProjectCatalog, DeletedProjectsListsLatestDeletionFirst) {
    WorkspaceProjectCatalog catalog{{deleted("a", reference.addingSeconds(-20)), deleted("b", reference.addingSeconds(-10)),
                                     deleted("c", reference.addingSeconds(-20))},
                                    ProjectID("x")};
    // "b" was deleted last, 10 seconds ago. "a" and "c" tie at 20 seconds and keep their catalog
    // order.
    EXPECT_EQ(ids(catalog.deletedProjects(reference)), (std::vector<std::string>{"b", "a", "c"}));
}

TEST(WorkspaceProjectCatalog, RetiringDemoProjectsTouchesOnlyLiveIntroductionProjects) {
    auto liveDemo = project("demo", "Start Here");
    liveDemo.introductionVersion = 1;
    auto oldDemo = deleted("old-demo", reference.addingSeconds(-500));
    oldDemo.introductionVersion = 1;
    const WorkspaceProjectCatalog catalog{{liveDemo, oldDemo, project("plain", "Plain")}, ProjectID("demo")};

    const Instant at = reference.addingSeconds(3600);
    // The call returns a new catalog and leaves the source as it was, which is why the expectation
    // can still take the plain project from it. The demo deleted earlier keeps its own deletion
    // time, so its restore window does not start again.
    const auto retired = catalog.retiringDemoProjects(at);
    auto expectedDemo = liveDemo;
    expectedDemo.deletedAt = at;
    expectedDemo.updatedAt = at;
    EXPECT_EQ(retired.projects, (std::vector{expectedDemo, oldDemo, catalog.projects[2]}));
    // The active ID still names the demo just retired; choosing another project is not part of
    // this call.
    EXPECT_EQ(retired.activeProjectID, ProjectID("demo"));
}

TEST(WorkspaceProjectCapabilities, IntroductionProjectsAreWithheldFromEveryEffect) {
    auto demo = project("demo", "Start Here");
    demo.introductionVersion = 1;
    // The ordinary project is asked about the same effects, so a rule that refused everything
    // would not pass either.
    for (auto effect : allWorkspaceProjectEffects) {
        EXPECT_FALSE(WorkspaceProjectCapabilities::derive(demo).allows(effect));
        EXPECT_TRUE(WorkspaceProjectCapabilities::derive(project("p", "P")).allows(effect));
    }
}

}  // namespace workspace_project_catalog_tests
}  // namespace dovede
