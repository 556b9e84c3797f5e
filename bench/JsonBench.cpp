/*
 * Times the canonical JSON write of a generated document of 1,000 and 10,000 events, and the
 * grapheme count of texts of 200 and 4,000 letters. The inputs are built ahead of each timed loop,
 * so their cost stays out of the figures.
 */
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/support/text/Text.hpp"

namespace {

nlohmann::json sampleDocument(int items) {
    nlohmann::json events = nlohmann::json::array();
    for (int i = 0; i < items; ++i) {
        events.push_back({{"id", "event." + std::to_string(i)},
                          {"at", "2026-05-22T12:00:00Z"},
                          {"title", "Task number " + std::to_string(i) + " with a path a/b/c"}});
    }
    return {{"schemaVersion", 7}, {"events", events}};
}

void BM_CanonicalWrite(benchmark::State& state) {
    const auto document = sampleDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(dovede::json::canonical(document));
    // Counts events rather than documents, so the rates of the two sizes compare directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CanonicalWrite)->Arg(1'000)->Arg(10'000);

void BM_GraphemeCount(benchmark::State& state) {
    const std::string ascii(static_cast<std::size_t>(state.range(0)), 'a');
    // One letter beyond ASCII at the very end: a scan for plain ASCII has to read the whole text
    // to find it.
    const std::string accented = ascii + "\u00E9";
    for (auto _ : state) {
        benchmark::DoNotOptimize(dovede::text::graphemeCount(ascii));
        benchmark::DoNotOptimize(dovede::text::graphemeCount(accented));
    }
}
BENCHMARK(BM_GraphemeCount)->Arg(200)->Arg(4'000);

}  // namespace
