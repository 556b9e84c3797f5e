// The world-model export: a run's candidates, envelopes and request bodies over a history
// of 10k and 100k events with nothing exported yet; the steady cost of one edit with the
// cursor at the end of 100k events; and the source-fact contract's canonical check of a
// document of the largest accepted size.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "MomentumBenchProject.hpp"
#include "ProcessMemory.hpp"
#include "SmokeRun.hpp"
#include "core/models/worldmodel/YondelSourceFactJson.hpp"
#include "core/projections/worldmodel/WorldModelExportPlanning.hpp"
#include "core/services/worldmodel/WorldModelIngestionClient.hpp"

namespace dovede::bench {
namespace world_model_export_bench {
namespace {

namespace P = WorldModelExportPlanning;

const Person actor{PersonID("person-0"), "Person 0", "", std::nullopt};
const P::Exporter exporter{"ann@example.com", std::string("project-1"), actor, "ann@example.com"};
const Instant now = Instant::fromUnixSeconds(std::int64_t{1'780'000'000});

// The request bodies of a plan, 500 envelopes each; their total size.
std::size_t encodeBodies(const WorldModelExportPlan& plan) {
    std::size_t bytes = 0;
    const std::span<const WorldModelEnvelope> envelopes(plan.envelopes);
    for (std::size_t begin = 0; begin < envelopes.size(); begin += P::maximumEnvelopesPerRequest) {
        const auto count = std::min(P::maximumEnvelopesPerRequest, envelopes.size() - begin);
        const std::string body = WorldModelIngestionClient::encodedBody(envelopes.subspan(begin, count));
        bytes += body.size();
        benchmark::DoNotOptimize(body.data());
    }
    return bytes;
}

WorldModelIngestionResponse acceptedAll(const WorldModelExportPlan& plan) {
    WorldModelIngestionResponse response;
    for (const auto& envelope : plan.envelopes) {
        response.results.push_back({envelope.sourceEventID, "accepted", std::nullopt, std::nullopt});
    }
    return response;
}

void BM_ExportFirstRun(benchmark::State& state) {
    const auto history = momentumHistory(state.range(0));
    const double before = statusMiB("VmRSS");
    resetPeak();
    std::size_t bytes = 0;
    std::size_t envelopes = 0;
    for (auto _ : state) {
        const auto plan = P::plan(WorldModelExportState{}, history, exporter);
        bytes = encodeBodies(plan);
        envelopes = plan.envelopes.size();
    }
    state.counters["peak_above_MiB"] = statusMiB("VmHWM") - before;
    state.counters["body_bytes"] = static_cast<double>(bytes);
    state.counters["envelopes"] = static_cast<double>(envelopes);
}
BENCHMARK(BM_ExportFirstRun)->Arg(sized(10'000, 200))->Arg(sized(100'000, 500))->Unit(benchmark::kMillisecond);

// One edit after everything before it went out: the run plans, encodes and applies the
// answer for the new event alone.
void BM_ExportSteadyEdit(benchmark::State& state) {
    auto history = momentumHistory(state.range(0));
    history.reserve(history.size() + 1'000'000);
    auto first = P::plan(WorldModelExportState{}, history, exporter);
    WorldModelExportState exported =
        P::applyAnswer(WorldModelExportState{}, first, 0, first.envelopes.size(), acceptedAll(first), 0, now);
    std::int64_t edit = 0;
    std::size_t visited = 0;
    for (auto _ : state) {
        ++edit;
        history.push_back(WorkspaceEvent::ItemMoved{WorkspaceEventID("edit-" + std::to_string(edit)),
                                                    WorkspaceCommandID("edit"), now,
                                                    WorkItemID("task-" + std::to_string(edit % 1000)),
                                                    edit % 2 ? WorkStatus::inMotion : WorkStatus::complete});
        const auto plan = P::plan(exported, history, exporter);
        benchmark::DoNotOptimize(encodeBodies(plan));
        exported = P::applyAnswer(std::move(exported), plan, 0, plan.envelopes.size(), acceptedAll(plan), 0, now);
        visited = plan.eventsVisited;
    }
    state.counters["events_visited"] = static_cast<double>(visited);
}
BENCHMARK(BM_ExportSteadyEdit)->Arg(sized(100'000, 500))->Unit(benchmark::kMicrosecond);

// A canonical document of exactly the largest accepted size: an array of small fact-like
// objects, the last string padded to the size.
std::string canonicalDocument(std::size_t size) {
    std::string document = "[";
    int index = 0;
    while (document.size() + 200 < size) {
        document += "{\"codes\":[\"task.state.changed\"],\"id\":\"00000000-0000-4000-8000-" +
                    std::to_string(100'000'000'000 + index) + "\",\"sequence\":" + std::to_string(index) + "},";
        ++index;
    }
    const std::string head = "{\"pad\":\"";
    const std::string tail = "\"}]";
    document += head;
    document.append(size - document.size() - tail.size(), 'x');
    document += tail;
    return document;
}

void BM_CanonicalCheck(benchmark::State& state) {
    const std::string document = canonicalDocument(YondelSourceFactJson::maximumInputBytes);
    if (!YondelSourceFactJson::isCanonicalJSON(document)) {
        state.SkipWithError("the document is not canonical");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(YondelSourceFactJson::isCanonicalJSON(document));
    state.counters["bytes"] = static_cast<double>(document.size());
}
BENCHMARK(BM_CanonicalCheck)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace world_model_export_bench
}  // namespace dovede::bench
