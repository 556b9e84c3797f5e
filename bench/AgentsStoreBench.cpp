// The agents store's memoised board read with nothing changed since the last read, on a
// shared project with 1,000 agent tasks and a history of 100 or 100,000 events. Goal: under
// 50 µs at 100,000 events, and the same cost at both sizes (the memo compares change
// stamps, never the history). Also the read after a clock tick, which gathers the inputs
// and compares them without rebuilding the board.
#include <benchmark/benchmark.h>

#include <memory>

#include "AgentBoardBenchProject.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "support/SharedStoreFixture.hpp"
#include "support/StoreTestSupport.hpp"

namespace {

using namespace dovede;

struct BenchStore {
    testing::StoreHarness harness;
    std::unique_ptr<WorkspaceStore> store;

    explicit BenchStore(int eventCount) {
        AgentBoardInputs inputs = agent_board_bench::project(1000, eventCount);
        auto configuration = harness.configuration(std::move(inputs.snapshot));
        auto binding = testing::sharedBinding(ProjectBoardMode::personal);
        binding.eventContractVersion = 5;
        configuration.sharedProjectBindings = {binding};
        SharedWorkspace workspace = testing::sharedTeamWorkspace();
        SharedWorkspaceProject project;
        project.id = testing::sharedWorkspaceID;
        workspace.projects.push_back(project);
        configuration.sharedWorkspaces = {workspace};
        configuration.loadedSession = testing::sessionOf(testing::viewerUser, "vee@example.com");
        store = harness.make(std::move(configuration));
        store->agents().setAgentBoardAcquiredProjectID(ProjectID("project.test"));
        store->agents().agentBoardDisplay();
    }
};

void BM_AgentBoardDisplayUnchanged(benchmark::State& state) {
    BenchStore bench(static_cast<int>(state.range(0)));
    auto& agents = bench.store->agents();
    for (auto _ : state) benchmark::DoNotOptimize(&agents.agentBoardDisplay());
    state.counters["builds"] = static_cast<double>(agents.agentBoardBuildCount());
}
BENCHMARK(BM_AgentBoardDisplayUnchanged)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(false);

// A notification the board does not read (an error sentence) makes the next read gather
// and compare the inputs; the snapshot is compared by its stamp, not element by element.
void BM_AgentBoardDisplayAfterUnrelatedChange(benchmark::State& state) {
    BenchStore bench(static_cast<int>(state.range(0)));
    auto& agents = bench.store->agents();
    bool flip = false;
    for (auto _ : state) {
        bench.store->setLastError(flip ? std::optional<std::string>("x") : std::nullopt);
        flip = !flip;
        benchmark::DoNotOptimize(&agents.agentBoardDisplay());
    }
    state.counters["builds"] = static_cast<double>(agents.agentBoardBuildCount());
}
BENCHMARK(BM_AgentBoardDisplayAfterUnrelatedChange)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
