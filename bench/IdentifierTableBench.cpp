#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "SmokeRun.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "support/StdStringHashCollisions.hpp"

// The snapshot's table of tasks (`WorkspaceSnapshot::workItems`, keyed by `WorkItemID` as
// every table of the snapshot is keyed by an identifier), filled with ids a project's history
// could carry: ids built to share one value of the standard library's string hash (its seed
// is fixed and each of its steps can be inverted), or as many ids as long, each its own.
// Reported: the time to insert them all into an empty table. Goal: the colliding ids within
// twice the distinct ids' time, at every count. Beside it, the hash of one id of the lengths
// this system mints, which every look-up in those tables pays.
namespace identifier_table {

namespace collisions = dovede::testing::StdStringHashCollisions;

std::vector<std::string> distinctIDs(std::size_t count) {
    std::vector<std::string> ids;
    ids.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        std::string id = "task-" + std::to_string(index * 7919);
        id.resize(16, 'x');
        ids.push_back(std::move(id));
    }
    return ids;
}

// range(0): 1 for ids of one standard hash, 0 for distinct ones; range(1): how many.
void BM_SnapshotTableInsert(benchmark::State& state) {
    const bool colliding = state.range(0) == 1;
    const auto count = static_cast<std::size_t>(dovede::bench::sized(state.range(1), 1000));
    const std::vector<std::string> texts = colliding ? collisions::names(count) : distinctIDs(count);
    std::vector<dovede::WorkItemID> ids;
    ids.reserve(texts.size());
    for (const auto& text : texts) ids.emplace_back(text);
    for (auto _ : state) {
        decltype(dovede::WorkspaceSnapshot::workItems) table;
        for (const auto& id : ids) table.emplace(id, dovede::WorkItem{.id = id});
        benchmark::DoNotOptimize(table.size());
    }
    state.counters["ids"] = static_cast<double>(count);
}
BENCHMARK(BM_SnapshotTableInsert)
    ->ArgsProduct({{0, 1}, {20000, 100000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(dovede::bench::counted(3))
    ->UseRealTime();

// range(0): the id's length in characters ("task-" and digits, as a minted id's prefix and
// counter; 36 for a UUID's text).
void BM_IdentifierHash(benchmark::State& state) {
    std::string text = "task-0123456789abcdef0123456789abcdef0123456789";
    text.resize(static_cast<std::size_t>(state.range(0)));
    std::vector<dovede::WorkItemID> ids;
    for (char last = 'a'; last <= 'p'; ++last) {
        text.back() = last;
        ids.emplace_back(text);
    }
    const std::hash<dovede::WorkItemID> hash;
    std::size_t sum = 0;
    for (auto _ : state) {
        for (const auto& id : ids) sum += hash(id);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ids.size()));
}
BENCHMARK(BM_IdentifierHash)->Arg(8)->Arg(16)->Arg(36);

}  // namespace identifier_table
