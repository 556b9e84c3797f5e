// One hundred task creations queued at once through the sync client's ordered write queue,
// against the tests' in-memory event server answering every call after an injected latency
// on the virtual clock. Reports the CPU the queue costs and the virtual time until the last
// write landed (the writes go one at a time, so it grows with the latency per call).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/SharedSyncClientFixture.hpp"

namespace {

using namespace dovede;

constexpr int writes = 100;

void BM_QueuedWrites(benchmark::State& state) {
    const double latency = static_cast<double>(state.range(0)) / 1000.0;
    double virtualSeconds = 0;
    double serverCalls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            testing::SharedSyncClientFixture fixture(ProjectBoardMode::personal);
            fixture.server->latency = latency;
            std::vector<WorkspaceCommand> commands;
            for (int n = 0; n < writes; ++n) commands.push_back(fixture.create("Task " + std::to_string(n)));
            auto& scheduler = fixture.harness.scheduler;
            auto& queue = fixture.harness.queue;
            const Instant start = scheduler.now();
            state.ResumeTiming();

            for (auto& command : commands) fixture.client->enqueueSharedCommand(std::move(command), SharedWriteKind::gesture);
            queue.runUntilIdle();
            while (fixture.client->sharedWritesOutstanding() > 0) {
                const auto due = scheduler.nextDueTime();
                if (!due) break;
                scheduler.advance(std::max(0.0, due->secondsSince(scheduler.now())), queue);
                queue.runUntilIdle();
            }

            state.PauseTiming();
            if (fixture.client->sharedWritesOutstanding() != 0 || fixture.server->log.size() != writes ||
                fixture.store->snapshot().workItems.size() != writes) {
                state.SkipWithError("not every write landed on the board");
            }
            virtualSeconds = scheduler.now().secondsSince(start);
            serverCalls = static_cast<double>(fixture.server->appends.size() + fixture.server->listings.size());
        }
        state.ResumeTiming();
    }
    state.counters["virtual_s"] = virtualSeconds;
    state.counters["server_calls"] = serverCalls;
}
BENCHMARK(BM_QueuedWrites)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
