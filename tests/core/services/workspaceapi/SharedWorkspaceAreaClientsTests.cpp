/*
 * Checks that clients for separate areas behave alike because they send through one request
 * helper. The tests change the base URL after construction, run area clients without the combined
 * client, and feed transport failures through three families of operations. A recording transport
 * takes the place of the network: a test scripts its answer or failure first, runs the task on the
 * manual queue, then reads the recorded request or the returned error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/services/workspaceapi/AgentConnectionsClient.hpp"
#include "core/services/workspaceapi/AgentTasksClient.hpp"
#include "core/services/workspaceapi/MomentumClient.hpp"
#include "core/services/workspaceapi/SharedAttachmentsClient.hpp"
#include "core/services/workspaceapi/SharedInvitationsClient.hpp"
#include "core/services/workspaceapi/SharedTeamsClient.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/services/workspaceapi/SharedWorkspaceRequests.hpp"
#include "core/services/workspaceapi/SharedWorkspacesClient.hpp"
#include "core/services/workspaceapi/TimeAwayClient.hpp"
#include "core/services/workspaceapi/WorkspaceImportsClient.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "support/RecordingHTTPTransport.hpp"
#include "support/SharedWorkspaceWireCases.hpp"
#include "support/TaskRunning.hpp"

// The HTTP client is one client per server area over one shared request helper: these
// tests hold the areas to that sharing (one base URL, one error mapping) and show that an
// area client serves its port on its own.
namespace dovede {
namespace shared_workspace_area_clients_tests {

namespace Cases = testing::SharedWorkspaceWireCases;
using testing::RecordingHTTPTransport;
using testing::runToEnd;
using Error = SharedWorkspaceAPIError;
using TransferKind = HTTPTransportError::Kind;

// Reduces any call's result to whether it succeeded, so calls with different value and error types
// fit one table. The task is taken by value and so lives in this coroutine's frame until it has
// been awaited; the error itself is dropped.
template <typename T, typename E>
Task<bool> succeeded(Task<std::expected<T, E>> task) {
    auto result = co_await std::move(task);
    co_return result.has_value();
}

// The client starts on one address and is moved to another before the call, so an area that had
// kept the first address would fail here. The base URL reads back exactly as given, path and final
// slash included, yet the request uses only its scheme, host and port: "/elsewhere/" is absent
// from the expected URL.
TEST(SharedWorkspaceAreaClients, ANewBaseURLReachesEveryArea) {
    for (const auto& c : Cases::endpointCases()) {
        SCOPED_TRACE(c.operation);
        auto transport = std::make_shared<RecordingHTTPTransport>();
        ManualMainQueue queue;
        InlineBackgroundExecutor executor;
        SharedWorkspaceAPIClient client{"https://api.example.com/", transport, executor, queue};
        client.setBaseURL("http://127.0.0.1:9000/elsewhere/");
        EXPECT_EQ(client.baseURL(), "http://127.0.0.1:9000/elsewhere/");
        transport->answer(200, c.reply);
        auto ok = runToEnd(c.call(client, "t"), queue);
        ASSERT_TRUE(ok.has_value());
        EXPECT_TRUE(*ok);
        const auto requests = transport->requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests.front().url, "http://127.0.0.1:9000" + c.target);
    }
}

// Each area client made alone over one helper, as a part that needs one area could hold it.
struct AreasAlone {
    // Declaration order matters from here down: the helper is built from the transport, executor
    // and queue, and the clients from the helper. Destruction runs the other way, so the clients
    // go before what they use.
    std::shared_ptr<RecordingHTTPTransport> transport = std::make_shared<RecordingHTTPTransport>();
    ManualMainQueue queue;
    InlineBackgroundExecutor executor;
    std::shared_ptr<SharedWorkspaceRequests> requests =
        std::make_shared<SharedWorkspaceRequests>("https://api.example.com", transport, executor, queue);
    SharedWorkspacesClient workspaces{requests};
    SharedInvitationsClient invitations{requests};
    SharedTeamsClient teams{requests};
    SharedAttachmentsClient attachments{requests};
    WorkspaceImportsClient imports{requests};
    TimeAwayClient timeAway{requests};
    AgentTasksClient agentTasks{requests};
    MomentumClient momentum{requests};
    AgentConnectionsClient connections{requests};
};

TEST(SharedWorkspaceAreaClients, EachAreaClientServesItsPortAlone) {
    struct Case {
        // The area labels the trace, the call runs one operation of that area, and the reply is
        // the body the transport answers with. The target is either a path under the base URL or a
        // complete https address.
        std::string area;
        std::function<Task<bool>(AreasAlone&)> call;
        std::string reply;
        std::string target;
    };
    const std::string W = "/api/v1/workspaces/" + std::string(Cases::workspaceText);
    const std::vector<Case> cases = {
        {"workspaces", [](AreasAlone& a) { return succeeded(a.workspaces.listWorkspaces("t")); },
         "[" + Cases::workspaceJSON() + "]", "/api/v1/workspaces"},
        {"invitations", [](AreasAlone& a) { return succeeded(a.invitations.listNotifications("t")); }, "[]",
         "/api/v1/workspaces/notifications"},
        {"teams", [](AreasAlone& a) { return succeeded(a.teams.listTeams("t")); }, "[" + Cases::teamJSON() + "]",
         "/api/v1/teams"},
        {"attachments",
         [](AreasAlone& a) { return succeeded(a.attachments.downloadAttachmentData("https://storage.example.com/k")); },
         "bytes", "https://storage.example.com/k"},
        {"imports", [](AreasAlone& a) { return succeeded(a.imports.getWorkspaceImport(Cases::other(), "t")); },
         Cases::importResultJSON(Cases::otherText, std::string(64, 'a')),
         "/api/v1/workspaces/imports/" + std::string(Cases::otherText)},
        {"time away",
         [](AreasAlone& a) { return succeeded(a.timeAway.listWorkspaceAvailability(Cases::workspace(), "t")); }, "[]",
         W + "/availability"},
        {"agent tasks",
         [](AreasAlone& a) {
             return succeeded(a.agentTasks.enableAgentReporting(Cases::workspace(), Cases::project(), "t"));
         },
         R"({"event_contract_version":5})", W + "/projects/" + std::string(Cases::projectText) + "/agent-enablement"},
        {"momentum",
         [](AreasAlone& a) {
             return succeeded(a.momentum.worldModelMomentum(Cases::workspace(), Cases::project(), std::nullopt, "t"));
         },
         Cases::momentumJSON(), W + "/world-model/momentum?project_id=" + std::string(Cases::projectText)},
        {"agent connections",
         [](AreasAlone& a) { return succeeded(a.connections.listAgentConnections(std::nullopt, "t")); },
         R"({"connections":[]})", "/api/v1/agent-connections"},
    };
    // A fresh set of clients per case keeps the recorded requests apart, which lets the count
    // below be exactly one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        AreasAlone a;
        // Set on the shared helper, after every client was made: each reads it per call.
        a.requests->setBaseURL("http://127.0.0.1:9000");
        a.transport->answer(200, c.reply);
        auto ok = runToEnd(c.call(a), a.queue);
        ASSERT_TRUE(ok.has_value());
        EXPECT_TRUE(*ok);
        const auto requests = a.transport->requests();
        ASSERT_EQ(requests.size(), 1u);
        // Both sides are lowered, so the comparison ignores the letter case of identifiers in the
        // URL. The text is taken by value and the recorded request stays unchanged. The cast to
        // unsigned char is needed because std::tolower is undefined for negative values other than
        // EOF.
        auto lower = [](std::string text) {
            for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return text;
        };
        const std::string expected = c.target.starts_with("https://") ? c.target : "http://127.0.0.1:9000" + c.target;
        EXPECT_EQ(lower(requests.front().url), lower(expected));
    }
}

// Runs three families against seven kinds of failure, 21 combinations in all. Failing to connect
// or to find the host means no server took the request; after a timeout, for one, a server may
// have received it, so that counts as a plain transport error.
TEST(SharedWorkspaceAreaClients, OnlyARequestThatFoundNoServerIsUnreachedInEveryFamily) {
    struct Family {
        std::string name;
        // The error of the family's operation, read back as the JSON family's error.
        std::function<Task<std::optional<Error>>(SharedWorkspaceAPIClient&)> call;
    };
    // These lambdas are coroutines and capture nothing: captures would live in the lambda object
    // and not in the coroutine's frame. The client is passed by reference and has to outlive the
    // task, which it does because runToEnd finishes first.
    const std::vector<Family> families = {
        {"JSON",
         [](SharedWorkspaceAPIClient& c) -> Task<std::optional<Error>> {
             auto result = co_await c.listTeams("t");
             // An unexpected success becomes an empty optional, which the test then reports as a
             // failed assertion instead of reading an error that isn't there.
             if (result) co_return std::nullopt;
             co_return result.error();
         }},
        {"storage",
         [](SharedWorkspaceAPIClient& c) -> Task<std::optional<Error>> {
             auto result = co_await c.downloadAttachmentData("https://storage.example.com/k");
             if (result) co_return std::nullopt;
             co_return result.error();
         }},
        {"agent operations",
         [](SharedWorkspaceAPIClient& c) -> Task<std::optional<Error>> {
             auto result = co_await c.readAgentTaskRevision(Cases::workspace(), Cases::project(), "t.1", "t");
             // This operation has its own error type, which may or may not carry a failure of the
             // shared kind. Only a carried one can be compared; without it the case ends as empty
             // and the test fails.
             if (result || !result.error().failure()) co_return std::nullopt;
             co_return *result.error().failure();
         }},
    };
    struct Case {
        TransferKind kind;
        bool unreached;
    };
    const std::vector<Case> cases = {
        {TransferKind::cannotConnect, true},   {TransferKind::cannotFindHost, true},
        {TransferKind::timedOut, false},       {TransferKind::tooManyRedirects, false},
        {TransferKind::invalidURL, false},     {TransferKind::insecureURL, false},
        {TransferKind::other, false},
    };
    for (const auto& family : families) {
        for (const auto& c : cases) {
            SCOPED_TRACE(family.name + " / kind " + std::to_string(static_cast<int>(c.kind)));
            auto transport = std::make_shared<RecordingHTTPTransport>();
            ManualMainQueue queue;
            InlineBackgroundExecutor executor;
            SharedWorkspaceAPIClient client{"https://api.example.com", transport, executor, queue};
            transport->fail({c.kind, "It failed."});
            auto error = runToEnd(family.call(client), queue);
            // The outer value says that the task gave a result, the inner one that the result was
            // an error. Both are asserted before the double dereference below.
            ASSERT_TRUE(error.has_value());
            ASSERT_TRUE(error->has_value());
            // The transport's message must come through unchanged in both outcomes; only the kind
            // of error differs.
            EXPECT_EQ(**error, c.unreached ? Error::unreached("It failed.") : Error::transport("It failed."));
        }
    }
}

}  // namespace shared_workspace_area_clients_tests
}  // namespace dovede
