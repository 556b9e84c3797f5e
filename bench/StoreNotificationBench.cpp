// How many notifications one operation makes, and how many of them a board that listens to
// its own fields (`WorkspaceViewFields::board`) repaints for, with the time the operation
// takes: a card drop, a task created and a completed task deleted and undone on the sample
// workspace (local, in memory), and on a 2,000-task shared board (10,000 server events,
// cursor and cache on disk) a server batch taken in by the delta poll and a delta poll
// that brings nothing. Goal: one notification per user action and per server batch, and
// no board repaint for a poll that brings nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/stores/deletion/DeletionStore.hpp"
#include "BoundSharedSyncStore.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "support/StoreTestSupport.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

using namespace dovede;

namespace {

struct Counts {
    std::int64_t publishes = 0;
    std::int64_t boardRepaints = 0;
};

// Counts the notifications of a store and those a board would repaint for.
struct PublishCounter : Counts {
    WorkspaceStore::Subscription subscription;
    explicit PublishCounter(WorkspaceStore& store)
        : subscription(store.subscribe([this](const WorkspaceStore::FieldSet& fields) {
              ++publishes;
              if (fields.intersects(WorkspaceViewFields::board())) ++boardRepaints;
          })) {}
};

void report(benchmark::State& state, const Counts& counter, std::int64_t operations) {
    const double per = operations > 0 ? static_cast<double>(operations) : 1.0;
    state.counters["publishes_per_op"] = static_cast<double>(counter.publishes) / per;
    state.counters["board_repaints_per_op"] = static_cast<double>(counter.boardRepaints) / per;
}

struct SampleStore {
    testing::StoreHarness harness;
    std::unique_ptr<WorkspaceStore> store =
        harness.make(SampleWorkspaceFactory::makeSnapshot(Instant::fromReferenceSeconds(801144000)));

    // A task of the board that is not done, and one that is.
    WorkItemID open() const { return pick(false); }
    WorkItemID done() const { return pick(true); }

private:
    WorkItemID pick(bool complete) const {
        for (const auto& [id, item] : store->snapshot().workItems) {
            if ((item.status == WorkStatus::complete) == complete) return id;
        }
        return WorkItemID("missing");
    }
};

void BM_SampleCardDrop(benchmark::State& state) {
    SampleStore sample;
    const WorkItemID moved = sample.open();
    PublishCounter counter(*sample.store);
    std::int64_t operations = 0;
    bool toDone = true;
    for (auto _ : state) {
        sample.store->selection().dropItem(moved, toDone ? WorkLane::done : WorkLane::inProgress);
        toDone = !toDone;
        ++operations;
    }
    report(state, counter, operations);
}
BENCHMARK(BM_SampleCardDrop)->Unit(benchmark::kMicrosecond);

void BM_SampleCreateTask(benchmark::State& state) {
    SampleStore sample;
    PublishCounter counter(*sample.store);
    std::int64_t operations = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sample.store->editing().createWorkItem("New", "", WorkStatus::backlog, ""));
        ++operations;
    }
    report(state, counter, operations);
}
BENCHMARK(BM_SampleCreateTask)->Unit(benchmark::kMicrosecond);

void BM_SampleDeleteAndUndo(benchmark::State& state) {
    SampleStore sample;
    const WorkItemID deleted = sample.done();
    PublishCounter counter(*sample.store);
    std::int64_t operations = 0;
    for (auto _ : state) {
        sample.store->deletion().deleteCompletedItem(deleted);
        sample.store->deletion().undoLastDelete();
        operations += 2;
    }
    if (!sample.store->snapshot().workItems.contains(deleted)) state.SkipWithError("the undo did not restore the task");
    report(state, counter, operations);
}
BENCHMARK(BM_SampleDeleteAndUndo)->Unit(benchmark::kMicrosecond);

// 10,000 server events make 2,000 tasks.
constexpr int sharedEvents = 10'000;

void BM_SharedBoardDeltaPoll(benchmark::State& state) {
    const int arriving = static_cast<int>(state.range(0));
    bench::BoundSharedSyncStore bound(sharedEvents, sharedEvents, sharedEvents);
    if (!bound.attached || bound.store->snapshot().workItems.size() != 2'000) {
        state.SkipWithError("the store did not take the cached project");
        return;
    }
    int next = sharedEvents + 1;
    // The first poll that brings something reads the cache file whole once.
    bound.server->record(bench::sharedHistory(5, next));
    next += 5;
    (void)bound.run(bound.store->sync().pollActiveSharedProjectDelta());

    PublishCounter counter(*bound.store);
    Counts polled;
    std::int64_t operations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (arriving > 0) {
            bound.server->record(bench::sharedHistory(arriving, next));
            next += arriving;
        }
        // The poll is due again.
        bound.harness.scheduler.advance(30, bound.harness.queue);
        const std::int64_t publishes = counter.publishes;
        const std::int64_t repaints = counter.boardRepaints;
        state.ResumeTiming();

        auto outcome = bound.run(bound.store->sync().pollActiveSharedProjectDelta());

        state.PauseTiming();
        if (!outcome || !outcome->isRefreshed() || bound.cursor() != next - 1) {
            state.SkipWithError("the poll did not take the server's events in");
        }
        // Only what the poll itself told counts, not the projection clock's own ticks.
        polled.publishes += counter.publishes - publishes;
        polled.boardRepaints += counter.boardRepaints - repaints;
        ++operations;
        state.ResumeTiming();
    }
    report(state, polled, operations);
    state.counters["tasks"] = static_cast<double>(bound.store->snapshot().workItems.size());
}
BENCHMARK(BM_SharedBoardDeltaPoll)->Arg(0)->Arg(5)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
