// The "Start Here" journey stage, read on every change of the window: once for an
// introduction project whose history holds 10,000 events (the stage walks the history
// back for the order of the unblocking links), once for an ordinary project of the same
// size, which answers without looking. Goals: under 1 ms, and no work for the ordinary
// project.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "core/projections/introduction/IntroductionJourneyProjection.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/seeds/IntroductionWorkspaceFactory.hpp"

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

}  // namespace
