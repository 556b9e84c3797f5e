/*
 * Checks how TeamsStore loads its list of teams and what state each answer, failure or
 * interruption leaves. TeamsHarness loads an account into a store with a recording fake client,
 * counts teams notifications, and runs each load to the end on the shared queue. The first test
 * walks a table of starting states and answers, some with a change of account, session or server
 * address while the request is out. The others cover notifications, forgetting with the account,
 * and the place of the teams in the wider shared refresh.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/stores/WorkspaceServices.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/SharedListingFixtures.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

namespace dovede {
namespace teams_store_tests {

using testing::AccountStoreHarness;
using testing::FakeSharedWorkspaceAPIClient;

// The id depends on the number alone, for example 1 gives fixture 501, so different numbers give
// teams that never compare equal.
SharedTeam team(int n, std::string name) {
    SharedTeam made;
    made.id = listingfixture::workspaceUUID(500 + n);
    made.name = std::move(name);
    return made;
}

// The two lists share no team, so a state that kept the old list cannot be mistaken for one that
// took the answer.
const std::vector<SharedTeam> earlier{team(1, "Design")};
const std::vector<SharedTeam> answered{team(2, "Ops"), team(3, "Sales")};

// A store loaded for "ann@example.com" whose workspace server client is a recording fake.
struct TeamsHarness {
    AccountStoreHarness harness;
    std::shared_ptr<FakeSharedWorkspaceAPIClient> client;
    std::unique_ptr<WorkspaceStore> store;
    int teamNotifications = 0;
    WorkspaceStore::Subscription subscription;

    // Subscribes after the account is loaded, so the count starts at zero for the test. Recorded
    // calls are not cleared here, so the request counts in the table rely on a load that sends
    // nothing.
    explicit TeamsHarness(bool withClient = true) {
        store = harness.makeStoreWithFakeClient(client, withClient);
        harness.load(*store, "ann@example.com");
        subscription = store->teams().subscribe([this](const WorkspaceStore::FieldSet& changed) {
            if (changed.contains(WorkspaceStore::Field::teamsState)) ++teamNotifications;
        });
    }

    // Returns nothing if the load never ended, otherwise whether its answer was stored. A finished
    // load that stored nothing gives false, which the table tells apart from a hang.
    std::optional<bool> refreshTeams() {
        std::optional<bool> stored;
        store->teams().refreshTeams().start([&](bool value) { stored = value; });
        harness.queue.runUntilIdle();
        return stored;
    }
};

// What matters is when things go wrong. A session missing before the request turns a loaded list
// into a stale one, as a failure does. A session lost while the request is out leaves the list as
// it was, because the late answer, even an error, no longer belongs to anyone.
TEST(TeamsStore, EachLoadLeavesTheStateTheAnswerOrItsAbsenceCallsFor) {
    using Answer = FakeSharedWorkspaceAPIClient::ListResult<SharedTeam>;
    struct Case {
        const char* name;
        bool withClient = true;
        // The state before the load.
        TeamsLoadState before = TeamsLoadState::unknown();
        std::optional<Answer> answer;
        // Runs while the request is out.
        std::function<void(TeamsHarness&)> meanwhile;
        // Runs after the starting state is set and before the load begins, unlike the hook above,
        // which acts once the request has gone out.
        std::function<void(TeamsHarness&)> arrange;
        TeamsLoadState expected;
        bool stored = false;
        // One request is the norm; zero is for the rows where the missing client or session stops
        // the load before anything is sent.
        std::size_t requests = 1;
    };
    const auto failure = Answer(std::unexpected(SharedWorkspaceAPIError::server(500, "Down")));
    const std::vector<Case> cases = {
        {.name = "the first load keeps the server's teams in its order",
         .answer = answered,
         .expected = TeamsLoadState::loaded(answered),
         .stored = true},
        {.name = "a load replaces a stale list",
         .before = TeamsLoadState::unavailable(earlier),
         .answer = answered,
         .expected = TeamsLoadState::loaded(answered),
         .stored = true},
        {.name = "a failure after a load keeps that list as stale",
         .before = TeamsLoadState::loaded(earlier),
         .answer = failure,
         .expected = TeamsLoadState::unavailable(earlier)},
        {.name = "a failure before any load knows no teams",
         .answer = failure,
         .expected = TeamsLoadState::unavailable({})},
        {.name = "without a server client nothing is asked",
         .withClient = false,
         .before = TeamsLoadState::loaded(earlier),
         .expected = TeamsLoadState::unavailable(earlier),
         .requests = 0},
        {.name = "without a session nothing is asked",
         .before = TeamsLoadState::loaded(earlier),
         .arrange = [](TeamsHarness& h) { servicesOf(*h.store).account.setLoadedSession(std::nullopt); },
         .expected = TeamsLoadState::unavailable(earlier),
         .requests = 0},
        {.name = "another account loaded while the request was out sees none of its answer",
         .before = TeamsLoadState::loaded(earlier),
         .answer = answered,
         .meanwhile = [](TeamsHarness& h) { h.harness.load(*h.store, "bea@example.com"); },
         .expected = TeamsLoadState::unknown()},
        {.name = "a sign-out while the request was out drops its failure too",
         .before = TeamsLoadState::loaded(earlier),
         .answer = failure,
         .meanwhile = [](TeamsHarness& h) { servicesOf(*h.store).account.setLoadedSession(std::nullopt); },
         .expected = TeamsLoadState::loaded(earlier)},
        {.name = "a new server address while the request was out drops the answer",
         .answer = answered,
         .meanwhile = [](TeamsHarness& h) { h.client->setBaseURL("https://other.example.com"); },
         .expected = TeamsLoadState::unknown()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TeamsHarness h(c.withClient);
        h.store->teams().setTeamsState(c.before);
        if (c.arrange) c.arrange(h);
        if (h.client) {
            // A row without an answer queues nothing, which fits the rows that must not reach the
            // server.
            if (c.answer) h.client->teamListings.push_back(*c.answer);
            h.client->onCall = [&](const std::string& operation) {
                if (operation == "listTeams" && c.meanwhile) c.meanwhile(h);
            };
        }

        EXPECT_EQ(h.refreshTeams(), c.stored);

        EXPECT_EQ(h.store->teams().teamsState(), c.expected);
        // The plain list must agree with the one inside the state, also when that is stale or
        // unknown.
        EXPECT_EQ(h.store->teams().teams(), c.expected.teams());
        const auto requests = h.client ? h.client->calls.size() : 0;
        ASSERT_EQ(requests, c.requests);
        if (requests > 0) {
            EXPECT_EQ(h.client->calls.front().accessToken, "access");
        }
    }
}

// Two equal answers are queued, so the second load ends in the state the store already has and
// must stay silent.
TEST(TeamsStore, TheStateNotifiesOnlyWhenItChangesAndIsForgottenWithTheAccount) {
    TeamsHarness h;
    h.client->teamListings = {answered, answered};

    h.refreshTeams();
    h.refreshTeams();
    // One notification for two loads also means that no passing state is announced while a load is
    // out.
    EXPECT_EQ(h.teamNotifications, 1);

    h.harness.load(*h.store, "ann@example.com");
    EXPECT_EQ(h.store->teams().teamsState(), TeamsLoadState::loaded(answered)) << "the same account keeps its teams";

    h.harness.load(*h.store, "bea@example.com");
    EXPECT_EQ(h.store->teams().teamsState(), TeamsLoadState::unknown());
    EXPECT_TRUE(h.store->teams().teams().empty());
    // The total rises by one only: loading the same account again told nobody, and the switch to
    // another account was announced once.
    EXPECT_EQ(h.teamNotifications, 2);
}

TEST(TeamsStore, TheSharedRefreshLoadsTheTeamsAfterTheNotificationsAndGoesOnWhenThatFails) {
    for (const bool teamsFail : {false, true}) {
        SCOPED_TRACE(teamsFail ? "the teams load fails" : "the teams load succeeds");
        TeamsHarness h;
        // Built on the harness's queue so that draining it also drives this client. The ports have
        // to be attached before the refresh, since through them it reaches the store.
        SharedWorkspaceSyncClient sync(h.harness.queue, SharedWorkspaceSyncClient::Hooks{}, [](const LogRecord&) {});
        sync.attach(sharedSyncPorts(*h.store));
        if (teamsFail) {
            // Gives the failure something to keep, so that the stale list can be told from an
            // empty one.
            h.store->teams().setTeamsState(TeamsLoadState::loaded(earlier));
            h.client->teamListings.push_back(std::unexpected(SharedWorkspaceAPIError::transport("offline")));
        } else {
            h.client->teamListings.push_back(answered);
        }
        h.client->calls.clear();

        std::optional<SharedRefreshOutcome> outcome;
        sync.refreshSharedWorkspaceStateWithOutcome().start([&](SharedRefreshOutcome value) { outcome = value; });
        h.harness.queue.runUntilIdle();

        // Expected in both rounds: a failed teams load shows only in the teams' own state and does
        // not spoil the outcome of the refresh as a whole.
        EXPECT_EQ(outcome, SharedRefreshOutcome::refreshed());
        EXPECT_EQ(h.client->operations(),
                  (std::vector<std::string>{"listWorkspaces", "listPendingInvites", "listPendingCompanyInvitations",
                                            "listNotifications", "listTeams"}));
        EXPECT_EQ(h.store->teams().teamsState(),
                  teamsFail ? TeamsLoadState::unavailable(earlier) : TeamsLoadState::loaded(answered));
    }
}

}  // namespace teams_store_tests
}  // namespace dovede
