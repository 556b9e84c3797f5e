/*
 * Follows one declared absence from saving through editing to removal, and checks after each step
 * what its owner, a colleague and an outsider can read. Wire supplies the server and the queue,
 * and signedIn turns an address into an Account whose store carries the token and user id the
 * server issued. bind then ties each store's open project to the server's project, which has to
 * happen before the rosters are read. The colleague's store is refreshed before each reading of a
 * change made by another account.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "core/stores/WorkspaceServices.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/timeaway/TimeAwayStore.hpp"
#include "support/AgentServerHarness.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/SharingStoreHarness.hpp"

// Time away over real HTTP against the development server in this process: three
// accounts, each with its own store; two share a project, the third does not.
namespace dovede {
namespace time_away_store_server_tests {

using K = AvailabilityKind;
using M = AvailabilityMode;

// 2027-03-01 at noon UTC.
const Instant noonMarch1 = Instant::fromUnixSeconds(std::int64_t{1'803'902'400});

// The store sits behind a pointer, so the reference that timeAway returns stays good when the
// Account itself is moved, and ends only with the store.
struct Account {
    testing::AgentAccount wire;
    std::unique_ptr<WorkspaceStore> store;
    TimeAwayStore& timeAway() { return store->timeAway(); }
};

struct Wire : testing::SharingStoreHarness {
    testing::InProcessDevServer server{[](devserver::DevServerOptions& options) {
        options.sleeper = [](std::chrono::milliseconds) {};
    }};
    // Built from server.caller, so server has to be declared first: members are initialised in the
    // order they are declared.
    testing::AgentServerSteps steps{server.caller};

    Account signedIn(const std::string& email) {
        const testing::AgentAccount wireAccount = steps.account(email);
        // The harness session supplies the general shape; its token and user id are then replaced
        // by those the server issued, because the server would not recognise others.
        AuthSession account = session(email);
        account.tokens.accessToken = wireAccount.token;
        account.user.id = *UUID::parse(wireAccount.userID);
        auto made = makeStore();
        made->loadWorkspace(account, server.server->baseURL(),
                            [account]() -> Task<std::expected<AuthSession, AuthError>> { co_return account; });
        queue.runUntilIdle();
        servicesOf(*made).account.setSharedAPIClient(std::make_shared<SharedWorkspaceAPIClient>(
            server.server->baseURL(), std::make_shared<CurlHTTPTransport>(), executor, queue));
        // Fixes the store's idea of today at 1 March 2027, so that a holiday starting today counts
        // as current whenever the test is run.
        made->setProjectionNow(noonMarch1);
        return Account{wireAccount, std::move(made)};
    }

    // The account's open project stands for the shared one.
    static void bind(Account& account, const testing::AgentProject& project) {
        // The role is member for whichever account is bound, including the one that never joined.
        // What that account fails to see is therefore decided by the server's answer and not by a
        // missing binding.
        account.store->setSharedProjectBindings({SharedWorkspaceProjectBinding(
            account.store->activeProjectID(), *UUID::parse(project.workspaceID), *UUID::parse(project.projectID),
            "Team", "Launch", SharedWorkspaceRole::member, 0, ProjectBoardMode::personal)});
    }
};

TEST(TimeAwayStoreAgainstDevServer, AColleagueSeesADeclaredPeriodChangeAndGoAndAStrangerSeesNothing) {
    Wire wire;
    auto ann = wire.signedIn("ann@example.com");
    auto bea = wire.signedIn("bea@example.com");
    auto cy = wire.signedIn("cy@example.com");
    const auto project = wire.steps.project(ann.wire, "personal", false);
    wire.steps.join(ann.wire, project, bea.wire);
    for (Account* account : {&ann, &bea, &cy}) Wire::bind(*account, project);

    // Bea declares a holiday from today to the 4th.
    AvailabilityDraft draft = AvailabilityDraft::fresh(bea.timeAway().availabilityToday());
    draft.choose(K::holiday);
    // The draft asks for the first day back, while the stored period names its last day away: back
    // on the 5th gives an end on the 4th.
    draft.setFirstFullDayBack({2027, 3, 5});
    ASSERT_EQ(wire.run(bea.timeAway().saveAvailability(draft)), std::nullopt);
    ASSERT_EQ(bea.timeAway().myAvailability().size(), 1u);
    const auto declared = bea.timeAway().myAvailability().front();
    EXPECT_EQ(declared.endsOn, (CalendarDay{2027, 3, 4}));
    EXPECT_EQ(bea.timeAway().selfAwayBanner(), (MomentumAwayNote{K::holiday, M::unavailable, true, {2027, 3, 4}}));

    // Ann's roster and away notes show it after a refresh.
    wire.run(ann.timeAway().refreshAvailability());
    EXPECT_EQ(ann.timeAway().availabilityLoadState(), AvailabilityLoadState::loaded());
    EXPECT_TRUE(ann.timeAway().myAvailability().empty());
    const auto roster = ann.timeAway().activeWorkspaceAvailability();
    ASSERT_EQ(roster.size(), 1u);
    EXPECT_EQ(roster.front().email, "bea@example.com");
    ASSERT_TRUE(roster.front().personID.has_value());
    const PersonID beaPerson = *roster.front().personID;
    EXPECT_EQ(ann.timeAway().activeWorkspaceAwayNotes(),
              (std::unordered_map<PersonID, MomentumAwayNote>{
                  {beaPerson, MomentumAwayNote{K::holiday, M::unavailable, true, {2027, 3, 4}}}}));

    // An edit reaches Ann.
    AvailabilityDraft edit = AvailabilityDraft::editing(declared);
    edit.choose(K::conference);
    edit.setFirstDayAway({2027, 3, 8});
    edit.setFirstFullDayBack({2027, 3, 11});
    ASSERT_EQ(wire.run(bea.timeAway().saveAvailability(edit)), std::nullopt);
    wire.run(ann.timeAway().refreshAvailability());
    // The choice of kind brought the mode with it, as limited was never set here. The date in a
    // note depends on its flag: a current absence (true) gave its last day, 4 March, and this
    // coming one (false) gives its first, 8 March.
    EXPECT_EQ(ann.timeAway().activeWorkspaceAwayNotes().at(beaPerson),
              (MomentumAwayNote{K::conference, M::limited, false, {2027, 3, 8}}));

    // The server refuses a period longer than the longest, whatever the form allowed.
    const auto tooLong = wire.run(servicesOf(*bea.store).account.sharedAPIClient()->declareAvailability(
        AvailabilityDeclarationRequest{K::holiday, M::unavailable, {2027, 4, 1}, {2028, 4, 1}}, bea.wire.token));
    // The period runs from 1 April 2027 to 1 April 2028 with both ends counted. It crosses 29
    // February 2028, so it is 367 days long. The request goes straight to the API client, past the
    // draft.
    ASSERT_FALSE(tooLong);

    // A stranger to the workspace gets nothing of it.
    wire.run(cy.timeAway().refreshAvailability());
    EXPECT_TRUE(cy.timeAway().activeWorkspaceAvailability().empty());
    EXPECT_TRUE(cy.timeAway().activeWorkspaceAwayNotes().empty());
    // The state has to differ from loaded, so that an empty roster is not taken for a successful
    // answer that nobody is away.
    EXPECT_NE(cy.timeAway().availabilityLoadState(), AvailabilityLoadState::loaded());

    // A removal reaches Ann.
    ASSERT_EQ(wire.run(bea.timeAway().removeAvailability(declared.id)), std::nullopt);
    // The removal used the id read before the edit. With the list now empty, the edit must have
    // changed the period in place and not added a second one.
    EXPECT_TRUE(bea.timeAway().myAvailability().empty());
    wire.run(ann.timeAway().refreshAvailability());
    EXPECT_TRUE(ann.timeAway().activeWorkspaceAvailability().empty());
    EXPECT_TRUE(ann.timeAway().activeWorkspaceAwayNotes().empty());
}

}  // namespace time_away_store_server_tests
}  // namespace dovede
