#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "AgentBoardBenchProject.hpp"
#include "core/models/agents/AgentOwnerState.hpp"
#include "core/projections/agents/AgentBoardDisplayFactory.hpp"
#include "core/projections/agents/AgentTaskProjectionFactory.hpp"
#include "SmokeRun.hpp"

namespace {

using namespace dovede;
using namespace agent_board_bench;

const AgentBoardInputs& cached(int agentTasks) {
    static std::map<int, AgentBoardInputs> projects;
    auto found = projects.find(agentTasks);
    if (found == projects.end()) found = projects.emplace(agentTasks, project(agentTasks)).first;
    return found->second;
}

void BM_AgentBoardMake(benchmark::State& state) {
    const AgentBoardInputs& inputs = cached(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(AgentBoardDisplayFactory::make(inputs));
}
BENCHMARK(BM_AgentBoardMake)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The make the store runs after a poll that brought one report: the board made before is
// kept, one task's work state has changed since (its report's revision and instants, a
// different task each time) and the reports are known to a second later. As the store
// does, the make is told that only that task's work state changed, and the inputs take it
// again while holding the others as they were; so the make keeps its tables, builds that
// task's record again, derives the others' owner states again and reuses the rest.
void BM_AgentBoardMakeAfterReport(benchmark::State& state) {
    AgentBoardInputs inputs = cached(static_cast<int>(state.range(0)));
    std::vector<WorkItemID> reporting;
    for (const auto& [id, work] : inputs.agentWork) reporting.push_back(id);
    std::sort(reporting.begin(), reporting.end(),
              [](const WorkItemID& lhs, const WorkItemID& rhs) { return lhs.rawValue < rhs.rawValue; });
    AgentBoardKept kept;
    benchmark::DoNotOptimize(AgentBoardDisplayFactory::make(inputs, inputs.snapshot, AgentBoardChange::unknown(), kept));
    std::size_t next = 0;
    std::int64_t reports = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const WorkItemID& id = reporting[next++ % reporting.size()];
        AgentWorkState& work = inputs.snapshot.agentWorkByItemID.at(id);
        work.revision = "r" + std::to_string(++reports);
        work.lastReportedAt = work.lastReportedAt.addingSeconds(1);
        work.semanticUpdatedAt = work.lastReportedAt;
        inputs.freshness = AgentBoardFreshness::current(inputs.freshness.lastSync()->addingSeconds(1));
        state.ResumeTiming();
        AgentBoardChange change = AgentBoardChange::ofWorkStates({id});
        retakeAgentWork(inputs.agentWork, inputs.snapshot.agentWorkByItemID, change.workStates);
        benchmark::DoNotOptimize(AgentBoardDisplayFactory::make(inputs, inputs.snapshot, change, kept));
    }
    // Records the last make built rather than reused.
    state.counters["built"] = static_cast<double>(kept.recordsBuilt);
}
BENCHMARK(BM_AgentBoardMakeAfterReport)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same over a history set without reduction, whose activity the build walks itself.
void BM_AgentBoardMakeWalkingHistory(benchmark::State& state) {
    static std::map<int, AgentBoardInputs> projects;
    const int agentTasks = static_cast<int>(state.range(0));
    auto found = projects.find(agentTasks);
    if (found == projects.end()) {
        found = projects.emplace(agentTasks, cached(agentTasks)).first;
        found->second.snapshot.assumptionActivity = AssumptionActivityIndex();
    }
    for (auto _ : state) benchmark::DoNotOptimize(AgentBoardDisplayFactory::make(found->second));
}
BENCHMARK(BM_AgentBoardMakeWalkingHistory)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_AgentBoardExpansion(benchmark::State& state) {
    const AgentBoardInputs& inputs = cached(static_cast<int>(bench::sized(5000, 100)));
    for (auto _ : state) benchmark::DoNotOptimize(AgentBoardDisplayFactory::expansion(WorkItemID("work.8"), inputs));
}
BENCHMARK(BM_AgentBoardExpansion)->Unit(benchmark::kMillisecond);

// The board alone, indexed and rescanning per task, over the same project.
AgentBoardProjection boardOf(const AgentBoardInputs& inputs, bool scanning) {
    const std::unordered_map<std::string, AgentAttentionAction> actions;
    const AgentTaskProjectionFactory::BoardInput input{
        inputs.snapshot, inputs.agentWork, inputs.eligibleIDs, PersonID("person.0"), inputs.asOf,
        inputs.availability, false, base, actions, inputs.headsUp->items};
    return scanning ? AgentTaskProjectionFactory::boardByScanning(input) : AgentTaskProjectionFactory::board(input);
}

void BM_AgentBoardIndexed(benchmark::State& state) {
    const AgentBoardInputs& inputs = cached(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(boardOf(inputs, false));
}
BENCHMARK(BM_AgentBoardIndexed)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_AgentBoardScanningPerTask(benchmark::State& state) {
    const AgentBoardInputs& inputs = cached(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(boardOf(inputs, true));
}
BENCHMARK(BM_AgentBoardScanningPerTask)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(bench::counted(2));

void BM_AgentOwnerStateDerive(benchmark::State& state) {
    const AgentBoardInputs& inputs = cached(static_cast<int>(bench::sized(1000, 100)));
    std::vector<const AgentWorkState*> works;
    for (const auto& [id, work] : inputs.agentWork) works.push_back(&stateOf(work));
    const std::vector<std::string> prompts;
    std::size_t index = 0;
    for (auto _ : state) {
        const AgentWorkState& work = *works[index++ % works.size()];
        benchmark::DoNotOptimize(AgentOwnerState::derive(WorkLane::inProgress, work, prompts,
                                                         AgentOwnerState::Blockage::clear(), base, std::nullopt));
    }
}
BENCHMARK(BM_AgentOwnerStateDerive)->Unit(benchmark::kNanosecond);

}  // namespace
