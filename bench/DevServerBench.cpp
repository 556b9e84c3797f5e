#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "core/services/CurlHTTPTransport.hpp"
#include "devserver/DevServer.hpp"

// The development server under 8 concurrent clients over loopback HTTP (the application's
// own curl transport, one kept-alive connection per client): logins with the real
// password-hashing cost, and `me` calls (token check plus one database read).
namespace {

using Clock = std::chrono::steady_clock;
constexpr int clients = 8;

struct Server {
    std::filesystem::path folder;
    std::unique_ptr<dovede::devserver::DevServer> server;

    Server() {
        folder = std::filesystem::temp_directory_path() /
                 ("dovede-devserver-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        dovede::devserver::DevServerOptions options;
        options.dataFolder = folder;
        server = std::move(*dovede::devserver::DevServer::open(options));
        server->start();
    }
    ~Server() {
        server.reset();
        std::filesystem::remove_all(folder);
    }
};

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

// Runs `total` requests over `clients` threads; returns each request's latency in seconds.
template <typename MakeRequest>
std::vector<double> hammer(int total, MakeRequest makeRequest, std::atomic<int>& failures) {
    std::vector<std::vector<double>> perClient(clients);
    std::vector<std::thread> threads;
    std::atomic<int> next{0};
    for (int client = 0; client < clients; ++client) {
        threads.emplace_back([&, client] {
            dovede::CurlHTTPTransport transport;
            for (int i = next++; i < total; i = next++) {
                const dovede::HTTPRequest made = makeRequest(client, i);
                const auto start = Clock::now();
                auto response = transport.send(made);
                perClient[client].push_back(std::chrono::duration<double>(Clock::now() - start).count());
                if (!response || response->statusCode != 200) ++failures;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::vector<double> all;
    for (auto& latencies : perClient) all.insert(all.end(), latencies.begin(), latencies.end());
    std::ranges::sort(all);
    return all;
}

void report(benchmark::State& state, const std::vector<double>& latencies, double seconds, int failures) {
    auto at = [&](double fraction) {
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
                return request(base, "POST", "/api/v1/auth/login",
                               nlohmann::json{{"email", "user" + std::to_string(client) + "@example.com"},
                                              {"password", "correct horse battery"}},
                               {});
            },
            failures);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        report(state, latencies, seconds, failures);
    }
}
BENCHMARK(BM_DevServerLogin)->Arg(1'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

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
        tokens.push_back(nlohmann::json::parse(response->body)["access_token"]);
    }
    const int total = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::atomic<int> failures{0};
        const auto start = Clock::now();
        auto latencies = hammer(
            total, [&](int client, int) { return request(base, "GET", "/api/v1/auth/me", {}, tokens[client]); },
            failures);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        report(state, latencies, seconds, failures);
    }
}
BENCHMARK(BM_DevServerMe)->Arg(10'000)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
