#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "DevServerProcess.hpp"
#include "SmokeRun.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/support/identity/Uuid.hpp"

extern char** environ;

// One account's large reads and uploads against another account's work, on the
// development server run as its own process (`dovede-dev-server`, or the build named by
// DOVEDE_DEV_SERVER, to compare two in turn), so its resident memory is its own:
// - bob shares a project of 60,000 task creations, then reads its whole history in a loop
//   from 16 connections (each read retried after a 503 as its Retry-After says), while zed,
//   who shares nothing with bob, asks "GET /api/v1/auth/me", reads his own one-task
//   project and appends a task to it, one after the other;
// - bob shares 60,000-task projects from 2 connections, one after the other, while zed does
//   the same rounds;
// - 20 accounts, members of bob's workspace, each restart long listings of its 60,000 events
//   from 2 connections (a connection reads a page's worth, then goes; a refusal is tried
//   again after 20 ms, whatever its Retry-After), while zed does his rounds and signs up a
//   new account in each;
// - 20 such accounts open 40 listings at once and read each slowly (4 KiB every 4 s), while
//   zed does the same.
// Each mix first runs zed alone, then with bob: zed's waits (median and longest, per kind of
// request) both ways, the server's peak resident memory while bob works (VmHWM, reset
// before), and what bob got done. Goal: zed's waits with bob as without him. The smoke step
// runs each mix for a second on a small project.
namespace read_stress {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// The server process, started on a free port with its data in a fresh folder.
class ServerProcess : public dovede::bench::DevServerProcess {
public:
    ServerProcess() : DevServerProcess("dovede-read-stress-bench") {}
};

struct Answer {
    int status = -1;
    int retryAfter = 0;
    // The body when kept (see `exchange`), and its length as received.
    std::string body;
    std::size_t bodyBytes = 0;
};

// A connection to the server, each wait on it given up after 30 s, with the receive window
// given (the system's when 0); -1 when it could not be made.
int connectedSocket(int port, int receiveWindow = 0) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const timeval patience{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    if (receiveWindow > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveWindow, sizeof receiveWindow);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One request on a connection of its own, each wait for the server given up after 30 s.
// The body is kept only when `keepBody`; otherwise it is counted and dropped as it arrives.
Answer exchange(int port, const std::string& method, const std::string& path, std::string_view body,
                const std::string& token, bool keepBody = true) {
    const int fd = connectedSocket(port);
    Answer answer;
    if (fd < 0) return answer;
    dovede::bench::sendOneShotRequest(fd, method, path, body, token);
    std::string head;
    std::vector<char> chunk(256 * 1024);
    bool inBody = false;
    ssize_t count = 0;
    while ((count = ::recv(fd, chunk.data(), chunk.size(), 0)) > 0) {
        std::string_view got(chunk.data(), static_cast<std::size_t>(count));
        if (!inBody) {
            head.append(got);
            const auto end = head.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            got = std::string_view(head).substr(end + 4);
            inBody = true;
            answer.bodyBytes += got.size();
            if (keepBody) answer.body.append(got);
            head.resize(end + 4);
            continue;
        }
        answer.bodyBytes += got.size();
        if (keepBody) answer.body.append(got);
    }
    ::close(fd);
    if (head.starts_with("HTTP/1.1 ") && head.size() >= 12) answer.status = std::stoi(head.substr(9, 3));
    if (const auto retry = head.find("\r\nRetry-After: "); retry != std::string::npos) {
        answer.retryAfter = std::stoi(head.substr(retry + 15));
    }
    return answer;
}

// A share of `count` task creations as the app uploads them, under the project id given.
class ShareBody {
public:
    explicit ShareBody(std::int64_t count) {
        using namespace dovede;
        UUIDWorkspaceIDGenerator ids;
        const WorkspaceSnapshot empty;
        const Instant at = Instant::fromUnixSeconds(std::int64_t{1'750'000'000});
        events_ = "[";
        for (std::int64_t index = 0; index < count; ++index) {
            const WorkspaceCommand command = WorkspaceCommand::CreateWorkItem{
                WorkspaceCommandID("command." + std::to_string(index)), "Plan the launch review",
                "Gather the notes from every team", WorkStatus::backlog, ""};
            const auto events =
                WorkspaceReducer::validateBase(command, empty, WorkspaceReducer::mintedContext(command, empty, at, ids));
            if (!events || events->size() != 1) throw std::runtime_error("the creation did not validate");
            const auto& event = events->front();
            if (index > 0) events_ += ',';
            events_ += Json{{"event_id", event.id().rawValue},
                            {"command_id", event.commandID().rawValue},
                            {"payload", json::encode(event)}}
                           .dump();
        }
        events_ += "]";
    }
    std::string named(const std::string& clientProjectID) const {
        return R"({"workspace_name":"Bench","board_mode":"personal","project":{"client_project_id":")" + clientProjectID +
               R"(","name":"P"},"events":)" + events_ + "}";
    }

private:
    std::string events_;
};

std::string signup(const ServerProcess& server, const std::string& email) {
    const Answer answer = exchange(server.port(), "POST", "/api/v1/auth/signup",
                                   Json{{"email", email}, {"password", "correct horse"}}.dump(), "");
    const std::string token = Json::parse(answer.body, nullptr, false).value("access_token", "");
    if (token.empty()) throw std::runtime_error("signup failed: " + answer.body.substr(0, 200));
    return token;
}

std::string eventsPath(const Json& workspace) {
    return "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/projects/" +
           workspace["projects"][0]["id"].get<std::string>() + "/events";
}

// Each kind of zed's requests: how long each waited, and how many were not a 200.
class Waits {
public:
    void add(const std::string& kind, double seconds, bool ok) {
        std::lock_guard lock(mutex_);
        seconds_[kind].push_back(seconds);
        if (!ok) ++failed_[kind];
    }
    void report(benchmark::State& state, const std::string& prefix) {
        std::lock_guard lock(mutex_);
        for (auto& [kind, all] : seconds_) {
            std::ranges::sort(all);
            state.counters[prefix + kind + "_median_ms"] = all[all.size() / 2] * 1000;
            state.counters[prefix + kind + "_max_ms"] = all.back() * 1000;
            state.counters[prefix + kind + "_count"] = static_cast<double>(all.size());
            state.counters[prefix + kind + "_failed"] = failed_[kind];
        }
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::vector<double>> seconds_;
    std::map<std::string, int> failed_;
};

double timed(const std::function<bool()>& request, Waits& waits, const std::string& kind) {
    const auto started = Clock::now();
    const bool ok = request();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    waits.add(kind, seconds, ok);
    return seconds;
}

std::chrono::seconds phaseTime() { return std::chrono::seconds(dovede::bench::sized(20, 1)); }

// zed's own projects, and his work until `until`: each round "me", then a read of his
// project of one task and an append to his other project, 20 ms apart.
struct Zed {
    std::string token;
    // The project he reads, and the one he appends to with its latest sequence.
    std::string events;
    std::string worked;
    std::int64_t latest = 0;
    // Whether each round signs up a new account too.
    bool signsUp = false;
    int signedUp = 0;

    void work(const ServerProcess& server, Clock::time_point until, Waits& waits) {
        while (Clock::now() < until) {
            timed([&] { return exchange(server.port(), "GET", "/api/v1/auth/me", {}, token).status == 200; }, waits, "me");
            if (signsUp) {
                timed([&] {
                    const std::string email = "zed." + std::to_string(signedUp++) + "@example.com";
                    return exchange(server.port(), "POST", "/api/v1/auth/signup",
                                    Json{{"email", email}, {"password", "correct horse"}}.dump(), "")
                               .status == 200;
                }, waits, "signup");
            }
            timed([&] {
                return exchange(server.port(), "GET", events + "?after_sequence=0", {}, token).status == 200;
            }, waits, "read");
            timed([&] {
                const dovede::WorkspaceCommand command = dovede::WorkspaceCommand::CreateWorkItem{
                    dovede::WorkspaceCommandID("command." + dovede::UUID::random().lowercaseString()), "Zed's task",
                    "", dovede::WorkStatus::backlog, ""};
                const Json body{{"base_sequence", latest},
                                {"command", dovede::json::Codec<dovede::WorkspaceCommand>::encode(command)},
                                {"producer_contract", "dovede.lifecycle.v2"}};
                const Answer answer = exchange(server.port(), "POST", worked, body.dump(), token);
                const Json read = Json::parse(answer.body, nullptr, false);
                if (answer.status == 200) latest = read.value("latest_sequence", latest);
                return answer.status == 200;
            }, waits, "append");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};

Zed zedWithOneTask(const ServerProcess& server) {
    Zed zed{signup(server, "zed@example.com"), "", "", 0};
    const auto workspace = [&] {
        const Answer created = exchange(server.port(), "POST", "/api/v1/workspaces",
                                        Json{{"name", "Zed's"}, {"board_mode", "personal"},
                                             {"client_creation_id", dovede::UUID::random().lowercaseString()}}
                                            .dump(),
                                        zed.token);
        if (created.status != 200) throw std::runtime_error("zed's workspace failed");
        return Json::parse(created.body, nullptr, false);
    };
    zed.events = eventsPath(workspace());
    zed.worked = eventsPath(workspace());
    const dovede::WorkspaceCommand command = dovede::WorkspaceCommand::CreateWorkItem{
        dovede::WorkspaceCommandID("command.zed"), "Zed's first", "", dovede::WorkStatus::backlog, ""};
    const Answer appended = exchange(server.port(), "POST", zed.events,
                                     Json{{"base_sequence", 0},
                                          {"command", dovede::json::Codec<dovede::WorkspaceCommand>::encode(command)},
                                          {"producer_contract", "dovede.lifecycle.v2"}}
                                         .dump(),
                                     zed.token);
    if (appended.status != 200) throw std::runtime_error("zed's task failed");
    return zed;
}

// Tasks in bob's project: 60,000, or the smoke step's few.
std::int64_t taskCount() { return dovede::bench::sized(60'000, 300); }

// Calls `request` until `until`, waiting as a 503's Retry-After says: answered and refused.
struct Loop {
    std::atomic<int> answered{0};
    std::atomic<int> busy{0};
    std::atomic<int> other{0};
    void run(Clock::time_point until, const std::function<Answer()>& request) {
        while (Clock::now() < until) {
            const Answer answer = request();
            if (answer.status == 200) {
                ++answered;
            } else if (answer.status == 503) {
                ++busy;
                std::this_thread::sleep_for(std::chrono::seconds(std::max(1, answer.retryAfter)));
            } else {
                ++other;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    }
};

// bob's workspace of the large project; none, the benchmark skipped, when the share failed.
std::optional<Json> sharedLarge(const ServerProcess& server, const std::string& bob, const ShareBody& share,
                                benchmark::State& state) {
    const Answer shared =
        exchange(server.port(), "POST", "/api/v1/workspaces/share-local-project", share.named("large"), bob);
    if (shared.status != 200) {
        state.SkipWithError(("bob's share failed: " + shared.body.substr(0, 200)).c_str());
        return std::nullopt;
    }
    return Json::parse(shared.body);
}

void BM_ReadStressLargeHistory(benchmark::State& state) {
    const auto connections = static_cast<int>(state.range(0));
    const ShareBody share(taskCount());
    for (auto _ : state) {
        ServerProcess server;
        const std::string bob = signup(server, "bob@example.com");
        const auto shared = sharedLarge(server, bob, share, state);
        if (!shared) return;
        const std::string bobsEvents = eventsPath(*shared) + "?after_sequence=0";
        Zed zed = zedWithOneTask(server);
        const auto readStarted = Clock::now();
        const Answer whole = exchange(server.port(), "GET", bobsEvents, {}, bob, false);
        state.counters["bob_read_alone_s"] = std::chrono::duration<double>(Clock::now() - readStarted).count();
        if (whole.status != 200) {
            state.SkipWithError("bob's read failed");
            return;
        }
        Waits alone;
        zed.work(server, Clock::now() + phaseTime(), alone);
        const double idle = server.mebibytes("VmRSS");
        server.resetPeak();
        Waits withBob;
        Loop reads;
        const auto until = Clock::now() + phaseTime();
        std::vector<std::thread> readers;
        for (int index = 0; index < connections; ++index) {
            readers.emplace_back([&] {
                reads.run(until, [&] {
                    Answer answer = exchange(server.port(), "GET", bobsEvents, {}, bob, false);
                    // A read cut short counts as not answered.
                    if (answer.status == 200 && answer.bodyBytes != whole.bodyBytes) answer.status = -1;
                    return answer;
                });
            });
        }
        zed.work(server, until, withBob);
        for (auto& reader : readers) reader.join();
        state.counters["server_idle_MiB"] = idle;
        state.counters["server_peak_MiB"] = server.mebibytes("VmHWM");
        alone.report(state, "alone_");
        withBob.report(state, "with_bob_");
        state.counters["bob_answer_MiB"] = static_cast<double>(whole.bodyBytes) / (1024.0 * 1024.0);
        state.counters["bob_reads_answered"] = reads.answered.load();
        state.counters["bob_reads_503"] = reads.busy.load();
        state.counters["bob_reads_failed"] = reads.other.load();
    }
}
BENCHMARK(BM_ReadStressLargeHistory)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ReadStressLargeShares(benchmark::State& state) {
    const auto connections = static_cast<int>(state.range(0));
    const ShareBody share(taskCount());
    for (auto _ : state) {
        ServerProcess server;
        const std::string bob = signup(server, "bob@example.com");
        Zed zed = zedWithOneTask(server);
        Waits alone;
        zed.work(server, Clock::now() + phaseTime(), alone);
        const double idle = server.mebibytes("VmRSS");
        server.resetPeak();
        Waits withBob;
        Loop shares;
        std::atomic<int> next{0};
        const auto until = Clock::now() + phaseTime();
        std::vector<std::thread> sharers;
        for (int index = 0; index < connections; ++index) {
            sharers.emplace_back([&] {
                shares.run(until, [&] {
                    const std::string body = share.named("local." + std::to_string(next++));
                    return exchange(server.port(), "POST", "/api/v1/workspaces/share-local-project", body, bob, false);
                });
            });
        }
        zed.work(server, until, withBob);
        for (auto& sharer : sharers) sharer.join();
        state.counters["server_idle_MiB"] = idle;
        state.counters["server_peak_MiB"] = server.mebibytes("VmHWM");
        alone.report(state, "alone_");
        withBob.report(state, "with_bob_");
        state.counters["bob_shares_answered"] = shares.answered.load();
        state.counters["bob_shares_503"] = shares.busy.load();
        state.counters["bob_shares_failed"] = shares.other.load();
    }
}
BENCHMARK(BM_ReadStressLargeShares)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// `count` accounts that joined bob's workspace through his invitations: their tokens.
std::vector<std::string> membersOf(const ServerProcess& server, const std::string& bob, const Json& workspace, int count) {
    std::vector<std::string> tokens;
    for (int index = 0; index < count; ++index) {
        const std::string email = "member." + std::to_string(index) + "@example.com";
        tokens.push_back(signup(server, email));
        const Answer invited = exchange(server.port(), "POST",
                                        "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/invites",
                                        Json{{"email", email}}.dump(), bob);
        const std::string invite = Json::parse(invited.body, nullptr, false).value("id", "");
        if (invited.status != 200 || invite.empty()) throw std::runtime_error("invite failed: " + invited.body.substr(0, 200));
        const Answer accepted =
            exchange(server.port(), "POST", "/api/v1/workspaces/invites/" + invite + "/accept", "{}", tokens.back());
        if (accepted.status != 200) throw std::runtime_error("accept failed: " + accepted.body.substr(0, 200));
    }
    return tokens;
}

// A listing on a connection of its own, read as a hostile client reads it: `takeBytes` of its
// body, `every` (nothing: at once) in pieces of `pieceBytes`, until the body ends, `until`
// passes or that much has come; then the connection goes. The answer's status, and its
// Retry-After.
Answer partialListing(int port, const std::string& path, const std::string& token, std::size_t takeBytes,
                      std::size_t pieceBytes, std::chrono::milliseconds every, Clock::time_point until) {
    // A slow reader's window is small, so the server cannot hand its whole answer to the
    // kernel at once.
    const int fd = connectedSocket(port, every.count() > 0 ? static_cast<int>(pieceBytes) : 0);
    Answer answer;
    if (fd < 0) return answer;
    const std::string request =
        "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token + "\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string head;
    std::vector<char> chunk(std::max<std::size_t>(pieceBytes, 4096));
    std::size_t taken = 0;
    bool inBody = false;
    while (taken < takeBytes && Clock::now() < until) {
        const ssize_t count = ::recv(fd, chunk.data(), inBody ? pieceBytes : chunk.size(), 0);
        if (count <= 0) break;
        if (!inBody) {
            head.append(chunk.data(), static_cast<std::size_t>(count));
            const auto end = head.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            inBody = true;
            taken = head.size() - end - 4;
            head.resize(end + 4);
            if (!head.starts_with("HTTP/1.1 200")) break;
        } else {
            taken += static_cast<std::size_t>(count);
        }
        if (every.count() > 0) std::this_thread::sleep_until(std::min(until, Clock::now() + every));
    }
    ::close(fd);
    if (head.starts_with("HTTP/1.1 ") && head.size() >= 12) answer.status = std::stoi(head.substr(9, 3));
    if (const auto retry = head.find("\r\nRetry-After: "); retry != std::string::npos) {
        answer.retryAfter = std::stoi(head.substr(retry + 15));
    }
    answer.bodyBytes = taken;
    return answer;
}

// How the member accounts read bob's history.
enum class MemberReads { restarting, slow };

void BM_ReadStressManyAccounts(benchmark::State& state) {
    const auto accounts = static_cast<int>(state.range(0));
    const auto reads = static_cast<MemberReads>(state.range(1));
    const ShareBody share(taskCount());
    for (auto _ : state) {
        ServerProcess server;
        const std::string bob = signup(server, "bob@example.com");
        const auto shared = sharedLarge(server, bob, share, state);
        if (!shared) return;
        const Json& workspace = *shared;
        const std::string history = eventsPath(workspace) + "?after_sequence=0";
        const std::vector<std::string> members = membersOf(server, bob, workspace, accounts);
        Zed zed = zedWithOneTask(server);
        zed.signsUp = true;
        Waits alone;
        zed.work(server, Clock::now() + phaseTime(), alone);
        Waits withThem;
        Loop listings;
        const auto until = Clock::now() + phaseTime();
        std::vector<std::thread> readers;
        for (const auto& member : members) {
            for (int connection = 0; connection < 2; ++connection) {
                readers.emplace_back([&] {
                    while (Clock::now() < until) {
                        const Answer answer =
                            reads == MemberReads::restarting
                                ? partialListing(server.port(), history, member, 256 * 1024, 64 * 1024,
                                                 std::chrono::milliseconds(0), until)
                                : partialListing(server.port(), history, member, SIZE_MAX, 4096,
                                                 std::chrono::seconds(4), until);
                        if (answer.status == 200) {
                            ++listings.answered;
                        } else if (answer.status == 503) {
                            ++listings.busy;
                            // The restarting client does not wait as it is told; the slow one does.
                            std::this_thread::sleep_for(reads == MemberReads::restarting
                                                            ? std::chrono::milliseconds(20)
                                                            : std::chrono::milliseconds(1000 * std::max(1, answer.retryAfter)));
                        } else {
                            ++listings.other;
                            std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        }
                    }
                });
            }
        }
        zed.work(server, until, withThem);
        for (auto& reader : readers) reader.join();
        alone.report(state, "alone_");
        withThem.report(state, "with_them_");
        state.counters["listings_started"] = listings.answered.load();
        state.counters["listings_503"] = listings.busy.load();
        state.counters["listings_failed"] = listings.other.load();
    }
}
BENCHMARK(BM_ReadStressManyAccounts)
    ->Args({20, static_cast<int>(MemberReads::restarting)})
    ->Args({20, static_cast<int>(MemberReads::slow)})
    ->ArgNames({"accounts", "slow"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace read_stress
