// The development server against clients that try to crash it, starve it or slip past its
// checks: deep and bloated JSON, reused command ids, slow and idle connections, oversized
// header sections, bodies a web page could send, and writes through a spent upload link.
// Every case ends by checking that the server still answers another client promptly.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/support/identity/Uuid.hpp"
#include "devserver/DevServer.hpp"
#include "support/AccountGate.hpp"
#include "support/AgentServerHarness.hpp"
#include "support/DevServerHarness.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/LocalShareBodies.hpp"
#include "support/NextPassGate.hpp"

namespace dovede {
namespace dev_server_hostile_client_tests {

using devserver::DevServerOptions;
using json = nlohmann::json;
using Answer = testing::DevServerAnswer;
using namespace std::chrono_literals;

// ---- Plain sockets, for what an HTTP library would not send

class RawConnection {
public:
    // From `from`, another loopback address, when given: the server counts each peer
    // address on its own.
    explicit RawConnection(int port, const char* from = nullptr) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        if (from) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            ::inet_pton(AF_INET, from, &source.sin_addr);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { ::close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    // Whether the server has sent something (or closed) already.
    bool readable() const {
        pollfd waiting{fd_, POLLIN, 0};
        return ::poll(&waiting, 1, 0) > 0;
    }
    // Whether the server closes the connection within `within`, sending nothing.
    bool closedWithin(std::chrono::milliseconds within) {
        pollfd waiting{fd_, POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(within.count())) <= 0) return false;
        char byte = 0;
        return ::recv(fd_, &byte, 1, 0) == 0;
    }
    // False once the server stopped taking bytes (it closed the connection).
    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }
    // Whatever the server sends until it closes, an answer is complete, or `within` passes
    // with nothing more arriving.
    std::string receive(std::chrono::milliseconds within) {
        std::string got;
        while (!complete(got)) {
            pollfd waiting{fd_, POLLIN, 0};
            if (::poll(&waiting, 1, static_cast<int>(within.count())) <= 0) break;
            char chunk[64 * 1024];
            const ssize_t count = ::recv(fd_, chunk, sizeof chunk, 0);
            if (count <= 0) break;
            got.append(chunk, static_cast<std::size_t>(count));
        }
        return got;
    }

private:
    // An answer whose header section and declared body have arrived.
    static bool complete(const std::string& text) {
        const auto end = text.find("\r\n\r\n");
        if (end == std::string::npos) return false;
        const auto length = text.find("Content-Length: ");
        if (length == std::string::npos || length > end) return true;
        return text.size() >= end + 4 + std::stoul(text.substr(length + 16));
    }

    int fd_;
    bool connected_ = false;
};

long statusOf(const std::string& answer) {
    if (!answer.starts_with("HTTP/1.1 ") || answer.size() < 12) return -1;
    return std::stol(answer.substr(9, 3));
}

// The statuses of the first two answers read from the connection (-1 for one not read).
std::pair<long, long> twoStatuses(RawConnection& connection, std::chrono::milliseconds within) {
    std::string answers = connection.receive(within);
    while (answers.find("HTTP/1.1", 1) == std::string::npos) {
        const std::string more = connection.receive(within);
        if (more.empty()) break;
        answers += more;
    }
    const auto second = answers.find("HTTP/1.1", 1);
    return {statusOf(answers), second == std::string::npos ? -1 : statusOf(answers.substr(second))};
}

json bodyOf(const std::string& answer) {
    const auto end = answer.find("\r\n\r\n");
    return end == std::string::npos ? json() : json::parse(answer.substr(end + 4), nullptr, false);
}

// The value of the answer's header field, or nothing.
std::optional<std::string> headerOf(const std::string& answer, const std::string& name) {
    const std::string section = answer.substr(0, answer.find("\r\n\r\n"));
    const std::string wanted = "\r\n" + name + ": ";
    const auto at = section.find(wanted);
    if (at == std::string::npos) return std::nullopt;
    const auto start = at + wanted.size();
    return section.substr(start, section.find("\r\n", start) - start);
}

// The server answers a new client's request within two seconds.
void expectAnswersAnotherClient(int port) {
    RawConnection other(port);
    ASSERT_TRUE(other.connected());
    ASSERT_TRUE(other.send("GET /api/v1/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    EXPECT_EQ(statusOf(other.receive(2s)), 401) << "the server did not answer another client within 2 s";
}

void expectErrorBody(const json& body) {
    ASSERT_TRUE(body.is_object()) << body;
    EXPECT_TRUE(body["detail"]["message"].is_string()) << body;
}

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// ---- The server, with its timeouts small so the slow cases stay short

constexpr std::chrono::milliseconds hostileConnectionTimeout{300};

struct HostileFixture : testing::InProcessDevServer {
    std::string token;
    json workspace;

    explicit HostileFixture(std::function<void(DevServerOptions&)> more = {})
        : InProcessDevServer([more](DevServerOptions& options) {
              options.connections.headerDeadline = hostileConnectionTimeout;
              options.connections.idleTimeout = hostileConnectionTimeout;
              options.connections.bodyStallTimeout = hostileConnectionTimeout;
              options.testFaults = false;
              if (more) more(options);
          }) {
        const Answer signedUp = caller.signup("mallory@example.com");
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        token = signedUp.body["access_token"];
        const Answer created =
            caller.call("POST", "/api/v1/workspaces",
                        json{{"name", "Launch"}, {"board_mode", "personal"},
                             {"client_creation_id", UUID::random().lowercaseString()}},
                        token);
        if (created.status != 200) throw std::runtime_error("workspace failed: " + created.text);
        workspace = created.body;
    }
    int port() const { return server->port(); }
    std::string workspacePath() const { return "/api/v1/workspaces/" + workspace["id"].get<std::string>(); }
    std::string projectPath() const {
        return workspacePath() + "/projects/" + workspace["projects"][0]["id"].get<std::string>();
    }
    // A body sent exactly as given, as JSON, with the account's token.
    Answer send(const std::string& method, const std::string& path, std::string body,
                const std::string& contentType = "application/json") {
        return caller.raw(method, caller.baseURL + path, std::move(body),
                          {{"Content-Type", contentType}, {"Authorization", "Bearer " + token}});
    }
    // An append creating a task in the project, as one whole request with the account's token.
    std::string appendRequest(std::int64_t base = 0) const { return appendRequestAs(token, base); }
    // The same with another token, the task's summary given (a long one makes a large body).
    std::string appendRequestAs(const std::string& as, std::int64_t base, const std::string& summary = "") const {
        const std::string body =
            json{{"base_sequence", base},
                 {"command", ::dovede::json::Codec<WorkspaceCommand>::encode(WorkspaceCommand::CreateWorkItem{
                                 WorkspaceCommandID(UUID::random().lowercaseString()), "Again", summary, WorkStatus::backlog, ""})},
                 {"producer_contract", "dovede.lifecycle.v2"}}
                .dump();
        return "POST " + projectPath() + "/events HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + as +
               "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }
    // Announces an upload of `size` bytes of the type, as "attachment.1".
    Answer startUpload(std::size_t size, const std::string& contentType) {
        return caller.call("POST", projectPath() + "/attachments/uploads",
                           json{{"work_item_id", "work.1"}, {"filename", "notes.txt"}, {"content_type", contentType},
                                {"byte_size", size}, {"attachment_id", "attachment.1"}},
                           token);
    }
    Answer completeUpload(const Answer& started) {
        return caller.call("POST",
                           projectPath() + "/attachments/uploads/" + started.body["upload_id"].get<std::string>() + "/complete",
                           {}, token);
    }
    Answer append(std::int64_t base, const WorkspaceCommand& command) {
        return caller.call("POST", projectPath() + "/events",
                           json{{"base_sequence", base},
                                {"command", ::dovede::json::Codec<WorkspaceCommand>::encode(command)},
                                {"producer_contract", "dovede.lifecycle.v2"}},
                           token);
    }
};

// ---- JSON bodies

TEST(DevServerHostileClients, DeeplyNestedBodiesAreRefusedBeforeAnyHandlerOnEveryJsonRoute) {
    HostileFixture f;
    const std::string deep = "{\"events\":" + nested(300'000) + "}";
    struct Route {
        std::string method;
        std::string path;
        // Routes whose size limit takes the body get the nesting refusal; the others are
        // refused for their size before the nesting is looked at.
        long status;
    };
    const std::vector<Route> routes = {
        {"POST", "/api/v1/auth/signup", 413},
        {"POST", "/api/v1/auth/login", 413},
        {"POST", "/api/v1/auth/refresh", 413},
        {"PATCH", "/api/v1/account/profile", 413},
        {"POST", "/api/v1/workspaces", 413},
        {"POST", "/api/v1/workspaces/share-local-project", 422},
        {"POST", "/api/v1/workspaces/imports", 422},
        {"POST", f.projectPath() + "/events", 413},
        {"POST", f.projectPath() + "/attachments/uploads", 413},
        {"POST", f.workspacePath() + "/invites", 413},
        {"POST", "/api/v1/teams", 413},
        {"POST", "/api/v1/availability/me", 413},
        {"POST", "/world-model/ingest/dovede", 422},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.method + " " + route.path);
        const Answer answer = f.send(route.method, route.path, deep);
        EXPECT_EQ(answer.status, route.status) << answer.text;
        expectErrorBody(answer.body);
        expectAnswersAnotherClient(f.port());
    }
    // Within every route's size, nesting past the limit is refused; at the limit it is not.
    struct Depth {
        std::string path;
        std::size_t depth;
        bool refused;
    };
    const std::vector<Depth> depths = {
        {"/world-model/ingest/dovede", 90'000, true},
        {f.projectPath() + "/events", 257, true},
        {"/api/v1/auth/login", 257, true},
        {"/api/v1/auth/login", 256, false},
    };
    for (const auto& c : depths) {
        SCOPED_TRACE(c.path + " at depth " + std::to_string(c.depth));
        const Answer answer = f.send("POST", c.path, "{\"x\":" + nested(c.depth - 1) + "}");
        const bool refused = answer.status == 422 && answer.body["detail"]["message"] == "The request body nests too deeply.";
        EXPECT_EQ(refused, c.refused) << answer.text;
        expectAnswersAnotherClient(f.port());
    }
}

TEST(DevServerHostileClients, ANumberLongerThanAnyValueIsRefusedBeforeItIsParsed) {
    HostileFixture f;
    const std::string refusal = "The request body holds a number longer than any value it can carry.";
    struct Case {
        std::string path;
        std::size_t digits;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"/api/v1/auth/login", 512, false},
        {"/api/v1/auth/login", 513, true},
        {f.projectPath() + "/events", 200'000, true},
        {"/world-model/ingest/dovede", 1'000'000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " with a number of " + std::to_string(c.digits) + " digits");
        const Answer answer = f.send("POST", c.path, "{\"x\":1" + std::string(c.digits - 1, '0') + "}");
        const bool refused = answer.status == 422 && answer.body["detail"]["message"] == refusal;
        EXPECT_EQ(refused, c.refused) << answer.text;
        expectAnswersAnotherClient(f.port());
    }
}

TEST(DevServerHostileClients, EachRouteTakesOnlyTheBodyItNeeds) {
    // A small share limit, so a body of empty lists under it stays quick to build.
    HostileFixture f([](DevServerOptions& options) { options.maximumShareBytes = 4 * 1024 * 1024; });
    std::string emptyLists = "[";
    while (emptyLists.size() < 3 * 1024 * 1024) emptyLists += "[],";
    emptyLists += "[]]";
    struct Case {
        std::string name;
        std::string path;
        std::string body;
        long status;
    };
    const std::vector<Case> cases = {
        {"a history of empty lists under the byte limit", "/api/v1/workspaces/share-local-project",
         "{\"events\":" + emptyLists + "}", 413},
        {"an append the size of a history", f.projectPath() + "/events",
         "{\"command\":\"" + std::string(300 * 1024, 'a') + "\"}", 413},
        {"an invitation the size of a history", f.workspacePath() + "/invites",
         "{\"email\":\"" + std::string(300 * 1024, 'a') + "\"}", 413},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = f.send("POST", c.path, c.body);
        EXPECT_EQ(answer.status, c.status) << answer.text.substr(0, 200);
        expectErrorBody(answer.body);
        expectAnswersAnotherClient(f.port());
    }
}

// A share body of small objects up to the element cap of a 4 MiB route: about 1 MiB that
// would parse into some 190 bytes for each 8-byte object.
std::string smallObjectsAtTheCap() {
    std::string body = "{\"events\":[";
    for (std::size_t index = 0; index < (4 * 1024 * 1024 / 16 - 8) / 2; ++index) body += index == 0 ? "{\"a\":1}" : ",{\"a\":1}";
    return body + "]}";
}

TEST(DevServerHostileClients, ABodyThatWouldParseIntoFarMoreThanItsSizeIsRefusedBeforeParsing) {
    HostileFixture f([](DevServerOptions& options) {
        options.maximumShareBytes = 4 * 1024 * 1024;
        // Nothing waits for a turn here: that is the next test's.
        options.connections.largeBodiesAtOnce = 8;
    });
    struct Case {
        std::string name;
        std::string body;
        long status;
    };
    const std::vector<Case> cases = {
        {"small objects within the element cap", smallObjectsAtTheCap(), 413},
        {"as large, in one text", "{\"note\":\"" + std::string(1024 * 1024, 'x') + "\"}", 422},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = f.send("POST", "/api/v1/workspaces/share-local-project", c.body);
        EXPECT_EQ(answer.status, c.status) << answer.text.substr(0, 200);
        if (c.status == 413) {
            EXPECT_EQ(answer.body["detail"]["message"], "The request body holds too many elements.");
        }
        expectAnswersAnotherClient(f.port());
    }
}

TEST(DevServerHostileClients, LargeBodiesTakeTurnsWhileOthersAreAnswered) {
    // With no turn for large bodies, one is answered at once with when to come back.
    {
        HostileFixture f([](DevServerOptions& options) {
            options.connections.largeBodiesAtOnce = 0;
            options.connections.largeBodyBytes = 8 * 1024;
        });
        const Answer busy = f.send("POST", "/api/v1/workspaces/share-local-project",
                                   "{\"note\":\"" + std::string(1024 * 1024, 'x') + "\"}");
        EXPECT_EQ(busy.status, 503) << busy.text.substr(0, 200);
        EXPECT_EQ(busy.header("Retry-After"), "1");
        expectErrorBody(busy.body);
        expectAnswersAnotherClient(f.port());
        // So is one sent behind another request on a kept-alive connection (both arrive in
        // the first read, so the worker that answers the first finds the second whole).
        RawConnection connection(f.port());
        const std::string me = "GET /api/v1/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + f.token + "\r\n\r\n";
        const std::string share = "{\"note\":\"" + std::string(16 * 1024, 'x') + "\"}";
        ASSERT_TRUE(connection.send(me + "POST /api/v1/workspaces/share-local-project HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                         "Content-Type: application/json\r\nAuthorization: Bearer " + f.token +
                                    "\r\nContent-Length: " + std::to_string(share.size()) + "\r\n\r\n" + share));
        EXPECT_EQ(twoStatuses(connection, 10s), std::make_pair(200L, 503L));
    }
    // Eight at once, each costly to parse: the server keeps answering others meanwhile. (The
    // usual deadlines: a busy machine may pause a megabyte's sending longer than this file's.)
    HostileFixture f([](DevServerOptions& options) {
        options.connections = {};
        options.maximumShareBytes = 4 * 1024 * 1024;
        options.connections.largeBodyBytes = 512 * 1024;
    });
    const std::string body = smallObjectsAtTheCap();
    const std::string request = "POST /api/v1/workspaces/share-local-project HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Content-Type: application/json\r\nAuthorization: Bearer " +
                                f.token + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    std::vector<long> statuses(8, -1);
    std::atomic<int> finished = 0;
    std::vector<std::thread> senders;
    for (std::size_t index = 0; index < statuses.size(); ++index) {
        senders.emplace_back([&, index] {
            RawConnection connection(f.port());
            if (connection.send(request)) statuses[index] = statusOf(connection.receive(10s));
            ++finished;
        });
    }
    int answeredMeanwhile = 0;
    while (finished < static_cast<int>(senders.size())) {
        expectAnswersAnotherClient(f.port());
        ++answeredMeanwhile;
    }
    for (auto& sender : senders) sender.join();
    EXPECT_GT(answeredMeanwhile, 0);
    for (const long status : statuses) EXPECT_TRUE(status == 413 || status == 503) << status;
    expectAnswersAnotherClient(f.port());
}

TEST(DevServerHostileClients, JsonRoutesTakeOnlyJsonBodies) {
    HostileFixture f;
    const std::string credentials = json{{"email", "eve@example.com"}, {"password", "correct horse"}}.dump();
    struct Case {
        std::string path;
        std::string contentType;
        long status;
    };
    // The content types a web page may send without asking the server first, and none.
    const std::vector<Case> cases = {
        {"/api/v1/auth/signup", "text/plain", 415},
        {"/api/v1/auth/signup", "application/x-www-form-urlencoded", 415},
        {"/api/v1/auth/login", "multipart/form-data; boundary=x", 415},
        {"/api/v1/auth/login", "", 415},
        {"/api/v1/workspaces", "text/plain;charset=UTF-8", 415},
        {"/api/v1/auth/signup", "Application/JSON; charset=utf-8", 200},
        {"/api/v1/auth/login", "application/json", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " as " + c.contentType);
        const Answer answer = c.contentType.empty()
                                  ? f.caller.raw("POST", f.caller.baseURL + c.path, credentials)
                                  : f.caller.raw("POST", f.caller.baseURL + c.path, credentials,
                                                 {{"Content-Type", c.contentType}});
        EXPECT_EQ(answer.status, c.status) << answer.text;
        if (c.status != 200) expectErrorBody(answer.body);
        expectAnswersAnotherClient(f.port());
    }
}

// ---- Command ids

TEST(DevServerHostileClients, ACommandIdNamesOneCommandForGood) {
    HostileFixture f;
    const WorkspaceCommand first =
        WorkspaceCommand::CreateWorkItem{WorkspaceCommandID("command.1"), "Plan the launch", "", WorkStatus::backlog, ""};
    const WorkspaceCommand other =
        WorkspaceCommand::CreateWorkItem{WorkspaceCommandID("command.1"), "Something else", "", WorkStatus::backlog, ""};
    const Answer recorded = f.append(0, first);
    ASSERT_EQ(recorded.status, 200) << recorded.text;
    ASSERT_EQ(recorded.body["events"].size(), 1u);

    // The same command again is a replay: answered, nothing recorded.
    const Answer replayed = f.append(1, first);
    EXPECT_EQ(replayed.status, 200) << replayed.text;
    EXPECT_TRUE(replayed.body["events"].empty());
    EXPECT_EQ(replayed.body["latest_sequence"], 1);

    // Another command under the same id is refused, not acknowledged and dropped.
    const Answer reused = f.append(1, other);
    EXPECT_EQ(reused.status, 409) << reused.text;
    EXPECT_EQ(reused.body["detail"]["code"], "COMMAND_ID_CONFLICT");
    expectErrorBody(reused.body);

    const Answer log = f.caller.call("GET", f.projectPath() + "/events?after_sequence=0", {}, f.token);
    ASSERT_EQ(log.body.size(), 1u) << log.text;
    EXPECT_NE(log.text.find("Plan the launch"), std::string::npos) << log.text;
    expectAnswersAnotherClient(f.port());

    // The record outlives a restart.
    f.restart();
    EXPECT_EQ(f.append(1, other).status, 409);
    EXPECT_EQ(f.append(1, first).status, 200);
}

// ---- Connections

// The front end's clock, moved only by the test.
class FrontEndTestClock {
public:
    std::chrono::steady_clock::time_point now() const {
        return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(elapsed_.load()));
    }
    void pass(std::chrono::milliseconds time) {
        elapsed_ += std::chrono::duration_cast<std::chrono::nanoseconds>(time).count();
    }
    std::chrono::milliseconds elapsed() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(elapsed_.load()));
    }

private:
    std::atomic<std::int64_t> elapsed_{0};
};

TEST(DevServerHostileClients, SlowHeaderSectionsAreCutOffAndHoldNoWorker) {
    FrontEndTestClock clock;
    HostileFixture f([&clock](DevServerOptions& options) {
        options.connections.workers = 2;
        options.connectionClock = [&clock] { return clock.now(); };
    });
    // More slow clients than workers, each sending its header a byte at a time.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 6; ++i) {
        slow.push_back(std::make_unique<RawConnection>(f.port()));
        ASSERT_TRUE(slow.back()->send("G"));
    }
    expectAnswersAnotherClient(f.port());
    // A byte every 10 ms of the server's time, well within any per-byte wait, but the whole
    // header section does not arrive in time: once its deadline has passed, the server
    // answers 408 and closes. A client stops sending once its answer is there.
    const std::string rest = "ET /api/v1/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " + std::string(500, 'a');
    std::vector<bool> answered(slow.size(), false);
    std::optional<std::chrono::milliseconds> firstAnswer;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        clock.pass(10ms);
        bool waiting = false;
        for (std::size_t c = 0; c < slow.size(); ++c) {
            if (!answered[c] && slow[c]->readable()) {
                answered[c] = true;
                if (!firstAnswer) firstAnswer = clock.elapsed();
            }
            if (!answered[c]) waiting = slow[c]->send(rest.substr(i, 1)) || waiting;
        }
        if (!waiting) break;
        // Halfway to the deadline every slow client is still sending, and the server
        // answers another one all the same.
        if (clock.elapsed() == hostileConnectionTimeout / 2) expectAnswersAnotherClient(f.port());
    }
    for (auto& connection : slow) {
        const std::string answer = connection->receive(2s);
        EXPECT_EQ(statusOf(answer), 408) << answer;
    }
    // Nobody was cut off before the deadline.
    if (firstAnswer) {
        EXPECT_GE(*firstAnswer, hostileConnectionTimeout);
    }
    expectAnswersAnotherClient(f.port());
}

TEST(DevServerHostileClients, AConnectionToldToComeBackLaterIsReadAgainOnlyThen) {
    // Every append of the account is past its bound here: refused at once, come back in a
    // second.
    FrontEndTestClock clock;
    HostileFixture f([&clock](DevServerOptions& options) {
        options.appendsPerAccount = 0;
        options.projectTurnWait = std::chrono::milliseconds(0);
        options.connectionClock = [&clock] { return clock.now(); };
    });
    const std::string append = f.appendRequest();
    RawConnection flooding(f.port());
    ASSERT_TRUE(flooding.send(append));
    const std::string refused = flooding.receive(2s);
    EXPECT_EQ(statusOf(refused), 429) << refused;
    EXPECT_EQ(headerOf(refused, "Retry-After"), "1") << refused;

    // Sent again at once on the same connection, it waits in the socket while the server
    // answers others; once the second has passed it is read and answered.
    ASSERT_TRUE(flooding.send(append));
    expectAnswersAnotherClient(f.port());
    expectAnswersAnotherClient(f.port());
    EXPECT_FALSE(flooding.readable());
    clock.pass(999ms);
    expectAnswersAnotherClient(f.port());
    EXPECT_FALSE(flooding.readable());
    clock.pass(1ms);
    const std::string again = flooding.receive(3s);
    EXPECT_EQ(statusOf(again), 429) << again;
}

TEST(DevServerHostileClients, IdleConnectionsQueueNobody) {
    // Idle connections are kept long enough to be in the way of the request.
    HostileFixture f([](DevServerOptions& options) { options.connections.idleTimeout = 30s; });
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 200; ++i) {
        idle.push_back(std::make_unique<RawConnection>(f.port()));
        ASSERT_TRUE(idle.back()->connected());
    }
    expectAnswersAnotherClient(f.port());
    const Answer me = f.caller.call("GET", "/api/v1/auth/me", {}, f.token);
    EXPECT_EQ(me.status, 200);
}

// A front end clock whose next reading can be held, as a loop busy elsewhere (reading a
// large body, waiting for a core) holds it: the one reader held waits until the test
// releases it with the time that passed meanwhile; other readers go on.
class HeldFrontEndClock {
public:
    std::chrono::steady_clock::time_point now() {
        std::unique_lock lock(mutex_);
        ++reads_;
        changed_.notify_all();
        if (holding_ && !held_) {
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return !holding_; });
            held_ = false;
        }
        return std::chrono::steady_clock::time_point(elapsed_);
    }
    void hold() {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    // Whether a reader was held within `within` (the loop reads its clock every second).
    bool waitUntilHeld(std::chrono::milliseconds within) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, within, [this] { return held_; });
    }
    std::int64_t reads() {
        std::lock_guard lock(mutex_);
        return reads_;
    }
    bool waitForReads(std::int64_t count, std::chrono::milliseconds within) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, within, [&] { return reads_ >= count; });
    }
    void release(std::chrono::milliseconds passed) {
        std::lock_guard lock(mutex_);
        elapsed_ += passed;
        holding_ = false;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::chrono::nanoseconds elapsed_{0};
    bool holding_ = false;
    bool held_ = false;
    std::int64_t reads_ = 0;
};

TEST(DevServerHostileClients, ARequestSentWhileTheLoopWasBusyIsAnsweredNotCutOffAsIdle) {
    HeldFrontEndClock clock;
    HostileFixture f([&clock](DevServerOptions& options) { options.connectionClock = [&clock] { return clock.now(); }; });
    const std::string me = "GET /api/v1/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // A connection the loop already watches, sending nothing yet: answering another client
    // after it was accepted means the loop has taken it.
    RawConnection watched(f.port());
    ASSERT_TRUE(watched.connected());
    expectAnswersAnotherClient(f.port());

    clock.hold();
    ASSERT_TRUE(clock.waitUntilHeld(5s)) << "the loop did not read its clock";
    // While the loop is away, the watched client sends its request and a new one connects
    // and sends its own (accepted meanwhile: its acceptance reads the clock).
    ASSERT_TRUE(watched.send(me));
    const std::int64_t readsBefore = clock.reads();
    RawConnection arrived(f.port());
    ASSERT_TRUE(arrived.connected());
    ASSERT_TRUE(arrived.send(me));
    ASSERT_TRUE(clock.waitForReads(readsBefore + 1, 5s)) << "the connection was not accepted";
    // The loop comes back long after every idle wait has passed: both requests were sent in
    // time and are answered.
    clock.release(10 * hostileConnectionTimeout);
    EXPECT_EQ(statusOf(arrived.receive(2s)), 401);
    EXPECT_EQ(statusOf(watched.receive(2s)), 401);
    // A connection that really sent nothing is still closed once its wait has passed.
    RawConnection idle(f.port());
    ASSERT_TRUE(idle.connected());
    expectAnswersAnotherClient(f.port());
    clock.release(2 * hostileConnectionTimeout);
    EXPECT_TRUE(idle.closedWithin(2s));
}

TEST(DevServerHostileClients, IdleConnectionsAreClosedAfterTheirWait) {
    HostileFixture f;
    RawConnection idle(f.port());
    ASSERT_TRUE(idle.connected());
    // Closed without an answer once the (small) idle wait has passed.
    EXPECT_TRUE(idle.closedWithin(2s));
    expectAnswersAnotherClient(f.port());
}

TEST(DevServerHostileClients, HeaderSectionsHaveALimit) {
    HostileFixture f;
    std::string manyLines;
    for (int i = 0; i < 200'000; ++i) manyLines += "X-Line-" + std::to_string(i) + ": " + std::string(90, 'a') + "\r\n";
    std::string fewBytesManyLines;
    for (int i = 0; i < 150; ++i) fewBytesManyLines += "A: b\r\n";
    struct Case {
        std::string name;
        std::string request;
    };
    const std::vector<Case> cases = {
        {"200,000 header lines", "GET /api/v1/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\n" + manyLines + "\r\n"},
        {"more lines than allowed, few bytes", "GET /api/v1/auth/me HTTP/1.1\r\n" + fewBytesManyLines + "\r\n"},
        {"one field too long", "GET /api/v1/auth/me HTTP/1.1\r\nX-Big: " + std::string(40 * 1024, 'a') + "\r\n\r\n"},
        {"a request line too long", "GET /" + std::string(40 * 1024, 'a') + " HTTP/1.1\r\n\r\n"},
        {"a header section that never ends", "GET /api/v1/auth/me HTTP/1.1\r\n" + std::string(40 * 1024, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(f.port());
        connection.send(c.request);
        const std::string answer = connection.receive(2s);
        EXPECT_EQ(statusOf(answer), 431) << answer.substr(0, 200);
        expectErrorBody(bodyOf(answer));
        expectAnswersAnotherClient(f.port());
    }
}

TEST(DevServerHostileClients, KeptAliveAndPipelinedRequestsAreEachAnswered) {
    HostileFixture f;
    RawConnection connection(f.port());
    const std::string me = "GET /api/v1/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + f.token + "\r\n\r\n";
    // Two requests in one write, then a third on the same connection.
    ASSERT_TRUE(connection.send(me + me));
    EXPECT_EQ(twoStatuses(connection, 2s), std::make_pair(200L, 200L));
    ASSERT_TRUE(connection.send(me));
    EXPECT_EQ(statusOf(connection.receive(2s)), 200);
}

// ---- Stored objects

TEST(DevServerHostileClients, ACompletedObjectsBytesAreFixed) {
    HostileFixture f;
    const std::string bytes = "the original bytes";
    const Answer started = f.startUpload(bytes.size(), "text/plain");
    ASSERT_EQ(started.status, 200) << started.text;
    const std::string link = started.body["upload_url"];
    ASSERT_EQ(f.caller.raw("PUT", link, bytes, {{"Content-Type", "text/plain"}}).status, 200);
    // Before completion the link may still replace the bytes (a retried upload).
    ASSERT_EQ(f.caller.raw("PUT", link, bytes, {{"Content-Type", "text/plain"}}).status, 200);
    ASSERT_EQ(f.completeUpload(started).status, 200);

    const Answer replaced = f.caller.raw("PUT", link, "THE ORIGINAL BYTES", {{"Content-Type", "text/plain"}});
    EXPECT_EQ(replaced.status, 409) << replaced.text;
    const Answer download = f.caller.call("GET", f.projectPath() + "/attachments/attachment.1/download", {}, f.token);
    ASSERT_EQ(download.status, 200);
    EXPECT_EQ(f.caller.raw("GET", download.body["download_url"], "").text, bytes);
    expectAnswersAnotherClient(f.port());
}

// ---- Bodies of callers the server does not know, and what bodies may hold

// A request's header section announcing a body of `length` bytes, without the body.
std::string announce(const std::string& method, const std::string& target, std::size_t length,
                     const std::string& more = "") {
    return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + more +
           "Content-Length: " + std::to_string(length) + "\r\n\r\n";
}

TEST(DevServerHostileClients, ABodyIsReadOnlyForACallerItsRouteWouldLetIn) {
    HostileFixture f;
    const Answer other = f.caller.signup("oscar@example.com");
    ASSERT_EQ(other.status, 200);
    const std::string stranger = other.body["access_token"];
    const std::string randomObject =
        "/storage/projects/" + UUID::random().lowercaseString() + "/" + UUID::random().lowercaseString();
    struct Case {
        std::string name;
        std::string request;
        long status;
    };
    // Each announces the largest body its route takes and sends only its first bytes: the
    // refusal comes before the rest is sent, and says the connection closes.
    const std::vector<Case> cases = {
        {"an object with a made-up signature",
         announce("PUT", randomObject + "?expires=9999999999&signature=" + std::string(64, '0'), 50 * 1024 * 1024 - 100),
         403},
        {"an object with no signature", announce("PUT", randomObject, 1024 * 1024), 403},
        {"a shared history without a token", announce("POST", "/api/v1/workspaces/share-local-project", 64 * 1024 * 1024), 401},
        {"an import with a token the server never gave",
         announce("POST", "/api/v1/workspaces/imports", 25 * 1024 * 1024, "Authorization: Bearer forged\r\n"), 401},
        {"an ingest without a token", announce("POST", "/world-model/ingest/dovede", 2 * 1024 * 1024), 401},
        {"an append to a workspace the caller is not a member of",
         announce("POST", f.projectPath() + "/events", 200 * 1024, "Authorization: Bearer " + stranger + "\r\n"), 404},
        {"an agent's call without a connection's token",
         announce("POST", "/mcp/" + UUID::random().lowercaseString(), 200 * 1024, "Authorization: Bearer forged\r\n"), 401},
        {"the same, asking to go on first",
         announce("POST", "/api/v1/workspaces/share-local-project", 64 * 1024 * 1024, "Expect: 100-continue\r\n"), 401},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(f.port());
        ASSERT_TRUE(connection.send(c.request + "{\"events\":["));
        const std::string answer = connection.receive(2s);
        EXPECT_EQ(statusOf(answer), c.status) << answer.substr(0, 300);
        EXPECT_EQ(headerOf(answer, "Connection"), "close") << answer.substr(0, 300);
        EXPECT_EQ(answer.find("100 Continue"), std::string::npos) << answer.substr(0, 300);
        expectAnswersAnotherClient(f.port());
    }
    // A storage refusal reads as text, as every storage answer does.
    RawConnection storage(f.port());
    ASSERT_TRUE(storage.send(cases[0].request));
    const std::string refused = storage.receive(2s);
    EXPECT_NE(refused.find("The transfer link has expired or is not valid."), std::string::npos) << refused;

    // A member's body is read and answered as before, however it arrives.
    const std::string body = json{{"email", "ivy@example.com"}}.dump();
    RawConnection member(f.port());
    ASSERT_TRUE(member.send(announce("POST", f.workspacePath() + "/invites", body.size(),
                                     "Authorization: Bearer " + f.token + "\r\nExpect: 100-continue\r\n")));
    const std::string proceed = member.receive(2s);
    EXPECT_TRUE(proceed.starts_with("HTTP/1.1 100 Continue")) << proceed;
    ASSERT_TRUE(member.send(body));
    EXPECT_EQ(statusOf(member.receive(2s)), 200);
}

// An agent's call refused for its token names where to authorize, whichever road refuses
// it: the front end before the body arrives (a client that writes its header section
// first), or the endpoint once the whole request is in; and at the name the caller used.
TEST(DevServerHostileClients, EveryRefusalOfAnAgentsTokenNamesWhereToAuthorize) {
    HostileFixture f;
    const std::string project = UUID::random().lowercaseString();
    const std::string body = json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/list"}}.dump();
    const auto request = [&](const std::string& host, const std::string& more, std::size_t length) {
        return "POST /mcp/" + project + " HTTP/1.1\r\nHost: " + host + "\r\nContent-Type: application/json\r\n" + more +
               "Content-Length: " + std::to_string(length) + "\r\n\r\n";
    };
    const std::string canonical = "127.0.0.1:" + std::to_string(f.port());
    const std::string named = "localhost:" + std::to_string(f.port());
    struct Case {
        std::string name;
        std::string head;
        // Sent once the header section is in, before any answer is awaited; the body of a
        // late case is sent only after its answer came.
        std::string withHead;
        bool bodyLate;
        std::string origin;
    };
    const std::vector<Case> cases = {
        {"no token, the body after the answer", request(canonical, "", body.size()), "", true, canonical},
        {"a forged token, the body after the answer",
         request(canonical, "Authorization: Bearer forged\r\n", body.size()), "", true, canonical},
        {"no token, the body never sent, reached by name", request(named, "", body.size()), "", false, named},
        {"no token, in one piece", request(canonical, "", body.size()), body, false, canonical},
        {"no token and no body", request(canonical, "", 0), "", false, canonical},
        {"an empty bearer, in one piece", request(canonical, "Authorization: Bearer \r\n", body.size()), body, false,
         canonical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(f.port());
        ASSERT_TRUE(connection.send(c.head + c.withHead));
        const std::string answer = connection.receive(2s);
        EXPECT_EQ(statusOf(answer), 401) << answer.substr(0, 400);
        EXPECT_EQ(headerOf(answer, "WWW-Authenticate"),
                  "Bearer resource_metadata=\"http://" + c.origin + "/.well-known/oauth-protected-resource/mcp/" +
                      project + "\"")
            << answer.substr(0, 400);
        EXPECT_EQ(bodyOf(answer)["detail"]["code"], "invalid_token") << answer.substr(0, 400);
        if (c.bodyLate) (void)connection.send(body);
    }
}

// Without a live agent token, a request to an MCP endpoint is refused with the challenge
// before anything else could answer it: whatever its method (no 404 or 405), however its
// path is written that the router would still route to the endpoint, however its body is
// framed (no 411 or 413 first) and whenever the body arrives.
TEST(DevServerHostileClients, AnAgentsEndpointAnswersTheChallengeBeforeAnyOtherRefusal) {
    HostileFixture f;
    const std::string project = UUID::random().lowercaseString();
    const std::string body = json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/list"}}.dump();
    const std::string host = "Host: 127.0.0.1:" + std::to_string(f.port()) + "\r\n";
    const std::string sized = "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    struct Case {
        std::string name;
        // The request line, without its line end.
        std::string line;
        // Header fields beyond Host, each ending in CRLF.
        std::string fields;
        // Sent with the header section; `late` is sent only after the answer came.
        std::string withHead;
        std::string late;
    };
    const std::string path = "/mcp/" + project;
    const std::vector<Case> cases = {
        {"GET", "GET " + path + " HTTP/1.1", "", "", ""},
        {"DELETE", "DELETE " + path + " HTTP/1.1", "", "", ""},
        {"HEAD", "HEAD " + path + " HTTP/1.1", "", "", ""},
        {"OPTIONS", "OPTIONS " + path + " HTTP/1.1", "", "", ""},
        {"PUT with its body", "PUT " + path + " HTTP/1.1", sized, body, ""},
        {"PATCH with its body", "PATCH " + path + " HTTP/1.1", sized, body, ""},
        {"a method the router does not know", "get " + path + " HTTP/1.1", "", "", ""},
        {"a forged token on GET", "GET " + path + " HTTP/1.1", "Authorization: Bearer forged\r\n", "", ""},
        {"a chunked POST, its chunks late", "POST " + path + " HTTP/1.1",
         "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n", "", "5\r\nhello\r\n0\r\n\r\n"},
        {"a chunked POST in one piece", "POST " + path + " HTTP/1.1",
         "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n", "5\r\nhello\r\n0\r\n\r\n", ""},
        {"a POST with a length past the route's limit", "POST " + path + " HTTP/1.1",
         "Content-Type: application/json\r\nContent-Length: 900000000\r\n", "", ""},
        {"a POST of another type", "POST " + path + " HTTP/1.1",
         "Content-Type: text/plain\r\nContent-Length: 5\r\n", "hello", ""},
        {"an encoded letter, the body late", "POST /%6dcp/" + project + " HTTP/1.1", sized, "", body},
        {"an encoded capital letter, in one piece", "POST /%6Dcp/" + project + " HTTP/1.1", sized, body, ""},
        {"an encoded slash, the body late", "POST /mcp%2F" + project + " HTTP/1.1", sized, "", body},
        {"an encoded slash on GET", "GET /mcp%2f" + project + " HTTP/1.1", "", "", ""},
        {"a letter as a code point", "DELETE /%u006dcp/" + project + " HTTP/1.1", "", "", ""},
        {"a target opening with its query mark", "GET ?" + path + " HTTP/1.1", "", "", ""},
        {"runs of spaces around the target", "POST   " + path + "   HTTP/1.1", sized, "", body},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(f.port());
        ASSERT_TRUE(connection.send(c.line + "\r\n" + host + c.fields + "\r\n" + c.withHead));
        const std::string answer = connection.receive(2s);
        EXPECT_EQ(statusOf(answer), 401) << answer.substr(0, 400);
        EXPECT_EQ(headerOf(answer, "WWW-Authenticate"),
                  "Bearer resource_metadata=\"http://127.0.0.1:" + std::to_string(f.port()) +
                      "/.well-known/oauth-protected-resource/mcp/" + project + "\"")
            << answer.substr(0, 400);
        if (c.line.starts_with("HEAD ")) {
            EXPECT_TRUE(answer.ends_with("\r\n\r\n")) << "an answer to HEAD carries no body: " << answer;
        } else {
            EXPECT_EQ(bodyOf(answer)["detail"]["code"], "invalid_token") << answer.substr(0, 400);
        }
        if (!c.late.empty()) (void)connection.send(c.late);
    }
    expectAnswersAnotherClient(f.port());
}

// However its target is written, a request to an MCP endpoint without a live agent token is
// refused with the challenge naming its project: an absolute-form target names this
// server's resource (the host it names in place of the Host field), dot segments are
// removed (written as they are or percent-encoded), a fragment is dropped, and a path
// parameter (";…") is not part of the project id the challenge names.
TEST(DevServerHostileClients, AnAgentsEndpointAnswersItsProjectsChallengeWhateverTheFormOfItsTarget) {
    HostileFixture f;
    const std::string project = UUID::random().lowercaseString();
    const std::string body = json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/list"}}.dump();
    const std::string canonical = "127.0.0.1:" + std::to_string(f.port());
    const std::string named = "localhost:" + std::to_string(f.port());
    const std::string sized = "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    const std::string path = "/mcp/" + project;
    struct Case {
        std::string name;
        // The request line, without its line end.
        std::string line;
        // Sent with the header section; `late` only after the answer came.
        std::string withHead;
        std::string late;
        // The origin the challenge names.
        std::string origin;
    };
    const std::vector<Case> cases = {
        {"absolute form, in one piece", "POST http://" + canonical + path + " HTTP/1.1", body, "", canonical},
        {"absolute form, the body late", "POST http://" + canonical + path + " HTTP/1.1", "", body, canonical},
        {"absolute form naming the server by name", "POST http://" + named + path + " HTTP/1.1", body, "", named},
        {"absolute form, its scheme in capitals", "POST HTTP://" + canonical + path + " HTTP/1.1", body, "", canonical},
        {"absolute form with a query", "POST http://" + canonical + path + "?x=1 HTTP/1.1", body, "", canonical},
        {"absolute form on GET", "GET http://" + canonical + path + " HTTP/1.1", "", "", canonical},
        {"absolute form naming another host", "POST http://example.com" + path + " HTTP/1.1", body, "", canonical},
        {"a parent segment", "POST /mcp/../mcp/" + project + " HTTP/1.1", body, "", canonical},
        {"a parent segment from another route", "POST /api/v1/../../mcp/" + project + " HTTP/1.1", "", body, canonical},
        {"a parent segment above the root", "POST /../mcp/" + project + " HTTP/1.1", body, "", canonical},
        {"a current segment", "POST /mcp/./" + project + " HTTP/1.1", body, "", canonical},
        {"encoded parent dots", "POST /mcp/%2e%2E/mcp/" + project + " HTTP/1.1", body, "", canonical},
        {"a parent segment in absolute form", "POST http://" + canonical + "/x/../mcp/" + project + " HTTP/1.1", body,
         "", canonical},
        {"a path parameter", "POST " + path + ";x HTTP/1.1", body, "", canonical},
        {"an encoded path parameter", "POST " + path + "%3Bx HTTP/1.1", body, "", canonical},
        {"a fragment", "POST " + path + "#frag HTTP/1.1", body, "", canonical},
        {"a fragment after a query", "POST " + path + "?x=1#frag HTTP/1.1", "", body, canonical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(f.port());
        ASSERT_TRUE(connection.send(c.line + "\r\nHost: " + canonical + "\r\n" + sized + "\r\n" + c.withHead));
        const std::string answer = connection.receive(2s);
        EXPECT_EQ(statusOf(answer), 401) << answer.substr(0, 400);
        EXPECT_EQ(headerOf(answer, "WWW-Authenticate"),
                  "Bearer resource_metadata=\"http://" + c.origin + "/.well-known/oauth-protected-resource/mcp/" +
                      project + "\"")
            << answer.substr(0, 400);
        EXPECT_EQ(bodyOf(answer)["detail"]["code"], "invalid_token") << answer.substr(0, 400);
        if (!c.late.empty()) (void)connection.send(c.late);
    }
    expectAnswersAnotherClient(f.port());
}

// With a live agent token, a target in absolute form or with dot segments or a fragment is
// the endpoint itself: the router is given the path the front end judged.
TEST(DevServerHostileClients, AnAgentsEndpointIsReachedWhateverTheFormOfItsTarget) {
    testing::InProcessDevServer server{[](DevServerOptions& options) { options.testFaults = true; }};
    testing::AgentServerSteps steps{server.caller};
    const testing::AgentAccount ann = steps.account("ann@example.com");
    const testing::AgentProject project = steps.project(ann);
    const testing::McpClient agent = steps.agent(ann, project, {"dovede.read"});
    const std::string canonical = "127.0.0.1:" + std::to_string(server.server->port());
    const std::string body = json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/list"}}.dump();
    const std::string path = "/mcp/" + project.projectID;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"origin form", path},
        {"absolute form", "http://" + canonical + path},
        {"a parent segment", "/mcp/../mcp/" + project.projectID},
        {"encoded dots", "/%2e/mcp/%2E%2e/mcp/" + project.projectID},
        {"a fragment", path + "#frag"},
    };
    for (const auto& [name, target] : cases) {
        SCOPED_TRACE(name);
        RawConnection connection(server.server->port());
        ASSERT_TRUE(connection.send("POST " + target + " HTTP/1.1\r\nHost: " + canonical + "\r\nAuthorization: Bearer " +
                                    *agent.token + "\r\nContent-Type: application/json\r\nAccept: application/json\r\n" +
                                    "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body));
        const std::string answer = connection.receive(2s);
        EXPECT_EQ(statusOf(answer), 200) << answer.substr(0, 400);
        EXPECT_TRUE(bodyOf(answer)["result"]["tools"].is_array()) << answer.substr(0, 400);
    }
}

// Large bodies held in memory count against their account's share as declared (its next
// is refused before its body is read, another account's is let in), and against the whole
// as their bytes arrive (a body whose bytes would pass it is cut).
TEST(DevServerHostileClients, BodiesHeldInMemoryHaveACapWholeAndPerAccount) {
    const int tasks = 1500;
    const std::string share = testing::localShareOf("held", tasks, std::string(900, 'n')).dump();
    ASSERT_GT(share.size(), 1024u * 1024u);
    ASSERT_LT(share.size(), 2u * 1024u * 1024u);
    struct Case {
        std::string name;
        std::size_t whole;
        std::size_t perAccount;
        // Whether the account's second body is let in, and another account's body whole.
        bool secondLetIn;
        bool otherTakenWhole;
    };
    const std::vector<Case> cases = {
        {"one account's share", 16 * 1024 * 1024, 2 * 1024 * 1024, false, true},
        {"the whole", 2 * 1024 * 1024, 16 * 1024 * 1024, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::AccountGate gate;
        HostileFixture f([&c, &gate](DevServerOptions& options) {
            options.connections.bodyStallTimeout = 10s;
            options.connections.maximumBufferedBytes = c.whole;
            options.connections.maximumBufferedBytesPerHolder = c.perAccount;
            options.maximumShareBytes = 4 * 1024 * 1024;
            options.beforeSharePiece = [&gate](const std::string& accountID) { gate.pass(accountID); };
        });
        const Answer mallory = f.caller.call("GET", "/api/v1/auth/me", std::nullopt, f.token);
        const Answer other = f.caller.signup("oscar@example.com");
        ASSERT_EQ(other.status, 200);
        const std::string otherToken = other.body["access_token"];
        const auto request = [&](const std::string& token) {
            return announce("POST", "/api/v1/workspaces/share-local-project", share.size(),
                            "Authorization: Bearer " + token + "\r\nExpect: 100-continue\r\n");
        };
        // The first body arrives whole and is held in its route, its room still taken.
        gate.close(mallory.body["user"]["id"]);
        RawConnection first(f.port());
        ASSERT_TRUE(first.send(request(f.token)));
        ASSERT_TRUE(first.receive(2s).starts_with("HTTP/1.1 100 Continue"));
        ASSERT_TRUE(first.send(share));
        ASSERT_TRUE(gate.waitForWaiting(1, 10s)) << "the first share did not reach its route";

        RawConnection second(f.port());
        ASSERT_TRUE(second.send(request(f.token)));
        const std::string secondAnswer = second.receive(2s);
        EXPECT_EQ(secondAnswer.starts_with("HTTP/1.1 100 Continue"), c.secondLetIn) << secondAnswer.substr(0, 300);
        if (!c.secondLetIn) {
            EXPECT_EQ(statusOf(secondAnswer), 503) << secondAnswer;
            EXPECT_EQ(headerOf(secondAnswer, "Retry-After"), "1");
            EXPECT_EQ(headerOf(secondAnswer, "Connection"), "close");
            expectErrorBody(bodyOf(secondAnswer));
        }

        RawConnection elsewhere(f.port());
        ASSERT_TRUE(elsewhere.send(request(otherToken)));
        ASSERT_TRUE(elsewhere.receive(2s).starts_with("HTTP/1.1 100 Continue"));
        (void)elsewhere.send(share);
        const std::string elsewhereAnswer = elsewhere.receive(5s);
        EXPECT_EQ(statusOf(elsewhereAnswer), c.otherTakenWhole ? 200 : 503) << elsewhereAnswer.substr(0, 300);

        // Once the first body is answered, its room is free again.
        gate.open();
        EXPECT_EQ(statusOf(first.receive(5s)), 200);
        RawConnection third(f.port());
        ASSERT_TRUE(third.send(request(otherToken)));
        ASSERT_TRUE(third.receive(2s).starts_with("HTTP/1.1 100 Continue"));
        ASSERT_TRUE(third.send(share));
        EXPECT_EQ(statusOf(third.receive(5s)), 200);
        expectAnswersAnotherClient(f.port());
    }
}

TEST(DevServerHostileClients, AnObjectsBytesGoToDiskNotToTheMemoryCap) {
    // Room in memory for no large body at all: an object's bytes still arrive whole, since
    // they are written to disk as they come, while a JSON body as large is refused unread.
    HostileFixture f([](DevServerOptions& options) {
        options.connections.maximumBufferedBytes = 64 * 1024;
        options.maximumShareBytes = 4 * 1024 * 1024;
    });
    std::string bytes(1024 * 1024, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 % 253);
    const Answer started = f.startUpload(bytes.size(), "application/octet-stream");
    ASSERT_EQ(started.status, 200) << started.text;
    const Answer put = f.caller.raw("PUT", started.body["upload_url"], bytes, {{"Content-Type", "application/octet-stream"}});
    ASSERT_EQ(put.status, 200) << put.text;
    ASSERT_EQ(f.completeUpload(started).status, 200);
    const Answer link = f.caller.call("GET", f.projectPath() + "/attachments/attachment.1/download", {}, f.token);
    EXPECT_EQ(f.caller.raw("GET", link.body["download_url"], "").text, bytes);

    RawConnection share(f.port());
    ASSERT_TRUE(share.send(announce("POST", "/api/v1/workspaces/share-local-project", bytes.size(),
                                    "Authorization: Bearer " + f.token + "\r\n") + "{"));
    EXPECT_EQ(statusOf(share.receive(2s)), 503);
    expectAnswersAnotherClient(f.port());
}

// ---- Bounds that hold on loopback, where every client shares one address

TEST(DevServerHostileClients, AnAccountHoldsABoundedNumberOfConnectionsAndOthersAreNotCountedWithIt) {
    HostileFixture f([](DevServerOptions& options) {
        options.connections.maximumConnectionsPerAccount = 4;
        options.connections.idleTimeout = 30s;
    });
    const Answer other = f.caller.signup("oscar@example.com");
    ASSERT_EQ(other.status, 200);
    const auto me = [](const std::string& token) {
        return "GET /api/v1/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token + "\r\n\r\n";
    };
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawConnection>(f.port()));
        ASSERT_TRUE(held.back()->send(me(f.token)));
        ASSERT_EQ(statusOf(held.back()->receive(2s)), 200);
    }
    RawConnection over(f.port());
    ASSERT_TRUE(over.send(me(f.token)));
    const std::string refused = over.receive(2s);
    EXPECT_EQ(statusOf(refused), 503) << refused;
    EXPECT_EQ(headerOf(refused, "Retry-After"), "1");
    EXPECT_EQ(bodyOf(refused)["detail"]["code"], "too_many_connections") << refused;
    // The account's held connections are still served; another account's and callers
    // without a token are not counted with it.
    ASSERT_TRUE(held.front()->send(me(f.token)));
    EXPECT_EQ(statusOf(held.front()->receive(2s)), 200);
    RawConnection elsewhere(f.port());
    ASSERT_TRUE(elsewhere.send(me(other.body["access_token"])));
    EXPECT_EQ(statusOf(elsewhere.receive(2s)), 200);
    expectAnswersAnotherClient(f.port());
    // One it closes counts no more.
    held.pop_back();
    bool answered = false;
    for (int attempt = 0; attempt < 50 && !answered; ++attempt) {
        RawConnection again(f.port());
        ASSERT_TRUE(again.send(me(f.token)));
        answered = statusOf(again.receive(2s)) == 200;
    }
    EXPECT_TRUE(answered);
}

// Connections that send nothing, however many and however often reopened, keep nobody
// out: past the pool of connections of no account the oldest idle ones make room.
TEST(DevServerHostileClients, IdleConnectionsFromTheSameAddressRefuseNobody) {
    struct Case {
        std::string name;
        std::size_t pool;
        std::size_t idle;
    };
    const std::vector<Case> cases = {
        {"more than an address could hold before", 512, 300},
        {"past the pool", 16, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostileFixture f([&c](DevServerOptions& options) {
            options.connections.maximumUnclaimedConnections = c.pool;
            options.connections.idleTimeout = 30s;
        });
        const Answer other = f.caller.signup("oscar@example.com");
        ASSERT_EQ(other.status, 200);
        const std::string otherToken = other.body["access_token"];
        std::vector<std::unique_ptr<RawConnection>> idle;
        for (std::size_t i = 0; i < c.idle; ++i) {
            idle.push_back(std::make_unique<RawConnection>(f.port()));
            ASSERT_TRUE(idle.back()->connected());
        }
        for (int round = 0; round < 3; ++round) {
            const Answer me = f.caller.call("GET", "/api/v1/auth/me", std::nullopt, otherToken);
            EXPECT_EQ(me.status, 200) << me.text;
        }
        expectAnswersAnotherClient(f.port());
        if (c.idle > c.pool) {
            // The oldest went first.
            EXPECT_TRUE(idle.front()->closedWithin(2s));
        }
    }
}

// An account told to come back later with an append has its next appends wait for that
// rest, whatever connection they come by (a new one for each, as one-shot clients send),
// holding no worker; a client hanging up meanwhile ends its connection at once, so a flood
// of them counts nothing after.
TEST(DevServerHostileClients, AnAccountToldToComeBackLaterIsHeldToItOnEveryConnection) {
    FrontEndTestClock clock;
    HostileFixture f([&clock](DevServerOptions& options) {
        options.appendsPerAccount = 0;
        options.projectTurnWait = std::chrono::milliseconds(0);
        options.connections.maximumConnectionsPerAccount = 8;
        options.connectionClock = [&clock] { return clock.now(); };
    });
    const Answer other = f.caller.signup("oscar@example.com");
    ASSERT_EQ(other.status, 200);
    const std::string append = f.appendRequest();
    RawConnection first(f.port());
    ASSERT_TRUE(first.send(append));
    EXPECT_EQ(statusOf(first.receive(2s)), 429);

    // The same append on a new connection waits for the rest, unanswered.
    RawConnection waiting(f.port());
    ASSERT_TRUE(waiting.send(append));
    expectAnswersAnotherClient(f.port());
    EXPECT_FALSE(waiting.readable());
    // More than one address could have open before, more than the account may: each sent
    // and hung up on during the rest.
    for (int i = 0; i < 300; ++i) {
        RawConnection oneShot(f.port());
        ASSERT_TRUE(oneShot.send(append));
    }
    // Other accounts' requests are answered meanwhile, and the account's own once the loop
    // has seen its clients hang up.
    EXPECT_EQ(f.caller.call("GET", "/api/v1/auth/me", std::nullopt, other.body["access_token"]).status, 200);
    long own = 0;
    for (int attempt = 0; attempt < 200 && own != 200; ++attempt) {
        own = f.caller.call("GET", "/api/v1/auth/me", std::nullopt, f.token).status;
    }
    EXPECT_EQ(own, 200);
    EXPECT_FALSE(waiting.readable());
    clock.pass(1s);
    EXPECT_EQ(statusOf(waiting.receive(3s)), 429);
}

// Holds the worker that wrote the next answer of a request to `path`, once it is written,
// until the test lets it go.
struct WrittenAnswerGate : testing::NextPassGate {
    std::function<void(const devserver::RequestHead&)> hook(std::string path) {
        return [this, path = std::move(path)](const devserver::RequestHead& head) {
            if (head.path.ends_with(path)) pass();
        };
    }
};

// A rest an account is told to come back after is in place before the answer telling it is
// written: the like request its client sends on another connection as soon as it has read
// that answer is held to the rest, however long the worker that wrote the answer takes to
// let its request go (here: until the test lets it).
TEST(DevServerHostileClients, ARestIsInPlaceBeforeTheAnswerThatTellsIt) {
    // Every append of the account is past its turns, its wait over at once: each is answered
    // 429 with Retry-After, and the account rests a second.
    FrontEndTestClock clock;
    WrittenAnswerGate gate;
    HostileFixture f([&](DevServerOptions& options) {
        options.appendsPerAccount = 0;
        options.projectTurnWait = std::chrono::milliseconds(0);
        options.connectionClock = [&clock] { return clock.now(); };
        options.answerWritten = gate.hook("/events");
    });
    const std::string append = f.appendRequest();
    std::optional<RawConnection> told(std::in_place, f.port());
    gate.holdNext();
    ASSERT_TRUE(told->send(append));
    const std::string answer = told->receive(2s);
    EXPECT_EQ(statusOf(answer), 429);
    EXPECT_EQ(headerOf(answer, "Retry-After"), "1");

    // Sent at once on another connection, while the worker still holds the first.
    RawConnection again(f.port());
    ASSERT_TRUE(again.send(append));
    expectAnswersAnotherClient(f.port());
    EXPECT_FALSE(again.readable()) << "answered before its account's rest was in place";
    gate.release();
    told.reset();
    expectAnswersAnotherClient(f.port());
    EXPECT_FALSE(again.readable());
    clock.pass(1s);
    EXPECT_EQ(statusOf(again.receive(3s)), 429);
}

// An account's append holds its account's turn of appends from the moment it takes it, also
// while it waits for a turn for large bodies (here: another account's large body holds the
// only one). Its client hanging up meanwhile gives the account's turn back with it: the
// account's next append is answered, instead of waiting for a turn nobody gives back (with
// the connections' clock standing still, for good; else until its wait is over, and each
// next one of the account's appends as well, for as long as the server runs).
TEST(DevServerHostileClients, AnAppendWhoseClientLeftWhileItWaitedForALargeBodysTurnGivesItsAccountsTurnBack) {
    FrontEndTestClock clock;
    WrittenAnswerGate gate;
    std::promise<void> largeTurnAwaited;
    std::once_flag awaitedOnce;
    HostileFixture f([&](DevServerOptions& options) {
        options.connections.largeBodyBytes = 8 * 1024;
        options.connections.largeBodiesAtOnce = 1;
        options.connectionClock = [&clock] { return clock.now(); };
        options.answerWritten = gate.hook("/events");
        options.awaitingLargeBodyTurn = [&](const std::string&) {
            std::call_once(awaitedOnce, [&] { largeTurnAwaited.set_value(); });
        };
    });
    const Answer oscar = f.caller.signup("oscar@example.com");
    ASSERT_EQ(oscar.status, 200);
    const std::string summary(16 * 1024, 'x');

    // oscar's large body (to a project of mallory's he is no member of) holds the turn for
    // large bodies until the test lets its answer go.
    gate.holdNext();
    RawConnection oscars(f.port());
    ASSERT_TRUE(oscars.send(f.appendRequestAs(oscar.body["access_token"], 0, summary)));
    ASSERT_TRUE(gate.waitUntilHolding()) << "oscar's large body was not answered";

    // mallory's large append takes her turn of appends and waits for the large bodies' turn;
    // her client hangs up.
    std::optional<RawConnection> leaving(std::in_place, f.port());
    ASSERT_TRUE(leaving->send(f.appendRequestAs(f.token, 0, summary)));
    ASSERT_EQ(largeTurnAwaited.get_future().wait_for(10s), std::future_status::ready)
        << "mallory's large append did not wait for a turn";
    leaving.reset();
    // The loop has seen her hang up once it has answered others since.
    expectAnswersAnotherClient(f.port());
    gate.release();
    EXPECT_NE(statusOf(oscars.receive(2s)), -1);

    RawConnection next(f.port());
    ASSERT_TRUE(next.send(f.appendRequest()));
    const std::string answer = next.receive(3s);
    EXPECT_EQ(statusOf(answer), 200) << "her next append waited for the turn her gone append kept: " << answer;
}

// A body must keep arriving at a useful rate: one sent a byte every few seconds is cut
// once its window ends, and sign-ups are answered while such bodies are open.
TEST(DevServerHostileClients, ATricklingBodyIsCutAndOthersAreAnsweredMeanwhile) {
    FrontEndTestClock clock;
    HostileFixture f([&clock](DevServerOptions& options) {
        options.connections.bodyStallTimeout = 10s;
        options.connections.bodyRateWindow = 10s;
        options.connectionClock = [&clock] { return clock.now(); };
    });
    const std::string declared = announce("POST", "/api/v1/workspaces/share-local-project", 64 * 1024 * 1024,
                                          "Authorization: Bearer " + f.token + "\r\n");
    std::vector<std::unique_ptr<RawConnection>> trickling;
    for (int i = 0; i < 2; ++i) {
        trickling.push_back(std::make_unique<RawConnection>(f.port()));
        ASSERT_TRUE(trickling.back()->send(declared + "{"));
    }
    expectAnswersAnotherClient(f.port());
    const Answer signedUp = f.caller.signup("oscar@example.com");
    EXPECT_EQ(signedUp.status, 200) << signedUp.text;
    const std::string otherToken = signedUp.body.value("access_token", "");
    EXPECT_EQ(f.caller.call("PATCH", "/api/v1/account/profile", json{{"display_name", "Oscar"}}, otherToken).status, 200);

    // A byte every five seconds: within the stall wait, far below the rate.
    for (int i = 0; i < 2; ++i) {
        clock.pass(5s);
        for (auto& connection : trickling) (void)connection->send(" ");
    }
    for (auto& connection : trickling) {
        const std::string answer = connection->receive(3s);
        EXPECT_EQ(statusOf(answer), 408) << answer;
        EXPECT_EQ(headerOf(answer, "Connection"), "close");
        expectErrorBody(bodyOf(answer));
    }
    EXPECT_EQ(f.caller.signup("olga@example.com").status, 200);
}

// A request pipelined behind one refused early, its body read whole, is answered too.
TEST(DevServerHostileClients, ARequestSentBehindAnAgentsRefusedRequestIsAnswered) {
    HostileFixture f;
    const std::string project = UUID::random().lowercaseString();
    const std::string body = json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/list"}}.dump();
    const std::string refusedFirst = "POST /mcp/" + project + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
                                     "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    const std::string me = "GET /api/v1/auth/me HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + f.token + "\r\n\r\n";
    RawConnection connection(f.port());
    ASSERT_TRUE(connection.send(refusedFirst + me));
    std::string answers = connection.receive(2s);
    while (answers.find("HTTP/1.1", 1) == std::string::npos) {
        const std::string more = connection.receive(2s);
        if (more.empty()) break;
        answers += more;
    }
    EXPECT_EQ(statusOf(answers), 401) << answers.substr(0, 400);
    EXPECT_TRUE(headerOf(answers, "WWW-Authenticate").has_value()) << answers.substr(0, 400);
    const auto second = answers.find("HTTP/1.1", 1);
    ASSERT_NE(second, std::string::npos) << "the second request was not answered: " << answers.substr(0, 400);
    EXPECT_EQ(statusOf(answers.substr(second)), 200);
}

// A header section past its limits on an MCP endpoint is refused with the challenge its
// 401 carries, read from as much of the section as arrived.
TEST(DevServerHostileClients, AnAgentsEndpointRefusesAnOversizedHeaderSectionWithItsChallenge) {
    HostileFixture f;
    const std::string project = UUID::random().lowercaseString();
    const std::string canonical = "127.0.0.1:" + std::to_string(f.port());
    std::string manyLines;
    for (int i = 0; i < 150; ++i) manyLines += "A: b\r\n";
    const std::string start = "POST /mcp/" + project + " HTTP/1.1\r\nHost: " + canonical + "\r\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"more lines than allowed", start + manyLines + "\r\n"},
        {"one field too long", start + "X-Big: " + std::string(40 * 1024, 'a') + "\r\n\r\n"},
        {"a header section that never ends", start + std::string(40 * 1024, 'a')},
    };
    for (const auto& [name, request] : cases) {
        SCOPED_TRACE(name);
        RawConnection connection(f.port());
        (void)connection.send(request);
        const std::string answer = connection.receive(2s);
        EXPECT_EQ(statusOf(answer), 431) << answer.substr(0, 400);
        EXPECT_EQ(headerOf(answer, "WWW-Authenticate"),
                  "Bearer resource_metadata=\"http://" + canonical + "/.well-known/oauth-protected-resource/mcp/" +
                      project + "\"")
            << answer.substr(0, 400);
        expectErrorBody(bodyOf(answer));
    }
    // Other routes' refusals carry no challenge.
    RawConnection plain(f.port());
    (void)plain.send("GET /api/v1/auth/me HTTP/1.1\r\n" + manyLines + "\r\n");
    const std::string answer = plain.receive(2s);
    EXPECT_EQ(statusOf(answer), 431);
    EXPECT_FALSE(headerOf(answer, "WWW-Authenticate").has_value());
}

}  // namespace dev_server_hostile_client_tests
}  // namespace dovede
