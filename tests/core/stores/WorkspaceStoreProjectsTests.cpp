/*
 * Checks how a store creates, opens, renames and retires projects for an account whose catalog and
 * event logs are files on disk. ProjectsHarness signs in, which opens the introduction, and then
 * creates Alpha, so most tests begin with Alpha open and the introduction as the project to switch
 * to. Switching replaces the snapshot with the one replayed from the other project's log. A
 * refused operation leaves its sentence in lastError and Alpha open, and several tests read the
 * files back to see that disk and memory agree.
 */
#include <gtest/gtest.h>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "support/AccountStoreHarness.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"

namespace dovede {
namespace workspace_store_projects_tests {

using testing::AccountStoreHarness;

// Searches by exact title, because the tests choose titles while identifiers are handed out by the
// store.
bool holdsTask(const WorkspaceStore& store, std::string_view title) {
    return std::any_of(store.snapshot().workItems.begin(), store.snapshot().workItems.end(),
                       [&](const auto& entry) { return entry.second.title == title; });
}

// A signed-in account with "Start Here" and one project of its own, "Alpha" (active).
struct ProjectsHarness : AccountStoreHarness {
    // The base class is constructed before this member and destroyed after it, so the harness
    // behind makeStore exists for the whole life of the store.
    std::unique_ptr<WorkspaceStore> store = makeStore();
    ProjectID introduction{"project.none"};
    ProjectID alpha{"project.none"};

    // The order matters. Loading comes first because it opens the introduction, and its identifier
    // is read before Alpha is created, since creating a project makes that one active.
    ProjectsHarness() {
        load(*store, "ann@example.com");
        introduction = store->activeProjectID();
        // The spaces and the line break around the name are there for the trimming check. The
        // result is dereferenced at once, so every test using this harness depends on the creation
        // succeeding.
        alpha = *store->projects().createProject("  Alpha \n", false);
    }
};

TEST(WorkspaceStoreProjects, CreatingAProjectOpensItEmptyUnderItsTrimmedName) {
    ProjectsHarness harness;
    auto& store = *harness.store;
    EXPECT_EQ(store.activeProjectID(), harness.alpha);
    ASSERT_TRUE(store.projects().activeProject());
    EXPECT_EQ(store.projects().activeProject()->name, "Alpha");
    EXPECT_FALSE(store.lastError());
    // Only the account's own person is there.
    EXPECT_TRUE(store.snapshot().workItems.empty());
    EXPECT_EQ(store.snapshot().people.size(), 1u);
    // The dispatcher writes to the new project's log.
    ASSERT_TRUE(store.editing().createWorkItem("First", "", WorkStatus::backlog, ""));
    EXPECT_FALSE(AccountStoreHarness::eventsOnDisk(store, harness.alpha).empty());
    // Creating Alpha counts as leaving the introduction, so that is the project to go back to.
    EXPECT_EQ(store.projects().previousProject()->id, harness.introduction);
    // The flag is false for an ordinary project; the introduction reports true once it is open.
    EXPECT_EQ(store.projects().activeProjectCapabilities(), WorkspaceProjectCapabilities{false});
}

// Observers hear a switch once, with every field it changed, after the store holds the
// new project whole.
TEST(WorkspaceStoreProjects, ASwitchNotifiesOnceWithEveryFieldItChanged) {
    ProjectsHarness harness;
    auto& store = *harness.store;
    // Written before subscribing, so it is not among the recorded changes, and the check further
    // down can show that the switch reports no change of navigation.
    store.selection().setSelectedNavigation(NavigationSection::settings);
    // Later, so that opening the project reorders the recent projects.
    harness.scheduler.advance(5);
    std::vector<WorkspaceStore::FieldSet> heard;
    // Records which project the store names while the observer runs. A notification sent too early
    // would record Alpha here.
    std::vector<ProjectID> activeWhenHeard;
    auto subscription = store.subscribe([&](const WorkspaceStore::FieldSet& changed) {
        heard.push_back(changed);
        activeWhenHeard.push_back(store.activeProjectID());
    });

    store.projects().switchProject(harness.introduction);

    // Stops the test if nothing was heard, because heard[0] is read next.
    ASSERT_EQ(heard.size(), 1u);
    using Field = WorkspaceStore::Field;
    for (auto field : {Field::activeProjectID, Field::projects, Field::snapshot, Field::agentBoardScopeGeneration}) {
        EXPECT_TRUE(heard[0].contains(field)) << static_cast<int>(field);
    }
    EXPECT_FALSE(heard[0].contains(Field::selectedNavigation));
    EXPECT_EQ(activeWhenHeard, std::vector<ProjectID>{harness.introduction});

    // A single write outside such an operation is heard at once, alone.
    store.selection().setSelectedNavigation(NavigationSection::work);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], WorkspaceStore::FieldSet{Field::selectedNavigation});
}

TEST(WorkspaceStoreProjects, SwitchingReplaysEachProjectFromItsOwnLog) {
    ProjectsHarness harness;
    auto& store = *harness.store;
    store.editing().createWorkItem("In Alpha", "", WorkStatus::backlog, "");
    // No task is complete at this point, so the clear has nothing to take, and "In Alpha" must
    // still be there after the round trip.
    store.deletion().clearCompletedItems();

    store.projects().switchProject(harness.introduction);
    EXPECT_EQ(store.activeProjectID(), harness.introduction);
    EXPECT_FALSE(holdsTask(store, "In Alpha"));
    EXPECT_FALSE(store.snapshot().workItems.empty());  // the seeded story
    EXPECT_EQ(store.projects().activeProjectCapabilities(), WorkspaceProjectCapabilities{true});
    // The names follow the open project: the introduction's story has one blocker owner, and
    // Alpha, where nothing is blocked, has none.
    EXPECT_EQ(store.access().blockerOwnerNames().size(), 1u);

    store.projects().switchProject(harness.alpha);
    // The introduction's snapshot had taken the place of Alpha's, so finding the task again shows
    // that it was read back from Alpha's log.
    EXPECT_TRUE(holdsTask(store, "In Alpha"));
    EXPECT_TRUE(store.access().blockerOwnerNames().empty());
    EXPECT_EQ(store.projects().list().front().id, harness.alpha);  // most recently opened first
    EXPECT_FALSE(store.lastError());
}

TEST(WorkspaceStoreProjects, SwitchingToAnEmptyStartHereWhileSignedOutSaysWhyItStaysEmpty) {
    ProjectsHarness harness;
    auto& store = *harness.store;
    const auto demo = *store.projects().createProject("", true);
    // Creating the demo opened it. Another project has to be opened first, because switching to
    // the active project does nothing and would not read the log again.
    store.projects().switchProject(harness.alpha);
    // Empty the demo's log, then come back to it signed out.
    std::filesystem::remove(*servicesOf(store).folder.projectRepository()->eventLogURL(demo));
    // The session has to be gone before the switch, since an empty Start Here can be filled again
    // only for a signed-in account.
    servicesOf(store).account.setLoadedSession(std::nullopt);
    store.projects().switchProject(demo);
    // The error does not undo the switch: the demo is open and empty, unlike a project with an
    // unreadable log, which is not opened.
    EXPECT_EQ(store.activeProjectID(), demo);
    EXPECT_EQ(store.lastError(), "Start Here could not be prepared without a signed-in account.");
    EXPECT_TRUE(store.snapshot().workItems.empty());
}

TEST(WorkspaceStoreProjects, SwitchingToTheActiveProjectChangesNothing) {
    ProjectsHarness harness;
    auto& store = *harness.store;
    // This is a copy, so the comparison at the end is with the catalog as it was before the call.
    const auto catalog = servicesOf(store).folder.projectCatalog();
    int notifications = 0;
    auto subscription = store.subscribe([&](const WorkspaceStore::FieldSet&) { ++notifications; });
    store.projects().switchProject(harness.alpha);
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(servicesOf(store).folder.projectCatalog(), catalog);
}

TEST(WorkspaceStoreProjects, AProjectWhoseLogCannotBeReadIsNotOpened) {
    ProjectsHarness harness;
    auto& store = *harness.store;
    // The introduction is not the open project, so the damage is met only when the switch tries to
    // read its log.
    testing::writeFile(*servicesOf(store).folder.projectRepository()->eventLogURL(harness.introduction), "{ damaged");
    store.editing().createWorkItem("Stays here", "", WorkStatus::backlog, "");

    store.projects().switchProject(harness.introduction);

    ASSERT_TRUE(store.lastError());
    EXPECT_EQ(store.activeProjectID(), harness.alpha);
    EXPECT_EQ(servicesOf(store).folder.projectCatalog().activeProjectID, harness.alpha);
    // The saved catalog still opens the same project next time.
    auto saved = servicesOf(store).folder.projectRepository()->loadCatalog();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->activeProjectID, harness.alpha);
    EXPECT_TRUE(holdsTask(store, "Stays here"));
    // The dispatcher still belongs to the open project.
    store.editing().createWorkItem("Also here", "", WorkStatus::backlog, "");
    const auto events = AccountStoreHarness::eventsOnDisk(store, harness.alpha);
    // The counts agree only if events made after the failed switch still reach Alpha's log. A
    // dispatcher bound to the introduction would leave Alpha's file behind the history in memory.
    EXPECT_EQ(events.size(), store.snapshot().eventHistory.size());
}

TEST(WorkspaceStoreProjects, RefusalsOfTheProjectOperations) {
    struct Case {
        std::string name;
        std::function<void(ProjectsHarness&)> act;
        std::string sentence;
    };
    const std::vector<Case> cases = {
        {"switch to a project of a deleted shared workspace",
         [](ProjectsHarness& h) {
             SharedWorkspace workspace;
             workspace.id = UUID{};
             workspace.deletedAt = testing::at(0);
             h.store->setSharedWorkspaces({workspace});
             // The binding ties the introduction to the workspace, and deletedAt marks that
             // workspace as deleted. Both have to be set before the switch for this refusal to win
             // over opening the project.
             h.store->setSharedProjectBindings({SharedWorkspaceProjectBinding(
                 h.introduction, UUID{}, UUID{}, "T", "B", SharedWorkspaceRole::owner, 0, ProjectBoardMode::personal)});
             h.store->projects().switchProject(h.introduction);
         },
         "That project has been deleted. Restore it from Settings to open it again."},
        {"switch to an unknown project", [](ProjectsHarness& h) { h.store->projects().switchProject(ProjectID("project.gone")); },
         "Project not found: project.gone."},
        {"blank name", [](ProjectsHarness& h) { h.store->projects().createProject(" \n", false); },
         "Project name cannot be empty."},
        {"blank rename", [](ProjectsHarness& h) { h.store->projects().renameActiveProject("  "); }, "Project name cannot be empty."},
        {"rename a shared project",
         [](ProjectsHarness& h) {
             // The binding is what makes Alpha a shared project. "Beta" is a valid name, so the
             // refusal can only come from the binding.
             h.store->setSharedProjectBindings({SharedWorkspaceProjectBinding(
                 h.alpha, UUID{}, UUID{}, "T", "B", SharedWorkspaceRole::owner, 0, ProjectBoardMode::personal)});
             h.store->projects().renameActiveProject("Beta");
         },
         "Shared workspace project renaming is not available yet."},
        {"demo while signed out",
         [](ProjectsHarness& h) {
             servicesOf(*h.store).account.setLoadedSession(std::nullopt);
             h.store->projects().createProject("Demo", true);
         },
         "A signed-in account is required to create a demo project."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A new harness for each case, so that bindings, a closed session or an earlier error do
        // not carry over to the next.
        ProjectsHarness harness;
        test.act(harness);
        EXPECT_EQ(harness.store->lastError(), test.sentence);
        EXPECT_EQ(harness.store->activeProjectID(), harness.alpha);
    }
}

TEST(WorkspaceStoreProjects, WithoutARepositoryAProjectCannotBeOpened) {
    testing::StoreHarness harness;
    auto store = harness.make();
    // With no repository the answer is the same sentence as for an unknown identifier.
    store->projects().switchProject(ProjectID("project.other"));
    EXPECT_EQ(store->lastError(), "Project not found: project.other.");
}

TEST(WorkspaceStoreProjects, ANewDemoRetiresTheOlderOneAndIsSeeded) {
    ProjectsHarness harness;
    auto& store = *harness.store;
    const auto demo = store.projects().createProject("ignored", true);
    ASSERT_TRUE(demo);
    // The given name is dropped: a demo is called "Start Here" whatever the caller passes.
    EXPECT_EQ(store.projects().activeProject()->name, "Start Here");
    EXPECT_NE(*demo, harness.introduction);
    EXPECT_FALSE(store.snapshot().workItems.empty());
    // The older demo moves to the recently deleted projects, and the new one gets an identifier of
    // its own instead of taking over the old one.
    const auto deleted = store.projects().recentlyDeletedProjects();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted.front().id, harness.introduction);
}

TEST(WorkspaceStoreProjects, RenamingToTheSameNameWritesNothing) {
    ProjectsHarness harness;
    auto& store = *harness.store;
    const auto catalogURL = harness.accountFolder("ann@example.com") / "projects.json";
    const std::string before = testing::readFile(catalogURL);
    // Trimmed, this is the current name "Alpha", so the file must keep its exact content.
    store.projects().renameActiveProject(" Alpha ");
    EXPECT_EQ(testing::readFile(catalogURL), before);

    // A real rename does change the file, which shows that the comparison above is able to notice
    // a write.
    store.projects().renameActiveProject("Beta");
    EXPECT_EQ(store.projects().activeProject()->name, "Beta");
    EXPECT_NE(testing::readFile(catalogURL), before);
    EXPECT_FALSE(store.lastError());
}

TEST(WorkspaceStoreProjects, ChangingProjectDropsTheUndoOfferAndThePendingSet) {
    ProjectsHarness harness;
    auto& store = *harness.store;
    const auto id = store.editing().createWorkItem("Done", "", WorkStatus::complete, "");
    ASSERT_TRUE(id);
    store.deletion().deleteCompletedItem(*id);
    // Must hold before the switch, otherwise the same question answered with false afterwards
    // would prove nothing.
    ASSERT_TRUE(store.deletion().canUndoLastDelete());
    store.projects().switchProject(harness.introduction);
    EXPECT_FALSE(store.deletion().canUndoLastDelete());
    EXPECT_FALSE(store.deletion().pendingCompletedDeletionState().isActive());
    // The offer belonged to Alpha, so this call has nothing to undo. Going back to Alpha then
    // shows that the deletion stood.
    store.deletion().undoLastDelete();
    store.projects().switchProject(harness.alpha);
    EXPECT_FALSE(holdsTask(store, "Done"));
}

}  // namespace workspace_store_projects_tests
}  // namespace dovede
