/*
 * Exercises a SyncSession against a real WorkspaceStore whose server client and sync client are
 * recording fakes, then checks the store, the session's views and the recorded calls. A test first
 * builds an attached session, optionally from bindings already saved in a cache file, and queues
 * the server's answers on the fakes. It then runs its work inside an authorisation window for one
 * user, drained to the end on the harness queue, so the tests never wait on real time. Reconciling
 * accepts a listing, binding relies on that accepted listing, and board commands need a focused
 * shared board as well as a window. Checks made after a window closes look at what outlives it:
 * the last authorised user, the focus, the status and the saved cache.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/stores/WorkspaceServices.hpp"
#include "core/models/sync/SharedWorkspaceCacheEnvelope.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/sync/SyncSession.hpp"
#include "core/sync/ports/SyncSessionPorts.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "support/FakeSharedWorkspaceAPIClient.hpp"
#include "support/FakeSharedWorkspaceSync.hpp"
#include "support/ScratchFolder.hpp"
#include "support/SharedStoreFixture.hpp"
#include "support/StoreTestSupport.hpp"
#include "support/TaskRunning.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

// The headless sync session over a real store: attaching to an account folder, the
// authorisation windows, focus, binding, reconciling and board commands, with a recording
// server client and sync client.
namespace dovede {
namespace sync_session_tests {

using testing::at;
using testing::item;
using testing::runToEnd;

// Parse results are dereferenced unchecked while the namespace's constants are initialised, before
// any test runs, so a literal edited here has to stay a well-formed UUID.
const UUID ann = *UUID::parse("00000000-0000-4000-8000-0000000000a1");
const UUID bob = *UUID::parse("00000000-0000-4000-8000-0000000000b2");
const UUID workspaceA = *UUID::parse("0000000A-0000-4000-8000-000000000001");
// The hex letters matter. The bind test passes the upper-case spelling of this id as a wrong local
// id, and with digits alone both spellings would be equal and the refusal could not be provoked.
const UUID projectA = *UUID::parse("0000000A-0000-4000-8000-0000000000AA");
const UUID projectA2 = *UUID::parse("0000000A-0000-4000-8000-0000000000A2");
const UUID workspaceB = *UUID::parse("0000000B-0000-4000-8000-000000000001");
const UUID projectB = *UUID::parse("0000000B-0000-4000-8000-0000000000BB");
// Plain http is accepted for this loopback address, as the attach in the fixture shows, while the
// same scheme with another host is one of the refused addresses in the first attach test.
const std::string serverAddress = "http://127.0.0.1:8123";

// The project carries the same local id, "local", whatever the arguments. Nothing may rely on it:
// the tests expect local ids to be derived from the server project's own id, as localIDOf does.
SharedWorkspaceProject serverProject(UUID id, UUID workspace, std::string name,
                                     ProjectBoardMode mode = ProjectBoardMode::collective,
                                     std::int64_t latestSequence = 0) {
    return SharedWorkspaceProject(id, workspace, ProjectID("local"), std::move(name), at(0), at(0), latestSequence,
                                  mode);
}

SharedWorkspace listedWorkspace(UUID id, std::string name, std::vector<SharedWorkspaceProject> projects,
                                SharedWorkspaceRole role = SharedWorkspaceRole::member) {
    SharedWorkspace workspace;
    workspace.id = id;
    workspace.name = std::move(name);
    workspace.role = role;
    workspace.projects = std::move(projects);
    return workspace;
}

// The listing most tests use: "Alpha" whose first project is A (then A2), "Beta" with B.
std::vector<SharedWorkspace> standardListing() {
    // The order of the projects and the 7 are both relied on. Only the first project of a
    // workspace can be bound, so "Later" serves as the one that is refused. The 7 differs from the
    // default of 0, which lets tests see that a sequence came from the listing. Beta takes the
    // default role, member, while Alpha is listed as owned.
    return {listedWorkspace(workspaceA, "Alpha",
                            {serverProject(projectA, workspaceA, "Launch", ProjectBoardMode::collective, 7),
                             serverProject(projectA2, workspaceA, "Later")},
                            SharedWorkspaceRole::owner),
            listedWorkspace(workspaceB, "Beta", {serverProject(projectB, workspaceB, "Garden", ProjectBoardMode::personal)})};
}

// The names "W" and "P" match nothing in the standard listing, so a binding that shows "Alpha" and
// "Launch" must have been aligned by a reconcile. The last known server sequence starts at 0.
SharedWorkspaceProjectBinding bindingOf(const UUID& workspace, const UUID& project, std::string localID,
                                        ProjectBoardMode mode = ProjectBoardMode::collective,
                                        SharedWorkspaceRole role = SharedWorkspaceRole::member) {
    return SharedWorkspaceProjectBinding(ProjectID(std::move(localID)), workspace, project, "W", "P", role, 0, mode);
}

// Gives the one local id that binding accepts for a server project. For projectA it is
// "shared.0000000a-0000-4000-8000-0000000000aa"; the comparison is case sensitive, so the
// lower-case form is part of the rule.
std::string localIDOf(const UUID& project) { return "shared." + project.lowercaseString(); }

// A store attached to a scratch account folder through the session, with a recording
// server client (made by the store's factory) and sync client.
struct Attached {
    // Declaration order is also lifetime order. The session is built on ports into the store, so
    // it is declared last and destroyed first, and the harness and the folder outlive both. Moving
    // the session above the store would leave it holding ports into a destroyed store during
    // teardown.
    testing::StoreHarness harness;
    testing::ScratchFolder folder;
    std::shared_ptr<testing::FakeSharedWorkspaceAPIClient> client =
        std::make_shared<testing::FakeSharedWorkspaceAPIClient>();
    std::shared_ptr<testing::FakeSharedWorkspaceSync> sync = std::make_shared<testing::FakeSharedWorkspaceSync>();
    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<SyncSession> session;

    // Bindings have to be on disk before the session attaches, because attaching is what reads
    // them into the store. With an empty list no file is written at all, so the default fixture
    // also covers attaching to a folder that has no cache.
    explicit Attached(std::vector<SharedWorkspaceProjectBinding> cachedBindings = {}) {
        if (!cachedBindings.empty()) {
            auto envelope = SharedWorkspaceCacheEnvelope::empty();
            envelope.bindings = std::move(cachedBindings);
            EXPECT_TRUE(SharedWorkspaceCacheStore(paths().sharedWorkspaceCacheURL()).save(envelope));
        }
        auto configuration = harness.configuration();
        // The factory captures its own copy of the shared pointer, not the fixture, and hands out
        // the same client on each call. An address that gets as far as the factory is therefore
        // visible in client->baseURL(), which is how tests tell whether an attach went through.
        configuration.sharedAPIClientFactory = [client = client](const std::string& baseURL) {
            client->setBaseURL(baseURL);
            return std::shared_ptr<SharedWorkspaceAPIClienting>(client);
        };
        configuration.sharedSync = sync;
        store = harness.make(std::move(configuration));
        session = std::make_unique<SyncSession>(syncSessionPorts(*store));
        // A constructor cannot use the fatal ASSERT macros, since they return from the enclosing
        // function, so a failed attach is recorded here and the test body still runs.
        EXPECT_TRUE(session->attach(paths(), serverAddress));
    }

    WorkspaceRuntimePaths paths() const { return WorkspaceRuntimePaths(folder.path()); }

    // Runs the body inside a window for the user and answers its value.
    template <typename T>
    T window(const UUID& user, std::function<Task<T>(SyncSession&)> body) {
        // The token is derived from the user, for example
        // "token-00000000-0000-4000-8000-0000000000a1" for ann, so a recorded call or an installed
        // session shows for whom the window was opened.
        SyncSessionAuthorization authorization{"token-" + user.lowercaseString(), user};
        auto result = runToEnd(session->withAuthorization<T>(authorization, std::move(body)), harness.queue);
        EXPECT_TRUE(result) << "the window did not finish";
        return *result;
    }
    // Queue a result in client->listWorkspacesResults before calling this. The window is needed
    // because reconciling takes its access token from the session the window installs; without one
    // the outcome is a skip for want of a token.
    SharedRefreshOutcome reconcile(const UUID& user) {
        return window<SharedRefreshOutcome>(
            user, [](SyncSession& s) -> Task<SharedRefreshOutcome> { return s.reconcileSharedBindingsFromServer(); });
    }
    // An empty window: only what opening and closing one does.
    void touch(const UUID& user) {
        window<bool>(user, [](SyncSession&) -> Task<bool> { return answerTrue(); });
    }
    // Window bodies with captures do their work synchronously and return this task instead of
    // being coroutines themselves. A coroutine lambda reaches its captures through the closure
    // object, so a frame that outlives the closure would read freed memory. A static function
    // without parameters has nothing that can dangle.
    static Task<bool> answerTrue() { co_return true; }

    // Reads through a new cache store, so the answer comes from the file and not from the
    // session's memory. A cache that fails to load also yields an empty list, so a test that
    // expects no bindings here could not tell the two apart.
    std::vector<SharedWorkspaceProjectBinding> savedBindings() const {
        auto loaded = SharedWorkspaceCacheStore(paths().sharedWorkspaceCacheURL()).load();
        return loaded ? loaded->bindings : std::vector<SharedWorkspaceProjectBinding>{};
    }
};

// The fixture has already attached once with a good address and a good cache, so there is state to
// lose. The second attach must fail and leave the bindings and the client's address as the first
// one set them.
TEST(SyncSessionAttach, RefusesUnusableAddressesAndUnreadableCachesWithoutChangingTheStore) {
    struct Case {
        const char* name;
        std::string address;
        std::string cacheBytes;  // empty: no cache file
        std::string expectedSentence;
    };
    // The first three addresses fail on their own, with the address quoted in the sentence. The
    // last two pair an acceptable https address with bad cache bytes, so that only the cache can
    // be the cause: one is valid JSON with version 9, the other is not JSON.
    const Case cases[] = {
        {"a bare word", "workspace", "", "The workspace API URL is not usable: \"workspace\"."},
        {"no scheme", "127.0.0.1:8123", "", "The workspace API URL is not usable: \"127.0.0.1:8123\"."},
        {"plain http to another computer", "http://example.com", "",
         "The workspace API URL is not usable: \"http://example.com\"."},
        {"an unknown cache version", "https://example.com", R"({"schemaVersion": 9, "bindings": []})",
         "Shared workspace cache uses an unsupported schema version: 9"},
        {"a damaged cache", "https://example.com", "{not json", "Shared workspace cache could not be read. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Attached attached({bindingOf(workspaceA, projectA, localIDOf(projectA))});
        // The first attach has already read the valid cache, so overwriting the file now affects
        // only the attach under test.
        if (!c.cacheBytes.empty()) testing::writeFile(attached.paths().sharedWorkspaceCacheURL(), c.cacheBytes);
        // A marker: if the refused attach reached the client factory, setBaseURL would replace
        // "kept" with the new address, and the last check would fail.
        attached.client->setBaseURL("kept");
        const auto bindingsBefore = attached.store->sharedProjectBindings();

        const auto attachedAgain = attached.session->attach(attached.paths(), c.address);

        ASSERT_FALSE(attachedAgain);
        // Compared as a prefix because the sentence for a damaged cache goes on after "could not
        // be read. " with details that the test does not fix. On a mismatch the whole sentence is
        // printed.
        EXPECT_TRUE(attachedAgain.error().errorDescription().starts_with(c.expectedSentence))
            << attachedAgain.error().errorDescription();
        EXPECT_EQ(attached.store->sharedProjectBindings(), bindingsBefore);
        EXPECT_EQ(attached.client->baseURL(), "kept");
    }
}

TEST(SyncSessionAttach, TakesTheCachedBindingsAndLeavesNoLocalProjectBehind) {
    Attached empty;
    EXPECT_TRUE(empty.store->sharedProjectBindings().empty()) << "a missing cache file is an empty cache";

    const auto binding = bindingOf(workspaceA, projectA, localIDOf(projectA));
    Attached attached({binding});
    EXPECT_EQ(attached.store->sharedProjectBindings(), std::vector{binding});
    EXPECT_EQ(attached.client->baseURL(), serverAddress);
    // An attached folder serves shared boards only. There is no project repository, project log or
    // attachment blob store, and the projection names no local event log path.
    EXPECT_EQ(servicesOf(*attached.store).folder.projectRepository(), nullptr);
    EXPECT_FALSE(servicesOf(*attached.store).folder.hasProjectLog());
    EXPECT_EQ(attached.store->attachments().attachmentBlobStore(), nullptr);
    // Cached bindings do not count as proof of membership. Until a reconcile succeeds no listing
    // is accepted, and until a first window opens no user is authorised for syncing.
    EXPECT_FALSE(servicesOf(*attached.store).account.hasAcceptedWorkspaceListing());
    EXPECT_FALSE(servicesOf(*attached.store).account.syncAuthorizationUserID());
    EXPECT_FALSE(attached.session->syncSessionProjection().localEventLogPath);
}

TEST(SyncSessionWindow, InstallsTheDriversSessionOnlyForTheBody) {
    Attached attached;
    // Bob's session is loaded first to show two things: ann's window replaces it for the body, and
    // closing the window leaves no session at all instead of putting bob's back.
    servicesOf(*attached.store).account.setLoadedSession(testing::sessionOf(bob, "bob@example.com"));
    const auto seen = attached.window<std::optional<AuthSession>>(ann, [](SyncSession& s) {
        return s.store().account.currentSession(std::nullopt);
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->user.id, ann);
    EXPECT_EQ(seen->tokens.accessToken, "token-" + ann.lowercaseString());
    // The authorisation carries just a token and a user id. The other fields of the installed
    // session are blank or, for the creation time, the Unix epoch, so code running in a window
    // cannot count on an email address or a refresh token.
    EXPECT_EQ(seen->user.email, "");
    EXPECT_EQ(seen->tokens.refreshToken, "");
    EXPECT_EQ(seen->user.createdAt, Instant::fromUnixSeconds(std::int64_t{0}));
    EXPECT_FALSE(servicesOf(*attached.store).account.loadedSession()) << "the session before the window is not restored";
    // The user id outlives the session. It is what lets the next window tell the same user from
    // another one, and what a focus made between windows is credited to.
    EXPECT_EQ(servicesOf(*attached.store).account.syncAuthorizationUserID(), ann);
}

// Sleeps for an hour on the harness scheduler, which the test never advances, so the body stays
// suspended for as long as the test needs. The runtime is taken by value and so lives in the
// coroutine's own frame.
Task<bool> waitForever(WorkspaceStore::Runtime runtime) {
    co_await sleep(runtime.scheduler, runtime.mainQueue, 3600);
    co_return true;
}

TEST(SyncSessionWindow, ACancelledBodyStillRemovesTheSession) {
    Attached attached;
    {
        // The inner block exists to end this task's life early. Leaving it destroys the window
        // while its body is still asleep, and the session has to be removed on that path just as
        // it is when a body finishes.
        auto window = attached.session->withAuthorization<bool>(
            SyncSessionAuthorization{"t", ann}, [&](SyncSession&) { return waitForever(attached.store->runtime()); });
        window.start();
        // Runs the window up to the sleep and then returns, because the pending sleep is waiting
        // on the scheduler and leaves nothing ready on the queue.
        attached.harness.queue.runUntilIdle();
        ASSERT_TRUE(servicesOf(*attached.store).account.loadedSession()) << "the session stays while the body waits";
    }
    EXPECT_FALSE(servicesOf(*attached.store).account.loadedSession());
}

TEST(SyncSessionWindow, AnotherUserForgetsTheListingStatusAndFocusedBoard) {
    const auto binding = bindingOf(workspaceA, projectA, localIDOf(projectA));
    Attached attached({binding});
    attached.client->listWorkspacesResults = {standardListing(), standardListing()};
    // The reconcile and the focus that follow give the user change something to forget: an
    // accepted listing, a recorded success and a focused board. Without them the checks after
    // bob's window would pass on untouched defaults.
    ASSERT_EQ(attached.reconcile(ann), SharedRefreshOutcome::refreshed());
    attached.window<bool>(ann, [&](SyncSession& s) {
        s.focusSharedProject(binding);
        return Attached::answerTrue();
    });
    attached.store->setLastError("Something earlier");
    const auto revision = servicesOf(*attached.store).account.availabilityRequestRevision();

    // The control case: a second window for the same user must disturb nothing, which shows that
    // the losses below come from the change of user and not from opening a window.
    attached.touch(ann);
    EXPECT_EQ(attached.store->activeProjectID(), binding.localProjectID) << "the same user keeps the focus";
    EXPECT_TRUE(servicesOf(*attached.store).account.hasAcceptedWorkspaceListing());
    EXPECT_EQ(attached.store->lastError(), "Something earlier");

    attached.touch(bob);
    // "project.momentum" is the active project once no shared board is focused, so this checks
    // that the focus was released and not moved to another shared board.
    EXPECT_EQ(attached.store->activeProjectID(), ProjectID("project.momentum"));
    EXPECT_FALSE(attached.session->sharedBoardLoadedFor());
    EXPECT_TRUE(attached.store->sharedWorkspaces().empty());
    EXPECT_FALSE(servicesOf(*attached.store).account.hasAcceptedWorkspaceListing());
    // One change of user raises the revision by exactly one. The count was taken after ann's
    // reconcile and focus, and her second window lies in between, so this also shows that the
    // repeated window did not raise it.
    EXPECT_EQ(servicesOf(*attached.store).account.availabilityRequestRevision(), revision + 1);
    EXPECT_EQ(attached.session->syncStatus(), WorkspaceSyncStatus{});
    EXPECT_FALSE(attached.store->lastError());
}

TEST(SyncSessionWindow, TheFirstWindowReleasesABoardFocusedForNobody) {
    const auto binding = bindingOf(workspaceA, projectA, localIDOf(projectA));
    Attached attached({binding});
    attached.session->focusSharedProject(binding);  // outside any window: loaded for nobody
    ASSERT_EQ(attached.store->activeProjectID(), binding.localProjectID);
    // A board loaded for nobody belongs to nobody, ann included. That is why her first window
    // counts as a change of user and releases it, although no other user was ever authorised.
    EXPECT_TRUE(attached.session->sharedBoardBelongs(ann) == false);

    attached.touch(ann);
    EXPECT_EQ(attached.store->activeProjectID(), ProjectID("project.momentum"));
    EXPECT_TRUE(attached.session->sharedBoardBelongs(bob)) << "any user owns a board when none is shared";
}

TEST(SyncSessionFocus, FocusEmptiesTheBoardAndStartsANewScope) {
    const auto binding = bindingOf(workspaceA, projectA, localIDOf(projectA));
    Attached attached({binding});
    // Puts a task on the board beforehand so that the emptying done by the focus can be seen; a
    // new store's board might pass the check without it.
    attached.store->setSnapshot([] {
        WorkspaceSnapshot snapshot;
        snapshot.workItems.emplace(WorkItemID("t"), item("t"));
        return snapshot;
    }());
    // Focusing another project has to move the account scope on, so that work begun under the old
    // scope can be recognised as out of date. The reconcile test shows the effect: a listing that
    // arrives after a change of scope is dropped.
    const auto generation = servicesOf(*attached.store).account.accountScopeGeneration();

    attached.window<bool>(ann, [&](SyncSession& s) {
        s.focusSharedProject(binding);
        return Attached::answerTrue();
    });
    EXPECT_EQ(attached.store->activeProjectID(), binding.localProjectID);
    EXPECT_TRUE(attached.store->snapshot().workItems.empty());
    EXPECT_GT(servicesOf(*attached.store).account.accountScopeGeneration(), generation);
    EXPECT_EQ(attached.session->sharedBoardLoadedFor(), ann);
    EXPECT_TRUE(attached.session->sharedBoardBelongs(ann));
    EXPECT_FALSE(attached.session->sharedBoardBelongs(bob));

    // Focusing the project already active only says for whom it is loaded.
    attached.store->setSnapshot([] {
        WorkspaceSnapshot snapshot;
        snapshot.workItems.emplace(WorkItemID("kept"), item("kept"));
        return snapshot;
    }());
    // Read again here because the first focus has already raised it. Focusing the active project
    // must leave the number equal, not merely no lower, and must keep the "kept" task: repeating a
    // focus is not a reload.
    const auto focusedGeneration = servicesOf(*attached.store).account.accountScopeGeneration();
    attached.session->focusSharedProject(binding);
    EXPECT_TRUE(attached.store->snapshot().workItems.contains(WorkItemID("kept")));
    EXPECT_EQ(servicesOf(*attached.store).account.accountScopeGeneration(), focusedGeneration);
    EXPECT_EQ(attached.session->sharedBoardLoadedFor(), ann) << "the last authorised user stays after the window";
}

TEST(SyncSessionViews, AnswerNothingWithoutAFocusedBoardAndDescribeAFocusedOne) {
    const auto collective = bindingOf(workspaceA, projectA, localIDOf(projectA), ProjectBoardMode::collective,
                                      SharedWorkspaceRole::owner);
    const auto personal = bindingOf(workspaceB, projectB, localIDOf(projectB), ProjectBoardMode::personal);
    Attached attached({collective, personal});
    EXPECT_FALSE(attached.session->sharedBoardContext());
    EXPECT_FALSE(attached.session->sharedBoardAvailableCount());
    EXPECT_FALSE(attached.session->activeSharedRosterProjection());
    EXPECT_EQ(attached.session->sharedBinding(personal.localProjectID), personal);
    EXPECT_FALSE(attached.session->sharedBinding(ProjectID("shared.unknown")));

    // Both focuses in this test happen outside a window, so the views have to answer from the
    // binding and the store, with no signed-in viewer.
    attached.session->focusSharedProject(personal);
    const auto personalContext = attached.session->sharedBoardContext();
    ASSERT_TRUE(personalContext) << "a personal shared board still has a context";
    EXPECT_FALSE(personalContext->viewerIsProjectOwner);
    EXPECT_TRUE(personalContext->responsibilities.empty());
    // No value and zero mean different things. A personal board has no count of available tasks,
    // so the answer is empty; the collective board below has a count, which is 0 because its board
    // is empty.
    EXPECT_FALSE(attached.session->sharedBoardAvailableCount());

    attached.session->focusSharedProject(collective);
    const auto context = attached.session->sharedBoardContext();
    ASSERT_TRUE(context);
    // Ownership comes from the role in the binding, since the next check shows that no viewer is
    // known at this point. The personal binding has the default member role and so answers false
    // above.
    EXPECT_TRUE(context->viewerIsProjectOwner);
    EXPECT_FALSE(context->viewerUserID) << "no session outside a window";
    EXPECT_EQ(attached.session->sharedBoardAvailableCount(), 0);
    EXPECT_EQ(attached.session->activeSharedRosterProjection()->projectID, collective.localProjectID);
}

TEST(SyncSessionProjection, ReportsBindingsUnboundProjectsAndSwitchability) {
    const auto boundA = bindingOf(workspaceA, projectA, localIDOf(projectA));
    // Bound under another local id: the server project is never offered again.
    const auto boundBElsewhere = bindingOf(workspaceB, projectB, "shared.somewhere-else", ProjectBoardMode::personal);
    Attached attached({boundA});

    auto before = attached.session->syncSessionProjection();
    ASSERT_EQ(before.projects.size(), 1u);
    EXPECT_FALSE(before.projects[0].isSwitchable) << "no listing accepted yet";
    EXPECT_FALSE(before.activeProjectID);
    EXPECT_EQ(before.cadence, SyncCadenceProjection{});

    auto listing = standardListing();
    // A workspace without projects has no first project to offer. It must add nothing to the
    // unbound list and must not upset the projection: of the three workspaces, Alpha's first
    // project is bound, Beta offers projectB and this one offers none.
    listing.push_back(listedWorkspace(*UUID::parse("0000000C-0000-4000-8000-000000000001"), "Empty", {}));
    attached.client->listWorkspacesResults = {listing};
    ASSERT_EQ(attached.reconcile(ann), SharedRefreshOutcome::refreshed());

    auto after = attached.session->syncSessionProjection();
    ASSERT_EQ(after.projects.size(), 1u);
    EXPECT_EQ(after.projects[0].isSwitchable, true);
    EXPECT_EQ(after.projects[0].workspaceName, "Alpha") << "names follow the listing";
    ASSERT_EQ(after.unboundProjects.size(), 1u) << "only Beta's first project; Alpha's first is bound";
    EXPECT_EQ(after.unboundProjects[0].id, ProjectID(localIDOf(projectB)));
    EXPECT_EQ(after.unboundProjects[0].workspaceName, "Beta");

    // Set straight into the store to reach a state that binding would refuse, as its local id is
    // not the derived one. The projection must match on the server project, since a match on the
    // local id would still offer projectB.
    attached.store->setSharedProjectBindings({boundA, boundBElsewhere});
    EXPECT_TRUE(attached.session->syncSessionProjection().unboundProjects.empty());

    attached.window<bool>(ann, [&](SyncSession& s) {
        s.focusSharedProject(boundA);
        return Attached::answerTrue();
    });
    auto focused = attached.session->syncSessionProjection();
    EXPECT_EQ(focused.activeProjectID, boundA.localProjectID);
    // The 7 is the latest sequence of "Launch" in the listing; the binding was cached with 0, so
    // the number cannot have come from the cache file.
    EXPECT_EQ(focused.serverLatestSequence, 7);
    EXPECT_EQ(focused.availableCount, 0);
}

TEST(SyncSessionReconcile, SkipsFailsOrAcceptsTheListing) {
    // Without a client: skipped, and the next refresh is armed.
    {
        // Built without the shared fixture because that one installs a client factory. A plain
        // harness store leaves the session with no client, and it is never attached.
        testing::StoreHarness harness;
        auto store = harness.make();
        SyncSession session(syncSessionPorts(*store));
        auto outcome = runToEnd(session.withAuthorization<SharedRefreshOutcome>(
                                    SyncSessionAuthorization{"t", ann},
                                    [](SyncSession& s) { return s.reconcileSharedBindingsFromServer(); }),
                                harness.queue);
        EXPECT_EQ(outcome, SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient));
        ASSERT_TRUE(session.syncStatus().lastSkip);
        EXPECT_EQ(session.syncStatus().lastSkip->reason, SyncRefreshSkipReason::noClient);
        EXPECT_TRUE(session.syncStatus().pendingRefreshArmed);
    }
    // Outside a window there is no session to take a token from.
    {
        Attached attached;
        auto outcome = runToEnd(attached.session->reconcileSharedBindingsFromServer(), attached.harness.queue);
        EXPECT_EQ(outcome, SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noToken));
        // The token is checked before anything is sent, so a skip for want of a token costs no
        // request.
        EXPECT_TRUE(attached.client->calls.empty());
    }
    // Refused credentials: failed, with the server's sentence in both places.
    {
        Attached attached;
        attached.client->listWorkspacesResults = {
            std::unexpected(SharedWorkspaceAPIError::server(401, "Your session has expired."))};
        EXPECT_EQ(attached.reconcile(ann), SharedRefreshOutcome::failed());
        ASSERT_TRUE(attached.session->syncStatus().lastError);
        EXPECT_EQ(attached.session->syncStatus().lastError->kind, SyncRefreshErrorKind::authorizationRejected);
        EXPECT_EQ(attached.store->lastError(), attached.session->syncStatus().lastError->message);
        EXPECT_FALSE(servicesOf(*attached.store).account.hasAcceptedWorkspaceListing());
        // Exactly one call: refused credentials are not tried again within the same reconcile. The
        // recorded token also shows that the request used the window's session.
        ASSERT_EQ(attached.client->calls.size(), 1u);
        EXPECT_EQ(attached.client->calls[0].accessToken, "token-" + ann.lowercaseString());
    }
    // A change of scope while the listing is on its way drops it quietly.
    {
        Attached attached;
        attached.client->listWorkspacesResults = {standardListing()};
        // The hook runs while the listing request is in progress. Resetting the agent presentation
        // changes the account scope at that moment, so the answer arrives for a scope that no
        // longer holds.
        attached.client->whileListing = [&] { attached.store->agents().resetAgentPresentation(); };
        EXPECT_EQ(attached.reconcile(ann), SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled));
        EXPECT_TRUE(attached.store->sharedWorkspaces().empty());
        // Unlike the skip for want of a client, this one leaves no trace in the status: no last
        // skip, no error and no success.
        EXPECT_EQ(attached.session->syncStatus(), WorkspaceSyncStatus{});
    }
}

TEST(SyncSessionReconcile, AlignsTheBindingsAndRecordsSuccessOnlyWithoutAnActiveSharedBoard) {
    // The cached binding disagrees with the listing in its names, board mode, role and sequence,
    // so the checks below can see each of these being corrected.
    auto stale = bindingOf(workspaceA, projectA, localIDOf(projectA), ProjectBoardMode::personal);
    stale.lastServerSequence = 40;  // above the server's latest (7)
    Attached attached({stale});
    attached.client->listWorkspacesResults = {standardListing(), standardListing()};

    ASSERT_EQ(attached.reconcile(ann), SharedRefreshOutcome::refreshed());
    const auto aligned = attached.store->sharedProjectBindings().at(0);
    EXPECT_EQ(aligned.workspaceName, "Alpha");
    EXPECT_EQ(aligned.projectName, "Launch");
    EXPECT_EQ(aligned.boardMode, ProjectBoardMode::collective);
    EXPECT_EQ(aligned.role, SharedWorkspaceRole::owner);
    // A sequence of 40 is beyond anything the server has issued, so it is brought down to the
    // server's latest, 7. Kept at 40, it would claim events that do not exist yet.
    EXPECT_EQ(aligned.lastServerSequence, 7);
    // The aligned bindings are written to the cache as well as to the store, so the next attach
    // starts from the corrected values.
    EXPECT_EQ(attached.savedBindings(), attached.store->sharedProjectBindings());
    EXPECT_TRUE(attached.session->syncStatus().lastSuccessfulRefreshAt);

    // With a shared board focused, success leaves the status and the error as they were.
    attached.window<bool>(ann, [&](SyncSession& s) {
        s.focusSharedProject(aligned);
        return Attached::answerTrue();
    });
    attached.store->setLastError("Kept");
    const auto status = attached.session->syncStatus();
    // Moves the clock on so that a success recorded by the second reconcile would carry a later
    // time. Without this step the old and new status could be equal by chance and the comparison
    // would prove nothing.
    attached.harness.scheduler.advance(60);
    ASSERT_EQ(attached.reconcile(ann), SharedRefreshOutcome::refreshed());
    EXPECT_EQ(attached.session->syncStatus(), status);
    EXPECT_EQ(attached.store->lastError(), "Kept");
}

TEST(SyncSessionBind, AnswersEveryRefusalWithItsSentence) {
    const std::string expectedA = localIDOf(projectA);
    struct Case {
        const char* name;
        bool reconciled;
        std::vector<SharedWorkspaceProjectBinding> bindings;
        UUID workspace;
        UUID project;
        std::string localID;
        SharedProjectBindOutcome expected;
    };
    const UUID strangerWorkspace = *UUID::parse("0000000F-0000-4000-8000-000000000001");
    // Each row breaks one condition. The last three differ in what the existing binding shares
    // with the request: the server project alone, the local id alone, or both. Only the last is
    // harmless and answers that the project is already bound; the other two would give one project
    // two local ids or one local id two projects.
    const Case cases[] = {
        {"before any listing", false, {}, workspaceA, projectA, expectedA,
         SharedProjectBindOutcome::notReconciled("This session has not loaded the account's membership yet. Send "
                                                 "\"syncReconcile\", then send this again.")},
        {"a workspace the listing lacks", true, {}, strangerWorkspace, projectA, expectedA,
         SharedProjectBindOutcome::refused("This account is not a member of any shared workspace with that id.")},
        {"a later project of the workspace", true, {}, workspaceA, projectA2, localIDOf(projectA2),
         SharedProjectBindOutcome::refused("No bindable project with that id is in shared workspace \"Alpha\".")},
        {"an upper-case local id", true, {}, workspaceA, projectA, "shared." + projectA.uuidString(),
         SharedProjectBindOutcome::refused("The local project id for this shared project is \"" + expectedA +
                                           "\", not \"shared." + projectA.uuidString() + "\".")},
        {"the server project bound elsewhere", true, {bindingOf(workspaceA, projectA, "shared.elsewhere")},
         workspaceA, projectA, expectedA,
         SharedProjectBindOutcome::refused("This shared project is already bound to \"shared.elsewhere\".")},
        {"the local id taken", true, {bindingOf(workspaceB, projectB, expectedA)}, workspaceA, projectA, expectedA,
         SharedProjectBindOutcome::refused("Local project \"" + expectedA +
                                           "\" is already bound to a different shared project.")},
        {"exactly this binding already", true, {bindingOf(workspaceA, projectA, expectedA)}, workspaceA, projectA,
         expectedA, SharedProjectBindOutcome::alreadyBound()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Attached attached(c.bindings);
        if (c.reconciled) {
            attached.client->listWorkspacesResults = {standardListing()};
            ASSERT_EQ(attached.reconcile(ann), SharedRefreshOutcome::refreshed());
        }
        // Taken after the reconcile, because that already rewrites the cached bindings, for
        // example "W" to "Alpha". A copy from before it would differ even when the bind changes
        // nothing.
        const auto before = attached.store->sharedProjectBindings();
        // Binding is a plain call made outside a window. It sends no request and judges by the
        // listing accepted earlier, which is why a session that has not reconciled is told to do
        // so first.
        EXPECT_EQ(attached.session->bindSharedProject(c.workspace, c.project, ProjectID(c.localID)), c.expected);
        EXPECT_EQ(attached.store->sharedProjectBindings(), before) << "only a new binding changes anything";
    }
}

TEST(SyncSessionBind, BindsOnceFromTheListingAndKeepsTheBindingsWhenSavingFails) {
    Attached attached;
    attached.client->listWorkspacesResults = {standardListing()};
    ASSERT_EQ(attached.reconcile(ann), SharedRefreshOutcome::refreshed());
    const ProjectID localID(localIDOf(projectA));

    EXPECT_EQ(attached.session->bindSharedProject(workspaceA, projectA, localID), SharedProjectBindOutcome::bound());
    // Names, role and board mode are copied from the listing, but the sequence is 0 and not the
    // listed 7: a new binding has not received any of the project's events yet.
    const SharedWorkspaceProjectBinding expected(localID, workspaceA, projectA, "Alpha", "Launch",
                                                 SharedWorkspaceRole::owner, 0, ProjectBoardMode::collective);
    EXPECT_EQ(attached.store->sharedProjectBindings(), std::vector{expected});
    EXPECT_EQ(attached.savedBindings(), std::vector{expected});
    EXPECT_EQ(attached.session->bindSharedProject(workspaceA, projectA, localID),
              SharedProjectBindOutcome::alreadyBound());

    // A cache that cannot be written: the folder holding it is a file.
    const auto cacheURL = attached.paths().sharedWorkspaceCacheURL();
    std::filesystem::remove(cacheURL);
    // Turns the cache path itself into a directory with a child in it. The file had to be removed
    // first, and a directory that is not empty cannot be opened for writing or replaced by
    // renaming a file over it, so the save is bound to fail.
    std::filesystem::create_directories(cacheURL / "blocked");
    const auto outcome = attached.session->bindSharedProject(workspaceB, projectB, ProjectID(localIDOf(projectB)));
    ASSERT_TRUE(std::holds_alternative<SharedProjectBindOutcome::Failed>(outcome.value));
    // The store must not run ahead of the file. If the Beta binding stayed in memory after the
    // failed save, it would vanish at the next attach although the caller was told that binding
    // failed.
    EXPECT_EQ(attached.store->sharedProjectBindings(), std::vector{expected});
}

// --- Board commands, on a focused collective board held partly by the viewer.

struct FocusedBoard : Attached {
    // Taken from the store once the base part has attached, so it is the binding as read back from
    // the cache. The base class is constructed before this member, which is what makes front()
    // valid here.
    const SharedWorkspaceProjectBinding binding;

    explicit FocusedBoard(SharedWorkspaceRole role = SharedWorkspaceRole::member,
                          ProjectBoardMode mode = ProjectBoardMode::collective)
        : Attached({bindingOf(workspaceA, projectA, localIDOf(projectA), mode, role)}),
          binding(store->sharedProjectBindings().front()) {
        // Focused for the viewer, so the viewer's windows keep it.
        window<bool>(ann, [this](SyncSession& s) {
            s.focusSharedProject(binding);
            return Attached::answerTrue();
        });
        // Has to come after the focus, which empties the board. Set any earlier, these tasks would
        // be gone before the test began.
        WorkspaceSnapshot snapshot;
        for (const char* id : {"mine", "theirs", "open", "done1", "done2"}) {
            // Marks "theirs", "done1" and "done2" complete; "mine" is set to complete just after
            // the loop, so "open" is the only task left in the backlog.
            const bool done = std::string(id).starts_with("done") || std::string(id) == "theirs";
            snapshot.workItems.emplace(WorkItemID(id), item(id, done ? WorkStatus::complete : WorkStatus::backlog));
        }
        snapshot.workItems[WorkItemID("mine")].status = WorkStatus::complete;
        store->setSnapshot(snapshot);
        // Ann holds "mine", bob holds "theirs" and "open" is held by nobody. "done1" and "done2"
        // get no entry on purpose: they are the tasks whose responsibility is not known, which is
        // a different answer from unclaimed.
        TaskResponsibilityState state;
        const auto claimed = [](UUID who) { return TaskResponsibility::claimed(who); };
        state.lifecycles.emplace(WorkItemID("mine"),
                                 TaskResponsibilityState::Lifecycle::active(claimed(ann), WorkStatus::complete));
        state.lifecycles.emplace(WorkItemID("theirs"),
                                 TaskResponsibilityState::Lifecycle::active(claimed(bob), WorkStatus::complete));
        state.lifecycles.emplace(WorkItemID("open"), TaskResponsibilityState::Lifecycle::active(
                                                         TaskResponsibility::unclaimed(), WorkStatus::backlog));
        state.didLoadWorkspace = true;
        store->sharedBoard().setSharedTaskResponsibilityState(state);
    }

    // Runs as ann, for whom the board was focused. A window for another user would release the
    // focus before the command was looked at.
    SharedBoardCommandOutcome submit(WorkspaceCommand command) {
        return window<SharedBoardCommandOutcome>(ann, [command](SyncSession& s) {
            return s.submitSharedBoardCommand(command);
        });
    }
    CompletedClear::Prediction predict(const char* id) {
        return window<CompletedClear::Prediction>(ann, [id](SyncSession& s) { return predicted(s, WorkItemID(id)); });
    }
    // The prediction is an ordinary call, but a window body has to return a task, so this
    // coroutine wraps it. The id is taken by value because the caller's temporary is gone by the
    // time the body may run.
    static Task<CompletedClear::Prediction> predicted(SyncSession& s, WorkItemID id) {
        co_return s.completedDeletePrediction(id);
    }
};

TEST(SyncSessionBoard, PredictsWhoMayDeleteACompletedTask) {
    const auto refused = CompletedClear::Prediction::refused(
        "Only the claimant or project owner can delete this completed task.");
    struct Case {
        const char* name;
        SharedWorkspaceRole role;
        ProjectBoardMode mode;
        const char* task;
        CompletedClear::Prediction expected;
    };
    // For a member on a collective board the responsibility decides: own claim allowed, another's
    // claim or none refused, no record unknown. The owner's role and a personal board both lift
    // that rule, which the "theirs" task shows by turning from refused to allowed.
    const Case cases[] = {
        {"my claimed task", SharedWorkspaceRole::member, ProjectBoardMode::collective, "mine",
         CompletedClear::Prediction::allowed()},
        {"a teammate's task", SharedWorkspaceRole::member, ProjectBoardMode::collective, "theirs", refused},
        {"an unclaimed task", SharedWorkspaceRole::member, ProjectBoardMode::collective, "open", refused},
        {"a task without known responsibility", SharedWorkspaceRole::member, ProjectBoardMode::collective, "done1",
         CompletedClear::Prediction::unknown()},
        {"the project owner", SharedWorkspaceRole::owner, ProjectBoardMode::collective, "theirs",
         CompletedClear::Prediction::allowed()},
        {"a personal board", SharedWorkspaceRole::member, ProjectBoardMode::personal, "theirs",
         CompletedClear::Prediction::allowed()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FocusedBoard board(c.role, c.mode);
        EXPECT_EQ(board.predict(c.task), c.expected);
    }
    FocusedBoard board;
    // The task is ann's and she was the last authorised user, yet the answer is unknown. The
    // prediction needs a current session, and the remembered user id does not replace one.
    EXPECT_EQ(board.session->completedDeletePrediction(WorkItemID("mine")), CompletedClear::Prediction::unknown())
        << "no session outside a window";
}

TEST(SyncSessionBoard, SubmitsThroughTheSharedWriteQueueOrRefusesHere) {
    FocusedBoard board;
    // "open" is unclaimed, so the local rules let ann claim it and the command reaches the write
    // queue.
    const WorkspaceCommand claim = WorkspaceCommand::ClaimWorkItem{WorkspaceCommandID("c1"), WorkItemID("open")};
    EXPECT_EQ(board.submit(claim), SharedBoardCommandOutcome::applied());
    ASSERT_EQ(board.sync->writes.size(), 1u);
    EXPECT_EQ(board.sync->writes[0].command, claim);
    EXPECT_EQ(board.sync->writes[0].kind, SharedWriteKind::gesture);

    // Moving a teammate's task is refused here, and nothing is sent.
    const WorkspaceCommand move =
        WorkspaceCommand::MoveItemToLane{WorkspaceCommandID("c2"), WorkItemID("theirs"), WorkLane::backlog};
    const auto refused = board.submit(move);
    ASSERT_TRUE(std::holds_alternative<SharedBoardCommandOutcome::Refused>(refused.value));
    // A local refusal is reported twice, in the outcome and in the store's last error, with the
    // same sentence. The count of writes stays at the one left by the claim.
    EXPECT_EQ(board.store->lastError(), std::get<SharedBoardCommandOutcome::Refused>(refused.value).message);
    EXPECT_EQ(board.sync->writes.size(), 1u);

    // A write that does not land fails with the write path's sentence.
    board.sync->lands = false;
    // The sentence is set by hand because a failed write is explained by the store's last error,
    // and this fake only reports that the write did not land. It survives into the next window
    // because that one is for the same user.
    board.store->setLastError("The server could not be reached.");
    EXPECT_EQ(board.submit(claim), SharedBoardCommandOutcome::failed("The server could not be reached."));
}

// How a write ended becomes the command's outcome: a refusal the server noted for the
// command carries its rule code (none for a command the server found invalid), the write
// path's own refusal stays a plain refusal, a write that did not land fails; the note is
// taken with the answer whatever it was.
TEST(SyncSessionBoard, AnswersHowTheWriteEndedAndWhoRefusedIt) {
    using Outcome = SharedBoardCommandOutcome;
    using Noted = std::optional<std::optional<RuleRefusalCode>>;
    const WorkspaceCommand claim = WorkspaceCommand::ClaimWorkItem{WorkspaceCommandID("c1"), WorkItemID("open")};
    // Ann holds "mine", so the local rules let this move through and the outcome depends on the
    // write's result alone.
    const WorkspaceCommand move =
        WorkspaceCommand::MoveItem{WorkspaceCommandID("c2"), WorkItemID("mine"), WorkStatus::backlog};
    struct Case {
        const char* name;
        WorkspaceCommand command;
        SharedWriteResult result;
        // Two levels of absence. An empty outer value means that the server noted nothing; an
        // outer value holding an empty inner one means that the server refused the command without
        // naming a rule. Collapsing them would turn "found invalid by the server" into a refusal
        // made on the way.
        Noted noted;
        Outcome expected;
    };
    // The last row sets a note and a failed write against each other. The failure wins: a refusal
    // noted earlier says nothing about a write that never landed.
    const Case cases[] = {
        {"landed", claim, SharedWriteResult::landed(), std::nullopt, Outcome::applied()},
        {"refused on the way, after catching up", claim, SharedWriteResult::refused("This task has just been taken."),
         std::nullopt, Outcome::refused("This task has just been taken.")},
        {"refused by a rule of the server", claim, SharedWriteResult::refused("Someone else has claimed this task."),
         Noted(RuleRefusalCode::taskAlreadyClaimed),
         Outcome::refusedByServer(RuleRefusalCode::taskAlreadyClaimed, "Someone else has claimed this task.")},
        {"found invalid by the server", move, SharedWriteResult::refused("The change was not valid."),
         Noted(std::optional<RuleRefusalCode>()), Outcome::refusedByServer(std::nullopt, "The change was not valid.")},
        {"not landed", move, SharedWriteResult::notLanded("The server could not be reached."), std::nullopt,
         Outcome::failed("The server could not be reached.")},
        {"not landed after an earlier refusal", move, SharedWriteResult::notLanded("The server could not be reached."),
         Noted(RuleRefusalCode::taskClaimRequired), Outcome::failed("The server could not be reached.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FocusedBoard board;
        board.sync->results = {c.result};
        // Filed under the command's own id before submitting, so that it is there when the write's
        // result is judged.
        if (c.noted) board.store->sync().noteSharedServerRefusal(c.command.id(), *c.noted);
        EXPECT_EQ(board.submit(c.command), c.expected);
        ASSERT_EQ(board.sync->writes.size(), 1u);
        EXPECT_EQ(board.sync->writes[0].command, c.command);
        EXPECT_EQ(board.sync->writes[0].kind, SharedWriteKind::gesture);
        // The note is removed even when the outcome did not use it. Left behind, it could be taken
        // for the answer to a later write with the same id.
        EXPECT_FALSE(board.store->sync().sharedServerRefusals().contains(c.command.id()));
    }
}

TEST(SyncSessionBoard, ClearsCompletedTasksOneDeleteAtATimeAndJudgesThemTogether) {
    // All allowed (the owner), and more than one request's worth: exactly ten deletes.
    {
        FocusedBoard board(SharedWorkspaceRole::owner);
        WorkspaceSnapshot snapshot;
        for (int n = 0; n < 15; ++n) {
            const std::string id = "done." + std::to_string(n);
            snapshot.workItems.emplace(WorkItemID(id), item(id, WorkStatus::complete));
        }
        // Replaces the fixture's tasks with fifteen completed ones. They have no responsibility
        // entries, which does not matter here because the owner may delete any completed task.
        board.store->setSnapshot(snapshot);
        const WorkspaceCommandID clearing("clear.1");
        EXPECT_EQ(board.submit(WorkspaceCommand::ClearCompletedWorkItems{clearing}), SharedBoardCommandOutcome::applied());
        // Ten of the fifteen are sent and the other five are left on the board, yet the clear
        // still counts as applied.
        ASSERT_EQ(board.sync->writes.size(), 10u);
        for (const auto& write : board.sync->writes) {
            const auto* deletion = std::get_if<WorkspaceCommand::DeleteCompletedWorkItem>(&write.command.value);
            ASSERT_TRUE(deletion);
            // The id of each delete is computed from the clear's id and the task's id. The same
            // clear and task thus give the same id again, which is how a refusal noted by the
            // server is matched to its delete.
            EXPECT_EQ(deletion->commandID, CompletedClear::itemCommandID(clearing, deletion->itemID));
        }
    }
    // A member: the teammate's and the unclaimed task are refused here; with every send
    // failing, the clear fails with the first failure's sentence.
    {
        FocusedBoard board;
        board.sync->lands = false;
        board.store->setLastError("Offline.");
        // The clear mixes a local refusal of "theirs" with sends that fail, and the failure
        // decides the outcome.
        EXPECT_EQ(board.submit(WorkspaceCommand::ClearCompletedWorkItems{WorkspaceCommandID("clear.2")}),
                  SharedBoardCommandOutcome::failed("Offline."));
        for (const auto& write : board.sync->writes) {
            const auto& deleted = std::get<WorkspaceCommand::DeleteCompletedWorkItem>(write.command.value).itemID;
            EXPECT_NE(deleted, WorkItemID("theirs"));
        }
    }
    // Only tasks refused here: refused with the first refusal, which lands in `lastError`.
    {
        FocusedBoard board;
        // Leaves bob's task as the only completed one. The responsibility entries set by the
        // fixture still name him as its holder, so nothing in this clear can be sent.
        WorkspaceSnapshot snapshot;
        snapshot.workItems.emplace(WorkItemID("theirs"), item("theirs", WorkStatus::complete));
        board.store->setSnapshot(snapshot);
        const auto outcome = board.submit(WorkspaceCommand::ClearCompletedWorkItems{WorkspaceCommandID("clear.3")});
        EXPECT_EQ(outcome, SharedBoardCommandOutcome::refused(
                               "Only the claimant or project owner can delete this completed task."));
        EXPECT_EQ(board.store->lastError(), "Only the claimant or project owner can delete this completed task.");
        EXPECT_TRUE(board.sync->writes.empty());
    }
}

TEST(SyncSessionBoard, AClearTheServerRefusedWhollyIsJudgedAfterFetchingWhatItCaused) {
    struct Case {
        const char* name;
        std::function<void(FocusedBoard&)> server;
        std::function<bool(const SharedBoardCommandOutcome&, const WorkspaceStore&)> expected;
    };
    // Removes the task at the moment the client is asked for events, as if the fetch had brought
    // news of its deletion. The hook keeps a reference to the board, which lives until the end of
    // the loop's round.
    const auto gone = [](FocusedBoard& board) {
        board.client->onListEvents = [&board] {
            auto snapshot = board.store->snapshot();
            snapshot.workItems.erase(WorkItemID("done1"));
            board.store->setSnapshot(std::move(snapshot));
        };
    };
    // The same refused delete ends in three ways, depending on the fetch. Applied if the task has
    // gone, since nothing is left to clear; refused if it is still there, with the sentence also
    // in the last error; failed if the fetch itself fails, with the sync status's message.
    const std::vector<Case> cases{
        {"the task is gone after all", gone,
         [](const SharedBoardCommandOutcome& outcome, const WorkspaceStore&) {
             return outcome == SharedBoardCommandOutcome::applied();
         }},
        {"the task is still there", [](FocusedBoard&) {},
         [](const SharedBoardCommandOutcome& outcome, const WorkspaceStore& store) {
             const auto* refused = std::get_if<SharedBoardCommandOutcome::Refused>(&outcome.value);
             return refused && store.lastError() == refused->message;
         }},
        {"the fetch fails",
         [](FocusedBoard& board) {
             board.client->listEventsResults = {std::unexpected(SharedWorkspaceAPIError::server(500, "Down."))};
         },
         [](const SharedBoardCommandOutcome& outcome, const WorkspaceStore& store) {
             const auto* failed = std::get_if<SharedBoardCommandOutcome::Failed>(&outcome.value);
             return failed && store.sync().syncStatus().lastError && failed->message == store.sync().syncStatus().lastError->message;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FocusedBoard board(SharedWorkspaceRole::owner);
        board.store->agents().setAgentBoardAcquiredProjectID(board.binding.localProjectID);
        WorkspaceSnapshot snapshot;
        snapshot.workItems.emplace(WorkItemID("done1"), item("done1", WorkStatus::complete));
        board.store->setSnapshot(snapshot);
        const WorkspaceCommandID clearing("clear.server");
        // Uses the id that the clear will compute for this task's delete. A note under the clear's
        // own id would not be matched to the write.
        board.store->sync().noteSharedServerRefusal(CompletedClear::itemCommandID(clearing, WorkItemID("done1")),
                                             RuleRefusalCode::taskClaimRequired);
        board.sync->results = {SharedWriteResult::refused("Take this task first.")};
        // Prepares the server's behaviour before the submit, because the fetch happens inside it.
        c.server(board);
        const auto outcome = board.submit(WorkspaceCommand::ClearCompletedWorkItems{clearing});
        EXPECT_TRUE(c.expected(outcome, *board.store));
        const auto operations = board.client->operations();
        // The fetch belongs to the clear as a whole and happens once, after the writes. None at
        // all would leave the outcome resting on an outdated board.
        EXPECT_EQ(std::count(operations.begin(), operations.end(), "listEvents"), 1)
            << "one fetch of what followed the writes";
    }
}

// Reloading yields no value that a window could return, so this gives the body a result once the
// reload has finished. As a named function it keeps the session reference in its own frame.
Task<bool> reloaded(SyncSession& session) {
    co_await session.reloadActiveSharedProject();
    co_return true;
}

TEST(SyncSessionReload, GoesThroughTheSyncClient) {
    FocusedBoard board;
    board.window<bool>(ann, [](SyncSession& s) -> Task<bool> { return reloaded(s); });
    // Counts requests at the sync client, so a reload that went around it, or asked twice, would
    // show.
    EXPECT_EQ(board.sync->reloadCount, 1);
}

}  // namespace sync_session_tests
}  // namespace dovede
