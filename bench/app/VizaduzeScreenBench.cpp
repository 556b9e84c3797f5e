// The Vizaduze screen over the offscreen platform: one paint of the flow ribbon with 200
// rows of 30 days, a switch of range at 100k events once both ranges are cached, and the
// screen's first show at 100k events (the analytics computed cold).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "SmokeRun.hpp"
#include "app/screens/vizaduze/FlowRibbonCard.hpp"
#include "app/screens/vizaduze/VizaduzeScreen.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/momentum/MomentumStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

namespace dovede::bench {
namespace {

// A project of `events` events over the 60 days before now: 20 people, a task per ten
// events, each moved, blocked by one of the people, unblocked and often completed.
WorkspaceSnapshot project(std::int64_t events) {
    std::vector<WorkspaceEvent> log;
    log.reserve(static_cast<std::size_t>(events));
    std::int64_t count = 0;
    const auto id = [&] { return WorkspaceEventID("event-" + std::to_string(++count)); };
    const auto command = [&] { return WorkspaceCommandID("command-" + std::to_string(count)); };
    const std::int64_t span = 60LL * 86'400;
    const auto at = [&](std::int64_t index) {
        return Instant::fromUnixSeconds(1'780'000'000 - span + index * span / std::max<std::int64_t>(events, 1));
    };
    for (int person = 0; person < 20; ++person) {
        log.push_back(WorkspaceEvent::PersonUpserted{id(), command(), at(0),
                                                     Person{PersonID("person-" + std::to_string(person)),
                                                            "Person " + std::to_string(person), "", {}}});
    }
    std::int64_t task = 0;
    while (static_cast<std::int64_t>(log.size()) < events) {
        const auto index = static_cast<std::int64_t>(log.size());
        const WorkItemID item("task-" + std::to_string(task));
        const PersonID owner("person-" + std::to_string(task % 20));
        WorkItem created;
        created.id = item;
        created.title = "Task " + std::to_string(task);
        created.status = WorkStatus::backlog;
        created.updatedAt = at(index);
        created.affectedPersonIDs = {PersonID("person-" + std::to_string((task + 1) % 20)), owner};
        log.push_back(WorkspaceEvent::WorkItemCreated{id(), command(), at(index), created});
        const std::array steps{0, 1, 2, 3, 4, 5, 6, 7, 8};
        for (int step : steps) {
            const auto stepIndex = static_cast<std::int64_t>(log.size());
            if (stepIndex >= events) break;
            const Instant when = at(stepIndex);
            switch (step) {
            case 0:
            case 4:
            case 7: log.push_back(WorkspaceEvent::ItemMoved{id(), command(), when, item, WorkStatus::inMotion}); break;
            case 1:
            case 5: {
                Blocker blocker;
                blocker.kind = static_cast<BlockerKind>(task % 4);
                blocker.reason = "Waiting";
                blocker.ownerID = owner;
                blocker.waitingSince = when;
                log.push_back(WorkspaceEvent::BlockerUpdated{id(), command(), when, item, blocker});
                break;
            }
            case 2:
            case 6: log.push_back(WorkspaceEvent::BlockerCleared{id(), command(), when, item}); break;
            case 3: log.push_back(WorkspaceEvent::ItemMoved{id(), command(), when, item, WorkStatus::waiting}); break;
            default:
                log.push_back(WorkspaceEvent::ItemMoved{id(), command(), when, item,
                                                        task % 3 == 0 ? WorkStatus::inMotion : WorkStatus::complete});
                break;
            }
        }
        ++task;
    }
    return WorkspaceReducer::replay(std::move(log));
}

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
    app::FlowRibbonCard card({"Flow lines", "Each line is one of your tasks, day by day.",
                              ribbonRows(static_cast<int>(state.range(0))), MomentumTimeRange::oneMonth,
                              {{}, std::string("May 1"), std::string("May 30")}, std::nullopt, true},
                             nullptr);
    card.resize(980, card.sizeHint().height());
    card.resize(980, card.heightForWidth(980) > 0 ? card.heightForWidth(980) : card.sizeHint().height());
    QPixmap target(card.size());
    card.render(&target);
    for (auto _ : state) {
        card.render(&target);
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(BM_RibbonPaint)->Arg(sized(200, 20))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RangeSwitchCached(benchmark::State& state) {
    ShownStore shown(project(state.range(0)));
    app::VizaduzeScreen screen(app::ScreenStores::vizaduze(*shown.store));
    screen.resize(1100, 900);
    screen.show();
    QApplication::processEvents();
    screen.chooseRange(MomentumTimeRange::oneMonth);
    screen.chooseRange(MomentumTimeRange::sevenDays);
    QApplication::processEvents();
    bool month = false;
    for (auto _ : state) {
        month = !month;
        screen.chooseRange(month ? MomentumTimeRange::oneMonth : MomentumTimeRange::sevenDays);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RangeSwitchCached)->Arg(sized(100'000, 500))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstShow(benchmark::State& state) {
    const WorkspaceSnapshot snapshot = project(state.range(0));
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
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstShow)->Arg(sized(100'000, 500))->Iterations(counted(5))->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace dovede::bench

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
