// The active shared project's delta poll in the foreground, for a project whose cursor
// stands at 100,000 and whose event cache on disk holds those 100,000 envelopes: one poll
// when the server has nothing new, and one when it has 100 new envelopes. The store runs
// the real sync client, which takes the envelopes into the board and appends them to the
// real cache file (the cache writer's worker run inline); the server is the tests'
// in-memory event server answering at once, so the transfer itself is not in the figure.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BoundSharedSyncStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "SmokeRun.hpp"

using namespace dovede;

namespace {

// The smoke step polls a short history: it only checks that the poll still runs.
const int historyLength = static_cast<int>(bench::sized(100'000, 1'000));

void BM_DeltaPoll(benchmark::State& state) {
    const int arriving = static_cast<int>(state.range(0));
    bench::BoundSharedSyncStore bound(historyLength, historyLength, historyLength);
    if (!bound.attached || bound.store->snapshot().workItems.empty()) {
        state.SkipWithError("the store did not take the cached project");
        return;
    }
    int next = historyLength + 1;
    // The first poll that brings something reads the cache file whole once; it is reported
    // on its own and kept out of the timed ones.
    {
        bound.server->record(bench::sharedHistory(1, next++));
        const auto started = std::chrono::steady_clock::now();
        auto outcome = bound.run(bound.store->sync().pollActiveSharedProjectDelta());
        state.counters["first_poll_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        if (!outcome || *outcome != SharedRefreshOutcome::refreshed() || bound.cursor() != next - 1) {
            state.SkipWithError("the first poll did not take the new event in");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (arriving > 0) {
            bound.server->record(bench::sharedHistory(arriving, next));
            next += arriving;
        }
        state.ResumeTiming();

        auto outcome = bound.run(bound.store->sync().pollActiveSharedProjectDelta());

        state.PauseTiming();
        if (!outcome || *outcome != SharedRefreshOutcome::refreshed() || bound.cursor() != next - 1) {
            state.SkipWithError("the poll did not take the server's new events in");
        }
        state.ResumeTiming();
    }
    state.counters["board_events"] = static_cast<double>(bound.store->snapshot().eventHistory.size());
}
BENCHMARK(BM_DeltaPoll)
    ->Arg(0)
    ->Arg(100)
    ->Iterations(bench::counted(20))
    ->ComputeStatistics("min", bench::minimum)
    ->Unit(benchmark::kMillisecond);

}  // namespace
