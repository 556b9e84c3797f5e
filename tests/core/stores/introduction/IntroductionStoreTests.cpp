/*
 * Checks how the introduction project is seeded, how it graduates into an ordinary project, and
 * how the coach's state is kept and announced. The tests reach the introduction store through a
 * workspace store and judge it by what that store then shows: snapshot, last error, active project
 * and the field changes told to a subscriber. Refusals and coach writes run as tables, with a new
 * harness and store per row so that no state carries over. Graduation is tried both with a
 * signed-in account, where events must reach the disk, and purely in memory.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "support/AccountStoreHarness.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/AccountDataFolder.hpp"

namespace dovede {
namespace workspace_store_introduction_tests {

using testing::AccountStoreHarness;
using testing::StoreHarness;

// An in-memory store whose active project is an introduction project of the version.
std::unique_ptr<WorkspaceStore> introductionStore(StoreHarness& harness, std::int64_t version = 1,
                                                  WorkspaceSnapshot snapshot = {}) {
    // The harness's default catalog is replaced before the store is made, so the store already has
    // project.intro in its catalog when it is constructed. The snapshot is moved in, leaving
    // nothing usable in the parameter afterwards.
    auto configuration = harness.configuration(std::move(snapshot));
    configuration.projectCatalog = StoreHarness::catalog(ProjectID("project.intro"), version);
    return harness.make(std::move(configuration));
}

std::optional<AuthUser> user() { return AccountStoreHarness::session("ann@example.com").user; }

// Seeding must refuse with the exact sentence and leave the snapshot untouched. Each row breaks
// one condition and keeps the other three good, so the sentence can be traced to a single cause:
// "another version" uses version 2 but is unshared, empty and signed in.
TEST(WorkspaceStoreIntroduction, SeedingRefusals) {
    struct Case {
        std::string name;
        std::int64_t version;
        bool shared;
        bool otherEvent;
        bool signedIn;
        std::string sentence;
    };
    const std::vector<Case> cases = {
        {"another version", 2, false, false, true, "Start Here version 2 is not supported by this app."},
        {"bound to shared data", 1, true, false, true,
         "Start Here could not be prepared because it was associated with shared data."},
        {"not empty", 1, false, true, true, "Start Here can only be prepared in an empty project."},
        {"signed out", 1, false, false, false, "Start Here could not be prepared without a signed-in account."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        StoreHarness harness;
        auto store = introductionStore(harness, test.version);
        if (test.shared) {
            store->setSharedProjectBindings({SharedWorkspaceProjectBinding(ProjectID("project.intro"), UUID{}, UUID{},
                                                                           "T", "B", SharedWorkspaceRole::owner, 0,
                                                                           ProjectBoardMode::personal)});
        }
        // A task of the user's own is what makes the project count as not empty.
        if (test.otherEvent) store->editing().createWorkItem("Mine", "", WorkStatus::backlog, "");
        // Taken after the row's setup, so the later comparison covers only what seeding did and
        // not the task created just above.
        const auto before = store->snapshot();
        store->introduction().seedIntroductionIfNeeded(test.signedIn ? user() : std::nullopt);
        EXPECT_EQ(store->lastError(), test.sentence);
        EXPECT_EQ(store->snapshot(), before);
    }
}

// Seeding succeeds once in memory, and a second call must be silent. The extra task would bring
// the "empty project" refusal in a project that was never seeded, so the second call shows that
// the already-seeded check wins over that one.
TEST(WorkspaceStoreIntroduction, SeedingIsDoneOnceAndWithoutADispatcherOnlyInMemory) {
    StoreHarness harness;
    auto store = introductionStore(harness);
    store->introduction().seedIntroductionIfNeeded(user());
    EXPECT_FALSE(store->lastError());
    const auto seeded = store->snapshot();
    // Must stop the test here: with no events the loop below would pass without checking anything.
    ASSERT_FALSE(seeded.eventHistory.empty());
    for (const auto& event : seeded.eventHistory) {
        EXPECT_EQ(event.commandID().rawValue, IntroductionStore::introductionSeedCommandID);
    }

    // Already seeded: nothing happens, whatever else the project now holds.
    store->editing().createWorkItem("Mine", "", WorkStatus::backlog, "");
    // A marker value: both a new refusal and a clearing of the error by the second call would show
    // up as a change from "earlier".
    store->setLastError("earlier");
    const auto withMine = store->snapshot();
    store->introduction().seedIntroductionIfNeeded(user());
    EXPECT_EQ(store->snapshot(), withMine);
    EXPECT_EQ(store->lastError(), "earlier");
}

// The full path with an account loaded: the new project becomes active with no tasks and no
// introduction version, while the old one moves to the recently deleted list.
TEST(WorkspaceStoreIntroduction, GraduationOpensANewEmptyProjectAndRetiresStartHere) {
    AccountStoreHarness harness;
    auto store = harness.makeStore();
    harness.load(*store, "ann@example.com");
    // Read before graduating, because the active project changes there and this ID is needed to
    // recognise the deleted entry.
    const ProjectID introduction = store->activeProjectID();

    // The surrounding spaces are deliberate: "  Launch plan " has to be stored as "Launch plan".
    const auto created = store->introduction().graduateIntroduction("  Launch plan ");
    ASSERT_TRUE(created);
    EXPECT_FALSE(store->lastError());
    EXPECT_EQ(store->activeProjectID(), *created);
    EXPECT_EQ(store->projects().activeProject()->name, "Launch plan");
    EXPECT_FALSE(store->projects().activeProject()->introductionVersion);
    EXPECT_TRUE(store->snapshot().workItems.empty());
    EXPECT_TRUE(store->access().blockerOwnerNames().empty());
    const auto deleted = store->projects().recentlyDeletedProjects();
    // Fatal on a mismatch, since front() on an empty list is undefined.
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted.front().id, introduction);
    // The new project's tasks go to its own log.
    store->editing().createWorkItem("Ours", "", WorkStatus::backlog, "");
    EXPECT_FALSE(AccountStoreHarness::eventsOnDisk(*store, *created).empty());
}

// A refused graduation returns no ID, sets the row's sentence and keeps project.intro active. A
// row without a version makes the same project ID an ordinary project, so it is the catalog's
// version, not the ID, that decides. The blank name is a space and a tab, which shows that
// whitespace alone counts as empty.
TEST(WorkspaceStoreIntroduction, GraduationRefusals) {
    struct Case {
        std::string name;
        std::optional<std::int64_t> version;
        bool shared;
        std::string projectName;
        std::string sentence;
    };
    const std::vector<Case> cases = {
        {"ordinary project", std::nullopt, false, "Mine", "Start Here is not the active project."},
        {"bound", 1, true, "Mine", "Start Here is local and cannot be shared. Create your project to continue."},
        {"blank name", 1, false, " \t", "Project name cannot be empty."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        StoreHarness harness;
        auto configuration = harness.configuration();
        configuration.projectCatalog = StoreHarness::catalog(ProjectID("project.intro"), test.version);
        auto store = harness.make(std::move(configuration));
        if (test.shared) {
            store->setSharedProjectBindings({SharedWorkspaceProjectBinding(ProjectID("project.intro"), UUID{}, UUID{},
                                                                           "T", "B", SharedWorkspaceRole::owner, 0,
                                                                           ProjectBoardMode::personal)});
        }
        EXPECT_FALSE(store->introduction().graduateIntroduction(test.projectName));
        EXPECT_EQ(store->lastError(), test.sentence);
        EXPECT_EQ(store->activeProjectID(), ProjectID("project.intro"));
    }
}

// Graduation still works without a repository: the new ID carries the project.local. prefix, the
// project becomes active, and no project log is opened for it.
TEST(WorkspaceStoreIntroduction, GraduationWithoutARepositoryStaysInMemory) {
    StoreHarness harness;
    auto store = introductionStore(harness);
    const auto created = store->introduction().graduateIntroduction("Mine");
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->rawValue.starts_with("project.local."));
    EXPECT_EQ(store->activeProjectID(), *created);
    EXPECT_FALSE(servicesOf(*store).folder.hasProjectLog());
}

// The tour writes the coach's state on every refresh and refreshes on what it hears: each
// write tells only its own field, and only when the value changes, or the two would never
// settle.
TEST(WorkspaceStoreIntroduction, CoachWritesTellTheirOwnFieldOnlyWhenTheValueChanges) {
    using F = WorkspaceStoreField;
    using Kind = IntroductionCoachTarget::Kind;
    struct Case {
        std::string name;
        std::function<void(IntroductionStore&)> write;
        // A list and not a set, so that order and repeats count: three real changes to one field
        // must give three entries.
        std::vector<F> told;
    };
    const auto target = [](Kind kind) { return std::optional(IntroductionCoachTarget{kind, std::nullopt}); };
    const std::vector<Case> cases = {
        {"a target", [&](IntroductionStore& s) { s.setCoachTarget(target(Kind::boardLanes)); }, {F::introductionCoachStep}},
        {"the same target again",
         [&](IntroductionStore& s) {
             s.setCoachTarget(target(Kind::boardLanes));
             s.setCoachTarget(target(Kind::boardLanes));
         },
         {F::introductionCoachStep}},
        {"another target, then none",
         [&](IntroductionStore& s) {
             // Starting from no target, each of these three writes changes the value, clearing
             // included, hence three notices.
             s.setCoachTarget(target(Kind::boardLanes));
             s.setCoachTarget(target(Kind::workNavigation));
             s.setCoachTarget(std::nullopt);
         },
         {F::introductionCoachStep, F::introductionCoachStep, F::introductionCoachStep}},
        {"no target while there is none", [](IntroductionStore& s) { s.setCoachTarget(std::nullopt); }, {}},
        {"a run advanced", [](IntroductionStore& s) { s.advanceCoach(IntroductionCoachRun::taskCreation); },
         {F::introductionCoachStep}},
        {"the counters written as they are",
         [](IntroductionStore& s) { s.setCoachOrdinals(IntroductionCoachOrdinals::empty()); }, {}},
        {"the story told, twice",
         [](IntroductionStore& s) {
             s.setCoachTellsStory(true);
             s.setCoachTellsStory(true);
         },
         {F::introductionCoachStory}},
        {"the story not told while it is not", [](IntroductionStore& s) { s.setCoachTellsStory(false); }, {}},
        {"a draft title, then none",
         [](IntroductionStore& s) {
             // The flag starts false, so the writes go false to true, true to true, true to false:
             // two changes and two notices.
             s.setCoachDraftHasTitle(true);
             s.setCoachDraftHasTitle(true);
             s.setCoachDraftHasTitle(false);
         },
         {F::introductionCoachDraft, F::introductionCoachDraft}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        StoreHarness harness;
        auto store = introductionStore(harness);
        // Declared before the subscription so that it is destroyed after it, as the callback
        // writes to it by reference.
        std::vector<F> told;
        auto watch = store->subscribe([&](const WorkspaceStoreFieldSet& fields) {
            for (const auto field : fields.fields()) told.push_back(field);
        });
        test.write(store->introduction());
        // Compared straight after the write, so notices have to arrive before the setter returns.
        EXPECT_EQ(told, test.told);
    }
}

// Covers the values themselves, where the table above covers only the notices. Two advances of
// taskCreation and one of opening must read back as 2 and 1, with headsUp still 0, so advancing
// one run never spills into another.
TEST(WorkspaceStoreIntroduction, CoachKeepsWhatWasWrittenAndAdvancesOneRun) {
    StoreHarness harness;
    auto store = introductionStore(harness);
    auto& introduction = store->introduction();
    EXPECT_EQ(introduction.coachOrdinals(), IntroductionCoachOrdinals::empty());
    EXPECT_FALSE(introduction.coachTarget());
    EXPECT_FALSE(introduction.coachTellsStory());
    EXPECT_FALSE(introduction.coachDraftHasTitle());

    introduction.advanceCoach(IntroductionCoachRun::taskCreation);
    introduction.advanceCoach(IntroductionCoachRun::taskCreation);
    introduction.advanceCoach(IntroductionCoachRun::opening);
    EXPECT_EQ(introduction.coachOrdinals().value(IntroductionCoachRun::taskCreation), 2);
    EXPECT_EQ(introduction.coachOrdinals().value(IntroductionCoachRun::opening), 1);
    EXPECT_EQ(introduction.coachOrdinals().value(IntroductionCoachRun::headsUp), 0);

    introduction.setCoachTarget(IntroductionCoachTarget::taskCreatorSubmitControl());
    EXPECT_TRUE(introduction.coachTargetIs(IntroductionCoachTarget::Kind::taskCreatorSubmitControl));
    EXPECT_FALSE(introduction.coachTargetIs(IntroductionCoachTarget::Kind::taskCreatorTitleField));
}

}  // namespace workspace_store_introduction_tests
}  // namespace dovede
