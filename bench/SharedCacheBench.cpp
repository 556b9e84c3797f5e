// The shared event cache at 10,000 envelopes: one append (load, check, rewrite the whole
// file) and the compaction of a full reload (compact, then check the compacted list); and
// the cache's document at 10,000 and 100,000 envelopes decoded by each reader (nlohmann's
// tree, simdjson's tape) in one run, and loaded whole (read, decode, check and replay).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/storage/caches/SharedProjectCacheCompaction.hpp"
#include "core/storage/caches/SharedProjectEventCacheEnvelopeJson.hpp"
#include "core/storage/caches/SharedProjectEventCacheReading.hpp"
#include "core/storage/caches/SharedProjectEventCacheWriter.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "SharedCacheHistory.hpp"

// Named after the file: the benchmarks' smoke program compiles it in a batch with others.
namespace shared_cache_bench {
namespace {

using namespace dovede;
using E = WorkspaceEvent;
using bench::shared_cache_history::envelope;
using bench::shared_cache_history::history;
using bench::shared_cache_history::newest;

void BM_SharedCacheAppend(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const auto folder = std::filesystem::temp_directory_path() / ("dovede-bench-" + std::to_string(::getpid()));
    const SharedProjectEventCacheStore store(folder / "shared-events-cache.json");
    InlineBackgroundExecutor workers;
    const LogSink quiet = [](const LogRecord&) {};
    auto events = history(count);
    SharedProjectEventCacheMemory memory;
    (void)SharedProjectEventCacheWriter::appendNow(memory, store, events, 0, "bench", quiet);
    std::int64_t next = count + 1;
    for (auto _ : state) {
        const WorkspaceEventID eventID("event." + std::to_string(next));
        const WorkspaceCommandID commandID("command." + std::to_string(next));
        auto appended = SharedProjectEventCacheWriter::appendNow(
            memory, store, {envelope(next, E::ItemMoved{eventID, commandID, newest, WorkItemID("work.1"), WorkStatus::complete})},
            next - 1, "bench", quiet);
        benchmark::DoNotOptimize(appended);
        ++next;
    }
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(store.url()));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SharedCacheAppend)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The cache's text as its store writes it.
std::string cacheText(int count) {
    return json::serialize(json::encode(SharedProjectEventCacheEnvelope::made(count, history(count))),
                           {.pretty = false, .escapeSlashes = true});
}

// Argument 0: nlohmann's tree (the reader before the tape); 1: simdjson's tape.
void BM_SharedCacheDecode(benchmark::State& state) {
    const std::string text = cacheText(static_cast<int>(state.range(0)));
    const bool onTape = state.range(1) == 1;
    for (auto _ : state) {
        auto decoded = onTape ? SharedProjectEventCacheReading::decode(text)
                              : json::decodeText<SharedProjectEventCacheEnvelope>(text);
        if (!decoded) state.SkipWithError(decoded.error().message().c_str());
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SharedCacheDecode)
    ->ArgsProduct({{10'000, 100'000}, {0, 1}})
    ->ArgNames({"envelopes", "tape"})
    ->Unit(benchmark::kMillisecond);

void BM_SharedCacheLoad(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const auto folder = std::filesystem::temp_directory_path() / ("dovede-bench-load-" + std::to_string(::getpid()));
    const SharedProjectEventCacheStore store(folder / "shared-events-cache.json");
    if (!store.save(SharedProjectEventCacheEnvelope::made(count, history(count)))) {
        state.SkipWithError("The cache was not written.");
        return;
    }
    for (auto _ : state) {
        auto loaded = store.load();
        if (!loaded) state.SkipWithError("The cache did not load.");
        benchmark::DoNotOptimize(loaded);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SharedCacheLoad)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_SharedCacheCompaction(benchmark::State& state) {
    const auto events = history(static_cast<int>(state.range(0)));
    std::size_t kept = 0;
    for (auto _ : state) {
        const auto compacted = SharedProjectCacheCompaction::compact(events);
        const auto& persisted = SharedProjectCacheCompaction::validatedOrRaw(compacted, events, ProjectBoardMode::personal);
        kept = persisted.size();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_SharedCacheCompaction)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace shared_cache_bench
