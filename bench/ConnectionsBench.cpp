// Agent connections: parsing consent links as the application entry does for every URL it
// is handed, the Connections pane's order of 1,000 connections, and a refresh of the agent
// reporting of 100 projects whose every read takes 20 ms on the store's (virtual) clock.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/stores/WorkspaceServices.hpp"
#include "core/models/connections/AgentConsentLink.hpp"
#include "core/projections/connections/AgentConnectionsListPresentation.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "support/FakeSharedWorkspaceAPIClient.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

using namespace dovede;

namespace {

// Google Benchmark passes one value per repetition and computes statistics only when a benchmark
// is repeated. The vector must not be empty, since the result of `min_element` is dereferenced
// unchecked.
double minimumOf(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// Built once, on the first call, and kept until the program ends, so the reference stays valid.
// The variants differ from the first link in letter case, a trailing slash, a query, an escaped
// hyphen, a user part, or scheme and host.
const std::vector<std::string>& consentLinks() {
    static const std::vector<std::string> links = {
        "dovede://connect/3f2504e0-4f89-11d3-9a0c-0305e82c3301",
        "dovede://connect/3F2504E0-4F89-11D3-9A0C-0305E82C3301",
        "DOVEDE://connect/3f2504e0-4f89-11d3-9a0c-0305e82c3301",
        "dovede://connect/3f2504e0-4f89-11d3-9a0c-0305e82c3301/",
        "dovede://connect/3f2504e0-4f89-11d3-9a0c-0305e82c3301?x=1",
        "dovede://connect/3f2504e0%2D4f89-11d3-9a0c-0305e82c3301",
        "dovede://user@connect/3f2504e0-4f89-11d3-9a0c-0305e82c3301",
        "https://example.com/connect/3f2504e0-4f89-11d3-9a0c-0305e82c3301",
    };
    return links;
}

void BM_ConsentLinkParse(benchmark::State& state) {
    const auto& links = consentLinks();
    for (auto _ : state) {
        for (const std::string& link : links) benchmark::DoNotOptimize(AgentConsentLink::parse(link));
    }
    // One pass parses the whole list, so the reported time covers eight links, while the items
    // rate counts single ones.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(links.size()));
}
BENCHMARK(BM_ConsentLinkParse)->ComputeStatistics("min", minimumOf);

std::vector<AgentConnection> manyConnections(int count) {
    const char* names[] = {"Launch", "launch", "\u00C9t\u00E9 plans", "Zebra", "alpha", "Roadmap 2027"};
    std::vector<AgentConnection> list;
    for (int i = 0; i < count; ++i) {
        AgentConnection connection;
        connection.id = UUID::random();
        connection.clientKind = static_cast<AgentConnectionClientKind>(i % 4);
        connection.status = i % 7 == 0 ? AgentConnectionStatus::disconnected : AgentConnectionStatus::connected;
        // The two remainders repeat together after 150 connections, so a list of 1,000 holds each
        // full name six or seven times, and names alone cannot settle the order.
        connection.projectName = std::string(names[i % 6]) + " " + std::to_string(i % 50);
        // The multiplication scatters the times so that they do not follow the list: connection 12
        // is 95,028 seconds past the start, connection 13 only 2,947.
        connection.createdAt = Instant::fromReferenceSeconds(800'000'000 + (i * 7919) % 100'000);
        list.push_back(std::move(connection));
    }
    return list;
}

void BM_OrderConnections(benchmark::State& state) {
    const auto list = manyConnections(static_cast<int>(state.range(0)));
    // The list is handed over, as the store's copy is to the pane; making that copy is not
    // part of the ordering.
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs its own copy, because the move below gives the vector away; the next
        // pass must again start from the unsorted list.
        std::vector<AgentConnection> handed = list;
        state.ResumeTiming();
        benchmark::DoNotOptimize(AgentConnectionsListPresentation::ordered(std::move(handed), "en_US"));
    }
}
BENCHMARK(BM_OrderConnections)->Arg(1'000)->ComputeStatistics("min", minimumOf)->Unit(benchmark::kMillisecond);

// Every enablement read waits 20 ms on the store's scheduler.
class SlowEnablementClient : public testing::FakeSharedWorkspaceAPIClient {
public:
    // Both are kept as references, so the scheduler and the queue must outlive this client and any
    // read still waiting.
    SlowEnablementClient(Scheduler& scheduler, MainQueue& queue) : scheduler_(scheduler), queue_(queue) {}
    int reads = 0;
    Result<AgentEnablement> agentEnablement(UUID, UUID, std::string) override { return read(); }

private:
    // The identifiers and the token play no part, so every project gets the same answer. The wait
    // ends only when someone advances the scheduler, so it costs no real time.
    Task<std::expected<AgentEnablement, SharedWorkspaceAPIError>> read() {
        ++reads;
        co_await sleep(scheduler_, queue_, 0.020);
        co_return AgentEnablement{true, false, std::nullopt};
    }
    Scheduler& scheduler_;
    MainQueue& queue_;
};

// Drives a refresh to its end by hand on a virtual clock. The benchmark's own time is therefore
// the work done around the reads, while the waiting shows up only in the counters.
void BM_ReportingRefresh(benchmark::State& state) {
    const int projects = static_cast<int>(state.range(0));
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    WorkspaceStore::Configuration configuration;
    // The store reads the time from the same scheduler that runs its timers, so both move
    // together. The queue, scheduler and executor are declared before the store and so are
    // destroyed after it.
    configuration.clock = [&scheduler] { return scheduler.now(); };
    AuthSession session;
    session.user.id = UUID::random();
    session.tokens.accessToken = "access";
    configuration.loadedSession = session;
    for (int i = 0; i < projects; ++i) {
        configuration.sharedProjectBindings.push_back(SharedWorkspaceProjectBinding(
            ProjectID("local." + std::to_string(i)), UUID::random(), UUID::random(), "W", "P",
            SharedWorkspaceRole::owner, 0, ProjectBoardMode::personal));
    }
    WorkspaceStore store(WorkspaceStore::Runtime{queue, scheduler, executor}, std::move(configuration));
    auto client = std::make_shared<SlowEnablementClient>(scheduler, queue);
    // The slow client must be in place before the first refresh, as its waits are what the
    // counters measure.
    servicesOf(store).account.setSharedAPIClient(client);

    double virtualSeconds = 0;
    for (auto _ : state) {
        const Instant started = scheduler.now();
        bool finished = false;
        Task<void> refresh = store.connections().refreshAgentReportingStates(4);
        refresh.start([&finished] { finished = true; });
        // Ready work runs first, since it may finish the refresh or set new timers; only then does
        // the clock jump to the next due timer. With nothing due and the refresh unfinished, the
        // loop stops instead of spinning, and the check below reports it.
        while (!finished) {
            queue.runUntilIdle();
            if (finished) break;
            const auto next = scheduler.nextDueTime();
            if (!next) break;
            scheduler.advance(next->secondsSince(scheduler.now()), queue);
        }
        // Assigned, not added up, so the counters describe the last pass alone.
        virtualSeconds = scheduler.now().secondsSince(started);
        if (!finished || store.connections().agentReportingStates().size() != static_cast<std::size_t>(projects)) {
            state.SkipWithError("the refresh did not read every project");
        }
    }
    // The refresh's wall time on the store's clock, in reads of 20 ms: 100 projects in
    // groups of 4 wait for 25 of them.
    state.counters["virtual_ms"] = virtualSeconds * 1000;
    // 100 projects in groups of 4 give 0.5 virtual seconds, shown as 500 ms and 25 reads; one read
    // at a time would give 2,000 ms and 100.
    state.counters["reads_waited"] = virtualSeconds / 0.020;
}
BENCHMARK(BM_ReportingRefresh)->Arg(100)->ComputeStatistics("min", minimumOf)->Unit(benchmark::kMillisecond);

}  // namespace
