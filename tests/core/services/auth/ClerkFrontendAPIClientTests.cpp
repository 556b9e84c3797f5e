/*
 * Runs the identity service client over real HTTP against a small imitation of the service, with
 * the sign-in provider on top, so that provider, client and transport are tested together. The
 * client turns the provider's steps into form-encoded requests, and frontendAPI picks an answer
 * from the path, in places also from the method or body. The server keeps what it received, and
 * the tests read it afterwards to check order, bodies and headers. The client remembers tokens
 * between calls, so later requests depend on earlier ones. The first test just decodes publishable
 * keys and needs no server.
 */
#include <gtest/gtest.h>

#include "core/services/auth/ClerkAuthProvider.hpp"
#include "core/services/auth/ClerkFrontendAPIClient.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/support/identity/Base64.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "support/FakeAuthServices.hpp"
#include "support/LoopbackHTTPServer.hpp"
#include "support/TaskRunning.hpp"

namespace dovede {
namespace clerk_frontend_api_client_tests {

using testing::LoopbackHTTPServer;
using testing::RecordedRequest;
using testing::ScriptedResponse;
using testing::runToEnd;

TEST(ClerkFrontendAPIClient, ThePublishableKeyNamesTheFrontendAPIHost) {
    struct Case {
        std::string key;
        std::optional<std::string> url;
    };
    const std::vector<Case> cases = {
        {"pk_test_" + base64::encode("clerk.example.accounts.dev$"), "https://clerk.example.accounts.dev"},
        {"pk_live_" + base64::encode("clerk.dovede.app$"), "https://clerk.dovede.app"},
        {"sk_test_" + base64::encode("clerk.example.com$"), std::nullopt},
        {"pk_test_" + base64::encode("clerk.example.com"), std::nullopt},
        {"pk_test_" + base64::encode("evil.com/path?$"), std::nullopt},
        {"pk_test_", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ClerkFrontendAPIClient::frontendAPIURL(c.key), c.url);
    }
}

// A loopback stand-in for the identity service's frontend API: ann@example.com has an
// account, the code is 424242, and the first answer hands out the client token.
ScriptedResponse frontendAPI(const RecordedRequest& request, const std::string& sessionToken) {
    // Successful answers carry the client token in a response header and error answers do not. The
    // sign-out that opens a flow is thus the first to hand it over.
    auto sign = [](const std::string& json) {
        return ScriptedResponse{200, json, "application/json", {{"Authorization", "client-token-1"}}};
    };
    // The long message is the short one with " (long)" added, so a test can tell which of the two
    // reached the user. The raw string needs its x delimiter because the text contains a closing
    // parenthesis followed by a quote, which would otherwise end it early.
    auto error = [](int status, const std::string& code, const std::string& message) {
        return ScriptedResponse{status,
                                R"({"errors":[{"code":")" + code + R"(","message":")" + message +
                                    R"(","long_message":")" + message + R"x( (long)","meta":{}}],"clerk_trace_id":"t"})x"};
    };
    const std::string& path = request.path;
    if (path == "/v1/client/sessions" && request.method == "DELETE") return sign(R"({"response":{}})");
    if (path == "/v1/client/sign_ins") {
        // The whole encoded body is compared, so "@" has to arrive as "%40". A body encoded in any
        // other way would look like an unknown address and send the provider into a sign-up.
        if (request.body != "identifier=ann%40example.com") {
            return error(422, "form_identifier_not_found", "Couldn't find your account.");
        }
        // The password factor is listed first on purpose: the client has to search for the
        // email_code entry and take its address identifier, and cannot simply use the first one.
        return sign(R"({"response":{"id":"sia_1","status":"needs_first_factor","supported_first_factors":[)"
                    R"({"strategy":"password"},{"strategy":"email_code","email_address_id":"idn_1"}]}})");
    }
    if (path == "/v1/client/sign_ins/sia_1/prepare_first_factor") {
        return sign(R"({"response":{"id":"sia_1","status":"needs_first_factor"}})");
    }
    if (path == "/v1/client/sign_ins/sia_1/attempt_first_factor") {
        if (request.body != "strategy=email_code&code=424242") return error(422, "form_code_incorrect", "Incorrect code");
        return sign(R"({"response":{"id":"sia_1","status":"complete","created_session_id":"sess_1"}})");
    }
    if (path == "/v1/client/sign_ups") return sign(R"({"response":{"id":"sua_1","status":"missing_requirements"}})");
    if (path == "/v1/client/sign_ups/sua_1/prepare_verification") {
        return sign(R"({"response":{"id":"sua_1","status":"missing_requirements"}})");
    }
    if (path == "/v1/client/sign_ups/sua_1/attempt_verification") {
        return sign(R"({"response":{"id":"sua_1","status":"complete","created_session_id":"sess_2"}})");
    }
    if (path == "/v1/client/sessions/sess_1/touch" || path == "/v1/client/sessions/sess_2/touch") {
        return sign(R"({"response":{"id":"sess_1","status":"active"}})");
    }
    // Here the jwt sits at the top level, while the other successful answers wrap their data in
    // "response", so the client has to read this one differently.
    if (path == "/v1/client/sessions/sess_1/tokens" || path == "/v1/client/sessions/sess_2/tokens") {
        return sign(R"({"object":"token","jwt":")" + sessionToken + R"("})");
    }
    // Any path not handled above ends up here. The provider takes this code as an unknown address
    // when it starts a sign-in, so a mistyped sign-in path would show up as a sign-up and not as a
    // plain failure.
    return error(404, "resource_not_found", "Not found");
}

struct FrontendAPIFixture : ::testing::Test {
    // Expires at 4,000,000,000 seconds while the client's clock below stands at 1,750,000,000, so
    // the token stays valid whatever the real date is. It is declared before the server because
    // the handler reads it.
    const std::string sessionToken = testing::accessTokenExpiringAt(4'000'000'000.0, "clerk");
    LoopbackHTTPServer server{[this](const RecordedRequest& request) { return frontendAPI(request, sessionToken); }};
    ManualMainQueue queue;
    InlineBackgroundExecutor executor;
    std::shared_ptr<ClerkFrontendAPIClient> client = std::make_shared<ClerkFrontendAPIClient>(
        std::make_shared<CurlHTTPTransport>(), executor, queue, [] { return Instant::fromUnixSeconds(std::int64_t{1'750'000'000}); },
        server.baseURL());
    // The key names clerk.example.com, but the client was given the loopback server's address, so
    // the requests go there and not to the host in the key.
    ClerkAuthProvider provider{client, "pk_test_" + base64::encode("clerk.example.com$")};

    // Leaves out the query so that the expected lists stay short; the sign-in test checks the
    // query separately.
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& request : server.requests()) out.push_back(request.method + " " + request.path);
        return out;
    }
};

TEST_F(FrontendAPIFixture, ACodeSignInOverTheWire) {
    ASSERT_TRUE(runToEnd(provider.startEmailCodeSignIn("ann@example.com"), queue)->has_value());
    auto wrong = runToEnd(provider.verifyEmailCode("000000"), queue).value();
    ASSERT_FALSE(wrong.has_value());
    // The long message is the one shown, between the invisible isolate characters U+2068 and
    // U+2069.
    EXPECT_EQ(wrong.error(), (AuthError{AuthError::ProviderUnavailable{"\u2068Incorrect code (long)\u2069"}}));
    auto token = runToEnd(provider.verifyEmailCode("424242"), queue).value();
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(token->rawToken, sessionToken);

    // The attempt path appears twice, once for the wrong code and once for the right one, with no
    // new sign-in between them. The touch request activates the session and has to come before the
    // token is fetched.
    EXPECT_EQ(paths(), (std::vector<std::string>{
                           "DELETE /v1/client/sessions", "POST /v1/client/sign_ins",
                           "POST /v1/client/sign_ins/sia_1/prepare_first_factor",
                           "POST /v1/client/sign_ins/sia_1/attempt_first_factor",
                           "POST /v1/client/sign_ins/sia_1/attempt_first_factor", "POST /v1/client/sessions/sess_1/touch",
                           "POST /v1/client/sessions/sess_1/tokens"}));
    const auto requests = server.requests();
    // idn_1 comes from the second factor in the sign-in answer, which proves that the client
    // picked the e-mail entry over the password entry.
    EXPECT_EQ(requests[2].body, "strategy=email_code&email_address_id=idn_1");
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(requests[i].path);
        EXPECT_EQ(requests[i].query, "_is_native=1");
        // The client token the service handed out goes back with every later request.
        EXPECT_EQ(requests[i].header("Authorization"), i == 0 ? std::nullopt : std::optional<std::string>("client-token-1"));
        if (requests[i].method == "POST") {
            EXPECT_EQ(requests[i].header("Content-Type"), "application/x-www-form-urlencoded");
        }
    }

    // A token good for long enough is not fetched again.
    auto again = runToEnd(client->sessionToken("sess_1"), queue).value();
    EXPECT_EQ(again.value(), sessionToken);
    // requests is a copy taken before the repeated call, so equal counts show that the token came
    // from the client's memory.
    EXPECT_EQ(server.requests().size(), requests.size());
}

TEST_F(FrontendAPIFixture, AnUnknownAddressSignsUpOverTheWire) {
    ASSERT_TRUE(runToEnd(provider.startEmailCodeSignIn("new@example.com"), queue)->has_value());
    EXPECT_EQ(provider.lastResolvedFlow(), ClerkAuthProvider::ResolvedFlow::signUp);
    auto token = runToEnd(provider.verifyEmailCode("111111"), queue).value();
    ASSERT_TRUE(token.has_value());
    const auto requests = server.requests();
    // Stops the test here if the flow broke off early, because the lines below index into the
    // vector. Entries 0 and 1 are the sign-out and the sign-in that was turned down.
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(requests[2].path, "/v1/client/sign_ups");
    EXPECT_EQ(requests[2].body, "email_address=new%40example.com");
    // Unlike the sign-in, preparing a sign-up sends no address identifier, since the attempt
    // already holds the one address.
    EXPECT_EQ(requests[3].body, "strategy=email_code");
    // sess_2 is named only in the answer to the sign-up's verification, so this shows that the
    // session from that answer is carried through to the token request.
    EXPECT_EQ(requests.back().path, "/v1/client/sessions/sess_2/tokens");
}

}  // namespace clerk_frontend_api_client_tests
}  // namespace dovede
