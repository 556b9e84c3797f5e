/*
 * Runs the client's calls through a real curl transport against a server in the same process, then
 * compares what arrived, or the error that came back, with shared tables of cases. Each case
 * builds its own client and server, sets the reply, drives the call to its end on a manual queue,
 * and only then looks at the result. The reply has to be set before the call, because the server
 * reads it while answering.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "support/LoopbackHTTPServer.hpp"
#include "support/SharedWorkspaceWireCases.hpp"
#include "support/TaskRunning.hpp"

// The client's tables over real HTTP: the curl transport and a loopback server that
// answers each operation's reply, so what the server receives is checked, not what the
// client meant to send.
namespace dovede {
namespace shared_workspace_api_client_wire_tests {

namespace Cases = testing::SharedWorkspaceWireCases;
using Json = nlohmann::json;
using testing::LoopbackHTTPServer;
using testing::RecordedRequest;
using testing::ScriptedResponse;
using testing::runToEnd;

// The server shows paths percent-decoded; so is the expected one before comparing.
std::string decoded(std::string_view text) {
    // Turns each escape into its byte, so "a%2Fb" becomes "a/b". A '%' with fewer than two
    // characters after it is copied as it stands; two characters that are not hex digits make
    // std::stoi throw.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The server's handler holds this object's address and reads the answer anew for each request, so
// a test can set the answer after construction, but the object must stay where it was built. The
// client comes last because it needs the server's address and refers to the executor and queue,
// which must outlive it. The "/prefix/" path is there to be dropped: the expected targets don't
// contain it.
struct OverHTTP {
    ScriptedResponse answer;
    LoopbackHTTPServer server{[this](const RecordedRequest&) { return answer; }};
    ManualMainQueue queue;
    InlineBackgroundExecutor executor;
    SharedWorkspaceAPIClient client{server.baseURL() + "/prefix/", std::make_shared<CurlHTTPTransport>(), executor,
                                    queue};
};

TEST(SharedWorkspaceAPIClientOverHTTP, EachOperationReachesTheServerAsWritten) {
    for (const auto& c : Cases::endpointCases()) {
        SCOPED_TRACE(c.operation);
        OverHTTP f;
        f.answer = ScriptedResponse{200, c.reply};
        // Two results are checked: first that the run produced a value, then that the value, the
        // call's own success, is true.
        auto succeeded = runToEnd(c.call(f.client, "token-1"), f.queue);
        ASSERT_TRUE(succeeded.has_value());
        EXPECT_TRUE(*succeeded);
        const auto requests = f.server.requests();
        ASSERT_EQ(requests.size(), 1u);
        const RecordedRequest& received = requests.front();
        EXPECT_EQ(received.method, c.method);
        // Without a '?' the position is npos, so the whole target is the path and the query must
        // be empty. The query is compared as sent, without decoding.
        const auto query = c.target.find('?');
        EXPECT_EQ(received.path, decoded(c.target.substr(0, query)));
        EXPECT_EQ(received.query, query == std::string::npos ? "" : c.target.substr(query + 1));
        EXPECT_EQ(received.header("Authorization"), "Bearer token-1");
        EXPECT_EQ(received.header("X-Dovede-Event-Contract"), "5");
        // Counted apart from the lookup above, which gives one value and would not show a header
        // sent twice.
        EXPECT_EQ(std::ranges::count_if(received.headers,
                                        [](const auto& h) { return h.first == "X-Dovede-Event-Contract"; }),
                  1);
        // Only the names of the top-level keys are compared, not their values. The table must list
        // them in sorted order, since the received ones are sorted here.
        if (c.bodyKeys) {
            EXPECT_EQ(received.header("Content-Type"), "application/json");
            const Json body = Json::parse(received.body);
            std::vector<std::string> keys;
            for (const auto& item : body.items()) keys.push_back(item.key());
            std::ranges::sort(keys);
            EXPECT_EQ(keys, *c.bodyKeys);
        } else {
            EXPECT_EQ(received.header("Content-Type"), std::nullopt);
            EXPECT_EQ(received.body, "");
        }
    }
}

TEST(SharedWorkspaceAPIClientOverHTTP, EveryJSONFamilyRowArrivesAsItsError) {
    for (const auto& c : Cases::serverErrorCases()) {
        // Statuses below 200 and 3xx are not answers an HTTP server sends as final.
        if (c.status < 200 || (c.status >= 300 && c.status < 400)) continue;
        SCOPED_TRACE(c.name);
        OverHTTP f;
        f.answer = ScriptedResponse{static_cast<int>(c.status), c.body};
        auto result = runToEnd(f.client.listWorkspaces("t"), f.queue);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, std::unexpected(c.error));
    }
}

TEST(SharedWorkspaceAPIClientOverHTTP, ImportRulesReadTheRetryAfterHeaderAsSent) {
    for (const auto& c : Cases::importErrorCases()) {
        // HTTP strips the blanks around a header value, so a leading blank never arrives.
        if (c.retryAfter && c.retryAfter->starts_with(' ')) continue;
        SCOPED_TRACE(c.name);
        OverHTTP f;
        f.answer = ScriptedResponse{static_cast<int>(c.status), c.body};
        // Added only when the case has one, so a missing header is tested as missing and not as an
        // empty value.
        if (c.retryAfter) f.answer.headers.emplace_back("Retry-After", *c.retryAfter);
        auto result = c.operation == WorkspaceImportOperation::get
                          ? runToEnd(f.client.getWorkspaceImport(Cases::other(), "t"), f.queue)
                          : runToEnd(f.client.createWorkspaceImport({Cases::other(), "d", "{}"}, "t"), f.queue);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, std::unexpected(c.error));
    }
}

}  // namespace shared_workspace_api_client_wire_tests
}  // namespace dovede
