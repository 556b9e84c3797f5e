/*
 * Runs the account client through the real curl transport against a development server started for
 * each test, so requests, answers and refusals cross a real connection. The fixture opens the
 * server on a scratch folder and points the client at it; run() then drives each client task to
 * its end on the manual queue and hands back its value or its AuthError. One test follows two
 * sessions of one account, the other checks the exact refusals.
 */
#include <gtest/gtest.h>

#include "core/services/auth/AuthAPIClient.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "devserver/DevServer.hpp"
#include "support/ScratchFolder.hpp"
#include "support/TaskRunning.hpp"

namespace dovede {
namespace auth_api_client_server_tests {

using testing::runToEnd;

// The account client and the real transport against the development server on port 0.
struct ClientAgainstServer : ::testing::Test {
    // Members are destroyed in reverse order: the client goes before the executor and queue it was
    // built with, and the server before the folder holding its data.
    testing::ScratchFolder folder;
    std::unique_ptr<devserver::DevServer> server;
    ManualMainQueue queue;
    InlineBackgroundExecutor executor;
    std::unique_ptr<AuthAPIClient> client;

    void SetUp() override {
        devserver::DevServerOptions options;
        options.dataFolder = folder / "data";
        options.passwordIterations = 1000;
        auto opened = devserver::DevServer::open(options);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // client.
        ASSERT_TRUE(opened.has_value()) << opened.error();
        server = std::move(*opened);
        // Started before baseURL() is read below: with port 0 the system picks the port, so the
        // address is not known in advance.
        server->start();
        // The base path is dropped, so a prefix does not matter.
        client = std::make_unique<AuthAPIClient>(server->baseURL() + "/ignored/", std::make_shared<CurlHTTPTransport>(),
                                                 executor, queue);
    }

    template <typename T>
    T run(Task<T> task) {
        // Two layers of result: an empty one means the task never finished and throws, while a
        // refusal by the server is an ordinary value that the test inspects.
        auto result = runToEnd(std::move(task), queue);
        if (!result) throw std::runtime_error("the task did not finish");
        return std::move(*result);
    }
};

TEST_F(ClientAgainstServer, AWholeAccountLifeOverTheWire) {
    auto signedUp = run(client->signup("Ann@Example.com", "correct horse"));
    ASSERT_TRUE(signedUp.has_value()) << signedUp.error().errorDescription().value_or("");
    EXPECT_EQ(signedUp->user.email, "ann@example.com");
    // The server starts the name from the address; Profile changes it.
    EXPECT_EQ(signedUp->user.profileDisplayName, "ann");

    auto loggedIn = run(client->login("ann@example.com", "correct horse"));
    ASSERT_TRUE(loggedIn.has_value());
    EXPECT_EQ(loggedIn->user, signedUp->user);
    // The login opens a second session with its own refresh token; the end of the test needs both.
    EXPECT_NE(loggedIn->tokens.refreshToken, signedUp->tokens.refreshToken);

    auto me = run(client->me(loggedIn->tokens.accessToken));
    ASSERT_TRUE(me.has_value());
    EXPECT_EQ(*me, signedUp->user);

    auto renamed = run(client->updateProfile("Ann Lee", loggedIn->tokens.accessToken));
    ASSERT_TRUE(renamed.has_value());
    EXPECT_EQ(renamed->profileDisplayName, "Ann Lee");
    EXPECT_EQ(renamed->displayName(), "Ann Lee");

    auto refreshed = run(client->refresh(loggedIn->tokens.refreshToken));
    ASSERT_TRUE(refreshed.has_value());
    EXPECT_EQ(refreshed->user.profileDisplayName, "Ann Lee");
    // A refresh token works once: the second use of the same one must be refused as an expired
    // session.
    auto reused = run(client->refresh(loggedIn->tokens.refreshToken));
    ASSERT_FALSE(reused.has_value());
    EXPECT_TRUE(reused.error().isExpiredSession());

    // The other session is untouched by that one's end, and logout ends it on the server.
    auto other = run(client->refresh(signedUp->tokens.refreshToken));
    ASSERT_TRUE(other.has_value());
    EXPECT_TRUE(run(client->logout(other->tokens.accessToken)).has_value());
    auto afterLogout = run(client->me(other->tokens.accessToken));
    ASSERT_FALSE(afterLogout.has_value());
    EXPECT_TRUE(afterLogout.error().isExpiredSession());
    // Logout was given only the access token, yet the session's refresh token must be refused as
    // well.
    EXPECT_FALSE(run(client->refresh(other->tokens.refreshToken)).has_value());
}

TEST_F(ClientAgainstServer, ServerRefusalsKeepTheirSentences) {
    // The account must exist first, for the address to be taken and for the password to be wrong.
    ASSERT_TRUE(run(client->signup("ann@example.com", "correct horse")).has_value());
    struct Case {
        std::string name;
        std::expected<AuthSession, AuthError> result;
        AuthError expected;
    };
    // The requests run here, in the order listed, while the list is built; the loop below only
    // compares the status and sentence of each.
    const std::vector<Case> cases = {
        {"taken", run(client->signup("ann@example.com", "correct horse")),
         AuthError::server(409, "An account with this e-mail address already exists.")},
        {"wrong password", run(client->login("ann@example.com", "wrong horse")),
         AuthError::server(401, "Incorrect e-mail address or password.")},
        {"no identity service", run(client->exchange(ProviderToken{AuthProviderKind::clerk, "t"})),
         AuthError::server(501, "Sign-in with the identity service is not available on this server.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.result.has_value());
        EXPECT_EQ(c.result.error(), c.expected);
    }
}

}  // namespace auth_api_client_server_tests
}  // namespace dovede
