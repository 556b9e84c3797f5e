// The shared sync client over a real account folder: taking one server event into a
// project whose event cache already holds many envelopes, and reloading the active shared
// project from the server's whole log. The process's peak memory is reported; run one
// size per process (--benchmark_filter=…/100000) to read that size's peak.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>

#include "BoundSharedSyncStore.hpp"

// Named after the file: the benchmarks' smoke program compiles it in a batch with others.
namespace shared_sync_apply_bench {
namespace {

using namespace dovede;

double peakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ApplyOneEventOverCache(benchmark::State& state) {
    const int cached = static_cast<int>(state.range(0));
    bench::BoundSharedSyncStore bound(cached, cached, cached);
    if (!bound.attached || bound.store->snapshot().workItems.empty()) {
        state.SkipWithError("the store did not take the cached project");
        return;
    }
    int next = cached + 1;
    // The first apply after start reads the cache file whole once, so that the writer
    // knows what it holds; every later one writes only what it adds. The first is reported
    // on its own and kept out of the timed ones.
    {
        auto envelopes = bound.server->record(bench::sharedHistory(1, next++));
        const auto latest = bound.server->latestSequence();
        const auto started = std::chrono::steady_clock::now();
        auto applied = bound.run(bound.client->applyEvents(std::move(envelopes), latest,
                                                           *bound.store->activeSharedProjectBinding()));
        state.counters["first_apply_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        if (!applied || !*applied) {
            state.SkipWithError("the first event was not taken in");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto envelopes = bound.server->record(bench::sharedHistory(1, next++));
        const auto latest = bound.server->latestSequence();
        auto binding = *bound.store->activeSharedProjectBinding();
        state.ResumeTiming();

        auto applied = bound.run(bound.client->applyEvents(std::move(envelopes), latest, std::move(binding)));

        state.PauseTiming();
        if (!applied || !*applied || bound.cursor() != latest) state.SkipWithError("the event was not taken in");
        state.ResumeTiming();
    }
    state.counters["cache_MB"] =
        static_cast<double>(std::filesystem::file_size(
            *WorkspaceRuntimePaths(bound.folder).sharedEventCacheURL(ProjectID("project.test")))) /
        1e6;
    state.counters["peak_MiB"] = peakResidentMiB();
}
BENCHMARK(BM_ApplyOneEventOverCache)
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(20)
    ->ComputeStatistics("min", bench::minimum)
    ->Unit(benchmark::kMillisecond);

void BM_ReloadActiveSharedProject(benchmark::State& state) {
    const int events = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            bench::BoundSharedSyncStore bound(events, 0, 0);
            state.ResumeTiming();

            auto outcome = bound.run(bound.client->reloadActiveSharedProjectWithOutcome());

            state.PauseTiming();
            if (!outcome || *outcome != SharedRefreshOutcome::refreshed() || bound.cursor() != events) {
                state.SkipWithError("the reload did not take the server's log");
            }
        }
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = peakResidentMiB();
}
BENCHMARK(BM_ReloadActiveSharedProject)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace shared_sync_apply_bench
