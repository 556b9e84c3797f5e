/*
 * Checks the account API client first as a builder of requests and then over real HTTP against a
 * loopback server. A call runs through the curl transport on an executor, reaches the fake server,
 * and comes back through a manual main queue that the test drives until the task ends. The server
 * records what arrived, so the tests can look at the wire form as well as at the decoded session,
 * user or error. Most wire tests use an inline executor; the last one uses a manual executor to
 * hold a request back between its start and its sending.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/services/auth/AuthAPIClient.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/http/HTTPURL.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "support/LoopbackHTTPServer.hpp"
#include "support/TaskRunning.hpp"

namespace dovede {
namespace auth_api_client_tests {

using testing::LoopbackHTTPServer;
using testing::RecordedRequest;
using testing::ScriptedResponse;
using testing::runToEnd;

const std::string userJSON =
    R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","email":"ann@example.com","created_at":"2025-03-01T09:30:00Z"})";
// Built from userJSON, which has to stay above it: constants at namespace scope in one file are
// initialised in the order they are defined.
const std::string sessionJSON = R"({"user":)" + userJSON + R"(,"access_token":"acc","refresh_token":"ref"})";

// A client against a loopback fake whose answer the test chooses.
struct ClientOverFake {
    // The handler below reads this member at the time of a request, so a test can replace it
    // between calls and the next request gets the new answer.
    ScriptedResponse answer{200, sessionJSON};
    // The handler captures this, so a copied or moved ClientOverFake would still answer from the
    // old object. Create it in place.
    LoopbackHTTPServer server{[this](const RecordedRequest&) { return answer; }};
    ManualMainQueue queue;
    InlineBackgroundExecutor executor;
    // Declared last because its initialiser reads the server's address and takes the executor and
    // queue. The extra "/prefix/" makes the path checks below also prove that a path on the base
    // address is dropped.
    AuthAPIClient client{server.baseURL() + "/prefix/", std::make_shared<CurlHTTPTransport>(), executor, queue};

    // Uses EXPECT because ASSERT cannot return from a function that yields a value. After a failed
    // count the function goes on, so the empty case needs its own result to avoid calling front()
    // on an empty vector.
    RecordedRequest onlyRequest() const {
        auto requests = server.requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? RecordedRequest{} : requests.front();
    }
};

TEST(AuthAPIClientRequests, ResolveThePathOnTheBaseOriginOnly) {
    struct Case {
        std::string base;
        std::optional<std::string> url;
        std::optional<AuthError> error;
    };
    const AuthError insecure = AuthError::transport(std::string(insecureServerAddressSentence));
    const std::vector<Case> cases = {
        {"https://api.example.com/prefix/", "https://api.example.com/api/v1/auth/login", {}},
        {"https://api.example.com:8443", "https://api.example.com:8443/api/v1/auth/login", {}},
        {"http://127.0.0.1:8123/deep/path?x=1", "http://127.0.0.1:8123/api/v1/auth/login", {}},
        {"http://localhost:9000", "http://localhost:9000/api/v1/auth/login", {}},
        {"http://[::1]:9000", "http://[::1]:9000/api/v1/auth/login", {}},
        {"http://api.example.com", {}, insecure},
        {"http://127.example.com", {}, insecure},
        {"not a url", {}, AuthError{AuthError::InvalidBaseURL{}}},
        {"", {}, AuthError{AuthError::InvalidBaseURL{}}},
        {"ftp://api.example.com", {}, AuthError{AuthError::InvalidBaseURL{}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        auto request = AuthAPIClient::buildRequest(c.base, "/api/v1/auth/login", "POST", std::nullopt, std::nullopt);
        // A row fills in either url or error, and that choice decides which branch runs. A row
        // with neither would dereference an empty optional below.
        if (c.url) {
            ASSERT_TRUE(request.has_value());
            EXPECT_EQ(request->url, *c.url);
            EXPECT_EQ(request->timeoutSeconds, 60);
        } else {
            ASSERT_FALSE(request.has_value());
            EXPECT_EQ(request.error(), *c.error);
        }
    }
}

TEST(AuthAPIClientWire, EachOperationSendsItsMethodPathHeadersAndBody) {
    struct Case {
        std::string name;
        std::function<void(AuthAPIClient&, ManualMainQueue&)> call;
        std::string answer;
        std::string method;
        std::string path;
        std::optional<std::string> authorization;
        std::optional<nlohmann::json> body;
    };
    // Generic because the operations return different success types. The outer check asks whether
    // the task finished, the inner one whether the operation succeeded. A failed ASSERT leaves
    // just this lambda, so the request checks in the loop still run.
    auto run = [](auto task, ManualMainQueue& queue) {
        auto result = runToEnd(std::move(task), queue);
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->has_value());
    };
    // The spaces in " pw " and " Ann " are deliberate: passwords and display names must reach the
    // server untrimmed. An empty authorization or body means that the request must go without one.
    const std::vector<Case> cases = {
        {"signup", [&](AuthAPIClient& c, ManualMainQueue& q) { run(c.signup("ann@example.com", " pw "), q); },
         sessionJSON, "POST", "/api/v1/auth/signup", {},
         nlohmann::json{{"email", "ann@example.com"}, {"password", " pw "}}},
        {"login", [&](AuthAPIClient& c, ManualMainQueue& q) { run(c.login("ann@example.com", "pw"), q); },
         sessionJSON, "POST", "/api/v1/auth/login", {}, nlohmann::json{{"email", "ann@example.com"}, {"password", "pw"}}},
        {"exchange",
         [&](AuthAPIClient& c, ManualMainQueue& q) { run(c.exchange(ProviderToken{AuthProviderKind::clerk, "tok"}), q); },
         sessionJSON, "POST", "/api/v1/auth/session", {},
         nlohmann::json{{"provider", "clerk"}, {"provider_token", "tok"}, {"client", "dovede"}}},
        {"refresh", [&](AuthAPIClient& c, ManualMainQueue& q) { run(c.refresh("ref-1"), q); }, sessionJSON, "POST",
         "/api/v1/auth/refresh", {}, nlohmann::json{{"refresh_token", "ref-1"}}},
        {"me", [&](AuthAPIClient& c, ManualMainQueue& q) { run(c.me("acc-1"), q); }, R"({"user":)" + userJSON + "}",
         "GET", "/api/v1/auth/me", "Bearer acc-1", {}},
        {"updateProfile", [&](AuthAPIClient& c, ManualMainQueue& q) { run(c.updateProfile(" Ann ", "acc-1"), q); },
         R"({"user":)" + userJSON + "}", "PATCH", "/api/v1/account/profile", "Bearer acc-1",
         nlohmann::json{{"display_name", " Ann "}}},
        {"logout", [&](AuthAPIClient& c, ManualMainQueue& q) { run(c.logout("acc-1"), q); }, R"({"message":"bye"})",
         "POST", "/api/v1/auth/logout", "Bearer acc-1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each row starts with an empty record, which is what lets onlyRequest
        // insist on exactly one request.
        ClientOverFake fake;
        fake.answer = {200, c.answer};
        c.call(fake.client, fake.queue);
        const RecordedRequest request = fake.onlyRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.header("Accept"), "application/json");
        // Both sides are optional, so a row without authorization demands that the header be
        // absent, not merely blank.
        EXPECT_EQ(request.header("Authorization"), c.authorization);
        if (c.body) {
            EXPECT_EQ(request.header("Content-Type"), "application/json");
            // Comparing parsed values keeps key order and spacing in the body from mattering.
            EXPECT_EQ(nlohmann::json::parse(request.body), *c.body);
        } else {
            // This branch also covers logout, a POST without a body, which must not announce a
            // content type.
            EXPECT_EQ(request.header("Content-Type"), std::nullopt);
            EXPECT_EQ(request.body, "");
        }
        EXPECT_EQ(request.header("Cookie"), std::nullopt);
    }
}

TEST(AuthAPIClientWire, AnswersBecomeSessionsAndUsers) {
    ClientOverFake fake;
    auto session = runToEnd(fake.client.login("ann@example.com", "pw"), fake.queue);
    ASSERT_TRUE(session && session->has_value());
    EXPECT_EQ((*session)->tokens, (AuthTokens{"acc", "ref"}));
    EXPECT_EQ((*session)->user.email, "ann@example.com");
    // The same moment as the created_at text in userJSON: midnight UTC on 1 March 2025 is
    // 1740787200, and 9.5 hours add 34200 seconds.
    EXPECT_EQ((*session)->user.createdAt, Instant::fromUnixSeconds(std::int64_t{1740821400}));

    // The additional access_token shows that keys the user answer has no use for are tolerated.
    fake.answer = {200, R"({"user":)" + userJSON + R"(,"access_token":"ignored"})"};
    auto user = runToEnd(fake.client.me("acc"), fake.queue);
    ASSERT_TRUE(user && user->has_value());
    EXPECT_EQ((*user)->email, "ann@example.com");
}

TEST(AuthAPIClientWire, FailuresMapToTheirErrors) {
    struct Case {
        std::string name;
        ScriptedResponse answer;
        AuthError expected;
    };
    const std::string detail = R"({"detail":{"message":"Incorrect e-mail or password.","code":"bad_credentials"}})";
    // The server's sentence is used when detail is an object holding a message; a code is not
    // required. A list, a string, a missing message or a body that is not JSON falls back to a
    // sentence with the status. With status 200 the failures come from decoding: a null refresh
    // token is an invalid response, while a missing user or a malformed date becomes a transport
    // error. The rejected date is wrapped in the invisible characters U+2068 and U+2069, which
    // belong to the expected text.
    const std::vector<Case> cases = {
        {"detail object", {401, detail}, AuthError::server(401, "Incorrect e-mail or password.")},
        {"detail without code", {409, R"({"detail":{"message":"Taken"}})"}, AuthError::server(409, "Taken")},
        {"html body", {401, "<html>nope</html>", "text/html"}, AuthError::server(401, "Request failed with status 401.")},
        {"detail list", {422, R"({"detail":[{"loc":["body","email"],"msg":"bad"}]})"},
         AuthError::server(422, "Request failed with status 422.")},
        {"detail string", {400, R"({"detail":"Bad"})"}, AuthError::server(400, "Request failed with status 400.")},
        {"detail without message", {400, R"({"detail":{"code":"x"}})"},
         AuthError::server(400, "Request failed with status 400.")},
        {"empty 502", {502, ""}, AuthError::server(502, "Request failed with status 502.")},
        {"null refresh token", {200, R"({"user":)" + userJSON + R"(,"access_token":"a","refresh_token":null})"},
         AuthError{AuthError::InvalidResponse{}}},
        {"no user", {200, R"({"access_token":"a","refresh_token":"r"})"},
         AuthError::transport("No value associated with key \"user\".")},
        {"bad date",
         {200, R"({"user":{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","email":"a@b.c","created_at":"2025-03-01"},)"
               R"("access_token":"a","refresh_token":"r"})"},
         AuthError::transport("Invalid ISO-8601 date: \u20682025-03-01\u2069")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientOverFake fake;
        fake.answer = c.answer;
        auto result = runToEnd(fake.client.login("ann@example.com", "pw"), fake.queue);
        ASSERT_TRUE(result.has_value());
        ASSERT_FALSE(result->has_value());
        EXPECT_EQ(result->error(), c.expected);
    }
}

TEST(AuthAPIClientWire, LogoutNeedsItsMessageAnswer) {
    ClientOverFake fake;
    // 204 is a success status, but logout still decodes a message from the body, and an empty body
    // is not JSON. The call therefore fails in decoding and not because of its status.
    fake.answer = {204, ""};
    auto result = runToEnd(fake.client.logout("acc"), fake.queue);
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->has_value());
    EXPECT_TRUE(std::holds_alternative<AuthError::Transport>(result->error().value));
}

TEST(AuthAPIClientWire, ABaseURLChangedInFlightDoesNotMoveThatRequest) {
    LoopbackHTTPServer first([](const RecordedRequest&) { return ScriptedResponse{200, sessionJSON}; });
    LoopbackHTTPServer second([](const RecordedRequest&) { return ScriptedResponse{200, sessionJSON}; });
    ManualMainQueue queue;
    // Holds the transfer until runAll is called, which opens the gap in which the base address can
    // be changed. An inline executor would leave no such gap.
    ManualBackgroundExecutor executor;
    AuthAPIClient client(first.baseURL(), std::make_shared<CurlHTTPTransport>(), executor, queue);

    std::optional<std::expected<AuthSession, AuthError>> result;
    Task<std::expected<AuthSession, AuthError>> task = client.refresh("ref");
    // The target address must be settled by the time the task has started, because the next line
    // replaces it before anything is sent.
    task.start([&](std::expected<AuthSession, AuthError> value) { result = std::move(value); });
    client.setBaseURL(second.baseURL());
    // The transfer has to run before the queue does, since the queue can deliver the result only
    // once there is one.
    executor.runAll();
    queue.runUntilIdle();

    ASSERT_TRUE(result && result->has_value());
    // Both servers would give the same valid session, so the result alone cannot tell them apart.
    // The request counts show which one was reached.
    EXPECT_EQ(first.requests().size(), 1u);
    EXPECT_EQ(second.requests().size(), 0u);
}

}  // namespace auth_api_client_tests
}  // namespace dovede
