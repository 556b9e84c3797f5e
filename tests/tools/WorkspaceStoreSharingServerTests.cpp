/*
 * Plays one story from end to end: a creation whose connection is dropped, the same creation
 * again, an invitation, and the invited account joining. The server's own list of workspaces
 * decides whether the repeat made a second one. The owner's project binding supplies the workspace
 * to invite to, and the invited account finds the invitation through its own client and accepts
 * it, after which both stores must stand on the same project. Each step needs what the one before
 * left in a store or on the server, so their order matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/stores/WorkspaceServices.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/SharingStoreHarness.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/SignedInAccount.hpp"

// The store's creating, inviting and joining over real HTTP against the development
// server in this process: two accounts, each with its own store and data folder.
namespace dovede {
namespace workspace_store_sharing_server_tests {

using Json = nlohmann::json;

struct Wire : testing::SharingStoreHarness {
    testing::InProcessDevServer server{[](devserver::DevServerOptions& options) {
        // Opens the /test/faults route that the test uses to drop a connection.
        options.testFaults = true;
        // A wait the server asks of its sleeper ends at once, so it costs the test no real time.
        options.sleeper = [](std::chrono::milliseconds) {};
    }};

    // Signs the account up on the server and loads it into a store of its own.
    std::unique_ptr<WorkspaceStore> signedIn(const std::string& email) {
        // Signing up comes first because the server issues the token and the user id; both replace
        // the ones in the harness's session before the store sees it.
        const auto signedUp = server.caller.signup(email);
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        AuthSession account = session(email);
        account.tokens.accessToken = signedUp.body["access_token"];
        account.user.id = *UUID::parse(signedUp.body["user"]["id"].get<std::string>());
        auto made = makeStore();
        // The callback copies the account, so it must be made after the token and id are set; it
        // answers with that same session.
        made->loadWorkspace(account, server.server->baseURL(),
                            [account]() -> Task<std::expected<AuthSession, AuthError>> { co_return account; });
        queue.runUntilIdle();
        // Requests share the harness's executor and queue, which lets wire.run carry them to their
        // answer.
        servicesOf(*made).account.setSharedAPIClient(std::make_shared<SharedWorkspaceAPIClient>(
            server.server->baseURL(), std::make_shared<CurlHTTPTransport>(), executor, queue));
        return made;
    }
};

TEST(WorkspaceStoreSharingAgainstDevServer, CreateAfterALostAnswerThenInviteAndJoin) {
    Wire wire;
    // The harness already holds "ann@example.com"'s folder.
    auto dee = wire.signedIn("dee@example.com");
    auto bo = wire.signedIn("bo@example.com");

    // The first attempt's connection drops; the repeat sends the same creation.
    const auto dropped = wire.server.caller.call("POST", "/test/faults",
                                                 Json{{"method", "POST"}, {"path", "/api/v1/workspaces"}, {"drop", true}});
    // Without the fault in place the first creation would succeed and the repeat would prove
    // nothing.
    ASSERT_EQ(dropped.status, 200);
    // The call answers with an error or nullopt, so a true value here means that it failed.
    EXPECT_TRUE(wire.run(dee->sharing().createAndShareProject("Launch", ProjectBoardMode::collective, std::nullopt)));
    EXPECT_EQ(wire.run(dee->sharing().createAndShareProject("Launch", ProjectBoardMode::collective, std::nullopt)), std::nullopt);
    const auto binding = dee->activeSharedProjectBinding();
    ASSERT_TRUE(binding);
    // The local project id is derived from the server's, which is why the two stores' ids can be
    // compared after the join.
    EXPECT_EQ(dee->activeProjectID(), SharedWorkspaceProjectBinding::canonicalLocalProjectID(binding->serverProjectID));
    EXPECT_EQ(binding->boardMode, ProjectBoardMode::collective);
    EXPECT_EQ(binding->role, SharedWorkspaceRole::owner);
    const auto listed = wire.run(servicesOf(*dee).account.sharedAPIClient()->listWorkspaces(servicesOf(*dee).account.loadedSession()->tokens.accessToken));
    ASSERT_TRUE(listed);
    // Two creations were sent, yet the server holds one workspace.
    EXPECT_EQ(listed->size(), 1u);

    // The account signed up in lower case; the invitation must find it whatever the case of the
    // address.
    EXPECT_EQ(wire.run(dee->sharing().inviteToWorkspace(binding->workspaceID, "Bo@Example.com")), std::nullopt);

    const auto pending = wire.run(servicesOf(*bo).account.sharedAPIClient()->listPendingInvites(servicesOf(*bo).account.loadedSession()->tokens.accessToken));
    ASSERT_TRUE(pending);
    ASSERT_EQ(pending->size(), 1u);
    EXPECT_EQ(wire.run(bo->sharing().acceptSharedInvite(pending->front())), InvitationAcceptOutcome::accepted(true));
    EXPECT_EQ(bo->activeProjectID(), dee->activeProjectID());
    ASSERT_TRUE(bo->access().activeSharedWorkspace());
    EXPECT_EQ(bo->access().activeSharedWorkspace()->role, SharedWorkspaceRole::member);
    // The owner and the new member.
    EXPECT_EQ(bo->access().activeSharedMembers().size(), 2u);
    EXPECT_EQ(bo->access().activeSharedMemberForCurrentAccount()->email, "bo@example.com");

    // The owner hears of it.
    wire.run(dee->sharing().pollSharedNotifications());
    EXPECT_FALSE(dee->sharing().sharedNotifications().empty());
    // The failed first creation leaves no error standing either.
    EXPECT_FALSE(dee->lastError());
}

}  // namespace workspace_store_sharing_server_tests
}  // namespace dovede
