/*
 * Runs team, company-link and invitation operations through real client stores and an HTTP server
 * started inside the test, then checks both the stored state and the text projected from it. The
 * fixture signs an account up over HTTP, loads a store with the resulting identity and gives it an
 * API client that talks to that server. Stores do not share state, so one account's change reaches
 * the other only through the server and a refresh. The long test is a single sequence in which
 * each step relies on the membership, role or link left by the one before.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/stores/WorkspaceServices.hpp"
#include "core/projections/settings/SettingsInvitationProjection.hpp"
#include "core/projections/teams/TeamCardProjection.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/SharingStoreHarness.hpp"

// The team operations over real HTTP against the development server in this process:
// two accounts, each with its own store and data folder.
namespace dovede {
namespace teams_store_server_tests {

using Json = nlohmann::json;
using Sentence = std::optional<std::string>;

// The token and user ID are copies taken at sign-up, so a test can call the server directly or
// compare rows without asking the store. The store sits behind a pointer, so moving an Account
// leaves the store's address unchanged.
struct Account {
    std::unique_ptr<WorkspaceStore> store;
    std::string accessToken;
    UUID userID;

    TeamsStore& teams() { return store->teams(); }
};

// Accounts are declared after the Wire in a test, so their stores are destroyed before the server
// and the harness queue they were built with.
struct Wire : testing::SharingStoreHarness {
    testing::InProcessDevServer server{[](devserver::DevServerOptions& options) {
        // With default options the company-making route used below answers 404, as the last test
        // checks.
        options.testFaults = true;
        // Returns at once, so a wait the server makes through this hook costs the test no time.
        options.sleeper = [](std::chrono::milliseconds) {};
    }};

    // The harness session supplies the shape of the account; its token and ID are then overwritten
    // with the server's, because requests made with any others would not belong to the signed-up
    // user.
    Account signedIn(const std::string& email) {
        const auto signedUp = server.caller.signup(email);
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        AuthSession account = session(email);
        account.tokens.accessToken = signedUp.body["access_token"];
        account.user.id = *UUID::parse(signedUp.body["user"]["id"].get<std::string>());
        auto made = makeStore();
        // The callback holds its own copy of the session and gives the same one back each time, so
        // the token from sign-up stays in use.
        made->loadWorkspace(account, server.server->baseURL(),
                            [account]() -> Task<std::expected<AuthSession, AuthError>> { co_return account; });
        // Work queued by the load runs before the API client is set, so it cannot interleave with
        // the lines below.
        queue.runUntilIdle();
        servicesOf(*made).account.setSharedAPIClient(std::make_shared<SharedWorkspaceAPIClient>(
            server.server->baseURL(), std::make_shared<CurlHTTPTransport>(), executor, queue));
        return Account{std::move(made), account.tokens.accessToken, account.user.id};
    }

    // The only team the account knows, after a fresh load.
    SharedTeam reloadedTeam(Account& account) {
        // Throws instead of using an expectation because a value must be returned. The team comes
        // back as a copy, so a later refresh does not alter it.
        if (!run(account.teams().refreshTeams())) throw std::runtime_error("the teams did not load");
        const auto& teams = account.teams().teams();
        if (teams.size() != 1) throw std::runtime_error("expected one team");
        return teams.front();
    }
};

TEST(TeamsStoreAgainstDevServer, TwoAccountsShareATeamLinkItToACompanyAndLeaveIt) {
    Wire wire;
    auto ann = wire.signedIn("ann.owner@example.com");
    auto bea = wire.signedIn("bea@example.com");
    // These operations return a sentence on refusal and nothing on success, so an empty optional
    // means the step went through.
    const Sentence done = std::nullopt;

    // Ann makes a team and invites Bea, who accepts through the client's team-invite call.
    EXPECT_EQ(wire.run(ann.teams().createTeam("  Design  ", UUID::random())), done);
    // A copy from the moment of creation: later role, policy and member changes do not show in it,
    // and the steps below use only its ID.
    const SharedTeam created = ann.teams().teams().at(0);
    EXPECT_EQ(created.name, "Design");
    EXPECT_EQ(created.role, SharedWorkspaceRole::owner);
    EXPECT_EQ(wire.run(ann.teams().inviteToTeam(created.id, " Bea@Example.com ")), done);
    auto client = servicesOf(*bea.store).account.sharedAPIClient();
    const auto invites = wire.run(client->listPendingTeamInvites(bea.accessToken));
    ASSERT_TRUE(invites);
    ASSERT_EQ(invites->size(), 1u);
    ASSERT_TRUE(wire.run(client->acceptTeamInvite(invites->front().id, bea.accessToken)));

    // "Everyone": after a refresh the team is among Bea's owner options.
    EXPECT_TRUE(wire.run(bea.teams().refreshTeams()));
    EXPECT_TRUE(bea.teams().teamsAvailableForNewProjects().empty()) << "owners only, and Bea is a member";
    EXPECT_EQ(wire.run(ann.teams().setTeamCreationPolicy(created.id, TeamCreationPolicy::everyone)), done);
    // Called for its refresh: Ann's policy change is on the server, and Bea's store has to read it
    // before offering the team.
    wire.reloadedTeam(bea);
    ASSERT_EQ(bea.teams().teamsAvailableForNewProjects().size(), 1u);

    // Bea made owner: her card offers her the role buttons.
    EXPECT_EQ(wire.run(ann.teams().setTeamMemberRole(created.id, bea.userID, SharedWorkspaceRole::owner)), done);
    const SharedTeam asOwner = wire.reloadedTeam(bea);
    EXPECT_EQ(asOwner.role, SharedWorkspaceRole::owner);
    // Ann and Bea are both owners now, so demoting either one still leaves an owner.
    for (const auto& row : TeamCardProjection::memberRows(asOwner, bea.userID, "en_US")) {
        EXPECT_TRUE(row.viewerMayManage);
        EXPECT_TRUE(row.mayDemote);
    }

    // Linking needs a company Ann manages: refused with a sentence, then linked once she does.
    const Sentence refused = wire.run(ann.teams().linkTeamToCompany(created.id));
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("company"), std::string::npos) << *refused;
    // Ann's token makes her the one who manages the company, which lets the same link call succeed
    // next.
    const auto company = wire.server.caller.call(
        "POST", "/test/yondel/companies", Json{{"name", "Acme"}, {"invited_emails", {"BEA@example.com"}}},
        ann.accessToken);
    ASSERT_EQ(company.status, 200) << company.text;
    const UUID companyID = *UUID::parse(company.body["company_id"].get<std::string>());
    EXPECT_EQ(wire.run(ann.teams().linkTeamToCompany(created.id)), done);
    EXPECT_EQ(ann.teams().linkedCompanyIDs(), std::set<UUID>{companyID});

    // Bea's store marks that company's invitation as one from a linked company.
    SharedWorkspaceSyncClient sync(wire.queue, SharedWorkspaceSyncClient::Hooks{}, [](const LogRecord&) {});
    // Attaching comes before the refresh, since the ports are what tie this client to Bea's store.
    sync.attach(sharedSyncPorts(*bea.store));
    wire.run(sync.refreshSharedWorkspaceStateWithOutcome());
    ASSERT_EQ(bea.store->sharing().pendingInvitations().size(), 1u);
    // The invitation's time is judged by the server's own clock, and the linked-company note
    // depends on Bea's store knowing of Ann's link.
    const auto rows = SettingsInvitationProjection::rows(bea.store->sharing().pendingInvitations(),
                                                         Instant::fromUnixSeconds(wire.server.now.load()),
                                                         bea.teams().linkedCompanyIDs());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, "\u2068Acme\u2069");
    EXPECT_NE(rows[0].detail.find("One of your teams is linked to this company"), std::string::npos);

    // Bea joins; a repeat of the same acceptance is replayed, not refused.
    const YondelCompanyInvitation invitation = *rows[0].source.companyInvitation();
    EXPECT_EQ(wire.run(bea.store->sharing().acceptCompanyInvitation(invitation)), InvitationAcceptOutcome::accepted(false));
    // Goes through the client directly because its result carries the replayed flag.
    const auto repeat = wire.run(client->acceptCompanyInvitation(companyID, invitation.id, bea.accessToken));
    ASSERT_TRUE(repeat);
    EXPECT_TRUE(repeat->replayed);
    // Only the invited address may accept.
    const auto stranger = wire.run(servicesOf(*ann.store).account.sharedAPIClient()->acceptCompanyInvitation(
        companyID, invitation.id, ann.accessToken));
    EXPECT_FALSE(stranger);

    // Ann's new profile name shows on Bea's card.
    const auto renamed =
        wire.server.caller.call("PATCH", "/api/v1/account/profile", Json{{"display_name", "Ann Owner"}}, ann.accessToken);
    ASSERT_EQ(renamed.status, 200) << renamed.text;
    std::vector<std::string> labels;
    for (const auto& row : TeamCardProjection::memberRows(wire.reloadedTeam(bea), bea.userID, "en_US")) {
        // Bea's row gains "(you)" because her ID is passed as the viewer's.
        labels.push_back(row.displayLabel());
    }
    // Bea never named herself: the name the sign-up started from her address.
    EXPECT_EQ(labels, (std::vector<std::string>{"Ann Owner", "bea (you)"}));

    // Unlinked, then Bea leaves; Ann, sole owner again, cannot.
    EXPECT_EQ(wire.run(ann.teams().unlinkTeamFromCompany(created.id)), done);
    EXPECT_TRUE(ann.teams().linkedCompanyIDs().empty());
    EXPECT_TRUE(TeamCardProjection::leaveAffordance(wire.reloadedTeam(bea), bea.userID).isEnabled);
    EXPECT_EQ(wire.run(bea.teams().leaveTeam(created.id)), done);
    EXPECT_TRUE(bea.teams().teams().empty());
    const SharedTeam alone = wire.reloadedTeam(ann);
    EXPECT_EQ(alone.members.size(), 1u);
    const auto leave = TeamCardProjection::leaveAffordance(alone, ann.userID);
    EXPECT_FALSE(leave.isEnabled);
    EXPECT_EQ(leave.disabledReason, std::string(TeamCardProjection::lastOwnerLeaveNotice));
    // Asked for despite the disabled button, so the refusal is checked beyond the card's own rule.
    const Sentence lastOwner = wire.run(ann.teams().leaveTeam(created.id));
    EXPECT_TRUE(lastOwner) << "the server refuses the last owner too";
}

TEST(TeamsStoreAgainstDevServer, CompaniesAreMadeOnlyWhenTheServerRunsForTests) {
    testing::InProcessDevServer plain;
    const auto signedUp = plain.caller.signup("ann@example.com");
    ASSERT_EQ(signedUp.status, 200);
    const auto made = plain.caller.call("POST", "/test/yondel/companies", Json{{"name", "Acme"}},
                                        signedUp.body["access_token"].get<std::string>());
    EXPECT_EQ(made.status, 404);
    const auto listed = plain.caller.call("GET", "/api/v1/yondel/invitations/pending", std::nullopt,
                                          signedUp.body["access_token"].get<std::string>());
    ASSERT_EQ(listed.status, 200);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(listed.body, (Json{{"invitations", Json::array()}}));
}

}  // namespace teams_store_server_tests
}  // namespace dovede
