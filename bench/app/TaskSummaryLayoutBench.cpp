// A task whose summary is one long line, in the inspector column beside the board as a
// person meets it: the task is selected and the column shows and paints it, the window is
// resized, a key is pressed in the summary. The summary is at the limit (65,536 bytes) on
// one line, without a space or with words; and a teammate's 200,000 characters from before
// the limit, which still shows. Over the offscreen platform. Figures in bench/README.md.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/platform/FileChooser.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/models/attachments/AttachmentContentTypeResolving.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

// Named after the file, so the smoke build's joint program compiles the benchmarks in one batch.
namespace task_summary_layout_bench {
namespace {

using namespace dovede;

const ProjectID projectID("project.bench");
const WorkItemID shortTask{"work.short"};
const WorkItemID longTask{"work.long"};

class NoFiles final : public app::FileChooser {
public:
    void choose(QWidget*, bool, const QStringList&, std::function<void(const QStringList&)>) override {}
};

struct NoContentTypes final : AttachmentContentTypeResolving {
    std::optional<UniformType> contentTypeOfFile(const std::string&) const override { return std::nullopt; }
    std::optional<UniformType> contentTypeForExtension(std::string_view) const override { return std::nullopt; }
};

// `length` characters on one line: letters only, or words of seven letters and a space.
std::string oneLine(std::int64_t length, bool words) {
    std::string line(static_cast<std::size_t>(length), 'a');
    if (words) {
        for (std::size_t at = 7; at < line.size(); at += 8) line[at] = ' ';
    }
    return line;
}

// The column beside the board, 360 by 900, in a local project of two tasks: a short one
// and the one with the long summary.
struct Inspector {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    app::TaskInspectorBinding* binding = nullptr;

    Inspector(std::int64_t length, bool words) {
        WorkspaceStore::Configuration configuration;
        const Instant at = scheduler.now();
        WorkspaceSnapshot snapshot;
        for (const auto& [id, title, summary] :
             {std::tuple{shortTask, "Short", std::string("A line.")}, std::tuple{longTask, "Long", oneLine(length, words)}}) {
            WorkItem item;
            item.id = id;
            item.title = title;
            item.summary = summary;
            item.updatedAt = at;
            snapshot.workItems[id] = item;
        }
        configuration.snapshot = snapshot;
        configuration.clock = [this] { return scheduler.now(); };
        configuration.projectCatalog = WorkspaceProjectCatalog{
            {WorkspaceProject{projectID, "Bench", at, at, at, std::nullopt, std::nullopt, std::nullopt}}, projectID};
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
        binding = new app::TaskInspectorBinding(
            {app::ScreenStores::taskInspector(*store), queue, scheduler, std::make_shared<NoFiles>(),
             std::make_shared<NoContentTypes>()},
            window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(binding->column());
        window->resize(360, 900);
        window->show();
        select(shortTask);
    }

    void settle() {
        queue.runUntilIdle();
        QCoreApplication::processEvents();
    }

    // Selected, shown and painted.
    void select(const WorkItemID& id) {
        store->selection().selectItem(id);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        binding->column()->repaint();
    }

    app::PiecedPlainTextEdit* summary() const { return binding->column()->content()->form()->summaryEditor()->editor(); }
    bool showsLongSummary() const { return summary()->isVisible() && summary()->text().size() > 1'000; }
};

void key(QWidget* target, int code, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// A summary at the bound, unbroken and in words, and a teammate's one past it, unbroken.
void longSummaries(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"chars", "words"})
        ->Args({65'536, 0})
        ->Args({65'536, 1})
        ->Args({200'000, 0})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// From the short task to the long one: the inspector shows and paints the long summary.
void BM_SelectTaskWithLongSummary(benchmark::State& state) {
    Inspector inspector(state.range(0), state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        inspector.select(shortTask);
        state.ResumeTiming();
        inspector.select(longTask);
    }
    if (!inspector.showsLongSummary()) state.SkipWithError("the long summary is not shown");
}
BENCHMARK(BM_SelectTaskWithLongSummary)->Apply(longSummaries);

// The window between two widths, laid out and painted, the long summary shown.
void BM_ResizeWithLongSummary(benchmark::State& state) {
    Inspector inspector(state.range(0), state.range(1) != 0);
    inspector.select(longTask);
    int step = 0;
    for (auto _ : state) {
        inspector.window->resize(++step % 2 == 0 ? 360 : 420, 900);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        inspector.window->repaint();
    }
    if (!inspector.showsLongSummary()) state.SkipWithError("the long summary is not shown");
}
BENCHMARK(BM_ResizeWithLongSummary)->Apply(longSummaries);

// In the middle of a full summary, Backspace and a letter in turn (a full summary takes no
// letter until one goes), each taken by the controller and painted.
void BM_KeystrokeInFullSummary(benchmark::State& state) {
    Inspector inspector(state.range(0), state.range(1) != 0);
    inspector.select(longTask);
    app::PiecedPlainTextEdit* summary = inspector.summary();
    summary->setFocus();
    QTextCursor middle = summary->textCursor();
    middle.setPosition(summary->document()->characterCount() / 2);
    summary->setTextCursor(middle);
    int step = 0;
    for (auto _ : state) {
        if (++step % 2 == 1) {
            key(summary, Qt::Key_Backspace, QString());
        } else {
            key(summary, Qt::Key_A, QStringLiteral("a"));
        }
        inspector.queue.runUntilIdle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        inspector.binding->column()->repaint();
    }
    if (summary->text().toUtf8().size() < state.range(0) - 1) state.SkipWithError("the keys did not reach the summary");
}
BENCHMARK(BM_KeystrokeInFullSummary)
    ->ArgNames({"chars", "words"})
    ->Args({65'536, 0})
    ->Args({65'536, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace task_summary_layout_bench
