// The "Start Here" journey stage, read on every change of the window: once for an
// introduction project whose history holds 10,000 events (the stage walks the history
// back for the order of the unblocking links), once for an ordinary project of the same
// size, which answers without looking. Then the same reads through the store, whose
// catalog entry for the open project carries 0 or 10,000 tracked context tasks: the store
// reads the entry where it is, so its size costs nothing. Goals: under 1 ms, and no work
// for the ordinary project.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "core/projections/introduction/IntroductionJourneyProjection.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/seeds/IntroductionWorkspaceFactory.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "support/StoreTestSupport.hpp"

namespace {

using namespace dovede;

const Instant journeyNow = Instant::fromReferenceSeconds(801144000);
const WorkItemID journeyStory{"work.introduction.send-to-print"};

// The seeded story, two tasks of the user linked as unblocking it early on, and links of
// other tasks to other targets up to `count` events.
WorkspaceSnapshot introductionHistory(int count) {
    auto events = IntroductionWorkspaceFactory::events(IntroductionWorkspaceFactory::version1CommandID, "Ann",
                                                       "ann@example.com", 1, journeyNow);
    WorkspaceSnapshot snapshot = WorkspaceReducer::replay(*events);
    for (const char* id : {"work.mine.1", "work.mine.2"}) {
        const WorkItemID mine(id);
        WorkItem item;
        item.id = mine;
        item.title = "Approve final business card details";
        item.status = WorkStatus::backlog;
        snapshot.workItems[mine] = item;
        snapshot.unblockingLinks[mine] = journeyStory;
        snapshot.eventHistory.push_back(WorkspaceEvent::UnblockingTaskLinked{
            WorkspaceEventID(std::string("event.link.") + id), WorkspaceCommandID("command.link"), journeyNow, mine, journeyStory});
    }
    for (int n = static_cast<int>(snapshot.eventHistory.size()); n < count; ++n) {
        snapshot.eventHistory.push_back(WorkspaceEvent::UnblockingTaskLinked{
            WorkspaceEventID("event." + std::to_string(n)), WorkspaceCommandID("command." + std::to_string(n)), journeyNow,
            WorkItemID("work.other." + std::to_string(n)), WorkItemID("work.target." + std::to_string(n % 50))});
    }
    return snapshot;
}

void BM_IntroductionStage(benchmark::State& state) {
    const auto snapshot = introductionHistory(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(IntroductionJourneyProjection::stage(std::int64_t{1}, snapshot));
    }
}
BENCHMARK(BM_IntroductionStage)->Arg(10'000)->Unit(benchmark::kMicrosecond);

void BM_OrdinaryProjectStage(benchmark::State& state) {
    const auto snapshot = introductionHistory(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(IntroductionJourneyProjection::stage(std::nullopt, snapshot));
    }
}
BENCHMARK(BM_OrdinaryProjectStage)->Arg(10'000)->Unit(benchmark::kNanosecond);

// A store over the 10,000-event history whose open project is an introduction project
// (or not), its catalog entry tracking `tracked` teammates' tasks.
std::unique_ptr<WorkspaceStore> storeOver(testing::StoreHarness& harness, bool introduction, int tracked) {
    auto configuration = harness.configuration(introductionHistory(10'000));
    configuration.projectCatalog = testing::StoreHarness::catalog(
        ProjectID("project.journey"), introduction ? std::optional<std::int64_t>(1) : std::nullopt);
    if (tracked > 0) {
        std::unordered_set<WorkItemID> items;
        for (int n = 0; n < tracked; ++n) items.insert(WorkItemID("work.context." + std::to_string(n)));
        configuration.projectCatalog.projects.front().trackedContextItemIDs = std::move(items);
    }
    return harness.make(std::move(configuration));
}

void BM_StoreIntroductionStage(benchmark::State& state) {
    testing::StoreHarness harness;
    const auto store = storeOver(harness, true, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->introduction().introductionJourneyStage());
    }
}
BENCHMARK(BM_StoreIntroductionStage)->Arg(0)->Arg(10'000)->Unit(benchmark::kMicrosecond);

void BM_StoreOrdinaryProjectStage(benchmark::State& state) {
    testing::StoreHarness harness;
    const auto store = storeOver(harness, false, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->introduction().introductionJourneyStage());
    }
}
BENCHMARK(BM_StoreOrdinaryProjectStage)->Arg(0)->Arg(10'000)->Unit(benchmark::kNanosecond);

}  // namespace
