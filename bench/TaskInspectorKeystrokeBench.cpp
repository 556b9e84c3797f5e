// What a keystroke in the who field costs before any widget is touched: the controller
// takes the text and routes it to the debounced blocker save, and the field's completion
// and suggestions are worked out over the whole roster. Measured apart from the widgets so
// a slow keystroke can be placed on one side or the other; figures in bench/README.md.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/projections/people/PersonNameAutocomplete.hpp"
#include "core/stores/inspector/TaskInspectorController.hpp"
#include "core/stores/inspector/TaskInspectorWorkspaceStore.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

#include "CountingIDs.hpp"
#include "TaskInspectorBenchProject.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

// Named after the file: the benchmarks' smoke program compiles it in a batch with others.
namespace task_inspector_keystroke_bench {
namespace {

using namespace dovede;

const std::array<const char*, 10> keystrokes{"a", "am", "amé", "amél", "améli", "amélie", "amélie ", "amélie m",
                                             "amélie me", "amélie mem"};

// A store over the project in memory, with the inspector open on the edited task.
struct Session {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    const WorkItemID edited{"work.print"};
    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<TaskInspectorWorkspaceStore> port;
    std::unique_ptr<TaskInspectorController> inspector;

    Session() {
        WorkspaceStore::Configuration configuration;
        configuration.snapshot = bench::inspectorProject(edited, scheduler.now());
        configuration.clock = [this] { return scheduler.now(); };
        configuration.idGenerator = std::make_shared<bench::CountingIDs>();
        const Instant at = scheduler.now();
        const ProjectID projectID("project.bench");
        configuration.projectCatalog = WorkspaceProjectCatalog{
            {WorkspaceProject{projectID, "Bench", at, at, at, std::nullopt, std::nullopt, std::nullopt}}, projectID};
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
        port = std::make_unique<TaskInspectorWorkspaceStore>(TaskInspectorWorkspaceStore::storesOf(*store), scheduler);
        inspector = std::make_unique<TaskInspectorController>(port->ports(), queue, scheduler);
        store->selection().selectItem(edited);
        queue.runUntilIdle();
    }
};

void BM_WhoFieldKeystroke(benchmark::State& state) {
    Session session;
    if (session.inspector->state().mode != TaskInspectorMode::edit) state.SkipWithError("the task is not editable");
    PersonNameAutocomplete::Cache cache;
    const std::uint64_t rosterRevision = 1;
    auto names = [&session] {
        std::vector<std::string> all;
        for (const auto& [id, person] : session.store->snapshot().people) all.push_back(person.name);
        return all;
    };
    std::size_t step = 0;
    for (auto _ : state) {
        const char* typed = keystrokes[step++ % keystrokes.size()];
        session.inspector->setBlockerWho(typed);
        const std::string& who = session.inspector->state().blockerWho;
        const auto& candidates = cache.candidates(rosterRevision, names);
        auto completion = PersonNameAutocomplete::completion(who, candidates);
        auto suggestions = PersonNameAutocomplete::suggestions(who, candidates);
        benchmark::DoNotOptimize(completion);
        benchmark::DoNotOptimize(suggestions);
    }
}
BENCHMARK(BM_WhoFieldKeystroke)->Unit(benchmark::kMicrosecond);

// The pause after the last keystroke: the debounced save goes through the store (an
// update of the blocker in the history kept in memory) and its echo reloads the fields.
void BM_WhoFieldSaveAfterPause(benchmark::State& state) {
    Session session;
    std::size_t step = 0;
    for (auto _ : state) {
        session.inspector->setBlockerWhat("Paper delivery " + std::to_string(step++));
        session.scheduler.advance(0.45, session.queue);
    }
}
BENCHMARK(BM_WhoFieldSaveAfterPause)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace task_inspector_keystroke_bench
