// The board's widgets over the offscreen platform: from one move in the store to the board
// laid out again, and what one card widget costs in memory.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/shell/ScreenStores.hpp"
#include "app/kit/TaskCardView.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

// Named after the file, so the smoke build's joint program compiles the benchmarks in one batch.
namespace board_layout_bench {
namespace {

using namespace dovede;

const Instant base = Instant::fromReferenceSeconds(801144000);

// `taskCount` tasks spread over the three lanes, every seventh blocked, with summaries
// long enough to wrap.
WorkspaceSnapshot board(int taskCount) {
    WorkspaceSnapshot snapshot;
    constexpr WorkStatus statuses[] = {WorkStatus::backlog, WorkStatus::inMotion, WorkStatus::complete};
    for (int i = 0; i < taskCount; ++i) {
        WorkItem item;
        item.id = WorkItemID("work." + std::to_string(i));
        item.title = "Task " + std::to_string(i) + " of the launch plan";
        item.summary = "What is left to do before the review, and who is waiting on it.";
        item.status = statuses[i % 3];
        item.updatedAt = base.addingSeconds(-60.0 * i);
        snapshot.workItems.emplace(item.id, item);
        if (i % 7 == 0) {
            Blocker blocker;
            blocker.kind = BlockerKind::dependency;
            blocker.reason = "Waiting on the vendor";
            snapshot.blockers.emplace(item.id, blocker);
        }
    }
    return snapshot;
}

struct Board {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<app::TaskBoardView> view;

    explicit Board(int taskCount) {
        WorkspaceStore::Configuration configuration;
        configuration.snapshot = board(taskCount);
        configuration.clock = [this] { return scheduler.now(); };
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
        view = std::make_unique<app::TaskBoardView>(app::ScreenStores::taskBoard(*store));
        view->resize(1280, 800);
        view->show();
        QCoreApplication::processEvents();
    }
};

// One card moved between Backlog and In Progress, until the board's layouts have run:
// the store's dispatch, the board's refresh from the new columns, and the layout pass.
void BM_BoardMoveToLayout(benchmark::State& state) {
    Board fixture(static_cast<int>(state.range(0)));
    const WorkItemID moved("work.0");
    bool toProgress = true;
    for (auto _ : state) {
        fixture.store->editing().moveItem(moved, toProgress ? WorkLane::inProgress : WorkLane::backlog);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        toProgress = !toProgress;
    }
    if (fixture.store->lastError()) state.SkipWithError(fixture.store->lastError()->c_str());
    state.counters["cards"] = static_cast<double>(fixture.view->cardCount());
}
BENCHMARK(BM_BoardMoveToLayout)->Arg(200)->Arg(2000)->Arg(7800)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of scrolling the Backlog lane of a board whose lanes hold `range(0)` / 3 cards
// each: the view moves by a few lines, the cards coming into view are built, and the
// lane's view is painted, at once.
void BM_LaneScrollFrame(benchmark::State& state) {
    Board fixture(static_cast<int>(state.range(0)));
    auto* lane = fixture.view->findChild<QScrollArea*>("boardLaneScroll.backlog");
    if (lane == nullptr) {
        state.SkipWithError("no Backlog lane");
        return;
    }
    QScrollBar* bar = lane->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() + 48 > bar->maximum() ? 0 : bar->value() + 48);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        lane->viewport()->repaint();
    }
    state.counters["lane_cards"] = static_cast<double>(state.range(0) / 3);
    state.counters["cards_built"] = static_cast<double>(fixture.view->cardCount());
}
BENCHMARK(BM_LaneScrollFrame)->Arg(6000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts of a move, apart: the store's dispatch alone (no board watching), the board's
// refresh from unchanged columns, and the layout pass after a refresh.
void BM_StoreMoveAlone(benchmark::State& state) {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    WorkspaceStore::Configuration configuration;
    configuration.snapshot = board(static_cast<int>(state.range(0)));
    configuration.clock = [&] { return scheduler.now(); };
    WorkspaceStore store(WorkspaceStore::Runtime{queue, scheduler, executor}, std::move(configuration));
    bool toProgress = true;
    for (auto _ : state) {
        store.editing().moveItem(WorkItemID("work.0"), toProgress ? WorkLane::inProgress : WorkLane::backlog);
        toProgress = !toProgress;
    }
}
BENCHMARK(BM_StoreMoveAlone)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BoardColumnsAlone(benchmark::State& state) {
    Board fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(fixture.store->board().boardColumns());
}
BENCHMARK(BM_BoardColumnsAlone)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BoardRefreshAlone(benchmark::State& state) {
    Board fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        fixture.view->refresh();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}
BENCHMARK(BM_BoardRefreshAlone)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The heap one card widget holds, laid out in a parent as the board lays it out.
void BM_CardWidgetMemory(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    WorkItemCardProjection item;
    item.title = "Task of the launch plan";
    item.summary = "What is left to do before the review, and who is waiting on it.";
    double bytesPerCard = 0;
    for (auto _ : state) {
        QWidget parent;
        const auto before = mallinfo2().uordblks;
        std::vector<app::TaskCardView*> cards;
        cards.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            item.id = WorkItemID("work." + std::to_string(i));
            cards.push_back(new app::TaskCardView(item, &parent));
        }
        const auto after = mallinfo2().uordblks;
        bytesPerCard = static_cast<double>(after - before) / count;
    }
    state.counters["bytes_per_card"] = bytesPerCard;
}
BENCHMARK(BM_CardWidgetMemory)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace board_layout_bench
