/*
 * Tests the client that posts batches of envelopes: which addresses may receive the token, what
 * the request looks like, and how failures are reported. A fixture builds a client for each push
 * and runs it to its end over a recording transport. Replies are scripted before the push, and the
 * recorded requests are read after it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/services/worldmodel/WorldModelIngestionClient.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "support/RecordingHTTPTransport.hpp"
#include "support/TaskRunning.hpp"

namespace dovede {
namespace world_model_ingestion_client_tests {

using Json = nlohmann::json;
using Result = std::expected<WorldModelIngestionResponse, WorldModelExportError>;

// Fills a few fields and leaves the rest at their defaults; only the event identifier varies, so a
// test can tell envelopes apart. The fixed second count is the instant 2026-03-05T14:07:09Z, which
// the posting test expects as text.
WorldModelEnvelope envelope(std::string id) {
    WorldModelEnvelope value;
    value.tenantID = "ann@example.com";
    value.sourceEventID = std::move(id);
    value.subjectType = "task";
    value.occurredAt = Instant::fromUnixSeconds(std::int64_t{1'772'719'629});
    return value;
}

struct Fixture {
    ManualMainQueue queue;
    InlineBackgroundExecutor executor;
    std::shared_ptr<testing::RecordingHTTPTransport> transport = std::make_shared<testing::RecordingHTTPTransport>();

    // The client lives only for this call, which is enough because runToEnd returns before it is
    // destroyed. The final value() unwraps the run's result, not the push's: a failed push is
    // still returned as an error for the test to inspect.
    Result push(const std::string& baseURL, std::vector<WorldModelEnvelope> envelopes) {
        WorldModelIngestionClient client(baseURL, transport, executor, queue);
        return runToEnd(client.push(envelopes, "secret-token"), queue).value();
    }
};

TEST(WorldModelIngestionClient, CarriesTheTokenOnlyOverHttpsOrToThisComputerNamedExactly) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"https://api.example.com", true},     {"http://localhost:8080", true},
        {"http://LOCALHOST:8080", true},       {"http://127.0.0.1", true},
        {"http://[::1]:9000", true},           {"http://127.0.0.2", false},
        {"http://127.0.0.1.example", false},   {"http://api.example.com", false},
        {"ftp://localhost", false},            {"localhost", false},
        {"", false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.url);
        EXPECT_EQ(WorldModelIngestionClient::allowsBearerTransport(testCase.url), testCase.allowed);
    }
    Fixture f;
    const auto refused = f.push("http://api.example.com", {envelope("e1")});
    EXPECT_EQ(refused.error().description(), "Data export requires HTTPS, except for localhost development.");
    // The refusal comes before anything is handed to the transport, so the token never leaves the
    // client.
    EXPECT_TRUE(f.transport->requests().empty());
    // An empty batch asks nothing, whatever the address.
    EXPECT_EQ(f.push("http://api.example.com", {}).value(), WorldModelIngestionResponse{});
}

// The "/v1/" of the base URL is replaced, not extended, by the ingest path. Two envelopes make one
// request, and their order in the array is the order they were given.
TEST(WorldModelIngestionClient, PostsTheBatchAsOneArrayToTheIngestAtTheHostsRoot) {
    Fixture f;
    f.transport->answer(200, R"({"accepted":2,"duplicates":0,"rejected":0,"results":[)"
                             R"({"source_event_id":"e1","status":"accepted"},{"source_event_id":"e2","status":"accepted"}]})");
    const auto answer = f.push("https://api.example.com/v1/", {envelope("e1"), envelope("e2")});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->accepted, 2);
    const auto requests = f.transport->requests();
    ASSERT_EQ(requests.size(), 1u);
    const HTTPRequest& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "https://api.example.com/world-model/ingest/dovede");
    EXPECT_EQ(request.header("Authorization"), "Bearer secret-token");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Accept"), "application/json");
    // With redirects off, the token isn't carried on to an address that a reply names.
    EXPECT_FALSE(request.followsRedirects);
    const Json body = Json::parse(*request.body);
    ASSERT_TRUE(body.is_array());
    EXPECT_EQ(body.size(), 2u);
    EXPECT_EQ(body[1]["source_event_id"], "e2");
    EXPECT_EQ(body[0]["occurred_at"], "2026-03-05T14:07:09Z");
}

TEST(WorldModelIngestionClient, SaysWhatWentWrongInTheUsersWords) {
    struct Case {
        const char* name;
        std::function<void(testing::RecordingHTTPTransport&)> script;
        WorldModelExportError expected;
    };
    // The server's text is passed on when it is valid UTF-8. The bytes ff fe are not, so a fixed
    // sentence replaces them, while an empty body is valid and stays empty. The status is kept
    // either way, and a 302 is reported like any other failing status.
    const std::vector<Case> cases = {
        {"server text", [](auto& t) { t.answer(500, "boom"); }, WorldModelExportError::server(500, "boom")},
        {"not UTF-8", [](auto& t) { t.answer(401, "\xff\xfe"); }, WorldModelExportError::server(401, "Data export failed.")},
        {"empty body", [](auto& t) { t.answer(503, ""); }, WorldModelExportError::server(503, "")},
        {"a redirect is an answer", [](auto& t) { t.answer(302, ""); }, WorldModelExportError::server(302, "")},
        {"no answer",
         [](auto& t) { t.fail({HTTPTransportError::Kind::cannotConnect, "Could not connect to the server."}); },
         WorldModelExportError::transport("Could not connect to the server.")},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Fixture f;
        testCase.script(*f.transport);
        EXPECT_EQ(f.push("http://localhost:8080", {envelope("e1")}).error(), testCase.expected);
    }
    Fixture f;
    // A 200 whose body lacks "results" can't be read as a response and is reported as a transport
    // error. Only the kind is checked, so the message is free to change.
    f.transport->answer(200, R"({"accepted":1,"duplicates":0,"rejected":0})");
    const auto unreadable = f.push("http://localhost:8080", {envelope("e1")});
    ASSERT_FALSE(unreadable.has_value());
    EXPECT_TRUE(std::holds_alternative<WorldModelExportError::Transport>(unreadable.error().value));
}

}  // namespace world_model_ingestion_client_tests
}  // namespace dovede
