#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "DevServerProcess.hpp"
#include "SmokeRun.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/types/JsonNesting.hpp"

// The development server's memory under large JSON bodies: eight clients send at once a
// body at its route's element cap (small objects, the costliest kind to parse), each
// retrying after a 503 as its Retry-After says, until every one has its final answer. The
// server runs as its own process (`dovede-dev-server`), so its resident memory is its own:
// idle before the burst, its peak during it (VmHWM, reset before), and settled a second
// after. The goal: the peak above idle under 4× the bodies' size each plus a few MiB, and
// memory back to idle after the burst.
namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;
constexpr int concurrentClients = 8;

// The server process, started on a free port with its data in a fresh folder.
struct ServerProcess : dovede::bench::DevServerProcess {
    ServerProcess() : DevServerProcess("dovede-body-memory-bench") {}
};

// One request on a connection of its own; the answer's status and Retry-After.
struct Answer {
    int status = -1;
    int retryAfter = 0;
    std::string body;
};

Answer exchange(int port, const std::string& method, const std::string& path, const std::string& body,
                const std::string& token) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Answer answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return answer;
    }
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                          "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    if (!token.empty()) request += "Authorization: Bearer " + token + "\r\n";
    request += "\r\n";
    for (std::string_view part : {std::string_view(request), std::string_view(body)}) {
        while (!part.empty()) {
            const ssize_t sent = ::send(fd, part.data(), part.size(), MSG_NOSIGNAL);
            if (sent <= 0) break;
            part.remove_prefix(static_cast<std::size_t>(sent));
        }
    }
    std::string text;
    char chunk[64 * 1024];
    ssize_t count = 0;
    while ((count = ::recv(fd, chunk, sizeof chunk, 0)) > 0) text.append(chunk, static_cast<std::size_t>(count));
    ::close(fd);
    if (text.starts_with("HTTP/1.1 ") && text.size() >= 12) answer.status = std::stoi(text.substr(9, 3));
    if (const auto retry = text.find("\r\nRetry-After: "); retry != std::string::npos) {
        answer.retryAfter = std::stoi(text.substr(retry + 15));
    }
    if (const auto end = text.find("\r\n\r\n"); end != std::string::npos) answer.body = text.substr(end + 4);
    return answer;
}

// A body of small objects at the route's element cap (its byte limit over 16): each
// object and each comma counts as an element.
std::string bodyAtTheCap(std::size_t routeLimit, const std::string& opening, const std::string& closing) {
    const std::size_t elements = routeLimit / 16;
    std::string body = opening + "[";
    const std::size_t items = (elements - 8) / 2;
    body.reserve(items * 8 + 64);
    for (std::size_t index = 0; index < items; ++index) body += index == 0 ? "{\"a\":1}" : ",{\"a\":1}";
    body += "]" + closing;
    return body;
}

// A body whose list holds `item(index)` texts up to the route's element cap or its byte
// limit, whichever comes first, each element of the list being the same shape.
template <typename Item>
std::string listAtTheCap(std::size_t routeLimit, const std::string& opening, const std::string& closing, Item item) {
    const std::size_t elements = routeLimit / 16;
    const std::size_t each = dovede::JsonNesting::extent(item(0)).elements + 1;
    const std::size_t around = dovede::JsonNesting::extent(opening + "[]" + closing).elements + 8;
    std::string body = opening + "[";
    for (std::size_t index = 0; index < (elements - around) / each; ++index) {
        const std::string next = item(index);
        if (body.size() + next.size() + closing.size() + 2 > routeLimit) break;
        if (index > 0) body += ',';
        body += next;
    }
    body += "]" + closing;
    return body;
}

// A shared project's upload of task creations as the app sends them, up to the share's
// element cap: a body the server accepts and stores.
std::string shareOfTaskCreations(const std::string& clientProjectID) {
    using namespace dovede;
    UUIDWorkspaceIDGenerator ids;
    const WorkspaceSnapshot empty;
    const Instant at = Instant::fromUnixSeconds(std::int64_t{1'750'000'000});
    const auto creation = [&](std::size_t index) {
        const WorkspaceCommand command = WorkspaceCommand::CreateWorkItem{
            WorkspaceCommandID("command." + clientProjectID + "." + std::to_string(index)), "Plan the launch review",
            "Gather the notes", WorkStatus::backlog, ""};
        const auto events = WorkspaceReducer::validateBase(command, empty, WorkspaceReducer::mintedContext(command, empty, at, ids));
        if (!events || events->size() != 1) throw std::runtime_error("the creation did not validate");
        const auto& event = events->front();
        return Json{{"event_id", event.id().rawValue},
                    {"command_id", event.commandID().rawValue},
                    {"payload", json::encode(event)}}
            .dump();
    };
    return listAtTheCap(64 * 1024 * 1024,
                        R"({"workspace_name":"Bench","board_mode":"personal","project":{"client_project_id":")" +
                            clientProjectID + R"(","name":"P"},"events":)",
                        "}", creation);
}

// An import of tasks of the form the server takes, past its count of tasks and up to the
// import's element cap: a body read whole before it is refused for its content.
std::string importOfManyTasks() {
    return listAtTheCap(
        26'214'400,
        R"({"contract_version":"dovede.workspace-import-request.v1","client_import_id":"00000000-0000-4000-8000-000000000001","normalized_content_digest":"d","intent":{"contract_version":"dovede.workspace-import-intent.v1","tasks":)",
        "}}", [](std::size_t index) {
            return R"({"source_row_key":"r)" + std::to_string(index) +
                   R"(","title":"Plan","composed_summary":"","initial_status":"backlog"})";
        });
}

// args: the route and body (0: share a local project, limit 64 MiB, small objects; 1:
// import, limit 25 MiB, small objects; both refused by the screen. 2: share of task
// creations, accepted and stored; 3: import of well-formed tasks past their count, read
// whole and refused).
void BM_DevServerBodiesAtTheElementCap(benchmark::State& state) {
    const bool share = state.range(0) % 2 == 0;
    const bool accepted = state.range(0) >= 2;
    const std::string path = share ? "/api/v1/workspaces/share-local-project" : "/api/v1/workspaces/imports";
    // Each client's body: a share of task creations names a project of its own, so each
    // is stored; the others are the same for all.
    std::vector<std::string> bodies;
    if (!accepted) {
        bodies.push_back(
            share ? bodyAtTheCap(64 * 1024 * 1024,
                                 R"({"workspace_name":"Bench","board_mode":"personal","project":{"client_project_id":"p","name":"P"},"events":)", "}")
                  : bodyAtTheCap(26'214'400, R"({"contract_version":"dovede.workspace-import-request.v1","client_import_id":"x","normalized_content_digest":"d","intent":{"tasks":)", "}}"));
    } else if (share) {
        for (int client = 0; client < concurrentClients; ++client) {
            std::string project = "p";
            project += std::to_string(client);
            bodies.push_back(shareOfTaskCreations(project));
        }
    } else {
        bodies.push_back(importOfManyTasks());
    }
    const std::string& body = bodies.front();
    const double bodyMiB = static_cast<double>(body.size()) / (1024.0 * 1024.0);
    std::map<int, int> statuses;
    double idle = 0, peak = 0, settled = 0, seconds = 0;
    for (auto _ : state) {
        ServerProcess server;
        const Answer signedUp = exchange(server.port(), "POST", "/api/v1/auth/signup",
                                         Json{{"email", "bench@example.com"}, {"password", "correct horse"}}.dump(), "");
        const std::string token = Json::parse(signedUp.body, nullptr, false).value("access_token", "");
        if (token.empty()) {
            state.SkipWithError("signup failed");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        idle = server.mebibytes("VmRSS");
        server.resetPeak();
        const auto started = Clock::now();
        std::vector<int> finals(concurrentClients, -1);
        std::vector<int> busy(concurrentClients, 0);
        std::vector<std::thread> senders;
        for (int client = 0; client < concurrentClients; ++client) {
            senders.emplace_back([&, client] {
                while (true) {
                    const Answer answer =
                        exchange(server.port(), "POST", path, bodies[static_cast<std::size_t>(client) % bodies.size()], token);
                    if (answer.status != 503) {
                        finals[static_cast<std::size_t>(client)] = answer.status;
                        return;
                    }
                    ++busy[static_cast<std::size_t>(client)];
                    std::this_thread::sleep_for(std::chrono::seconds(std::max(1, answer.retryAfter)));
                }
            });
        }
        for (auto& sender : senders) sender.join();
        seconds = std::chrono::duration<double>(Clock::now() - started).count();
        peak = server.mebibytes("VmHWM");
        std::this_thread::sleep_for(std::chrono::seconds(1));
        settled = server.mebibytes("VmRSS");
        for (int status : finals) ++statuses[status];
        for (int count : busy) statuses[503] += count;
        state.SetIterationTime(seconds);
    }
    state.counters["body_MiB"] = bodyMiB;
    state.counters["idle_MiB"] = idle;
    state.counters["peak_MiB"] = peak;
    state.counters["settled_MiB"] = settled;
    // The goal for the eight together, and the peak above idle per body in body sizes.
    state.counters["goal_peak_MiB"] = idle + concurrentClients * (4 * bodyMiB) + 8;
    state.counters["peak_per_body_x"] = (peak - idle) / concurrentClients / bodyMiB;
    for (const auto& [status, count] : statuses) state.counters["answers_" + std::to_string(status)] = count;
}
BENCHMARK(BM_DevServerBodiesAtTheElementCap)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Repetitions(dovede::bench::counted(3))->UseManualTime()->Unit(benchmark::kSecond);

// A connection of a caller with no credentials, announcing a body of `length` bytes and
// sending all of it but the last 100 bytes, as fast as the server takes them (each send
// given up after 5 s without progress); it stays open until destroyed.
class UnknownCaller {
public:
    UnknownCaller(int port, const std::string& head, std::size_t length) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        const timeval patience{5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
        const std::string request = head + "Content-Length: " + std::to_string(length) + "\r\n\r\n";
        const std::string chunk(1024 * 1024, 'x');
        std::size_t left = length - 100;
        sendAll(request);
        while (left > 0 && sendAll(std::string_view(chunk).substr(0, std::min(left, chunk.size())))) {
            left -= std::min(left, chunk.size());
        }
        sent_ = length - 100 - left;
    }
    ~UnknownCaller() { ::close(fd_); }
    UnknownCaller(const UnknownCaller&) = delete;
    UnknownCaller& operator=(const UnknownCaller&) = delete;
    // The body's bytes the server took.
    std::size_t sent() const { return sent_; }

private:
    bool sendAll(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t count = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (count <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(count));
        }
        return true;
    }

    int fd_;
    std::size_t sent_ = 0;
};

// The server's memory while callers without credentials send the largest bodies their
// routes take, all but the last bytes, and hold their connections open. args: 0, 16
// connections to a storage object with a made-up signature (50 MiB − 100 bytes each); 1,
// 12 connections, half to the share route (64 MiB) and half to the import route (25 MiB),
// with no token. Goal: resident memory within a few MiB of idle.
void BM_DevServerUnknownCallersBodies(benchmark::State& state) {
    const bool storage = state.range(0) == 0;
    const std::size_t mebibyte = 1024 * 1024;
    // The smoke step sends a few MiB: it only checks that the exchange still runs.
    const auto scaled = [](std::size_t bytes) {
        return static_cast<std::size_t>(dovede::bench::sized(static_cast<std::int64_t>(bytes), 2 * 1024 * 1024));
    };
    double idle = 0, peak = 0, held = 0, sentMiB = 0;
    for (auto _ : state) {
        ServerProcess server;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        idle = server.mebibytes("VmRSS");
        server.resetPeak();
        const auto started = Clock::now();
        std::vector<std::unique_ptr<UnknownCaller>> callers(storage ? 16 : 12);
        std::vector<std::thread> senders;
        for (std::size_t index = 0; index < callers.size(); ++index) {
            senders.emplace_back([&, index] {
                const std::string random = dovede::UUID::random().lowercaseString();
                std::string head;
                std::size_t length = 0;
                if (storage) {
                    head = "PUT /storage/projects/" + random + "/" + dovede::UUID::random().lowercaseString() +
                           "?expires=9999999999&signature=" + std::string(64, '0') +
                           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/octet-stream\r\n";
                    length = scaled(50 * mebibyte);
                } else {
                    const bool share = index % 2 == 0;
                    head = std::string("POST ") + (share ? "/api/v1/workspaces/share-local-project" : "/api/v1/workspaces/imports") +
                           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
                    length = scaled(share ? 64 * mebibyte : 26'214'400);
                }
                callers[index] = std::make_unique<UnknownCaller>(server.port(), head, length);
            });
        }
        for (auto& sender : senders) sender.join();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
        // The callers still hold their connections open.
        held = server.mebibytes("VmRSS");
        peak = server.mebibytes("VmHWM");
        sentMiB = 0;
        for (const auto& caller : callers) sentMiB += static_cast<double>(caller->sent()) / static_cast<double>(mebibyte);
    }
    state.counters["idle_MiB"] = idle;
    state.counters["peak_MiB"] = peak;
    state.counters["held_MiB"] = held;
    state.counters["peak_above_idle_MiB"] = peak - idle;
    state.counters["body_MiB_the_server_took"] = sentMiB;
}
BENCHMARK(BM_DevServerUnknownCallersBodies)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(dovede::bench::counted(3))->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
