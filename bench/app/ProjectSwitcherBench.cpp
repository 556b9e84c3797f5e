// The project switcher over the offscreen platform with 2,000 switchable projects and
// 2,000 bindings: opening the overlay to its first paint (goal under 100 ms), and one
// arrow key to the selection painted again, the changed cards alone (goal under 16 ms). Reduced motion: no
// entry animation stands between the overlay and its paint.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/switcher/ProjectSwitcherView.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

// Named after the file, so the smoke build's joint program compiles the benchmarks in one batch.
namespace project_switcher_bench {
namespace {

using namespace dovede;

// Builds a fixed id from two numbers: kind fills the first group and n the last, so numbered(2, 7)
// is 00000002-0000-4000-8000-000000000007. The parse result is dereferenced unchecked, so kind
// must be from 0 to 99999999 and n not negative, or the groups lose their width.
UUID numbered(int kind, int n) {
    // 36 characters of id and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%08d-0000-4000-8000-%012d", kind, n);
    return *UUID::parse(text);
}

// Members are destroyed in reverse order, so host and then store go before the queue, scheduler
// and executor that the store was built on. A view from open() is tied to both host and store, so
// it must be destroyed before the fixture; both benchmarks declare it later for that.
struct Fixture {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;
    QWidget host;

    explicit Fixture(int count) {
        WorkspaceStore::Configuration configuration;
        // The clock captures this, so the fixture must stay at one address for as long as the
        // store lives.
        configuration.clock = [this] { return scheduler.now(); };
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
        const Instant now = store->projectionNow();
        std::vector<WorkspaceProject> projects;
        std::vector<SharedWorkspaceProjectBinding> bindings;
        for (int n = 0; n < count; ++n) {
            // The last date falls one hour further back with each n: project.0 has now,
            // project.1999 lies 1,999 hours, about 83 days, earlier. No two projects share it.
            projects.push_back(WorkspaceProject{ProjectID("project." + std::to_string(n)), "Project " + std::to_string(n),
                                                now, now, now.addingSeconds(-3600.0 * n)});
            // Even numbers are bound to a project of the local list, odd ones to an id that list
            // lacks. With 2,000 bindings, 1,000 match a local project and 1,000 do not.
            const std::string local = n % 2 == 0 ? "project." + std::to_string(n) : "elsewhere." + std::to_string(n);
            bindings.emplace_back(ProjectID(local), numbered(1, n), numbered(2, n), "Workspace " + std::to_string(n),
                                  "Project", SharedWorkspaceRole::member, 0, ProjectBoardMode::collective);
        }
        store->setProjects(std::move(projects));
        // Comes after setProjects, so the id names a project already in the store; this needs a
        // count of at least 1.
        store->setActiveProjectID(ProjectID("project.0"));
        store->setSharedProjectBindings(std::move(bindings));
        // Work the setters left on the manual queue is run here, before any timing starts.
        queue.runUntilIdle();
        host.resize(1280, 820);
        host.show();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<app::ProjectSwitcherView> open() {
        return std::make_unique<app::ProjectSwitcherView>(app::ScreenStores::projectSwitcher(*store, true),
                                                          app::ProjectSwitcherView::Actions{}, &host);
    }
};

void BM_SwitcherOpenToFirstPaint(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    std::size_t cards = 0;
    for (auto _ : state) {
        auto view = fixture.open();
        view->show();
        view->repaint();
        // Taking the view down stays outside the measure. The card count is read first, since the
        // view is gone after the reset.
        state.PauseTiming();
        cards = view->cards().size();
        view.reset();
        // Deferred deletions are sent by name because processEvents, called outside a running
        // event loop, leaves them waiting; they would otherwise pile up over the iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_SwitcherOpenToFirstPaint)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SwitcherArrowToRepaint(benchmark::State& state) {
    Fixture fixture(static_cast<int>(state.range(0)));
    auto view = fixture.open();
    view->show();
    // The opening and its pending events are dealt with before the loop, so the first key is not
    // charged for them.
    QCoreApplication::processEvents();
    // Right and left alternate, so the presses cancel out in pairs instead of walking further
    // along the cards with each iteration.
    bool right = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &press);
        // What changed is painted, as the window's next frame would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        right = !right;
    }
}
BENCHMARK(BM_SwitcherArrowToRepaint)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace project_switcher_bench
