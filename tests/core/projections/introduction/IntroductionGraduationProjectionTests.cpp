/*
 * Checks the plan that retires the demo project and creates the user's own. From the demo's id,
 * the typed name, the catalog, a new id and a time, the planner returns either a plan, made of the
 * created project, the new catalog and the effects to run, or an error. One test follows a success
 * and feeds its catalog back in; the other pins which refusal wins.
 */
#include <gtest/gtest.h>

#include "core/projections/introduction/IntroductionGraduationProjection.hpp"

namespace dovede {
namespace introduction_graduation_projection_tests {

using Error = WorkspaceProjectPersistenceError;

// The two instants lie 100,000 seconds apart, so a timestamp that was updated can be told from one
// that was kept.
const Instant seeded = Instant::fromUnixSeconds(std::int64_t{1'700'000'000});
const Instant now = Instant::fromUnixSeconds(std::int64_t{1'700'100'000});
const ProjectID intro{"project.start"};
const ProjectID fresh{"project.local.new"};

// A version marks the project as a demo; without one it is an ordinary project, even under the
// demo's id.
WorkspaceProject project(const char* id, const char* name, std::optional<std::int64_t> version = std::nullopt) {
    WorkspaceProject p{ProjectID(id), name, seeded, seeded, seeded};
    p.introductionVersion = version;
    return p;
}

// Names project.a as active even where the list lacks it, as in the refusal cases.
WorkspaceProjectCatalog catalogOf(std::vector<WorkspaceProject> projects) {
    return {std::move(projects), ProjectID("project.a")};
}

TEST(IntroductionGraduationProjection, RetiresTheDemoInPlaceAndAppendsTheNewActiveProject) {
    // The demo stands between two ordinary projects, so moving or removing it would show.
    const auto before = catalogOf({project("project.a", "A"), project("project.start", "Start Here", 1),
                                   project("project.b", "B")});
    // Only the ends of the name are trimmed: the double space inside "Launch  plan" has to
    // survive.
    const auto plan = IntroductionGraduationProjection::plan(intro, " \n Launch  plan\t", before, fresh, now);
    ASSERT_TRUE(plan);

    WorkspaceProject created{fresh, "Launch  plan", now, now, now};
    EXPECT_EQ(plan->createdProject, created);
    // Copies the old entry and changes two dates, so its version and creation data must stay.
    auto retired = before.projects[1];
    retired.deletedAt = now;
    retired.updatedAt = now;
    const WorkspaceProjectCatalog after{{before.projects[0], retired, before.projects[2], created}, fresh};
    EXPECT_EQ(plan->catalog, after);
    // The vector fixes the order: storage for the new project is prepared before the catalog that
    // names it is saved.
    EXPECT_EQ(plan->effects, (std::vector{IntroductionGraduationEffect::prepareLocalStorage(fresh),
                                          IntroductionGraduationEffect::saveCatalog()}));
    // The created project carries nothing of the demo.
    EXPECT_FALSE(plan->createdProject.introductionVersion);
    EXPECT_FALSE(plan->createdProject.trackedContextItemIDs);

    // Graduating again from the plan's catalog: the demo is deleted now.
    EXPECT_EQ(IntroductionGraduationProjection::plan(intro, "Again", plan->catalog, ProjectID("project.other"), now)
                  .error(),
              Error::projectNotFound(intro));
}

TEST(IntroductionGraduationProjection, RefusalsInTheirOrder) {
    auto deletedIntro = project("project.start", "Start Here", 1);
    deletedIntro.deletedAt = seeded;
    auto deletedOther = project("project.gone", "Gone");
    deletedOther.deletedAt = seeded;
    // A deleted project still occupies its id, which the case with project.gone relies on.
    const auto live = catalogOf({project("project.start", "Start Here", 1), deletedOther});
    struct Case {
        const char* name;
        WorkspaceProjectCatalog catalog;
        std::string typed;
        ProjectID newID;
        Error expected;
    };
    // The first case would also fail for its missing demo, so its result shows that the name is
    // checked first.
    const std::vector<Case> cases = {
        {"blank name, before anything else", catalogOf({}), " \n\t ", fresh, Error::emptyProjectName()},
        {"empty catalog", catalogOf({}), "Mine", fresh, Error::projectNotFound(intro)},
        {"an ordinary project of that id", catalogOf({project("project.start", "Plain")}), "Mine", fresh,
         Error::projectNotFound(intro)},
        {"the demo already deleted", catalogOf({deletedIntro}), "Mine", fresh, Error::projectNotFound(intro)},
        {"the new id is a deleted project's", live, "Mine", ProjectID("project.gone"),
         Error::projectAlreadyExists(ProjectID("project.gone"))},
        {"the new id is the demo's own", live, "Mine", intro, Error::projectAlreadyExists(intro)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plan = IntroductionGraduationProjection::plan(intro, c.typed, c.catalog, c.newID, now);
        // Ends the test if a plan came back, before error() is read from a success.
        ASSERT_FALSE(plan);
        EXPECT_EQ(plan.error(), c.expected);
    }
}

}  // namespace introduction_graduation_projection_tests
}  // namespace dovede
