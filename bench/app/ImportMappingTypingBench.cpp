// A keystroke in a destination's project name on the import mapping of 25 Todoist exports
// holding 10,000 tasks together, as a person feels it: the key reaches the card's name
// field, the edited draft goes to the session (whose new analysis is handed to a worker,
// not run on the main thread), the pane shows the new state and the Settings section that
// holds it (its scroll area showing the edited card) is repainted whole, over the offscreen
// platform. Goal: under 16 ms. Figures in bench/README.md.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <vector>

#include "app/screens/importing/ImportDestinationCard.hpp"
#include "app/screens/importing/ImportMappingView.hpp"
#include "app/screens/importing/ImportPane.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/importing/ImportsStore.hpp"
#include "core/support/concurrency/ManualBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "SmokeRun.hpp"

// Named after the file, so the smoke build's joint program compiles the benchmarks in one batch.
namespace import_mapping_typing_bench {
namespace {

using namespace dovede;

void key(QWidget* target, int code, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

void BM_ImportMappingNameKeystrokeToRepaint(benchmark::State& state) {
    const auto destinations = static_cast<int>(state.range(0));
    const auto tasksEach = static_cast<int>(state.range(1));
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    ManualBackgroundExecutor worker;
    WorkspaceStore::Configuration configuration;
    configuration.clock = [&scheduler] { return scheduler.now(); };
    WorkspaceStore store(WorkspaceStore::Runtime{queue, scheduler, worker}, std::move(configuration));
    // The pane as the Settings section shows it, in its scroll area.
    app::ImportPane* shown = nullptr;
    app::SettingsScreen settings({{DovedeSettingsTab::import, [&](QWidget* holder) {
                                       shown = new app::ImportPane(
                                           app::ImportPaneStores{WorkspaceStoreNotifications(store), store.imports(),
                                                                 [] { return std::vector<SharedTeam>{}; }, worker, queue,
                                                                 scheduler, nullptr, {}},
                                           holder);
                                       return shown;
                                   }}});
    settings.openTab(DovedeSettingsTab::import);
    settings.resize(1000, 900);
    settings.show();
    if (shown == nullptr) {
        state.SkipWithError("the Import tab has no pane");
        return;
    }
    app::ImportPane& pane = *shown;
    const auto settle = [&] {
        while (worker.runAll() + queue.runUntilIdle() > 0) {
        }
        QCoreApplication::processEvents();
    };

    // One export per destination, each with a few sections.
    QTemporaryDir folder;
    QStringList paths;
    for (int d = 0; d < destinations; ++d) {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("Project %1.csv").arg(d));
        std::ofstream file(path.toStdString(), std::ios::binary);
        file << "TYPE,CONTENT,DESCRIPTION\n";
        for (int t = 0; t < tasksEach; ++t) {
            if (t % 100 == 0) file << "section,Stage " << t / 100 << "\n";
            file << "task,Task " << t << " of project " << d << ",Notes for task " << t << "\n";
        }
        paths << path;
    }
    pane.setPendingSource(ImportSourceChoice::todoist);
    pane.select(paths);
    settle();
    auto* card = pane.mapping()->destinationCard(static_cast<std::size_t>(destinations / 2));
    if (!store.imports().importSessionState().is<ImportSessionState::Mapping>() || card == nullptr) {
        state.SkipWithError("the mapping is not shown");
        return;
    }
    QLineEdit* name = card->nameField();
    if (auto* scroll = settings.findChild<QScrollArea*>()) scroll->ensureWidgetVisible(name);
    QCoreApplication::processEvents();
    if (name->visibleRegion().isEmpty()) {
        state.SkipWithError("the edited card is not in view");
        return;
    }
    name->setFocus();
    name->end(false);
    bool adds = true;
    for (auto _ : state) {
        if (adds) {
            key(name, Qt::Key_A, QStringLiteral("a"));
        } else {
            key(name, Qt::Key_Backspace, QString());
        }
        adds = !adds;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        settings.repaint();
        // The analysis lands outside the measure, as it does while the person reads.
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
    state.counters["destinations"] = destinations;
    state.counters["tasks"] = destinations * tasksEach;
    if (pane.mapping()->destinationCardCount() != static_cast<std::size_t>(destinations))
        state.SkipWithError("the cards did not stay");
}
BENCHMARK(BM_ImportMappingNameKeystrokeToRepaint)
    ->Args({dovede::bench::sized(25, 2), dovede::bench::sized(400, 5)})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace import_mapping_typing_bench
