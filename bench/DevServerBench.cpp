/*
 * Measures the development server while it runs inside the benchmark's own process and is reached
 * over loopback HTTP. Each benchmark starts a server on an empty data folder, signs its accounts
 * up before the clock starts, then times the requests itself and hands that span over as manual
 * time. Logins and token checks share one driver whose threads draw request numbers from a common
 * counter. Appends have a loop of their own, because each writer carries its base sequence from
 * one answer to the next. As server and clients share a process, the server's CPU time is found by
 * subtraction.
 */
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <ctime>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/support/identity/Uuid.hpp"
#include "devserver/DevServer.hpp"
#include "SmokeRun.hpp"

// The development server under 8 concurrent clients over loopback HTTP (the application's
// own curl transport, one kept-alive connection per client): logins with the real
// password-hashing cost, and `me` calls (token check plus one database read); appends to
// one project's log from one and from 8 clients, and from 8 clients to 8 projects; the `me` calls and the 8 clients' appends
// again while 200 other connections stay open sending nothing; a 50 MiB attachment
// through the presigned upload and download links.
namespace {

using Clock = std::chrono::steady_clock;
// The thread count of the shared driver, and also the number of accounts the login and `me`
// benchmarks sign up: they index accounts and tokens by thread, so the two must stay equal. The
// append benchmark takes its writer count from its arguments instead.
constexpr int clients = 8;

// Owns both the running server and its data folder, so a benchmark gets a fresh server by
// declaring one local and leaves nothing on disk once it goes out of scope.
struct Server {
    std::filesystem::path folder;
    std::unique_ptr<dovede::devserver::DevServer> server;

    Server() {
        // The process id keeps two benchmark programs running at once out of each other's data.
        // Within one process the path repeats, so only one of these may exist at a time.
        folder = std::filesystem::temp_directory_path() /
                 ("dovede-devserver-bench-" + std::to_string(::getpid()));
        // Clears what an earlier run that ended without its destructor may have left under the
        // same process id, so accounts and logs start empty.
        std::filesystem::remove_all(folder);
        dovede::devserver::DevServerOptions options;
        options.dataFolder = folder;
        // The smoke step signs its accounts up with cheap password hashes; the measured runs
        // pay the real cost.
        if (dovede::bench::smokeRun()) options.passwordIterations = 1'000;
        server = std::move(*dovede::devserver::DevServer::open(options));
        server->start();
    }
    ~Server() {
        // The server goes first, while its data folder still exists; left to the member's own
        // destruction, it would outlive the folder removed on the next line.
        server.reset();
        std::filesystem::remove_all(folder);
    }
};

// Passing `{}` for the body or the token gives an empty optional, which leaves out the matching
// header: a GET without a body carries no Content-Type, and a signup carries no Authorization.
dovede::HTTPRequest request(const std::string& base, std::string method, std::string path,
                            std::optional<nlohmann::json> body, std::optional<std::string> token) {
    dovede::HTTPRequest made;
    made.method = std::move(method);
    made.url = base + path;
    made.setHeader("Accept", "application/json");
    if (token) made.setHeader("Authorization", "Bearer " + *token);
    if (body) {
        made.setHeader("Content-Type", "application/json");
        made.body = body->dump();
    }
    return made;
}

// Connections to the server that send nothing, as idle browsers or stalled programs keep
// them. One closed by the server is opened again at once, so `count` stay open throughout.
class IdleConnections {
public:
    IdleConnections(const std::string& baseURL, int count) : port_(std::stoi(baseURL.substr(baseURL.rfind(':') + 1))) {
        for (int i = 0; i < count; ++i) fds_.push_back(open());
        // Started only once every descriptor is in the list. From here until the join the keeper
        // thread alone touches `fds_`, which is why the list needs no lock. With a count of 0 no
        // thread runs at all.
        if (count > 0) keeper_ = std::thread([this] { keep(); });
    }
    ~IdleConnections() {
        // The keeper must be stopped and joined before the descriptors are closed, or it could see
        // them as closed by the server and open new ones. The wait is short, as its poll returns
        // after at most 50 ms.
        stop_ = true;
        if (keeper_.joinable()) keeper_.join();
        for (int fd : fds_) ::close(fd);
    }
    int reopened() const { return reopened_; }

private:
    // Opens one blocking TCP connection to the loopback address and hands the descriptor to the
    // caller, who has to close it. Port and address go in network byte order.
    int open() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        return fd;
    }
    void keep() {
        while (!stop_) {
            // Built anew each round because reopening changes descriptors. Entry i here stands for
            // entry i of `fds_`, which is what lets the loop below replace the right one.
            std::vector<pollfd> watched;
            for (int fd : fds_) watched.push_back({fd, POLLIN, 0});
            // Nothing is ever sent on these connections, so an event normally means that the
            // server closed one. The 50 ms limit is there for the stop flag, which is looked at
            // only between polls.
            if (::poll(watched.data(), watched.size(), 50) > 0) {
                for (std::size_t i = 0; i < watched.size(); ++i) {
                    if (watched[i].revents == 0) continue;
                    ::close(fds_[i]);
                    fds_[i] = open();
                    ++reopened_;
                }
            }
        }
    }

    int port_;
    std::vector<int> fds_;
    std::thread keeper_;
    std::atomic<bool> stop_{false};
    // Atomic because the benchmark's thread reads the count while the keeper may still be adding
    // to it.
    std::atomic<int> reopened_{0};
};

// Runs `total` requests over `clients` threads, or as many as `budget` allows; returns each
// finished request's latency in seconds.
template <typename MakeRequest>
std::vector<double> hammer(int total, MakeRequest makeRequest, std::atomic<int>& failures,
                           std::chrono::seconds budget = std::chrono::seconds(120)) {
    // One list per thread, all created up front: each thread appends only to its own, so no lock
    // disturbs the timing.
    std::vector<std::vector<double>> perClient(clients);
    std::vector<std::thread> threads;
    // Hands out request numbers. With a total of 1,000, numbers 0 to 999 are each drawn once, and
    // a thread that draws 1,000 or more stops. A faster thread thus sends more requests than a
    // slower one, rather than each having a fixed share.
    std::atomic<int> next{0};
    const auto end = Clock::now() + budget;
    for (int client = 0; client < clients; ++client) {
        threads.emplace_back([&, client] {
            // One transport per thread, living as long as the thread, so its connection can be
            // reused from request to request.
            dovede::CurlHTTPTransport transport;
            for (int i = next++; i < total && Clock::now() < end; i = next++) {
                // Called from all threads at once, so the callable may only read what it shares.
                // The request is built before its clock starts, which keeps JSON encoding out of
                // the latency.
                const dovede::HTTPRequest made = makeRequest(client, i);
                const auto start = Clock::now();
                auto response = transport.send(made);
                // Recorded before the answer is judged: a failed request counts both as a latency
                // and as a failure.
                perClient[client].push_back(std::chrono::duration<double>(Clock::now() - start).count());
                if (!response || response->statusCode != 200) ++failures;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::vector<double> all;
    for (auto& latencies : perClient) all.insert(all.end(), latencies.begin(), latencies.end());
    // The percentiles are read by position, so the merged list has to be in ascending order.
    std::ranges::sort(all);
    return all;
}

// The CPU seconds the whole process has used, and those of the calling thread.
double processCPUSeconds() {
    // Covers user and system time of all the process's threads, including those that have already
    // ended, so it can be read after the clients are joined.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
// Measures only the thread that calls it, so a client has to take both its readings on its own
// thread.
double threadCPUSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Expects the latencies sorted ascending and in seconds, and the wall time of the whole run, so
// the rate is that of all clients together.
void report(benchmark::State& state, const std::vector<double>& latencies, double seconds, int failures) {
    // Set before the early return, so that a run in which nothing succeeded still shows its
    // failures.
    state.counters["failures"] = failures;
    if (latencies.empty()) return;
    auto at = [&](double fraction) {
        // The fraction is turned into an index and cut to the last entry: of 1,000 latencies the
        // 99th percentile is entry 990, and of 2 it is entry 1, the slower one.
        return latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(fraction * latencies.size()))];
    };
    state.counters["requests_per_s"] = static_cast<double>(latencies.size()) / seconds;
    state.counters["p50_ms"] = at(0.50) * 1000;
    state.counters["p99_ms"] = at(0.99) * 1000;
    state.counters["failures"] = failures;
}

void BM_DevServerLogin(benchmark::State& state) {
    Server server;
    const std::string base = server.server->baseURL();
    dovede::CurlHTTPTransport setup;
    for (int client = 0; client < clients; ++client) {
        // Signing up happens before the timed part, so its password hashing is not mixed into the
        // login figures.
        setup.send(request(base, "POST", "/api/v1/auth/signup",
                           nlohmann::json{{"email", "user" + std::to_string(client) + "@example.com"},
                                          {"password", "correct horse battery"}},
                           {}));
    }
    const int total = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::atomic<int> failures{0};
        const auto start = Clock::now();
        auto latencies = hammer(
            total,
            [&](int client, int) {
                // The account follows the thread, not the request number, so no two threads log in
                // to the same account at the same time.
                return request(base, "POST", "/api/v1/auth/login",
                               nlohmann::json{{"email", "user" + std::to_string(client) + "@example.com"},
                                              {"password", "correct horse battery"}},
                               {});
            },
            failures);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // The registration asks for manual time, so this span is what the benchmark reports;
        // server start and signups stay out of it.
        state.SetIterationTime(seconds);
        report(state, latencies, seconds, failures);
    }
}
BENCHMARK(BM_DevServerLogin)->Arg(dovede::bench::sized(1'000, 2))->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_DevServerMe(benchmark::State& state) {
    Server server;
    const std::string base = server.server->baseURL();
    dovede::CurlHTTPTransport setup;
    std::vector<std::string> tokens;
    for (int client = 0; client < clients; ++client) {
        auto response = setup.send(request(base, "POST", "/api/v1/auth/signup",
                                           nlohmann::json{{"email", "me" + std::to_string(client) + "@example.com"},
                                                          {"password", "correct horse battery"}},
                                           {}));
        // Kept in thread order, so that thread 3 sends the token of account 3.
        tokens.push_back(nlohmann::json::parse(response->body)["access_token"]);
    }
    const int total = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Opened before the clock starts and closed at the end of the iteration, so the
        // connections stay up for the whole measured span without their setup being timed.
        IdleConnections idle(base, static_cast<int>(state.range(1)));
        std::atomic<int> failures{0};
        const auto start = Clock::now();
        auto latencies = hammer(
            total, [&](int client, int) { return request(base, "GET", "/api/v1/auth/me", {}, tokens[client]); },
            failures, std::chrono::seconds(60));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        report(state, latencies, seconds, failures);
        state.counters["idle_reopened"] = idle.reopened();
    }
}
// {requests, idle connections held open meanwhile}
BENCHMARK(BM_DevServerMe)
    ->Args({dovede::bench::sized(10'000, 100), 0})
    ->Args({10'000, 200})
    ->Iterations(1)
    ->Repetitions(dovede::bench::counted(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- The workspace API

// A signed-up account with a fresh personal workspace; the path of its project's log.
struct Workspace {
    std::string token;
    // Holds no trailing part: callers add "/events" or "/attachments/..." themselves.
    std::string projectPath;
};

// Signs the account up and creates the workspace with its token, then builds the path from the
// workspace's id and the first project in the answer. The address must not have been used before
// on the same server.
Workspace newWorkspace(const std::string& base, const std::string& email) {
    dovede::CurlHTTPTransport setup;
    auto signedUp = setup.send(request(base, "POST", "/api/v1/auth/signup",
                                       nlohmann::json{{"email", email}, {"password", "correct horse battery"}}, {}));
    const std::string token = nlohmann::json::parse(signedUp->body)["access_token"];
    auto created = setup.send(request(base, "POST", "/api/v1/workspaces",
                                      nlohmann::json{{"name", "Bench"},
                                                     {"board_mode", "personal"},
                                                     {"client_creation_id", dovede::UUID::random().lowercaseString()}},
                                      token));
    const auto workspace = nlohmann::json::parse(created->body);
    return {token, "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/projects/" +
                       workspace["projects"][0]["id"].get<std::string>()};
}

// Appends `total` task creations from `writers` clients to one project, or each client to
// a project of its own. Each client keeps its own base sequence and, when refused as stale,
// takes the latest one from the refusal and sends again, as the app's recovery does; every
// latency is one acknowledged append, its retries included.
void BM_DevServerAppend(benchmark::State& state) {
    Server server;
    const std::string base = server.server->baseURL();
    const int writers = static_cast<int>(state.range(0));
    const int total = static_cast<int>(state.range(1));
    const int projects = static_cast<int>(state.range(3));
    // Counts on across projects and iterations, since the server outlives both and each signup
    // needs an address of its own.
    int round = 0;
    for (auto _ : state) {
        std::vector<Workspace> workspaces;
        for (int project = 0; project < projects; ++project) {
            workspaces.push_back(newWorkspace(base, "append" + std::to_string(round++) + "@example.com"));
        }
        IdleConnections idle(base, static_cast<int>(state.range(2)));
        const auto end = Clock::now() + std::chrono::seconds(60);
        std::vector<std::vector<double>> perClient(writers);
        std::atomic<int> next{0};
        std::atomic<int> failures{0};
        std::atomic<int> conflicts{0};
        // The server's CPU is the process's less the clients' own threads.
        std::vector<double> clientCPU(static_cast<std::size_t>(writers), 0.0);
        // Read after the workspaces and idle connections are set up, so their cost does not count
        // as the appends'.
        const double processCPUBefore = processCPUSeconds();
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int client = 0; client < writers; ++client) {
            threads.emplace_back([&, client] {
                // With one project the remainder is 0 for every writer, so all compete for the
                // same log; with 8 writers and 8 projects each has its own and meets no rival.
                const Workspace& workspace = workspaces[static_cast<std::size_t>(client % projects)];
                const double cpuBefore = threadCPUSeconds();
                dovede::CurlHTTPTransport transport;
                // A new project's log is first addressed at 0. Later values come from the answers,
                // so a lone writer follows its own appends, while rivals learn of each other's
                // through refusals.
                std::int64_t baseSequence = 0;
                for (int i = next++; i < total && Clock::now() < end; i = next++) {
                    // Taken once, outside the retry loop: an append refused three times and then
                    // accepted gives one latency spanning all four round trips, and adds 3 to the
                    // conflicts.
                    const auto sent = Clock::now();
                    for (int attempt = 0; attempt < 1000; ++attempt) {
                        // Rebuilt on each attempt because the base sequence changes, while the
                        // command ID stays tied to the drawn number: number 17 is sent as
                        // "bench.17" however often it is retried.
                        const nlohmann::json body = {
                            {"base_sequence", baseSequence},
                            {"command", {{"createWorkItem", {{"commandID", "bench." + std::to_string(i)}, {"title", "Task"},
                                                             {"summary", ""}, {"status", "backlog"},
                                                             {"suggestedRecovery", ""}}}}},
                            {"producer_contract", "dovede.lifecycle.v2"}};
                        auto response = transport.send(request(base, "POST", workspace.projectPath + "/events", body,
                                                               workspace.token));
                        if (response && response->statusCode == 409) {
                            ++conflicts;
                            // The refusal names the latest sequence, so the next attempt needs no
                            // extra read. Another writer may get in first again, which is why this
                            // sits in a loop.
                            baseSequence = nlohmann::json::parse(response->body)["detail"]["latest_sequence"];
                            continue;
                        }
                        if (!response || response->statusCode != 200) {
                            ++failures;
                            break;
                        }
                        // Moves the base past this writer's own append; without it, the writer's
                        // next append would start from a sequence that is already behind.
                        baseSequence = nlohmann::json::parse(response->body)["latest_sequence"];
                        perClient[client].push_back(std::chrono::duration<double>(Clock::now() - sent).count());
                        break;
                    }
                }
                // Read here, on the client's own thread and as its last step, because the thread
                // clock cannot be asked from the main thread.
                clientCPU[static_cast<std::size_t>(client)] = threadCPUSeconds() - cpuBefore;
            });
        }
        for (auto& thread : threads) thread.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        double clientsCPU = 0;
        for (double used : clientCPU) clientsCPU += used;
        // Taken after the join, so that each client's whole use is in both figures and cancels
        // out. What remains is the server's threads plus the little spent by the main thread and
        // the idle-connection keeper.
        const double serverCPU = processCPUSeconds() - processCPUBefore - clientsCPU;
        std::vector<double> all;
        for (auto& latencies : perClient) all.insert(all.end(), latencies.begin(), latencies.end());
        std::ranges::sort(all);
        state.SetIterationTime(seconds);
        report(state, all, seconds, failures);
        state.counters["stale_retries"] = conflicts.load();
        state.counters["idle_reopened"] = idle.reopened();
        std::size_t acknowledged = 0;
        for (const auto& latencies : perClient) acknowledged += latencies.size();
        // Divided by accepted appends only, so the work spent on refusals is spread over them: 1.5
        // CPU seconds for 1,000 appends gives 1.5 ms each. The check avoids a division by zero.
        if (acknowledged > 0) state.counters["server_cpu_ms_per_append"] = serverCPU * 1000 / static_cast<double>(acknowledged);
    }
}
// {writers, appends, idle connections held open meanwhile, projects}
BENCHMARK(BM_DevServerAppend)
    ->Args({1, dovede::bench::sized(1'000, 20), 0, 1})
    ->Args({8, 1'000, 0, 1})
    ->Args({8, 1'000, 200, 1})
    ->Args({8, 8'000, 0, 8})
    ->Iterations(1)
    ->Repetitions(dovede::bench::counted(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A 50 MiB attachment through the presigned links the server hands out: announce, PUT the
// bytes, complete, ask for the download link and GET the bytes back. Reports each
// transfer's throughput.
void BM_DevServerAttachment50MiB(benchmark::State& state) {
    Server server;
    const std::string base = server.server->baseURL();
    const Workspace workspace = newWorkspace(base, "attach@example.com");
    // The smoke step sends 1 MiB: it only checks that the transfer still runs.
    const double mebibytes = static_cast<double>(dovede::bench::sized(50, 1));
    // Shifting by 20 turns MiB into bytes: 50 gives 52,428,800 and the smoke step's 1 gives
    // 1,048,576.
    std::string bytes(static_cast<std::size_t>(mebibytes) << 20, '\0');
    // Keeps bits 24 to 31 of the product, so index 1 gives 0x9E and index 2 gives 0x3C. Varied
    // content lets the comparison at the end notice lost or misplaced bytes that a run of zeros
    // would hide.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 24);
    dovede::CurlHTTPTransport transport;
    int round = 0;
    for (auto _ : state) {
        // The workspace is shared by all iterations, so each needs an attachment ID of its own.
        const std::string attachmentID = "attachment.bench." + std::to_string(round++);
        auto started = nlohmann::json::parse(
            transport
                .send(request(base, "POST", workspace.projectPath + "/attachments/uploads",
                              nlohmann::json{{"work_item_id", "work.1"}, {"filename", "big.bin"},
                                             {"content_type", "application/octet-stream"}, {"byte_size", bytes.size()},
                                             {"attachment_id", attachmentID}},
                              workspace.token))
                ->body);
        // Built by hand rather than with the helper: the upload link is already a full URL, and it
        // is used without the account's token.
        dovede::HTTPRequest put;
        put.method = "PUT";
        put.url = started["upload_url"];
        put.setHeader("Content-Type", "application/octet-stream");
        // Copied before the clock starts; the original is kept for comparison with what comes
        // back.
        put.body = bytes;
        const auto uploadStart = Clock::now();
        auto uploaded = transport.send(put);
        const double uploadSeconds = std::chrono::duration<double>(Clock::now() - uploadStart).count();
        // Sent between the two timed spans, like the request for the download link, so neither
        // figure includes it.
        transport.send(request(base, "POST",
                               workspace.projectPath + "/attachments/uploads/" +
                                   started["upload_id"].get<std::string>() + "/complete",
                               {}, workspace.token));
        auto link = nlohmann::json::parse(
            transport.send(request(base, "GET", workspace.projectPath + "/attachments/" + attachmentID + "/download", {},
                                   workspace.token))
                ->body);
        dovede::HTTPRequest get;
        get.method = "GET";
        get.url = link["download_url"];
        const auto downloadStart = Clock::now();
        auto downloaded = transport.send(get);
        const double downloadSeconds = std::chrono::duration<double>(Clock::now() - downloadStart).count();
        // The checks for an answer come first, so a failed transfer is never dereferenced. The
        // comparison runs after both clocks have stopped and so costs the throughput nothing.
        const bool intact = uploaded && uploaded->statusCode == 200 && downloaded && downloaded->body == bytes;
        state.SetIterationTime(uploadSeconds + downloadSeconds);
        // A transfer of 50 MiB in 0.25 s shows as 200 MiB per second.
        state.counters["upload_MiB_per_s"] = mebibytes / uploadSeconds;
        state.counters["download_MiB_per_s"] = mebibytes / downloadSeconds;
        state.counters["upload_ms"] = uploadSeconds * 1000;
        state.counters["download_ms"] = downloadSeconds * 1000;
        state.counters["failures"] = intact ? 0 : 1;
    }
}
BENCHMARK(BM_DevServerAttachment50MiB)->Iterations(1)->Repetitions(dovede::bench::counted(3))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
