// What a user pays for editing a local project on disk, at 1k, 10k and 100k events: one
// edit through the store's own dispatch (validate, append durably, publish the new
// snapshot), the first edit after the project is opened, and the board of a real-shaped
// project. The logs are the scripted session fixture scaled with the event log scaler into
// a temporary folder outside the checkout, each copied before it is edited.
//
// Goals: one edit at 100k events within twice the same edit at 1k, and under 10 ms; the
// board at 2,000 tasks and 50k events under 16 ms. A fresh process's load is measured with
// tools/dovede-event-log-load (see bench/README.md). Numbers are recorded in
// bench/README.md.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/stores/WorkspaceServices.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/projections/board/ProjectionFactory.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/projects/WorkspaceDispatcher.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

#include "CountingIDs.hpp"
#include "ScaledLogs.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "SmokeRun.hpp"

// Named after the file, so the smoke build's joint program compiles the benchmarks in one batch.
namespace store_edit_bench {
namespace {

using namespace dovede;
namespace fs = std::filesystem;

using bench::ScaledLogs;

ScaledLogs& scaledLogs() {
    static ScaledLogs logs("store-edit-bench");
    return logs;
}

// Every edit of the run gets a title of its own, so that none is a no-op, even on a log
// that an earlier iteration edited.
std::int64_t nextTitle = 0;

using bench::CountingIDs;

// A store with a project opened as the application opens one: the log read and replayed
// through the dispatcher that then writes it.
struct OpenedStore {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::shared_ptr<CountingIDs> ids = std::make_shared<CountingIDs>();
    std::unique_ptr<WorkspaceStore> store;
    WorkItemID task;

    explicit OpenedStore(const fs::path& log) {
        WorkspaceDispatcher dispatcher{std::make_shared<JSONWorkspaceEventLog>(log),
                                       std::shared_ptr<const WorkspaceClock>(&scheduler, [](const WorkspaceClock*) {}),
                                       ids};
        auto snapshot = dispatcher.loadSnapshot();
        if (!snapshot) throw std::runtime_error(snapshot.error().errorDescription());
        WorkspaceStore::Configuration configuration;
        configuration.snapshot = std::move(*snapshot);
        configuration.dispatcher = std::move(dispatcher);
        configuration.clock = [this] { return scheduler.now(); };
        configuration.idGenerator = ids;
        const Instant at = Instant::fromReferenceSeconds(801144000);
        const ProjectID project("project.bench");
        configuration.projectCatalog =
            WorkspaceProjectCatalog{{WorkspaceProject{project, "Bench", at, at, at, std::nullopt, std::nullopt, std::nullopt}},
                                    project};
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
        // A task without agent work, whose text the edits change.
        for (const auto& [id, item] : store->snapshot().workItems) {
            if (!store->snapshot().agentWorkByItemID.contains(id)) task = id;
        }
    }

    // Renames the task; false when the store refused or failed.
    bool edit() {
        const auto before = store->snapshot().eventHistory.size();
        store->dispatch(WorkspaceCommand::UpdateWorkItemText{ids->commandID(), task,
                                                             "Renamed " + std::to_string(++nextTitle), ""});
        return store->snapshot().eventHistory.size() == before + 1;
    }
};

// One edit after the previous one, through `WorkspaceStore::dispatch`, over the real file:
// validated against the store's snapshot, appended in place under the journal (four
// flushes), and reduced into the snapshot.
void BM_StoreDispatch(benchmark::State& state) {
    OpenedStore opened(scaledLogs().copy(state.range(0)));
    if (!opened.edit()) {
        state.SkipWithError(opened.store->lastError().value_or("the first edit failed").c_str());
        return;
    }
    for (auto _ : state) {
        if (!opened.edit()) {
            state.SkipWithError(opened.store->lastError().value_or("no change").c_str());
            return;
        }
    }
    state.counters["events"] = static_cast<double>(opened.store->snapshot().eventHistory.size());
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(
        std::static_pointer_cast<JSONWorkspaceEventLog>(servicesOf(*opened.store).folder.dispatcher().eventLog)->url()));
}
BENCHMARK(BM_StoreDispatch)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The same edits through the dispatcher alone (validate, append, reduce in place), without
// what the store does after publishing (selection, pending deletions, attachment files).
void BM_DispatcherApply(benchmark::State& state) {
    OpenedStore opened(scaledLogs().copy(state.range(0)));
    WorkspaceSnapshot snapshot = opened.store->snapshot();
    const WorkspaceDispatcher& dispatcher = servicesOf(*opened.store).folder.dispatcher();
    for (auto _ : state) {
        auto events = dispatcher.apply(WorkspaceCommand::UpdateWorkItemText{opened.ids->commandID(), opened.task,
                                                                             "Renamed " + std::to_string(++nextTitle), ""},
                                       snapshot);
        if (!events || events->empty()) {
            state.SkipWithError(events ? "no change" : events.error().errorDescription().c_str());
            return;
        }
    }
}
BENCHMARK(BM_DispatcherApply)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The first edit after the project is opened (the opening itself is not timed).
void BM_StoreFirstDispatchAfterOpening(benchmark::State& state) {
    const fs::path log = scaledLogs().copy(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto opened = std::make_unique<OpenedStore>(log);
        state.ResumeTiming();
        if (!opened->edit()) {
            state.SkipWithError(opened->store->lastError().value_or("no change").c_str());
            return;
        }
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreFirstDispatchAfterOpening)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(dovede::bench::counted(5))
    ->Unit(benchmark::kMillisecond);

// A real-shaped project: the scaled session replayed, not a made-up snapshot, with its
// tasks cut to the first `tasks` by identifier (all of them when there are fewer) while
// the history stays whole, as the store hands the board the tasks it shows over the
// project's whole history. The session scaled to 50k events holds about 3,900 tasks.
WorkspaceSnapshot scaledProject(std::int64_t tasks, std::int64_t events) {
    auto loaded = JSONWorkspaceEventLog(scaledLogs().log(events)).loadEvents();
    if (!loaded) throw std::runtime_error(loaded.error().errorDescription());
    WorkspaceSnapshot snapshot = WorkspaceReducer::replay(std::move(*loaded));
    std::map<std::string, WorkItemID> byText;
    for (const auto& [id, item] : snapshot.workItems) byText.emplace(id.rawValue, id);
    std::unordered_map<WorkItemID, WorkItem> kept;
    for (const auto& [text, id] : byText) {
        if (std::cmp_greater_equal(kept.size(), tasks)) break;
        kept.emplace(id, snapshot.workItems.at(id));
    }
    snapshot.workItems = std::move(kept);
    return snapshot;
}

void BM_BoardColumnsOfScaledLog(benchmark::State& state) {
    const WorkspaceSnapshot snapshot = scaledProject(state.range(0), state.range(1));
    const Instant now = Instant::fromReferenceSeconds(801144000);
    for (auto _ : state) benchmark::DoNotOptimize(ProjectionFactory::boardColumns(snapshot, now));
    state.counters["tasks"] = static_cast<double>(snapshot.workItems.size());
    state.counters["events"] = static_cast<double>(snapshot.eventHistory.size());
}
BENCHMARK(BM_BoardColumnsOfScaledLog)
    ->ArgNames({"tasks", "events"})
    ->Args({bench::sized(2'000, 200), bench::sized(50'000, 2'000)})
    ->Args({10'000, 50'000})
    ->Unit(benchmark::kMillisecond);

// The board's index of the history, read from the one the replayed snapshot keeps: what
// a board pays for the history on every build.
void BM_TaskEventIndexOfScaledLog(benchmark::State& state) {
    const WorkspaceSnapshot snapshot = scaledProject(state.range(0), state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(TaskEventIndex(snapshot));
}
BENCHMARK(BM_TaskEventIndexOfScaledLog)->ArgNames({"tasks", "events"})->Args({bench::sized(2'000, 200), bench::sized(50'000, 2'000)})->Unit(benchmark::kMillisecond);

// The kept index made afresh from the whole history, as a replay makes it one event at a
// time and as a board makes it for a snapshot whose history was set by other means.
void BM_TaskHistoryIndexRebuildOfScaledLog(benchmark::State& state) {
    const WorkspaceSnapshot snapshot = scaledProject(state.range(0), state.range(1));
    for (auto _ : state) {
        TaskHistoryIndex index;
        index.rebuild(snapshot.eventHistory);
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_TaskHistoryIndexRebuildOfScaledLog)
    ->ArgNames({"tasks", "events"})
    ->Args({bench::sized(10'000, 200), bench::sized(50'000, 2'000)})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace store_edit_bench
