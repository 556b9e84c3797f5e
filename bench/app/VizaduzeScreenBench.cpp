// The Vizaduze screen over the offscreen platform: one screen-sized paint of a flow ribbon
// of 200 rows of 30 days scrolled to its middle (only the rows in view are painted), a
// switch of range at 100k events once both ranges are cached, and the screen's first show
// at 100k events (the analytics computed cold).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "MomentumBenchProject.hpp"
#include "SmokeRun.hpp"
#include "app/screens/vizaduze/FlowRibbonCard.hpp"
#include "app/screens/vizaduze/VizaduzeScreen.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

namespace dovede::bench::vizaduze_screen_bench {
namespace {

// Wires a store to a queue, scheduler and executor that it owns together. Members are destroyed in
// reverse order, so the store goes first, while the three it was built on still exist. The clock
// lambda holds `this`, so an instance must stay at the address where it was built.
struct ShownStore {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;

    explicit ShownStore(WorkspaceSnapshot snapshot) {
        WorkspaceStore::Configuration configuration;
        configuration.snapshot = std::move(snapshot);
        configuration.clock = [this] { return scheduler.now(); };
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
        // Pins the projections to a fixed instant, so the figures do not depend on the day the
        // benchmark is run.
        store->setProjectionNow(Instant::fromUnixSeconds(std::int64_t{1'780'000'000}));
    }
};

// 200 rows of 30 days: every fourth stalled with an annotation and a release note.
std::vector<TaskFlowRow> ribbonRows(int count) {
    std::vector<TaskFlowRow> rows;
    constexpr std::array states{TaskFlowDayState::notStarted, TaskFlowDayState::moving, TaskFlowDayState::stalled,
                                TaskFlowDayState::complete};
    for (int index = 0; index < count; ++index) {
        TaskFlowRow row;
        row.id = WorkItemID("task-" + std::to_string(index));
        row.title = "Task " + std::to_string(index) + " of the launch plan with a longer title";
        row.downstreamCount = index % 3;
        for (int day = 0; day < 30; ++day) {
            const Instant date = Instant::fromUnixSeconds(std::int64_t{1'780'000'000} + day * 86'400);
            // Each state lasts five days and each row starts one state after the row above. Row 0
            // is notStarted on days 0 to 4, moving on 5 to 9, stalled on 10 to 14, complete on 15
            // to 19, then notStarted and moving again; row 1 starts at moving.
            row.cells.push_back({date, date, states[static_cast<std::size_t>((index + day / 5) % 4)]});
        }
        if (index % 4 == 0) {
            TaskFlowStall stall;
            stall.annotation = "Stalled Friday \u2014 review with Marcus \u00b7 3 days";
            stall.releaseNote = "Design sync tomorrow";
            row.stall = stall;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void BM_RibbonPaint(benchmark::State& state) {
    QScrollArea scroll;
    scroll.setWidgetResizable(true);
    scroll.resize(1100, 820);
    // The scroll area takes ownership in setWidget, so the card needs no parent here and no
    // delete.
    auto* card = new app::FlowRibbonCard({"Flow lines", "Each line is one of your tasks, day by day.",
                                          ribbonRows(static_cast<int>(state.range(0))), MomentumTimeRange::oneMonth,
                                          {{}, std::string("May 1"), std::string("May 30")}, std::nullopt, true},
                                         nullptr);
    scroll.setWidget(card);
    scroll.show();
    // The scroll bar's range follows from the layout, so events run before its maximum is read;
    // half of a range not yet set would leave the view at the top.
    QApplication::processEvents();
    scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    QPixmap target(scroll.viewport()->size());
    // One paint before the loop keeps first-time work out of the timed ones.
    scroll.viewport()->render(&target);
    for (auto _ : state) {
        scroll.viewport()->render(&target);
        benchmark::DoNotOptimize(target);
    }
    state.counters["card_height"] = card->height();
}
BENCHMARK(BM_RibbonPaint)->Arg(sized(200, 20))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RangeSwitchCached(benchmark::State& state) {
    ShownStore shown(momentumProject(state.range(0)));
    app::VizaduzeScreen screen(app::ScreenStores::vizaduze(*shown.store));
    screen.resize(1100, 900);
    screen.show();
    QApplication::processEvents();
    screen.chooseRange(MomentumTimeRange::oneMonth);
    // Both ranges are visited before timing, and the last one matches `month == false`. The first
    // timed pass therefore goes to oneMonth, and every pass is a real switch.
    screen.chooseRange(MomentumTimeRange::sevenDays);
    QApplication::processEvents();
    bool month = false;
    for (auto _ : state) {
        month = !month;
        screen.chooseRange(month ? MomentumTimeRange::oneMonth : MomentumTimeRange::sevenDays);
        // Runs inside the timing, so updates the switch posts to the event loop count towards it.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RangeSwitchCached)->Arg(sized(100'000, 500))->Unit(benchmark::kMillisecond)->UseRealTime();

// The snapshot is made once, but each pass gets a new store, so nothing one pass computed is there
// for the next.
void BM_FirstShow(benchmark::State& state) {
    const WorkspaceSnapshot snapshot = momentumProject(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownStore>(snapshot);
        state.ResumeTiming();
        {
            app::VizaduzeScreen screen(app::ScreenStores::vizaduze(*shown->store));
            screen.resize(1100, 900);
            screen.show();
            QApplication::processEvents();
        }
        state.PauseTiming();
        shown.reset();
        // The timer has to be running again when the next pass begins, since that pass starts by
        // pausing it.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstShow)->Arg(sized(100'000, 500))->Iterations(counted(5))->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace dovede::bench::vizaduze_screen_bench
