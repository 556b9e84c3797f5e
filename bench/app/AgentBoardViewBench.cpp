// The Agents surface over the offscreen platform, on a shared project with 1,000 agent
// tasks: a new agent report reaching the store and the board laid out again (goal: under
// 16 ms, one frame; cards are built as they come into view), and a repaint with nothing
// changed, which must rebuild no board display (the "builds" counter stays 0).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <memory>
#include <string>

#include "AgentBoardBenchProject.hpp"
#include "SmokeRun.hpp"
#include "app/screens/agents/AgentTaskBoardView.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "support/SharedStoreFixture.hpp"
#include "support/StoreTestSupport.hpp"

namespace dovede::bench::agent_board_view_bench {
namespace {

struct ShownBoard {
    testing::StoreHarness harness;
    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<app::AgentTaskBoardView> view;
    WorkItemID reported{"work.2"};

    explicit ShownBoard(int agentTasks) {
        AgentBoardInputs inputs = agent_board_bench::project(agentTasks, 100);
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
        view = std::make_unique<app::AgentTaskBoardView>(app::ScreenStores::agentBoard(*store), nullptr,
                                                         [](const std::string&) {});
        view->resize(1400, 860);
        view->show();
        settle();
    }

    void settle() {
        harness.queue.runUntilIdle();
        QApplication::processEvents();
    }

    // The store as the sync client leaves it after one more report of the task's agent.
    WorkspaceSnapshot withReport(int n) const {
        WorkspaceSnapshot next = store->snapshot();
        if (auto found = next.agentWorkByItemID.find(reported); found != next.agentWorkByItemID.end()) {
            auto& work = found->second;
            work.lastReportedAt = work.lastReportedAt.addingSeconds(60);
            work.semanticUpdatedAt = work.lastReportedAt;
            work.activity = "Step " + std::to_string(n);
        }
        return next;
    }
};

void BM_AgentBoardNewReport(benchmark::State& state) {
    ShownBoard shown(static_cast<int>(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WorkspaceSnapshot next = shown.withReport(++n);
        state.ResumeTiming();
        shown.store->setSnapshot(std::move(next));
        shown.settle();
    }
    state.counters["builds"] = static_cast<double>(shown.store->agents().agentBoardBuildCount());
    state.counters["ready"] = shown.view->form() == "ready" ? 1 : 0;
}
BENCHMARK(BM_AgentBoardNewReport)->Arg(sized(1000, 20))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AgentBoardRepaintUnchanged(benchmark::State& state) {
    ShownBoard shown(static_cast<int>(state.range(0)));
    QPixmap target(shown.view->size());
    const auto before = shown.store->agents().agentBoardBuildCount();
    for (auto _ : state) {
        // The widget's own paint (the board names its own re-read "render").
        static_cast<QWidget&>(*shown.view).render(&target);
        shown.settle();
    }
    state.counters["builds"] = static_cast<double>(shown.store->agents().agentBoardBuildCount() - before);
}
BENCHMARK(BM_AgentBoardRepaintUnchanged)->Arg(sized(1000, 20))->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace dovede::bench::agent_board_view_bench
