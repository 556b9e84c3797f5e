/*
 * Follows projects as they are left, deleted, restored, transferred, torn down and purged, for
 * shared projects through a fake server client and for local ones by the harness's clock. The
 * server calls are tasks: a test queues the client's answers, starts the call through the harness,
 * runs the queue until idle, and then looks at the result, the catalog, the bindings and the last
 * error. The tests also pin what must stay untouched when a call is refused, fails, or is answered
 * after another account has been opened.
 */
#include <gtest/gtest.h>

#include "core/stores/WorkspaceServices.hpp"
#include "core/projections/projects/ProjectCatalogProjection.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "support/AccountStoreHarness.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/AuthSessionProvider.hpp"

namespace dovede {
namespace workspace_store_lifecycle_tests {

using testing::AccountStoreHarness;
using testing::FakeSharedWorkspaceAPIClient;

const UUID workspaceID = *UUID::parse("11111111-2222-3333-4444-555555555555");
// Also used as the user who deleted a workspace and as an id that no binding carries, so it has to
// differ from workspaceID.
const UUID newOwner = *UUID::parse("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");

// A signed-in account with "Start Here", a local project "Local" and a shared project
// "Shared" (bound to `workspaceID`, active), a server client and a session provider.
struct LifecycleHarness : AccountStoreHarness {
    // The base harness is constructed before this member and destroyed after it, so the store can
    // be made from it here and does not outlive its queue and scheduler.
    std::unique_ptr<WorkspaceStore> store = makeStore();
    std::shared_ptr<FakeSharedWorkspaceAPIClient> client = std::make_shared<FakeSharedWorkspaceAPIClient>();
    // The three ids hold a placeholder until the constructor below fills them in.
    ProjectID introduction{"project.none"};
    ProjectID local{"project.none"};
    ProjectID shared{"project.none"};

    LifecycleHarness() {
        store->loadWorkspace(session("ann@example.com"), "https://api.example.com", provider());
        queue.runUntilIdle();
        // Read straight after loading, while the project that came with the account is still the
        // active one; creating the next projects changes which one is active.
        introduction = store->activeProjectID();
        local = *store->projects().createProject("Local", false);
        // A minute on the harness's clock separates the creation of Local from that of Shared, so
        // the two do not share one time.
        scheduler.advance(60, queue);
        shared = *store->projects().createProject("Shared", false);
        store->setSharedProjectBindings({SharedWorkspaceProjectBinding(shared, workspaceID, UUID{}, "Team", "Board",
                                                                       SharedWorkspaceRole::owner, 0,
                                                                       ProjectBoardMode::personal)});
        servicesOf(*store).account.setSharedAPIClient(client);
        // The workspace is in the server listing by default. Tests that need it to be gone replace
        // the listing with an empty one.
        SharedWorkspace listed;
        listed.id = workspaceID;
        store->setSharedWorkspaces({listed});
    }

    static WorkspaceStore::SessionProvider provider() {
        // The lambda is a coroutine but captures nothing, so its suspended frame does not depend
        // on the closure object staying alive.
        return []() -> Task<std::expected<AuthSession, AuthError>> { co_return session("ann@example.com"); };
    }

    // Runs a lifecycle call to its end and answers its result.
    std::optional<bool> run(Task<bool> call) {
        // Stays empty when the call has not finished by the time the queue is idle. Comparing the
        // answer with true or false therefore also checks that the call came to an end.
        std::optional<bool> result;
        call.start([&](bool value) { result = value; });
        queue.runUntilIdle();
        return result;
    }

    bool listed(const ProjectID& id) const {
        // Compares ids only, so a project that merely carries a deletion date still counts as
        // listed until its entry is taken out of the catalog.
        return std::any_of(servicesOf(*store).folder.projectCatalog().projects.begin(), servicesOf(*store).folder.projectCatalog().projects.end(),
                           [&](const WorkspaceProject& project) { return project.id == id; });
    }
};

TEST(WorkspaceStoreLifecycle, LeavingTheActiveSharedProjectOpensTheMostRecentRemainingProject) {
    LifecycleHarness harness;
    auto& store = *harness.store;
    // Setting up the harness may have refreshed already, so the test compares against this count
    // and expects exactly one refresh more.
    const int refreshes = harness.sync->refreshCount;

    EXPECT_EQ(harness.run(store.projects().leaveSharedProject(harness.shared)), true);

    ASSERT_EQ(harness.client->calls.size(), 1u);
    EXPECT_EQ(harness.client->calls.front().operation, "leaveWorkspace");
    EXPECT_EQ(harness.client->calls.front().workspaceID, workspaceID);
    EXPECT_EQ(harness.client->calls.front().accessToken, "access");
    EXPECT_EQ(store.activeProjectID(), harness.local);
    EXPECT_FALSE(harness.listed(harness.shared));
    EXPECT_TRUE(store.sharedProjectBindings().empty());
    EXPECT_EQ(harness.sync->refreshCount, refreshes + 1);
    EXPECT_FALSE(store.isSharedWorkspaceWorking());
    EXPECT_FALSE(store.lastError());
    // Saved: the catalog and the cache file no longer know the project.
    auto cache = SharedWorkspaceCacheStore(harness.accountFolder("ann@example.com") / "shared-workspaces.json").load();
    ASSERT_TRUE(cache);
    EXPECT_TRUE(cache->bindings.empty());
    // Searching the raw text finds the id wherever it might be left in the file, not just among
    // the projects.
    EXPECT_EQ(testing::readFile(harness.accountFolder("ann@example.com") / "projects.json")
                  .find(harness.shared.rawValue),
              std::string::npos);
}

TEST(WorkspaceStoreLifecycle, LeavingTheLastProjectCreatesAFreshOne) {
    LifecycleHarness harness;
    auto& store = *harness.store;
    // Only the shared project is left alive.
    ASSERT_TRUE(store.projects().deleteLocalProject(harness.local));
    ASSERT_TRUE(store.projects().deleteLocalProject(harness.introduction));
    ASSERT_EQ(store.activeProjectID(), harness.shared);

    // Both local projects are deleted but still within their restore window. Leaving must not fall
    // back on either of them, so a new project is created and opened.
    EXPECT_EQ(harness.run(store.projects().leaveSharedProject(harness.shared)), true);
    ASSERT_TRUE(store.projects().activeProject());
    EXPECT_EQ(store.projects().activeProject()->name, "Vizaduze");
    EXPECT_NE(store.activeProjectID(), harness.shared);
}

TEST(WorkspaceStoreLifecycle, DeletingOrTransferringWithoutLeavingKeepsTheProject) {
    LifecycleHarness harness;
    auto& store = *harness.store;
    // A delete the server accepts leaves the catalog entry and the binding in place, and so does a
    // transfer without leaving. Only the last call of this test, a transfer that also leaves,
    // takes the project away.
    EXPECT_EQ(harness.run(store.projects().deleteSharedProject(harness.shared)), true);
    EXPECT_EQ(harness.run(store.projects().transferOwnership(harness.shared, newOwner, false)), true);
    EXPECT_EQ(harness.client->operations(), (std::vector<std::string>{"deleteWorkspace", "transferOwnership"}));
    EXPECT_EQ(harness.client->calls.back().newOwnerUserID, newOwner);
    EXPECT_EQ(harness.client->calls.back().leave, false);
    EXPECT_TRUE(harness.listed(harness.shared));
    EXPECT_EQ(store.sharedProjectBindings().size(), 1u);

    EXPECT_EQ(harness.run(store.projects().transferOwnership(harness.shared, newOwner, true)), true);
    EXPECT_FALSE(harness.listed(harness.shared));
}

TEST(WorkspaceStoreLifecycle, AWorkspaceGoneFromTheServer) {
    // The script queues the client's answer, and stillListed says whether the store's workspace
    // list still names the workspace. The sentence is the expected last error, empty for none, and
    // tornDown says whether the project should be gone from the catalog afterwards.
    struct Case {
        std::string name;
        std::function<Task<bool>(WorkspaceStore&, const ProjectID&)> call;
        std::function<void(FakeSharedWorkspaceAPIClient&)> script;
        bool stillListed;
        bool result;
        std::optional<std::string> sentence;
        bool tornDown;
    };
    const auto gone = SharedWorkspaceAPIError::workspaceDeleted();
    // A delete answered as gone has reached its goal, so it returns true without an error. A
    // restore or transfer could not do what was asked, so it returns false with a sentence. With
    // the workspace missing from the list the local project goes too; the second case still has it
    // listed and keeps the project even though the call returns true.
    const std::vector<Case> cases = {
        {"delete, not listed", [](auto& s, const auto& p) { return s.projects().deleteSharedProject(p); },
         [&](auto& c) { c.deleteResults.push_back(std::unexpected(gone)); }, false, true, std::nullopt, true},
        {"delete, still listed", [](auto& s, const auto& p) { return s.projects().deleteSharedProject(p); },
         [&](auto& c) { c.deleteResults.push_back(std::unexpected(gone)); }, true, true, std::nullopt, false},
        {"restore", [](auto& s, const auto& p) { return s.projects().restoreSharedProject(p); },
         [&](auto& c) { c.restoreResults.push_back(std::unexpected(gone)); }, false, false,
         "That project no longer exists on the server.", true},
        {"transfer", [](auto& s, const auto& p) { return s.projects().transferOwnership(p, newOwner, false); },
         [&](auto& c) { c.transferResults.push_back(std::unexpected(gone)); }, false, false,
         "That project no longer exists on the server.", true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        LifecycleHarness harness;
        // Done before the call, because what the store does with the answer depends on the listing
        // it holds.
        if (!test.stillListed) harness.store->setSharedWorkspaces({});
        test.script(*harness.client);
        EXPECT_EQ(harness.run(test.call(*harness.store, harness.shared)), test.result);
        EXPECT_EQ(harness.store->lastError(), test.sentence);
        EXPECT_EQ(harness.listed(harness.shared), !test.tornDown);
        EXPECT_FALSE(harness.store->isSharedWorkspaceWorking());
    }
}

TEST(WorkspaceStoreLifecycle, RefusalsBeforeAndAfterTheServerCall) {
    struct Case {
        std::string name;
        std::function<void(LifecycleHarness&)> prepare;
        std::function<Task<bool>(LifecycleHarness&)> call;
        std::string sentence;
        bool called;
    };
    // The first three calls are turned down before the client is asked, so it records nothing. The
    // last one reaches the client and brings back a transport failure, whose own description
    // becomes the sentence.
    const std::vector<Case> cases = {
        {"not shared", [](auto&) {}, [](auto& h) { return h.store->projects().leaveSharedProject(h.local); },
         "That project is not a shared project.", false},
        {"no server client", [](auto& h) { servicesOf(*h.store).account.setSharedAPIClient(nullptr); },
         [](auto& h) { return h.store->projects().deleteSharedProject(h.shared); }, "Not signed in to the workspace server.", false},
        {"no session",
         [](auto& h) {
             // Both sources of a session are taken away, the loaded one and the provider that
             // could hand out another.
             servicesOf(*h.store).account.setLoadedSession(std::nullopt);
             servicesOf(*h.store).account.setSessionProvider({});
         },
         [](auto& h) { return h.store->projects().deleteSharedProject(h.shared); }, "Session expired. Sign in again.", false},
        {"server failure",
         [](auto& h) { h.client->leaveResults.push_back(std::unexpected(SharedWorkspaceAPIError::transport("offline"))); },
         [](auto& h) { return h.store->projects().leaveSharedProject(h.shared); },
         *SharedWorkspaceAPIError::transport("offline").errorDescription(), true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        LifecycleHarness harness;
        test.prepare(harness);
        EXPECT_EQ(harness.run(test.call(harness)), false);
        EXPECT_EQ(harness.store->lastError(), test.sentence);
        // Emptiness is compared with the opposite of called: a refusal up front leaves no recorded
        // call, a server failure leaves one.
        EXPECT_EQ(harness.client->calls.empty(), !test.called);
        // Neither kind of failure may cost the user the project or leave the store marked as
        // working.
        EXPECT_TRUE(harness.listed(harness.shared));
        EXPECT_FALSE(harness.store->isSharedWorkspaceWorking());
    }
}

TEST(WorkspaceStoreLifecycle, AnAnswerAfterAnAccountSwitchAppliesNothingToTheAccountShownNow) {
    struct Case {
        std::string name;
        std::function<void(FakeSharedWorkspaceAPIClient&)> script;
        std::function<Task<bool>(WorkspaceStore&, const ProjectID&)> call;
        std::string operation;
    };
    // Successes and failures are both covered, since each could do harm in its own way: a success
    // or a "gone" answer could tear down the project of the account now shown, and a failure could
    // put its sentence there.
    const std::vector<Case> cases = {
        {"a leave that succeeded", [](auto&) {}, [](auto& s, const auto& p) { return s.projects().leaveSharedProject(p); },
         "leaveWorkspace"},
        {"a transfer and leave", [](auto&) {},
         [](auto& s, const auto& p) { return s.projects().transferOwnership(p, newOwner, true); }, "transferOwnership"},
        {"a delete that failed",
         [](auto& c) { c.deleteResults.push_back(std::unexpected(SharedWorkspaceAPIError::transport("offline"))); },
         [](auto& s, const auto& p) { return s.projects().deleteSharedProject(p); }, "deleteWorkspace"},
        {"a delete answered as gone",
         [](auto& c) { c.deleteResults.push_back(std::unexpected(SharedWorkspaceAPIError::workspaceDeleted())); },
         [](auto& s, const auto& p) { return s.projects().deleteSharedProject(p); }, "deleteWorkspace"},
        {"a restore that succeeded", [](auto&) {},
         [](auto& s, const auto& p) { return s.projects().restoreSharedProject(p); }, "restoreWorkspace"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        LifecycleHarness harness;
        auto& store = *harness.store;
        test.script(*harness.client);
        // While Ann's request is out, the same store opens Bea's account, which holds its
        // own copy of the shared project under the same local id.
        const auto binding = store.sharedProjectBindings();
        int refreshes = 0;
        harness.client->onCall = [&](const std::string& operation) {
            // Calls to the client other than the one under test pass through, so the account is
            // switched exactly while that request is out.
            if (operation != test.operation) return;
            harness.load(store, "bea@example.com");
            servicesOf(store).account.setSharedAPIClient(harness.client);
            store.setSharedProjectBindings(binding);
            // With an empty listing a "gone" answer would normally tear the project down, as the
            // earlier table shows, so the binding that survives here proves the answer was
            // dropped.
            store.setSharedWorkspaces({});
            store.setLastError(std::string("Bea's own sentence."));
            // Counted after the switch, so refreshes caused by opening Bea's account are not taken
            // for one caused by Ann's answer.
            refreshes = harness.sync->refreshCount;
        };

        // False even where the server said yes: the answer belongs to an account that is no longer
        // shown.
        EXPECT_EQ(harness.run(test.call(store, harness.shared)), false);

        EXPECT_EQ(store.sharedProjectBindings(), binding) << "Bea's copy stays bound";
        EXPECT_EQ(store.lastError(), std::optional<std::string>("Bea's own sentence."));
        EXPECT_EQ(harness.sync->refreshCount, refreshes) << "no refresh for Ann's answer";
        // The flag has to be cleared although the answer is dropped, or the store would look busy
        // in the new account.
        EXPECT_FALSE(store.isSharedWorkspaceWorking());
    }
}

TEST(WorkspaceStoreLifecycle, AnEmptyTeardownPlanChangesNothing) {
    LifecycleHarness harness;
    const auto catalogURL = harness.accountFolder("ann@example.com") / "projects.json";
    // The file's text is kept next to the catalog in memory, so the test notices a change to
    // either one.
    const std::string before = testing::readFile(catalogURL);
    const auto catalog = servicesOf(*harness.store).folder.projectCatalog();
    harness.store->projects().applyTeardown(WorkspaceTeardownPlan::none());
    EXPECT_EQ(servicesOf(*harness.store).folder.projectCatalog(), catalog);
    EXPECT_EQ(testing::readFile(catalogURL), before);
}

TEST(WorkspaceStoreLifecycle, TearingDownRemovesTheProjectsFiles) {
    LifecycleHarness harness;
    auto& store = *harness.store;
    // New items go to the active project, so Local is opened first; creating an item there gives
    // it an event log whose removal can be checked.
    store.projects().switchProject(harness.local);
    store.editing().createWorkItem("Here", "", WorkStatus::backlog, "");
    const auto log = *servicesOf(store).folder.projectRepository()->eventLogURL(harness.local);
    ASSERT_TRUE(std::filesystem::exists(log));
    // The plan names the projects to remove and the one to open afterwards. Local is active at
    // this point, so the store has to move to the introduction while Local's files go.
    store.projects().applyTeardown(WorkspaceTeardownPlan{{harness.local}, harness.introduction, false});
    // Runs whatever the teardown put on the queue before the file system is looked at.
    harness.queue.runUntilIdle();
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_EQ(store.activeProjectID(), harness.introduction);
    EXPECT_FALSE(harness.listed(harness.local));
}

TEST(WorkspaceStoreLifecycle, LocalProjectsAreDeletedAndRestoredWithinTheirWindow) {
    LifecycleHarness harness;
    auto& store = *harness.store;
    store.projects().switchProject(harness.local);

    // A project bound to a shared workspace is refused here and keeps its place; the sentence
    // sends the user to the team settings.
    EXPECT_FALSE(store.projects().deleteLocalProject(harness.shared));
    EXPECT_EQ(store.lastError(), "Shared projects are deleted or left from Team settings.");

    ASSERT_TRUE(store.projects().deleteLocalProject(harness.local));
    EXPECT_NE(store.activeProjectID(), harness.local);
    ASSERT_EQ(store.projects().recentlyDeletedProjects().size(), 1u);
    EXPECT_FALSE(store.projects().deleteLocalProject(harness.local));  // already deleted

    // The window is 129600 seconds, which is 36 hours. One second short of it the project can
    // still be restored, and it leaves the list of recently deleted ones.
    harness.scheduler.advance(129599, harness.queue);
    EXPECT_TRUE(store.projects().restoreLocalProject(harness.local));
    EXPECT_FALSE(store.lastError());
    EXPECT_TRUE(store.projects().recentlyDeletedProjects().empty());

    ASSERT_TRUE(store.projects().deleteLocalProject(harness.local));
    // The second deletion starts a new window. Exactly 129600 seconds later it is already closed,
    // so the end of the window is not part of it, and the project is no longer offered for
    // restoring.
    harness.scheduler.advance(129600, harness.queue);
    EXPECT_FALSE(store.projects().restoreLocalProject(harness.local));
    EXPECT_TRUE(store.projects().recentlyDeletedProjects().empty());
}

TEST(WorkspaceStoreLifecycle, ThePurgeSparesProjectsBoundToSharedWorkspaces) {
    LifecycleHarness harness;
    auto& store = *harness.store;
    // Local is opened first so that neither of the two projects about to get a deletion date is
    // the active one.
    store.projects().switchProject(harness.local);
    WorkspaceProjectCatalog catalog = servicesOf(store).folder.projectCatalog();
    for (auto& project : catalog.projects) {
        // Both projects get the same deletion date, so the binding of the shared one is what sets
        // them apart when the purge runs.
        if (project.id == harness.shared || project.id == harness.introduction) project.deletedAt = testing::at(0);
    }
    ASSERT_TRUE(store.projects().persistCatalogAndSharedCache(catalog));
    // Ten days are 864000 seconds, far past the window of 129600, so both deletions have expired
    // by now.
    harness.scheduler.advance(10 * 86400, harness.queue);

    store.projects().purgeExpiredDeletedProjects();
    EXPECT_TRUE(harness.listed(harness.shared));
    EXPECT_FALSE(harness.listed(harness.introduction));
}

TEST(WorkspaceStoreLifecycle, DeletionDecisionsAndLookups) {
    LifecycleHarness harness;
    auto& store = *harness.store;
    EXPECT_TRUE(store.projects().canDecideWorkspaceDeletion());
    // While a listing is required and not yet accepted, the store must not decide about deletions;
    // accepting one lifts the block.
    servicesOf(store).account.requireWorkspaceListing(UUID{});
    EXPECT_FALSE(store.projects().canDecideWorkspaceDeletion());
    servicesOf(store).account.acceptWorkspaceListing();
    EXPECT_TRUE(store.projects().canDecideWorkspaceDeletion());

    EXPECT_EQ(ProjectCatalogProjection::localProjectID(store.sharedProjectBindings(), workspaceID), harness.shared);
    EXPECT_FALSE(ProjectCatalogProjection::localProjectID(store.sharedProjectBindings(), newOwner));
    // The workspace is bound and listed but has no deletion date, so there is no deleted lifecycle
    // to report.
    EXPECT_FALSE(ProjectCatalogProjection::deletedLifecycle(store.sharedProjectBindings(), store.sharedWorkspaces(), harness.shared));

    SharedWorkspace deleted;
    deleted.id = workspaceID;
    deleted.deletedAt = testing::at(100);
    deleted.deletedByUserID = newOwner;
    store.setSharedWorkspaces({deleted});
    // The last instant is the end of the window, worked out from the deletion date: 100 plus
    // 129600 gives 129700.
    EXPECT_EQ(ProjectCatalogProjection::deletedLifecycle(store.sharedProjectBindings(), store.sharedWorkspaces(), harness.shared),
              WorkspaceLifecycle::deleted(testing::at(100), newOwner, testing::at(100 + 129600)));
    // No longer switchable while its workspace carries a deletion date.
    store.projects().switchProject(harness.local);
    // The switch is tried from Local, so a refusal shows as Local staying active.
    store.projects().switchProject(harness.shared);
    EXPECT_EQ(store.activeProjectID(), harness.local);
}

}  // namespace workspace_store_lifecycle_tests
}  // namespace dovede
