/*
 * Loads account workspaces from folders on disk into a WorkspaceStore and checks what the store,
 * its folder and account services, and the files hold afterwards. AccountStoreHarness supplies the
 * folders, the main queue and a fake sync whose counters show which steps of a load ran. Several
 * tests let a first store write an account's files, end it, damage or edit those files, and load
 * them again through a second store on the same harness. A load that cannot read its data must
 * leave an empty workspace and an error, while a repeated or cancelled load must not disturb what
 * is already there.
 */
#include <gtest/gtest.h>

#include "core/stores/WorkspaceServices.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/support/concurrency/ManualBackgroundExecutor.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/people/PeopleStore.hpp"
#include "support/AccountStoreHarness.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

namespace dovede {
namespace workspace_store_load_tests {

using testing::AccountStoreHarness;

// Opening shared by the load errors below. The tests match it as a prefix because more text
// follows it in the sentence the store reports.
constexpr std::string_view unavailable = "Local workspace data is unavailable. ";

// Both UUIDs are default values and the names are fixed, so two bindings made here with the same
// mode differ in the local project ID alone, which is what the cache tests tell them apart by.
SharedWorkspaceProjectBinding binding(std::string localProjectID, ProjectBoardMode mode = ProjectBoardMode::personal) {
    return SharedWorkspaceProjectBinding(ProjectID(std::move(localProjectID)), UUID{}, UUID{}, "Team", "Board",
                                         SharedWorkspaceRole::owner, 0, mode);
}

// Recognizes the seed by the command ID its events carry instead of by the project's name, so a
// project that is merely called "Start Here" does not pass.
bool seededWithIntroduction(const WorkspaceSnapshot& snapshot) {
    return std::any_of(snapshot.eventHistory.begin(), snapshot.eventHistory.end(), [](const WorkspaceEvent& event) {
        return event.commandID().rawValue == IntroductionStore::introductionSeedCommandID;
    });
}

TEST(WorkspaceStoreLoad, TheFirstLoadOfAnAccountSeedsItsStartHereProject) {
    AccountStoreHarness harness;
    auto store = harness.makeStore();
    harness.load(*store, " Ann@Example.com\n");

    EXPECT_FALSE(store->lastError());
    EXPECT_EQ(store->loadedAccountEmail(), "ann@example.com");
    EXPECT_EQ(servicesOf(*store).folder.loadedWorkspaceAccountEmail(), "ann@example.com");
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(store->projects().list().size(), 1u);
    EXPECT_EQ(store->projects().list().front().name, "Start Here");
    EXPECT_EQ(store->activeProjectID(), store->projects().list().front().id);
    ASSERT_TRUE(servicesOf(*store).folder.hasProjectLog());
    ASSERT_TRUE(servicesOf(*store).folder.projectRepository());
    EXPECT_TRUE(servicesOf(*store).folder.sharedCacheStore());
    EXPECT_TRUE(servicesOf(*store).folder.pendingWorkspaceImportStore());
    EXPECT_TRUE(seededWithIntroduction(store->snapshot()));
    EXPECT_FALSE(store->snapshot().workItems.empty());
    // The seed is on disk, in the account's own folder.
    EXPECT_EQ(AccountStoreHarness::eventsOnDisk(*store, store->activeProjectID()).size(),
              store->snapshot().eventHistory.size());
    EXPECT_TRUE(std::filesystem::exists(harness.accountFolder("ann@example.com") / "projects.json"));
    // The active project is local, so there is no shared cache to paint and hydrate stays at 0.
    // The refresh, the forgetting of edits and the restoring of kept edits each happen once, which
    // is the baseline for the repeat and switch tests further down.
    EXPECT_EQ(harness.sync->refreshCount, 1);
    EXPECT_EQ(harness.sync->hydrateCount, 0);
    EXPECT_EQ(harness.sync->forgetEditsCount, 1);
    EXPECT_EQ(harness.sync->restoreKeptEditsCount, 1);
}

// Read on a worker, the account reaches the store only once the worker is done and the
// main thread takes it over, in one notification, the same as a load in place; until then
// the store is bound to no account.
TEST(WorkspaceStoreLoad, ALoadInTheBackgroundChangesTheStoreOnceEverythingIsRead) {
    // A second harness with its own folders loads the same address in place. Its project and task
    // counts serve as the expected values, so the test needs no change when the seed gains or
    // loses tasks.
    AccountStoreHarness reference;
    auto inPlace = reference.makeStore();
    reference.load(*inPlace, "ann@example.com");

    AccountStoreHarness harness;
    // Neither this worker nor the harness queue moves by itself. The test can therefore stop
    // between the three stages of the load: handed to the worker, read, and taken over on the main
    // thread.
    ManualBackgroundExecutor worker;
    auto store = harness.makeStore({}, &worker);
    int notifications = 0;
    WorkspaceStoreFieldSet changed;
    auto subscription = store->subscribe([&](const WorkspaceStoreFieldSet& fields) {
        ++notifications;
        // Each notification overwrites the previous set, so the check at the end sees the fields
        // of the last one.
        changed = fields;
    });
    TaskScope scope;
    bool ended = false;
    scope.start(store->loadWorkspaceInBackground(AccountStoreHarness::session("ann@example.com"),
                                                 "https://api.example.com", {}),
                [&] { ended = true; });

    // Starting the task already hands one job to the worker, although neither the worker nor the
    // queue has been run yet.
    EXPECT_EQ(worker.pendingCount(), 1u);
    EXPECT_FALSE(servicesOf(*store).folder.loadedWorkspaceAccountEmail());
    EXPECT_FALSE(servicesOf(*store).folder.projectRepository());
    // Draining the main queue must not finish the load while the read is still waiting on the
    // worker.
    harness.queue.runUntilIdle();
    EXPECT_FALSE(ended);
    // Taken as a base so that whatever was told before the read does not count; the takeover must
    // add exactly one.
    const int beforeRead = notifications;

    // The files are read here, but the result still has to come back through the main queue. The
    // store must look untouched after this call and change only in the runUntilIdle that follows.
    worker.runAll();
    EXPECT_FALSE(servicesOf(*store).folder.loadedWorkspaceAccountEmail());
    EXPECT_EQ(notifications, beforeRead);
    harness.queue.runUntilIdle();

    EXPECT_TRUE(ended);
    EXPECT_EQ(notifications, beforeRead + 1);
    EXPECT_TRUE(changed.contains(WorkspaceStoreField::snapshot));
    EXPECT_FALSE(store->lastError());
    EXPECT_EQ(servicesOf(*store).folder.loadedWorkspaceAccountEmail(), "ann@example.com");
    EXPECT_EQ(store->projects().list().size(), inPlace->projects().list().size());
    EXPECT_EQ(store->projects().list().front().name, "Start Here");
    EXPECT_TRUE(seededWithIntroduction(store->snapshot()));
    EXPECT_EQ(store->snapshot().workItems.size(), inPlace->snapshot().workItems.size());
    EXPECT_EQ(AccountStoreHarness::eventsOnDisk(*store, store->activeProjectID()).size(),
              store->snapshot().eventHistory.size());
}

// A load whose task goes (the window signed out) before the files are read installs
// nothing, and the next load of the same account reads it in full.
TEST(WorkspaceStoreLoad, ACancelledBackgroundLoadInstallsNothing) {
    AccountStoreHarness harness;
    ManualBackgroundExecutor worker;
    auto store = harness.makeStore({}, &worker);
    {
        // The scope ends with this block, while the read is still queued on the worker, and takes
        // the task with it.
        TaskScope scope;
        scope.start(store->loadWorkspaceInBackground(AccountStoreHarness::session("ann@example.com"),
                                                     "https://api.example.com", {}));
    }
    // The worker and the queue are both run after the task is gone, so that a leftover read or
    // takeover gets its chance to land. Without these two calls the checks below would pass simply
    // because nothing had run.
    worker.runAll();
    harness.queue.runUntilIdle();
    EXPECT_FALSE(servicesOf(*store).folder.loadedWorkspaceAccountEmail());
    EXPECT_FALSE(servicesOf(*store).folder.projectRepository());

    // If the cancelled load had left the account marked as loaded, this one could be taken for a
    // repeated sign-in, which refreshes without reading the files. The seed in the snapshot shows
    // that a full read took place.
    harness.load(*store, "ann@example.com");
    EXPECT_EQ(servicesOf(*store).folder.loadedWorkspaceAccountEmail(), "ann@example.com");
    EXPECT_TRUE(seededWithIntroduction(store->snapshot()));
}

TEST(WorkspaceStoreLoad, TheSameAccountAgainOnlyRefreshesAndRepointsTheServerClient) {
    AccountStoreHarness harness;
    // Notes each URL the factory is asked for. A single entry after two loads proves that the
    // existing client was given a new base URL and not replaced by another client.
    std::vector<std::string> clientsMade;
    auto store = harness.makeStore([&](WorkspaceStore::Configuration& configuration) {
        configuration.sharedAPIClientFactory =
            [&](const std::string& url) -> std::shared_ptr<SharedWorkspaceAPIClienting> {
            clientsMade.push_back(url);
            return std::make_shared<testing::FakeSharedWorkspaceAPIClient>(url);
        };
    });
    harness.load(*store, "ann@example.com", "https://one.example.com");
    store->editing().createWorkItem("Mine", "", WorkStatus::backlog, "");
    const WorkspaceSnapshot before = store->snapshot();
    const WorkspaceProjectCatalog catalog = servicesOf(*store).folder.projectCatalog();

    // Trimmed and lowercased, this is the address already loaded, so it counts as the same account
    // and not as a switch.
    harness.load(*store, "  ANN@example.COM ", "https://two.example.com");

    EXPECT_EQ(store->snapshot(), before);
    EXPECT_EQ(servicesOf(*store).folder.projectCatalog(), catalog);
    EXPECT_EQ(clientsMade, std::vector<std::string>{"https://one.example.com"});
    EXPECT_EQ(servicesOf(*store).account.sharedAPIClient()->baseURL(), "https://two.example.com");
    // The refresh and the restoring of kept edits run on each sign-in and reach 2. Forgetting
    // edits belongs to a change of account and stays at 1.
    EXPECT_EQ(harness.sync->refreshCount, 2);
    EXPECT_EQ(harness.sync->forgetEditsCount, 1);
    EXPECT_EQ(harness.sync->restoreKeptEditsCount, 2);

    // An address that is not a URL leaves the client as it was.
    harness.load(*store, "ann@example.com", "not a url");
    EXPECT_EQ(servicesOf(*store).account.sharedAPIClient()->baseURL(), "https://two.example.com");
}

TEST(WorkspaceStoreLoad, AnotherAccountIsLoadedFromItsOwnFolderAndForgetsTheFirst) {
    AccountStoreHarness harness;
    auto store = harness.makeStore();
    harness.load(*store, "ann@example.com");
    // Gives the first account two projects, so that a list of one after the switch can only have
    // come from the other account's folder.
    store->projects().createProject("Ann's", false);
    // Both counters are read before the switch, and the listing is marked accepted, so that the
    // second load has something to advance and something to clear.
    const auto generation = servicesOf(*store).account.accountScopeGeneration();
    const auto availability = servicesOf(*store).account.availabilityRequestRevision();
    servicesOf(*store).account.acceptWorkspaceListing();

    harness.load(*store, "bo@example.com");

    EXPECT_EQ(store->loadedAccountEmail(), "bo@example.com");
    ASSERT_EQ(store->projects().list().size(), 1u);
    EXPECT_EQ(store->projects().list().front().name, "Start Here");
    // The scope generation only has to have grown, whereas the availability revision must move by
    // exactly one.
    EXPECT_GT(servicesOf(*store).account.accountScopeGeneration(), generation);
    EXPECT_EQ(servicesOf(*store).account.availabilityRequestRevision(), availability + 1);
    EXPECT_FALSE(servicesOf(*store).account.hasAcceptedWorkspaceListing());
    // Once for the first load and once for the switch.
    EXPECT_EQ(harness.sync->forgetEditsCount, 2);
    EXPECT_TRUE(std::filesystem::exists(harness.accountFolder("bo@example.com") / "projects.json"));
}

TEST(WorkspaceStoreLoad, BindingsToIntroductionProjectsAreDroppedFromTheCacheFile) {
    AccountStoreHarness harness;
    {
        auto first = harness.makeStore();
        harness.load(*first, "ann@example.com");
        // Must be read before createProject, which makes the new project the active one.
        const ProjectID introduction = first->activeProjectID();
        first->projects().createProject("Team", false);
        SharedWorkspaceCacheEnvelope envelope;
        // One binding points at the seeded introduction project, the other at a project the
        // account's catalog does not list. Only the first may be dropped: being absent from the
        // catalog is no reason to lose a binding.
        envelope.bindings = {binding(introduction.rawValue), binding("project.elsewhere")};
        ASSERT_TRUE(servicesOf(*first).folder.sharedCacheStore()->save(envelope));
    }
    const auto cacheURL = harness.accountFolder("ann@example.com") / "shared-workspaces.json";

    auto store = harness.makeStore();
    harness.load(*store, "ann@example.com");
    ASSERT_EQ(store->sharedProjectBindings().size(), 1u);
    EXPECT_EQ(store->sharedProjectBindings().front().localProjectID, ProjectID("project.elsewhere"));
    // A separate cache store reads the file afresh, so this checks what was written back to disk
    // and not what the workspace store holds in memory.
    auto stored = SharedWorkspaceCacheStore(cacheURL).load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->bindings, store->sharedProjectBindings());

    // Nothing to drop: the file is left as it is.
    const std::string bytes = testing::readFile(cacheURL);
    auto again = harness.makeStore();
    harness.load(*again, "ann@example.com");
    EXPECT_EQ(testing::readFile(cacheURL), bytes);
}

TEST(WorkspaceStoreLoad, ASharedActiveProjectStartsEmptyAndIsPaintedFromItsCache) {
    AccountStoreHarness harness;
    // Lives outside the block because the second store is compared with it; the placeholder is
    // replaced once the project has been created.
    ProjectID shared("project.none");
    {
        auto first = harness.makeStore();
        harness.load(*first, "ann@example.com");
        shared = *first->projects().createProject("Shared", false);
        SharedWorkspaceCacheEnvelope envelope;
        envelope.bindings = {binding(shared.rawValue)};
        ASSERT_TRUE(servicesOf(*first).folder.sharedCacheStore()->save(envelope));
        // Its local log is never read while the project is shared.
        testing::writeFile(*servicesOf(*first).folder.projectRepository()->eventLogURL(shared), "{ damaged");
    }
    // A fresh fake starts its counters at zero, so the counts below belong to the second load
    // alone. It has to be in place before makeStore.
    harness.sync = std::make_shared<testing::FakeSharedWorkspaceSync>();
    auto store = harness.makeStore();
    harness.load(*store, "ann@example.com");

    // The same kind of damage to a local project's log leads to the fallback in a later test, so
    // the absence of an error here shows that the shared project's log was not parsed.
    EXPECT_FALSE(store->lastError());
    EXPECT_EQ(store->activeProjectID(), shared);
    // The fake sync paints nothing, so the board stays as the load left it. The hydrate count of 1
    // is the evidence that painting from the cache was asked for.
    EXPECT_EQ(store->snapshot(), WorkspaceSnapshot::empty());
    EXPECT_TRUE(servicesOf(*store).folder.hasProjectLog());
    EXPECT_EQ(harness.sync->hydrateCount, 1);
    EXPECT_EQ(harness.sync->refreshCount, 1);
}

TEST(WorkspaceStoreLoad, UnreadableLocalDataLeavesAnEmptyWorkspaceThatRefusesWritesUntilReadAgain) {
    AccountStoreHarness harness;
    // Written before any store exists, so the account's very first load meets the damaged catalog.
    testing::writeFile(harness.accountFolder("ann@example.com") / "projects.json", "{ not json");
    auto store = harness.makeStore();
    harness.load(*store, "ann@example.com");

    ASSERT_TRUE(store->lastError());
    const std::string sentence = *store->lastError();
    EXPECT_TRUE(sentence.starts_with(unavailable)) << sentence;
    EXPECT_GT(sentence.size(), unavailable.size());
    EXPECT_FALSE(servicesOf(*store).folder.hasProjectLog());
    EXPECT_FALSE(servicesOf(*store).folder.projectRepository());
    EXPECT_EQ(servicesOf(*store).folder.projectCatalog(), WorkspaceProjectCatalog::initial(SampleWorkspaceFactory::referenceNow));
    EXPECT_EQ(store->snapshot(), WorkspaceSnapshot::empty());
    // No refresh may start on top of data that could not be read.
    EXPECT_EQ(harness.sync->refreshCount, 0);
    // The address counts as loaded even though the folder has neither a log nor a repository. A
    // later sign-in therefore cannot rely on the address alone to decide that there is nothing to
    // read.
    EXPECT_EQ(store->loadedAccountEmail(), "ann@example.com");

    // Nothing the user writes is taken in and then lost.
    EXPECT_FALSE(store->editing().createWorkItem("Lost?", "", WorkStatus::backlog, ""));
    EXPECT_TRUE(store->snapshot().workItems.empty());
    // A refused write keeps the original sentence, so the user goes on seeing why the workspace is
    // unavailable.
    EXPECT_EQ(store->lastError(), sentence);
    EXPECT_FALSE(store->projects().createProject("Elsewhere", false));
    EXPECT_EQ(store->lastError(), sentence);

    // Once the file is repaired, signing in again reads the data.
    std::filesystem::remove(harness.accountFolder("ann@example.com") / "projects.json");
    // Removing the catalog stands for the repair. The address equals the one from the failed load,
    // yet this has to be a full read: the log is back, a write is accepted, and the refresh count
    // goes from 0 to 1.
    harness.load(*store, "ann@example.com");
    EXPECT_FALSE(store->lastError());
    EXPECT_TRUE(servicesOf(*store).folder.hasProjectLog());
    ASSERT_TRUE(store->editing().createWorkItem("Kept", "", WorkStatus::backlog, ""));
    EXPECT_EQ(harness.sync->refreshCount, 1);
}

TEST(WorkspaceStoreLoad, AFailureOfEachReadLeadsToTheFallback) {
    struct Case {
        std::string name;
        std::function<void(const std::filesystem::path& account)> damage;
    };
    // Each case damages one file and leaves the catalog readable, so the failure must come from
    // the read that the case names.
    const std::vector<Case> cases = {
        {"shared cache", [](const auto& account) { testing::writeFile(account / "shared-workspaces.json", "[]x"); }},
        {"event log", [](const auto& account) { testing::writeFile(account / "workspace-events.json", "{"); }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        AccountStoreHarness harness;
        {
            // A catalog whose active project is the default project, with its log at the root.
            auto first = harness.makeStore();
            harness.load(*first, "ann@example.com");
        }
        const auto account = harness.accountFolder("ann@example.com");
        // Replaces the catalog that the first load wrote, so that the default project is active
        // and its log is the workspace-events.json in the account's root, the file the second case
        // damages. It is saved before the damage is done, so the damage is the last change to the
        // folder.
        WorkspaceProjectCatalog catalog = WorkspaceProjectCatalog::initial(testing::at(0));
        ASSERT_TRUE(JSONWorkspaceProjectCatalogStore(account / "projects.json").save(catalog));
        test.damage(account);

        auto store = harness.makeStore();
        harness.load(*store, "ann@example.com");
        ASSERT_TRUE(store->lastError());
        EXPECT_TRUE(store->lastError()->starts_with(unavailable)) << *store->lastError();
        EXPECT_FALSE(servicesOf(*store).folder.hasProjectLog());
        EXPECT_EQ(store->sharedProjectBindings().size(), 0u);
    }
}

// One catalog entry whose identifier cannot name a folder used to empty the whole account;
// now only that project is passed over.
TEST(WorkspaceStoreLoad, AnUnusableActiveProjectGivesWayToTheOtherProjects) {
    AccountStoreHarness harness;
    ProjectID kept;
    {
        auto first = harness.makeStore();
        harness.load(*first, "ann@example.com");
        ASSERT_TRUE(first->editing().createWorkItem("Still here", "", WorkStatus::backlog, ""));
        kept = first->activeProjectID();
    }
    const auto account = harness.accountFolder("ann@example.com");
    JSONWorkspaceProjectCatalogStore catalogStore(account / "projects.json");
    // Two ways for an identifier to be no folder name: "../x" would lead out of the parent folder,
    // and 300 characters exceed the 255 that common file systems allow for one name.
    for (const std::string& hostile : std::vector<std::string>{"../x", std::string(300, 'p')}) {
        SCOPED_TRACE(hostile);
        // Two layers are unwrapped without a check, the result of the read and the catalog inside
        // it, because the load above has already written this file.
        auto catalog = **catalogStore.loadCatalog();
        catalog.projects.push_back(WorkspaceProject{ProjectID(hostile), "Hostile", testing::at(0), testing::at(0),
                                                    testing::at(1'000'000)});
        // The entry is also made the active project, so the load has to choose another one as well
        // as pass over this one.
        catalog.activeProjectID = ProjectID(hostile);
        ASSERT_TRUE(catalogStore.save(catalog));

        auto store = harness.makeStore();
        harness.load(*store, "ann@example.com");
        EXPECT_FALSE(store->lastError()) << *store->lastError();
        EXPECT_EQ(store->activeProjectID(), kept);
        const auto& items = store->snapshot().workItems;
        EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                                [](const auto& entry) { return entry.second.title == "Still here"; }));
        // Takes the entry out again and restores the active project, so that the second round
        // meets one unusable project and not two.
        std::erase_if(catalog.projects, [&](const WorkspaceProject& p) { return p.id == ProjectID(hostile); });
        catalog.activeProjectID = kept;
        ASSERT_TRUE(catalogStore.save(catalog));
    }
}

// Text that is not UTF-8 is refused where it enters, so it never reaches a file and the
// account reads back whole on the next start.
TEST(WorkspaceStoreLoad, TextThatIsNotUTF8IsRefusedAndTheAccountStillLoads) {
    AccountStoreHarness harness;
    {
        auto store = harness.makeStore();
        harness.load(*store, "ann@example.com");
        // In UTF-8 the byte E9 opens a three-byte sequence, and here the text ends right after it;
        // FF never occurs at all. When adding cases, note that a hex escape swallows any hex
        // digits that follow it, so the next letter must not be one of a to f.
        EXPECT_FALSE(store->editing().createWorkItem("Caf\xE9", "", WorkStatus::backlog, ""));
        EXPECT_EQ(store->lastError(), "Text must be valid UTF-8.");
        EXPECT_FALSE(store->editing().createWorkItem("Fine", "\xFF", WorkStatus::backlog, ""));
        EXPECT_EQ(store->lastError(), "Text must be valid UTF-8.");
        EXPECT_FALSE(store->people().upsertPersonNamed("J\xF6rg", ""));
        EXPECT_FALSE(store->projects().createProject("Proj\xE9t", false));
        EXPECT_EQ(store->lastError(), "Project name must be valid UTF-8.");
        // The same word encoded correctly is accepted, so it is the encoding that is refused and
        // not letters outside ASCII.
        ASSERT_TRUE(store->editing().createWorkItem("Caf\u00e9", "", WorkStatus::backlog, ""));
    }
    auto again = harness.makeStore();
    harness.load(*again, "ann@example.com");
    EXPECT_FALSE(again->lastError()) << *again->lastError();
    const auto& items = again->snapshot().workItems;
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const auto& entry) { return entry.second.title == "Caf\u00e9"; }));
}

TEST(WorkspaceStoreLoad, ForgettingThePreviousAccountKeepsTheLocalBinding) {
    AccountStoreHarness harness;
    auto store = harness.makeStore();
    harness.load(*store, "ann@example.com");
    const auto snapshot = store->snapshot();
    // Sets an authorized user and an accepted listing first, so that the call under test has
    // something to clear.
    servicesOf(*store).account.requireWorkspaceListing(UUID{});
    servicesOf(*store).account.acceptWorkspaceListing();

    servicesOf(*store).account.forgetPreviousAccountState();

    EXPECT_FALSE(servicesOf(*store).account.syncAuthorizationUserID());
    EXPECT_FALSE(servicesOf(*store).account.hasAcceptedWorkspaceListing());
    EXPECT_TRUE(store->sharedWorkspaces().empty());
    // The account's server-side state is gone, but the board and the folder's address stay, so
    // forgetting does not unload the local workspace.
    EXPECT_EQ(store->snapshot(), snapshot);
    EXPECT_EQ(servicesOf(*store).folder.loadedWorkspaceAccountEmail(), "ann@example.com");
}

}  // namespace workspace_store_load_tests
}  // namespace dovede
