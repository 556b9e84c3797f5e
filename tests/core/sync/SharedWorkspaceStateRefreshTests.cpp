/*
 * Runs the shared refresh against a loaded store on a scratch data folder, with a fake in place of
 * the server client, and checks what ends up in memory, on disk and in the log. Tests queue the
 * server's answers on the fake and then start a run, which adds the workspace listing, drives the
 * task to its end and hands back the outcome. The fake and the refresh's hooks write into one list
 * of events, so the order of requests, team refresh, reload and result can be read from it. Tests
 * about changes run twice, because the second listing is compared with the bindings the first one
 * left.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/stores/WorkspaceServices.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/sync/ports/SharedRefreshStoring.hpp"
#include "core/sync/SharedWorkspaceStateRefresh.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/FileReplacementCounter.hpp"
#include "support/SharedListingFixtures.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

namespace dovede {
namespace shared_workspace_state_refresh_tests {

using namespace listingfixture;
using testing::AccountStoreHarness;
using testing::FakeSharedWorkspaceAPIClient;
using testing::FileReplacementCounter;

const std::string ann = "ann@example.com";

// Project invitation n belongs to workspace n; `expiresIn` is counted in seconds on the fixture's
// clock. The offset of 100 keeps its identifier apart from that of project n, as long as n stays
// below 100.
SharedWorkspaceInvite invite(int n, double expiresIn) {
    SharedWorkspaceInvite made;
    made.id = projectUUID(100 + n);
    made.workspaceID = workspaceUUID(n);
    made.status = "pending";
    made.expiresAt = at(expiresIn);
    made.createdAt = epoch;
    return made;
}

// Works like `invite`, with offsets of its own: number 1 gets identifier 201 and company 301, and
// notification 1 below gets 401. These share one family of identifiers with the workspaces, so
// without the offsets they would collide.
YondelCompanyInvitation companyInvitation(int n, double expiresIn) {
    YondelCompanyInvitation made;
    made.id = workspaceUUID(200 + n);
    made.companyID = workspaceUUID(300 + n);
    made.companyName = "Company " + std::to_string(n);
    made.expiresAt = at(expiresIn);
    made.createdAt = epoch;
    return made;
}

SharedWorkspaceNotification notification(int n) {
    SharedWorkspaceNotification made;
    made.id = workspaceUUID(400 + n);
    return made;
}

// A store loaded for "ann@example.com" over a scratch data folder, its fake server client,
// and a refresh whose hooks write what they are asked into `events`.
struct RefreshHarness {
    AccountStoreHarness harness;
    // Set by the factory in the constructor, and null when the harness is built without a client.
    std::shared_ptr<FakeSharedWorkspaceAPIClient> client;
    std::unique_ptr<WorkspaceStore> store;
    // Server calls and hooks share this list, and `run` empties it, so it describes the latest run
    // only.
    std::vector<std::string> events;
    std::vector<SyncRefreshErrorRecord> failures;
    std::vector<LogRecord> logs;
    SharedRefreshOutcome reloadOutcome = SharedRefreshOutcome::refreshed();
    // Declared after the store so that it is destroyed first, because its ports lead into the
    // store.
    std::unique_ptr<SharedWorkspaceStateRefresh> refresh;

    // The factory and the hooks capture `this`, so the harness has to stay where it was built and
    // must not be moved.
    explicit RefreshHarness(bool withClient = true) {
        store = harness.makeStore([&](WorkspaceStore::Configuration& configuration) {
            if (!withClient) return;
            // The factory stays with the store after this constructor has returned, so it captures
            // `this` and none of the constructor's locals. Tests use `client` right after
            // construction, which relies on the factory having run by the end of `load`.
            configuration.sharedAPIClientFactory =
                [this](const std::string& url) -> std::shared_ptr<SharedWorkspaceAPIClienting> {
                client = std::make_shared<FakeSharedWorkspaceAPIClient>(url);
                client->onCall = [this](const std::string& operation) { events.push_back(operation); };
                return client;
            };
        });
        harness.load(*store, ann);
        SharedWorkspaceStateRefresh::Hooks hooks;
        // A coroutine made from a lambda reads its captures from the lambda object, so the hook
        // must stay alive until the task ends; it does so inside `refresh`. The outcome is read
        // when the hook runs, which lets a test set it after construction.
        hooks.reloadActiveSharedProject = [this]() -> Task<SharedRefreshOutcome> {
            events.push_back("reload");
            co_return reloadOutcome;
        };
        hooks.refreshTeams = [this]() -> Task<void> {
            events.push_back("teams");
            co_return;
        };
        // The reason is written as its number: noClient gives "skip 0" and noToken "skip 1".
        // Reordering that enumeration would change the strings the tests expect.
        hooks.recordSkip = [this](const SyncRefreshSkipRecord& record) {
            events.push_back("skip " + std::to_string(static_cast<int>(record.reason)));
        };
        hooks.recordFailure = [this](const SyncRefreshErrorRecord& record) {
            events.push_back("failure");
            failures.push_back(record);
        };
        hooks.recordSuccess = [this](Instant) { events.push_back("success"); };
        refresh = std::make_unique<SharedWorkspaceStateRefresh>(sharedRefreshPorts(*store), std::move(hooks),
                                                                [this](const LogRecord& line) { logs.push_back(line); });
    }

    // Performs one whole refresh. Listings of invitations and notifications that a test has not
    // queued come back empty, so a test queues only what it is about.
    SharedRefreshOutcome run(std::vector<SharedWorkspace> listing = {}) {
        // Added behind anything already queued, so a workspace answer that a test queued itself,
        // such as an error, is used first.
        if (client) client->workspaceListings.push_back(std::move(listing));
        // Loading the store or an earlier run may have left events behind.
        events.clear();
        std::optional<SharedRefreshOutcome> outcome;
        refresh->run().start([&](SharedRefreshOutcome value) { outcome = value; });
        // The callback writes to a local of this function, so the task must be finished before it
        // returns. Draining the queue sees to that, and the check below would catch a task that is
        // still waiting.
        harness.queue.runUntilIdle();
        EXPECT_TRUE(outcome.has_value());
        // The check above does not stop the function, so a run without an outcome still needs a
        // value to return.
        return outcome.value_or(SharedRefreshOutcome::failed());
    }

    std::filesystem::path accountFolder() const { return harness.accountFolder(ann); }
    std::filesystem::path cacheFile() const { return WorkspaceRuntimePaths(accountFolder()).sharedWorkspaceCacheURL(); }
    // Reads the file afresh on each call. A file that cannot be loaded gives the same empty list
    // as one without bindings, so a test that has to tell them apart loads the envelope itself.
    std::vector<SharedWorkspaceProjectBinding> bindingsOnDisk() const {
        auto envelope = SharedWorkspaceCacheStore(cacheFile()).load();
        return envelope ? envelope->bindings : std::vector<SharedWorkspaceProjectBinding>{};
    }
    // Null when the catalog has no such project. Use the pointer at once and do not keep it over a
    // run, which can replace the catalog.
    const WorkspaceProject* catalogEntry(const ProjectID& id) const { return servicesOf(*store).folder.projectCatalog().project(id); }
};

TEST(SharedWorkspaceStateRefresh, AsksTheServerOneCallAfterAnotherAndKeepsWhatItAnswers) {
    RefreshHarness h;
    h.client->pendingInviteListings.push_back(std::vector<SharedWorkspaceInvite>{invite(1, 300), invite(2, 100)});
    h.client->companyInvitationListings.push_back(std::vector<YondelCompanyInvitation>{companyInvitation(1, 100)});
    h.client->notificationListings.push_back(std::vector<SharedWorkspaceNotification>{notification(1)});
    // A leftover error, to show that a successful refresh clears it.
    h.store->setLastError("An earlier failure.");

    EXPECT_EQ(h.run({workspace(1)}), SharedRefreshOutcome::refreshed());

    // There is no "reload" in the list because the open project is a local one; the reload belongs
    // to an open shared project.
    EXPECT_EQ(h.events, (std::vector<std::string>{"listWorkspaces", "listPendingInvites",
                                                  "listPendingCompanyInvitations", "listNotifications", "teams",
                                                  "success"}));
    for (const auto& call : h.client->calls) EXPECT_EQ(call.accessToken, "access");
    EXPECT_EQ(h.store->sharedWorkspaces(), std::vector<SharedWorkspace>{workspace(1)});
    // Soonest expiry first; the tie at 100 s goes to the smaller identifier text (the
    // company's "…1000000000201" before the project invitation's "…2000000000102"), though
    // project invitations come first in the list before it is sorted.
    std::vector<UUID> order;
    for (const auto& pending : h.store->sharing().pendingInvitations()) order.push_back(pending.id());
    // Only the identifiers are compared, and these depend on the number alone, so the expiry of 0
    // given here has no effect.
    EXPECT_EQ(order, (std::vector<UUID>{companyInvitation(1, 0).id, invite(2, 0).id, invite(1, 0).id}));
    EXPECT_EQ(h.store->sharing().sharedNotifications(), std::vector<SharedWorkspaceNotification>{notification(1)});
    EXPECT_FALSE(h.store->lastError());
}

TEST(SharedWorkspaceStateRefresh, SkipsWithoutAClientOrASessionAndSendsNothing) {
    {
        RefreshHarness h(false);
        EXPECT_EQ(h.run(), SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient));
        // The skip is the only event, so neither a request nor the team refresh was started.
        EXPECT_EQ(h.events, std::vector<std::string>{"skip 0"});
    }
    {
        RefreshHarness h;
        // The client remains and only the session goes, which separates this reason from the one
        // above.
        servicesOf(*h.store).account.setLoadedSession(std::nullopt);
        EXPECT_EQ(h.run(), SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noToken));
        EXPECT_EQ(h.events, std::vector<std::string>{"skip 1"});
    }
}

TEST(SharedWorkspaceStateRefresh, AFailingStepStopsTheRefreshAndKeepsWhatEarlierStepsBrought) {
    const auto unauthorized = SharedWorkspaceAPIError::server(401, "Expired");
    const auto outage = SharedWorkspaceAPIError::transport("The network connection was lost.");
    struct Case {
        const char* name;
        int failingStep;  // 0 workspaces, 1 invitations, 2 notifications
        SharedWorkspaceAPIError error;
        SyncRefreshErrorKind kind;
    };
    const std::vector<Case> cases = {
        {"workspaces", 0, unauthorized, SyncRefreshErrorKind::authorizationRejected},
        {"invitations", 1, outage, SyncRefreshErrorKind::network},
        {"notifications", 2, outage, SyncRefreshErrorKind::network},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefreshHarness h;
        // Queued in all cases, so that the notifications case has an earlier result to keep.
        h.client->pendingInviteListings.push_back(std::vector<SharedWorkspaceInvite>{invite(1, 10)});
        // Queued before `run` adds its good listing, so the error is the answer the refresh gets.
        if (c.failingStep == 0) h.client->workspaceListings.push_back(std::unexpected(c.error));
        // Replaces the answer queued above. An error added behind it would not be reached, because
        // the good listing would be used first.
        if (c.failingStep == 1) h.client->pendingInviteListings.front() = std::unexpected(c.error);
        if (c.failingStep == 2) h.client->notificationListings.push_back(std::unexpected(c.error));

        EXPECT_EQ(h.run({workspace(1)}), SharedRefreshOutcome::failed());

        EXPECT_EQ(h.store->lastError(), ProjectsStore::sharedMessage(c.error));
        ASSERT_EQ(h.failures.size(), 1u);
        EXPECT_EQ(h.failures[0].message, ProjectsStore::sharedMessage(c.error));
        EXPECT_EQ(h.failures[0].kind, c.kind);
        EXPECT_EQ(h.events.back(), "failure");
        // The requests go out in the order workspaces, invitations, notifications, and each answer
        // is kept as it arrives. A failure at step 2 thus leaves workspaces and invitations in
        // place, one at step 1 the workspaces only, and one at step 0 nothing.
        EXPECT_EQ(h.store->sharedWorkspaces().empty(), c.failingStep == 0);
        EXPECT_EQ(h.store->sharing().pendingInvitations().empty(), c.failingStep <= 1);
        // Empty even when only the notifications failed: bindings are written after the last of
        // these requests, so a refresh that stops early does not touch them.
        EXPECT_TRUE(h.store->sharedProjectBindings().empty());
        EXPECT_TRUE(h.bindingsOnDisk().empty());
    }
}

TEST(SharedWorkspaceStateRefresh, AnExpiredSessionFailsWithTheSignInSentence) {
    RefreshHarness h;
    // The session is asked for but refused, which counts as a failure the user is told about.
    // Having no session at all is a silent skip instead.
    servicesOf(*h.store).account.setSessionProvider([]() -> Task<std::expected<AuthSession, AuthError>> {
        co_return std::unexpected(AuthError::server(401, "Unauthorized"));
    });
    EXPECT_EQ(h.run(), SharedRefreshOutcome::failed());
    EXPECT_EQ(h.store->lastError(), "Your session has expired. Please sign in again.");
    ASSERT_EQ(h.failures.size(), 1u);
    EXPECT_EQ(h.failures[0].kind, SyncRefreshErrorKind::authorizationRejected);
    // The session is obtained before the first request, so nothing is sent without one.
    EXPECT_TRUE(h.client->calls.empty());
}

TEST(SharedWorkspaceStateRefresh, AFailingCompanyListingKeepsTheCompanyInvitationsAlreadyShown) {
    RefreshHarness h;
    // The first run brings the company invitation that the second has to keep.
    h.client->companyInvitationListings.push_back(std::vector<YondelCompanyInvitation>{companyInvitation(1, 50)});
    h.run();
    h.client->pendingInviteListings.push_back(std::vector<SharedWorkspaceInvite>{invite(1, 10)});
    // Unlike a failure of the project invitations, which ends the refresh, this one is tolerated
    // and the run still counts as refreshed.
    h.client->companyInvitationListings.push_back(std::unexpected(SharedWorkspaceAPIError::server(500, "Down")));

    EXPECT_EQ(h.run(), SharedRefreshOutcome::refreshed());

    // The new project invitation, expiring at 10, is merged and sorted with the company invitation
    // of the first run, expiring at 50.
    EXPECT_EQ(h.store->sharing().pendingInvitations(),
              (std::vector<InboundInvitation>{InboundInvitation::project(invite(1, 10)),
                                              InboundInvitation::company(companyInvitation(1, 50))}));
}

// Settings' sidebar badge counts what the refresh last read of the pending invitations;
// reading the badge, as every render of the sidebar does, asks the server nothing.
TEST(SharedWorkspaceStateRefresh, TheSettingsBadgeCountsTheInvitationsTheRefreshReadAndAsksNothingItself) {
    RefreshHarness h;
    const auto badge = [&] { return h.store->headsUp().sidebarNotificationCount(NavigationSection::settings); };
    int toldInvitations = 0;
    auto subscription = h.store->subscribe([&](const WorkspaceStoreFieldSet& changed) {
        if (changed.contains(WorkspaceStoreField::pendingInvitations)) ++toldInvitations;
    });
    // No invitations means no badge at all, not a badge showing 0.
    EXPECT_EQ(badge(), std::nullopt);

    h.client->pendingInviteListings.push_back(std::vector<SharedWorkspaceInvite>{invite(1, 300)});
    EXPECT_EQ(h.run(), SharedRefreshOutcome::refreshed());
    EXPECT_EQ(badge(), std::optional<std::int64_t>(1));
    EXPECT_EQ(toldInvitations, 1) << "the sidebar hears of the new count";

    // The count is taken after the refresh, so only requests caused by reading the badge could
    // raise it.
    const auto calls = h.client->calls.size();
    for (int render = 0; render < 20; ++render) EXPECT_EQ(badge(), std::optional<std::int64_t>(1));
    EXPECT_EQ(h.client->calls.size(), calls);

    // Each listing replaces the one before it: two project invitations and one company invitation
    // make 3, and the first invitation is not counted twice.
    h.client->pendingInviteListings.push_back(std::vector<SharedWorkspaceInvite>{invite(1, 300), invite(2, 100)});
    h.client->companyInvitationListings.push_back(std::vector<YondelCompanyInvitation>{companyInvitation(1, 100)});
    h.run();
    EXPECT_EQ(badge(), std::optional<std::int64_t>(3)) << "project and company invitations alike";

    // Accepted elsewhere: the next refresh lists none, and the badge goes.
    h.run();
    EXPECT_EQ(badge(), std::nullopt);
}

TEST(SharedWorkspaceStateRefresh, BindingsFollowTheListingAsWorkspacesComeChangeAndGo) {
    RefreshHarness h;
    // A workspace without a project has nothing to bind, so three listed workspaces give two
    // bindings.
    const SharedWorkspace empty = workspace(3, std::vector<SharedWorkspaceProject>{});
    h.run({workspace(1), workspace(2), empty});

    EXPECT_EQ(h.store->sharedProjectBindings(), (std::vector<SharedWorkspaceProjectBinding>{binding(1), binding(2)}));
    // Comparing the file with the store here and below shows that a change reached the disk and
    // not just memory.
    EXPECT_EQ(h.bindingsOnDisk(), h.store->sharedProjectBindings());
    ASSERT_TRUE(h.catalogEntry(binding(2).localProjectID));
    EXPECT_EQ(h.catalogEntry(binding(2).localProjectID)->name, "Board");

    // Workspace 2 leaves the listing with a cache file of its own on disk; workspace 1 is
    // renamed, its role and board mode change.
    const auto cacheOfTwo = *WorkspaceRuntimePaths(h.accountFolder()).sharedEventCacheURL(binding(2).localProjectID);
    std::filesystem::create_directories(cacheOfTwo.parent_path());
    std::ofstream(cacheOfTwo) << "{}";
    // The project keeps its server identifier, so the refresh has to update the existing binding
    // and not replace it with a new one under another local project.
    const SharedWorkspace changed =
        workspace(1, {serverProject(1, ProjectShape{.name = "Renamed", .boardMode = ProjectBoardMode::collective})},
                  SharedWorkspaceRole::member, "New team");

    EXPECT_EQ(h.run({changed}), SharedRefreshOutcome::refreshed());

    ASSERT_EQ(h.store->sharedProjectBindings().size(), 1u);
    const auto& kept = h.store->sharedProjectBindings()[0];
    EXPECT_EQ(kept.localProjectID, binding(1).localProjectID);
    EXPECT_EQ(kept.workspaceName, "New team");
    EXPECT_EQ(kept.projectName, "Renamed");
    EXPECT_EQ(kept.role, SharedWorkspaceRole::member);
    EXPECT_EQ(kept.boardMode, ProjectBoardMode::collective);
    EXPECT_EQ(kept.eventContractVersion, 3);
    EXPECT_EQ(h.bindingsOnDisk(), h.store->sharedProjectBindings());
    // Leaving the listing removes all that belonged to the project on this machine: the binding,
    // the catalog entry and the cached events.
    EXPECT_FALSE(h.catalogEntry(binding(2).localProjectID));
    EXPECT_FALSE(std::filesystem::exists(cacheOfTwo));

    // An empty listing tears nothing down.
    EXPECT_EQ(h.run({}), SharedRefreshOutcome::refreshed());
    // The run before dropped workspace 2 because the listing held others but not it. A listing
    // with no workspaces at all is not read that way, so the last binding stays.
    EXPECT_EQ(h.store->sharedProjectBindings().size(), 1u);
    EXPECT_TRUE(h.catalogEntry(binding(1).localProjectID));
}

TEST(SharedWorkspaceStateRefresh, ACursorAboveTheServersLatestIsHealedOnceAndLogged) {
    RefreshHarness h;
    h.run({workspace(1, ProjectShape{.latestSequence = 120})});
    // The cursor is put at 120 by hand, because a refresh does not raise it by itself. The catalog
    // is passed back unchanged.
    ASSERT_TRUE(h.store->projects().commitSharedBindings({binding(1, 120)}, servicesOf(*h.store).folder.projectCatalog()));

    h.run({workspace(1, ProjectShape{.latestSequence = 100})});

    // The local 120 is above the server's 100, so the cursor goes down to 100, in the store and in
    // the file.
    EXPECT_EQ(h.store->sharedProjectBindings(), std::vector<SharedWorkspaceProjectBinding>{binding(1, 100)});
    EXPECT_EQ(h.bindingsOnDisk(), h.store->sharedProjectBindings());
    ASSERT_EQ(h.logs.size(), 1u);
    EXPECT_EQ(h.logs[0].level, LogLevel::error);
    EXPECT_EQ(h.logs[0].category, "Sync");
    EXPECT_EQ(h.logs[0].message,
              "sequence_self_heal project=00000000-0000-4000-8000-200000000001 local=120 server_latest=100 — "
              "resetting to server latest and forcing a full refetch on reload.");

    // Below the server's latest, the cursor is the reload's to raise: nothing is written.
    FileReplacementCounter writes(h.cacheFile());
    // Without this check, a watch that failed to start would also report 0 writes and the test
    // would prove nothing.
    ASSERT_TRUE(writes.isWatching());
    h.run({workspace(1, ProjectShape{.latestSequence = 130})});
    EXPECT_EQ(h.store->sharedProjectBindings(), std::vector<SharedWorkspaceProjectBinding>{binding(1, 100)});
    // The server's 130 is above the local 100, which is the normal state before a reload and no
    // reason to write or log.
    EXPECT_EQ(writes.count(), 0u);
    EXPECT_EQ(h.logs.size(), 1u);
}

TEST(SharedWorkspaceStateRefresh, EachFileIsWrittenOncePerRefreshHoweverManyWorkspacesAreNew) {
    RefreshHarness h;
    h.run({workspace(1)});
    // The counters start after the first run, so its writes are not included.
    FileReplacementCounter bindingWrites(h.cacheFile());
    FileReplacementCounter catalogWrites(WorkspaceRuntimePaths(h.accountFolder()).projectCatalogURL);

    // Mixes a change to the known workspace 1 with the five new workspaces 2 to 6, so updates and
    // additions have to be gathered into one write for each file.
    std::vector<SharedWorkspace> listing = {workspace(1, {serverProject(1, ProjectShape{.name = "Renamed"})},
                                                      SharedWorkspaceRole::member)};
    for (int n = 2; n <= 6; ++n) listing.push_back(workspace(n));
    h.run(listing);

    EXPECT_EQ(h.store->sharedProjectBindings().size(), 6u);
    EXPECT_EQ(bindingWrites.count(), 1u);
    EXPECT_EQ(catalogWrites.count(), 1u);

    // A listing already in step writes nothing.
    h.run(listing);
    // The counts are still those of the run before. Without a comparison of old and new, each
    // refresh would replace both files.
    EXPECT_EQ(bindingWrites.count(), 1u);
    EXPECT_EQ(catalogWrites.count(), 1u);
}

TEST(SharedWorkspaceStateRefresh, TheOpenLocalOriginOfASharedProjectIsRetiredAfterSwitchingToIt) {
    RefreshHarness h;
    const ProjectID origin = *h.store->projects().createProject("Origin", false);
    ASSERT_EQ(h.store->activeProjectID(), origin);
    // Copied from the catalog because the listing dates the shared project relative to it, half a
    // second later.
    const Instant created = h.catalogEntry(origin)->createdAt;
    // A failure makes the passing on of the reload's outcome visible; with the default, the result
    // would look the same as the refresh's own success.
    h.reloadOutcome = SharedRefreshOutcome::failed();

    const auto outcome =
        h.run({workspace(1, ProjectShape{.clientProjectID = origin, .createdAt = created.addingSeconds(0.5)})});

    const ProjectID bound = binding(1).localProjectID;
    EXPECT_EQ(h.store->activeProjectID(), bound);
    // Retiring marks the origin as deleted but leaves it in the catalog, so it is still offered
    // among the recently deleted projects.
    ASSERT_TRUE(h.catalogEntry(origin));
    EXPECT_TRUE(h.catalogEntry(origin)->deletedAt);
    const auto deleted = h.store->projects().recentlyDeletedProjects();
    EXPECT_TRUE(std::any_of(deleted.begin(), deleted.end(),
                            [&](const WorkspaceProject& project) { return project.id == origin; }));
    // The open project is shared now: its reload's outcome is the refresh's.
    EXPECT_EQ(outcome, SharedRefreshOutcome::failed());
    // The reload comes last, so the refresh records no success or failure of its own after it.
    EXPECT_EQ(h.events.back(), "reload");
}

// An answer may arrive after the account or server it was asked for has been replaced. The refresh
// then has to drop it and the steps still to come, or one account's data would end up in another's
// store.
TEST(SharedWorkspaceStateRefresh, AChangeOfScopeWhileARequestIsOnItsWayDropsEverythingAfterIt) {
    struct Case {
        const char* name;
        // The operation during which the change happens. The three rows use different ones, so the
        // scope has to be checked after more than one request.
        std::string during;
        std::function<void(RefreshHarness&)> change;
    };
    const std::vector<Case> cases = {
        {"another account signs in", "listWorkspaces",
         [](RefreshHarness& h) { h.harness.load(*h.store, "bo@example.com"); }},
        {"the server address changes", "listNotifications",
         [](RefreshHarness& h) { servicesOf(*h.store).account.sharedAPIClient()->setBaseURL("https://elsewhere.example.com"); }},
        {"the account signs out", "listPendingInvites", [](RefreshHarness& h) { servicesOf(*h.store).account.setLoadedSession(std::nullopt); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefreshHarness h;
        h.run({workspace(1)});
        const auto bindingsBefore = h.store->sharedProjectBindings();
        // The path is tied to the first account, so this keeps reading that account's file even
        // after another one has signed in.
        const auto annBindingsOnDisk = h.bindingsOnDisk();
        bool changed = false;
        // Takes the place of the harness's own callback, so requests are no longer written to
        // `events`. That is why the check for an empty list below speaks of the hooks alone.
        h.client->onCall = [&](const std::string& operation) {
            // The change is made once, while the named request is under way.
            if (operation != c.during || changed) return;
            changed = true;
            c.change(h);
        };

        EXPECT_EQ(h.run({workspace(2), workspace(3)}), SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled));

        EXPECT_TRUE(h.events.empty());  // no skip, failure or success recorded
        EXPECT_EQ(h.bindingsOnDisk(), annBindingsOnDisk);
        // Only a change of account empties the store, since it then shows the new account's data.
        // In the other cases the bindings of the first run have to remain.
        if (c.during == "listWorkspaces") {
            EXPECT_TRUE(h.store->sharedWorkspaces().empty());
            EXPECT_TRUE(h.store->sharedProjectBindings().empty());
            const auto boCache = WorkspaceRuntimePaths(h.harness.accountFolder("bo@example.com")).sharedWorkspaceCacheURL();
            auto boEnvelope = SharedWorkspaceCacheStore(boCache).load();
            // Makes sure the file was really loaded, so that having no bindings is a finding and
            // not the result of a missing file.
            ASSERT_TRUE(boEnvelope);
            EXPECT_TRUE(boEnvelope->bindings.empty());
        } else {
            EXPECT_EQ(h.store->sharedProjectBindings(), bindingsBefore);
            // Workspace 2 was in the dropped listing, so its project must not have reached the
            // catalog.
            EXPECT_FALSE(h.catalogEntry(binding(2).localProjectID));
        }
    }
}

TEST(SharedWorkspaceStateRefresh, TheBindingsSurviveARestartOfTheStore) {
    RefreshHarness h;
    // One of the two bindings has the collective mode, so the comparison after the restart covers
    // a mode that was set by the listing.
    h.run({workspace(1), workspace(2, ProjectShape{.boardMode = ProjectBoardMode::collective})});
    const auto bindings = h.store->sharedProjectBindings();
    ASSERT_EQ(bindings.size(), 2u);

    // The data folder serves one store at a time: the first one goes, as at quit.
    h.refresh.reset();
    h.store.reset();
    // This store is given no client factory and no refresh is run on it, so the bindings it shows
    // can only come from the data folder.
    auto restarted = h.harness.makeStore();
    h.harness.load(*restarted, ann);
    // The streamed part dereferences the error and is evaluated only when the check fails, that
    // is, when there is one.
    EXPECT_FALSE(restarted->lastError()) << *restarted->lastError();

    EXPECT_EQ(restarted->sharedProjectBindings(), bindings);
    EXPECT_TRUE(servicesOf(*restarted).folder.projectCatalog().project(binding(2).localProjectID));
}

}  // namespace shared_workspace_state_refresh_tests
}  // namespace dovede
