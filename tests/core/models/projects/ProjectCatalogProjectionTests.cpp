/*
 * Checks the reduced views built from a project catalog: the list of live projects and the summary
 * of a single project. The tests build source projects with a small helper, construct the
 * projection from them and compare either its fields or its canonical JSON. Summaries are also
 * read back, and then decoded with one required key removed at a time.
 */
#include <gtest/gtest.h>

#include "core/models/projects/ProjectCatalogProjectionJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace project_catalog_projection_tests {

// Counted in seconds from 2001-01-01T00:00:00Z, this is 9272.5 days later, which gives the
// 2026-05-22T12:00:00Z seen in the expected JSON.
const Instant reference = Instant::fromReferenceSeconds(801144000);

// One instant fills all three dates, so openedAgo moves the creation and update dates along with
// the last opening.
WorkspaceProject project(const char* id, const char* name, double openedAgo = 0) {
    const Instant at = reference.addingSeconds(-openedAgo);
    return WorkspaceProject{ProjectID(id), name, at, at, at};
}

TEST(ProjectCatalogProjection, ListsLiveProjectsRecentsFirstAndKeepsTheActiveID) {
    auto gone = project("gone", "Gone");
    gone.deletedAt = reference;
    auto older = project("older", "Older", 60);
    auto newer = project("newer", "Newer", 0);
    // The input order is older, gone, newer. The deleted project drops out, and newer comes first
    // because it was opened 60 seconds after older.
    const ProjectCatalogProjection projection(WorkspaceProjectCatalog{{older, gone, newer}, ProjectID("gone")});
    ASSERT_EQ(projection.projects.size(), 2u);
    EXPECT_EQ(projection.projects[0].id, ProjectID("newer"));
    EXPECT_EQ(projection.projects[1].id, ProjectID("older"));
    // The active ID is carried over as it stands, even though it names a deleted project that is
    // no longer in the list.
    EXPECT_EQ(projection.activeProjectID, ProjectID("gone"));

    const ProjectCatalogProjection allDeleted(WorkspaceProjectCatalog{{gone}, ProjectID("elsewhere")});
    EXPECT_TRUE(allDeleted.projects.empty());
    EXPECT_EQ(testing::canonicalJSON(allDeleted), R"({"activeProjectID":"elsewhere","projects":[]})");
}

TEST(ProjectCatalogProjection, SummaryIntroductionAndTrackedItems) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> introductionVersion;
        std::optional<std::unordered_set<WorkItemID>> tracked;
        const char* json;
    };
    // Version 1 of the introduction adds a viewer person and version 2 does not. An empty tracked
    // set writes no key, just like an absent one, so both must compare equal after the round trip.
    // Tracked IDs are sorted because a hash set has no fixed order, and "work.B" leads since
    // capitals come before small letters in ASCII.
    const std::vector<Case> cases = {
        {"ordinary", std::nullopt, std::nullopt, R"({"id":"p","lastOpenedAt":"2026-05-22T12:00:00Z","name":"P"})"},
        {"introduction version 1", 1, std::nullopt,
         R"({"id":"p","introduction":{"version":1,"viewerPersonID":"person.introduction.viewer"},"lastOpenedAt":"2026-05-22T12:00:00Z","name":"P"})"},
        {"introduction version 2", 2, std::nullopt,
         R"({"id":"p","introduction":{"version":2},"lastOpenedAt":"2026-05-22T12:00:00Z","name":"P"})"},
        {"empty tracked set", std::nullopt, std::unordered_set<WorkItemID>{},
         R"({"id":"p","lastOpenedAt":"2026-05-22T12:00:00Z","name":"P"})"},
        {"tracked ids in plain text order", std::nullopt,
         std::unordered_set<WorkItemID>{WorkItemID("work.b"), WorkItemID("work.B"), WorkItemID("work.a")},
         R"({"id":"p","lastOpenedAt":"2026-05-22T12:00:00Z","name":"P","trackedContextItemIDs":["work.B","work.a","work.b"]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = project("p", "P");
        source.introductionVersion = c.introductionVersion;
        source.trackedContextItemIDs = c.tracked;
        const ProjectSummaryProjection summary(source);
        EXPECT_EQ(testing::canonicalJSON(summary), c.json);
        EXPECT_EQ(testing::roundTrip(summary), summary);
    }
    // The object is parsed afresh for each key, so exactly one required key is absent per pass.
    for (const char* missing : {"id", "name", "lastOpenedAt"}) {
        SCOPED_TRACE(missing);
        auto json = testing::parseJson(R"({"id":"p","lastOpenedAt":"2026-05-22T12:00:00Z","name":"P"})");
        json.erase(missing);
        EXPECT_FALSE(json::decode<ProjectSummaryProjection>(json));
    }
    EXPECT_FALSE(json::decodeText<ProjectIntroductionProjection>(R"({"viewerPersonID":"x"})"));
}

}  // namespace project_catalog_projection_tests
}  // namespace dovede
