// The real window over the offscreen platform on the scripted session scaled to 1k, 50k and
// 100k events: from launch (the store made, the window shown, the account's data read on the
// background executor as a sign-in does) to the board laid out, the memory the process then
// holds, and one click on a card selecting another task; and a signed-out start of the whole
// application over a local project of that size, until its window appears.
//
// Run one size per process for its memory figures (the peak is the process's):
//   WindowLaunchBench --benchmark_filter='/100000'

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>

#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ProcessMemory.hpp"
#include "ScaledLogs.hpp"
#include "app/platform/QtBackgroundExecutor.hpp"
#include "app/platform/QtMainQueue.hpp"
#include "app/platform/QtScheduler.hpp"
#include "app/shell/ApplicationLaunch.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/kit/TaskCardView.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "core/storage/projects/JSONWorkspaceProjectCatalogStore.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/account/AuthRefreshTokenStoring.hpp"
#include "core/stores/AuthSessionProvider.hpp"
#include "core/support/concurrency/TaskScope.hpp"

// Named after the file, so the smoke build's joint program compiles the benchmarks in one batch.
namespace window_launch_bench {
namespace {

using namespace dovede;
using Clock = std::chrono::steady_clock;

bench::ScaledLogs& logs() {
    static bench::ScaledLogs instance("window-launch");
    return instance;
}

// An account's data folder whose one project (not an introduction) holds the scaled log.
std::filesystem::path accountFolder(std::int64_t events) {
    const auto folder = logs().folder() / ("account-" + std::to_string(events));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const WorkspaceRuntimePaths paths(folder);
    std::filesystem::copy_file(logs().log(events), paths.eventLogURL);
    const Instant at = Instant::fromReferenceSeconds(801144000);
    const ProjectID project("project.momentum");
    const WorkspaceProjectCatalog catalog{
        {WorkspaceProject{project, "Launch plan", at, at, at, std::nullopt, std::nullopt, std::nullopt}}, project};
    if (!JSONWorkspaceProjectCatalogStore(paths.projectCatalogURL).save(catalog)) {
        throw std::runtime_error("the catalog could not be written");
    }
    return folder;
}

AuthSession benchSession() {
    AuthSession session;
    session.user.id = *UUID::parse("00000000-0000-0000-0000-00000000000a");
    session.user.email = "ann@example.com";
    session.tokens.accessToken = "access";
    return session;
}

// The application's wiring without a sign-in screen: the platform's queue, scheduler and
// thread pool, one store over the account folder, and the main window.
struct Launch {
    app::QtMainQueue queue;
    app::QtScheduler scheduler;
    app::QtBackgroundExecutor executor;
    AppUpdateController updates{
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
    QuitDeferral quitDeferral{scheduler};
    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<app::MainWindow> window;
    bool loaded = false;

    explicit Launch(const std::filesystem::path& folder) {
        WorkspaceStore::Configuration configuration;
        configuration.runtimePathsResolver =
            [folder](const std::string&) -> std::expected<WorkspaceRuntimePaths, PlatformFileError> {
            return WorkspaceRuntimePaths(folder);
        };
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
        window = std::make_unique<app::MainWindow>(app::MainWindow::Services{*store, updates, quitDeferral, [] {}});
        window->show();
        store->tasks().start(store->loadWorkspaceInBackground(benchSession(), "", {}), [this] { loaded = true; });
        while (!loaded) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }

    app::TaskBoardView* board() const { return window->findChild<app::TaskBoardView*>(); }
};

void BM_WindowLaunchToBoard(benchmark::State& state) {
    const std::int64_t events = state.range(0);
    std::size_t cards = 0;
    double rss = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = accountFolder(events);
        state.ResumeTiming();
        {
            Launch launch(folder);
            state.PauseTiming();
            if (launch.store->lastError()) state.SkipWithError(launch.store->lastError()->c_str());
            auto* board = launch.board();
            if (board == nullptr || board->cardCount() == 0) state.SkipWithError("no board was laid out");
            cards = board != nullptr ? board->cardCount() : 0;
            rss = bench::statusMiB("VmRSS");
        }
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["tasks_on_board"] = static_cast<double>(cards);
    state.counters["rss_after_MiB"] = rss;
    state.counters["peak_MiB"] = bench::statusMiB("VmHWM");
}
BENCHMARK(BM_WindowLaunchToBoard)
    ->Arg(1'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One click on a card of the laid-out board selecting its task, until the events it posts
// (the board, the inspector) have run.
void BM_WindowClickSelectsCard(benchmark::State& state) {
    const std::int64_t events = state.range(0);
    Launch launch(accountFolder(events));
    auto* board = launch.board();
    if (board == nullptr) {
        state.SkipWithError("no board");
        return;
    }
    // The cards' entrances play out on the real clock first.
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Two cards on screen, clicked in turn.
    std::vector<app::TaskCardView*> shown;
    for (auto* card : board->findChildren<app::TaskCardView*>()) {
        if (card->isVisible()) shown.push_back(card);
        if (shown.size() == 2) break;
    }
    if (shown.size() < 2) {
        state.SkipWithError("fewer than two cards in view");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        QTest::mouseClick(shown[next], Qt::LeftButton, {}, QPoint(20, 12));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        next = 1 - next;
    }
    state.counters["tasks_on_board"] = static_cast<double>(board->cardCount());
}
BENCHMARK(BM_WindowClickSelectsCard)->Arg(1'000)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A key store that holds no token: every launch starts signed out.
class EmptyKeyStore final : public AuthRefreshTokenStoring {
public:
    std::expected<std::optional<std::string>, AuthError> loadRefreshToken() override { return std::nullopt; }
    std::expected<void, AuthError> saveRefreshToken(std::string) override { return {}; }
    std::expected<void, AuthError> deleteRefreshToken() override { return {}; }
};

// The application started signed out, as `main` starts it, over a user data folder whose
// one local project holds the scaled log: from the launch's start until its window is shown
// and has painted (the iteration's time), and until the project's tasks are in the store
// (`log_in_ms`), whether they were read before the window or behind it.
void BM_SignedOutLaunchToWindow(benchmark::State& state) {
    const std::int64_t events = state.range(0);
    const auto home = logs().folder() / ("signed-out-" + std::to_string(events));
    std::filesystem::remove_all(home);
    const auto data = home / "data";
    std::filesystem::create_directories(data);
    std::filesystem::rename(accountFolder(events), data / "Dovede");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / "config").string()));
    double logIn = 0;
    for (auto _ : state) {
        const auto started = Clock::now();
        app::ApplicationLaunch launch({std::make_shared<EmptyKeyStore>(), {}, false, [] {}, false});
        launch.start();
        QCoreApplication::processEvents();
        const auto shown = Clock::now();
        while (launch.store().snapshot().workItems.empty()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        const auto loaded = Clock::now();
        if (!launch.window().isVisible()) state.SkipWithError("the window was not shown");
        state.SetIterationTime(std::chrono::duration<double>(shown - started).count());
        logIn = std::chrono::duration<double, std::milli>(loaded - started).count();
    }
    state.counters["log_in_ms"] = logIn;
}
BENCHMARK(BM_SignedOutLaunchToWindow)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace window_launch_bench
