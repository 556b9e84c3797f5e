#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/support/identity/Uuid.hpp"
#include "devserver/DevServer.hpp"
#include "support/AgentServerHarness.hpp"
#include "SmokeRun.hpp"

// Agents reporting progress on one project through its MCP endpoint over loopback HTTP
// (the application's curl transport, one kept-alive connection per agent): 1 agent, then
// 8 at once, each on a task of its own. Every report is a tools/call that the server
// checks against the task's agent rules and commits as one batch. Counters: reports per
// second over the whole run, and the median and 99th percentile of one report's round
// trip.
namespace agent_report_bench {

using Clock = std::chrono::steady_clock;
constexpr int reportsPerAgent = 400;

struct Server {
    std::filesystem::path folder;
    std::unique_ptr<dovede::devserver::DevServer> server;

    Server() {
        folder = std::filesystem::temp_directory_path() / ("dovede-agent-report-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        dovede::devserver::DevServerOptions options;
        options.dataFolder = folder;
        // The smoke step signs its accounts up with cheap password hashes; the measured runs
        // pay the real cost.
        if (dovede::bench::smokeRun()) options.passwordIterations = 1'000;
        options.passwordIterations = 1000;
        options.testFaults = true;
        server = std::move(*dovede::devserver::DevServer::open(options));
        server->start();
    }
    ~Server() {
        server.reset();
        std::filesystem::remove_all(folder);
    }
};

void agentsReporting(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Server server;
        dovede::testing::DevServerCaller caller{server.server->baseURL()};
        dovede::testing::AgentServerSteps steps{caller};
        const auto ann = steps.account("ann@example.com");
        const auto project = steps.project(ann);
        std::vector<std::string> tokens;
        std::vector<std::string> tasks;
        for (int a = 0; a < agents; ++a) {
            auto agent = steps.agent(ann, project, dovede::testing::allAgentScopes, "Agent " + std::to_string(a));
            tokens.push_back(*agent.token);
            tasks.push_back(agent.tool("create_agent_task", {{"title", "Task " + std::to_string(a)}})["task_id"]);
            agent.tool("start_attempt", {{"task_id", tasks.back()}, {"id", dovede::UUID::random().lowercaseString()}});
        }
        std::vector<std::vector<double>> latencies(static_cast<std::size_t>(agents));
        const auto started = Clock::now();
        std::vector<std::thread> threads;
        for (int a = 0; a < agents; ++a) {
            threads.emplace_back([&, a] {
                dovede::testing::DevServerCaller own{caller.baseURL};
                dovede::testing::McpClient client{&own, "/mcp/" + project.projectID, tokens[static_cast<std::size_t>(a)]};
                auto& mine = latencies[static_cast<std::size_t>(a)];
                for (int i = 0; i < reportsPerAgent; ++i) {
                    const auto before = Clock::now();
                    const auto answer = client.callTool(
                        "report_progress",
                        {{"task_id", tasks[static_cast<std::size_t>(a)]}, {"summary", "Step " + std::to_string(i)}});
                    mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                    if (answer.status != 200 || answer.body["result"]["isError"] != false) std::abort();
                }
            });
        }
        for (auto& thread : threads) thread.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        std::vector<double> all;
        for (const auto& list : latencies) all.insert(all.end(), list.begin(), list.end());
        std::ranges::sort(all);
        state.counters["reports_per_s"] = static_cast<double>(all.size()) / seconds;
        state.counters["p50_ms"] = all[all.size() / 2];
        state.counters["p99_ms"] = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
}

BENCHMARK(agentsReporting)->Arg(1)->Arg(8)->Iterations(1)->Repetitions(dovede::bench::counted(3))->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace agent_report_bench
