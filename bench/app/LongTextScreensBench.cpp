// The screens that show texts people wrote, each with one text of 250,000 bytes on one line
// (a blocker's reason, a meeting's title, an assumption's title, a text file's line, an
// agent task's title, a project's name), over the offscreen platform: opening the screen
// until it is laid out and painted, selecting the row that holds the text, a resize and a
// keystroke. A frame is 16 ms; opening or selecting should take under 100 ms. Varid Ez's
// resize is also measured with no long text, to tell what the long one adds. Then stored
// histories written before the bounds (`History`): 10 MB texts, or every text of every kind
// long, under 250 ms and 100 ms a step, the process's peak under three times the texts it
// holds. Then the hand-back banner with long hand-backs (five of 66 KB, one of 1 MiB read
// from a kept file) and the read-only inspector selecting a teammate's task blocked with a
// 10 MB reason. Figures in bench/README.md.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "AgentBoardBenchProject.hpp"
#include "ProcessMemory.hpp"
#include "SmokeRun.hpp"
#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/kit/notices/SharedEditHandBackBanner.hpp"
#include "app/kit/text/PiecedPlainTextEdit.hpp"
#include "app/platform/FileChooser.hpp"
#include "app/screens/headsup/HeadsUpCard.hpp"
#include "app/screens/headsup/HeadsUpDecisionSection.hpp"
#include "app/screens/headsup/HeadsUpInspector.hpp"
#include "app/screens/headsup/HeadsUpView.hpp"
#include "app/screens/agents/AgentLaneView.hpp"
#include "app/screens/agents/AgentTaskBoardView.hpp"
#include "app/screens/switcher/ProjectSwitcherView.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/screens/tasks/inspector/AttachmentPreviewSheet.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/screens/vizaduze/MeetingsView.hpp"
#include "app/screens/vizaduze/VizaduzeScreen.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/models/attachments/AttachmentContentTypeResolving.hpp"
#include "core/projections/sync/SharedEditHandBackPresentation.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/storage/sharededits/KeptSharedEditsStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "support/SharedStoreFixture.hpp"
#include "support/StoreTestSupport.hpp"

// Named after the file, so the smoke build's joint program compiles the benchmarks in one batch.
namespace long_text_screens_bench {
namespace {

using namespace dovede;
using bench::counted;

constexpr std::size_t longBytes = 250'000;

// One line of words, with a few letters of two and three bytes, `bytes` long.
std::string longLine(std::size_t bytes = longBytes) {
    const std::string words = "Waiting on the vendor\xE2\x80\x99s signed contract and the caf\xC3\xA9 lease review ";
    std::string line;
    line.reserve(bytes);
    while (line.size() + words.size() <= bytes) line += words;
    line.append(bytes - line.size(), 'x');
    return line;
}

// `none` is the sample as it is: every text short. `taskTitle` is the agents board's.
enum class Long { none, blockerReason, meetingTitle, assumptionTitle, taskTitle };

// A stored history written before the bounds. `huge`: every blocker's reason, every
// meeting's title, one assumption's title and one comment of 10,000,000 bytes each.
// `everyKind`: every text of every kind people write, 250,000 bytes each at once (every
// task's title and summary, blocker's reason, meeting's title and notes, assumption's
// title and description, comment and challenge). The smoke step holds 300,000 bytes
// where `huge` holds 10 MB.
enum class History { huge, everyKind };

std::size_t historyBytes(History which) {
    return which == History::huge ? static_cast<std::size_t>(bench::sized(10'000'000, 300'000)) : longBytes;
}

class NoFiles final : public app::FileChooser {
public:
    void choose(QWidget*, bool, const QStringList&, std::function<void(const QStringList&)>) override {}
};

struct NoContentTypes final : AttachmentContentTypeResolving {
    std::optional<UniformType> contentTypeOfFile(const std::string&) const override { return std::nullopt; }
    std::optional<UniformType> contentTypeForExtension(std::string_view) const override { return std::nullopt; }
};

// The sample workspace in memory with one text made long.
struct Sample {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;
    // The blocked task, or the task the long assumption is linked to.
    WorkItemID longItem;
    std::optional<MeetingID> longMeeting;
    std::optional<AssumptionID> longAssumption;

    // The long texts the history holds, in bytes; a short task whose title `edit` changes.
    std::size_t textBytes = 0;
    WorkItemID shortItem;
    int edits = 0;

    explicit Sample(Long which) {
        WorkspaceSnapshot snapshot = SampleWorkspaceFactory::makeSnapshot(SampleWorkspaceFactory::referenceNow);
        const std::string line = longLine();
        const std::optional<PersonID> viewer = make(snapshot)->access().viewerPersonID();
        Assumption assumption = benchAssumption(snapshot, viewer);
        switch (which) {
            case Long::none:
            case Long::taskTitle:
                break;
            case Long::blockerReason: {
                // The first blocker, waiting on the viewer.
                longItem = snapshot.blockers.begin()->first;
                snapshot.blockers.at(longItem).reason = line;
                snapshot.blockers.at(longItem).ownerID = viewer;
                break;
            }
            case Long::meetingTitle:
                snapshot.meetings.begin()->second.title = line;
                longMeeting = snapshot.meetings.begin()->first;
                break;
            case Long::assumptionTitle:
                assumption.title = line;
                longAssumption = assumption.id;
                longItem = assumption.linkedWorkItemIDs.front();
                break;
        }
        snapshot.assumptions.emplace(assumption.id, std::move(assumption));
        store = make(std::move(snapshot));
    }

    // The first blocker waits on the viewer, so Varid Ez lists it and the board shows it.
    explicit Sample(History which) {
        WorkspaceSnapshot snapshot = SampleWorkspaceFactory::makeSnapshot(SampleWorkspaceFactory::referenceNow);
        const std::string line = longLine(historyBytes(which));
        const std::optional<PersonID> viewer = make(snapshot)->access().viewerPersonID();
        Assumption assumption = benchAssumption(snapshot, viewer);
        const auto held = [&](auto& text) {
            text = line;
            textBytes += line.size();
        };
        longItem = snapshot.blockers.begin()->first;
        snapshot.blockers.at(longItem).ownerID = viewer;
        for (auto& [id, blocker] : snapshot.blockers) held(blocker.reason);
        for (auto& [id, meeting] : snapshot.meetings) held(meeting.title);
        held(assumption.title);
        longAssumption = assumption.id;
        if (which == History::everyKind) {
            held(assumption.description);
            for (auto& [id, item] : snapshot.workItems) {
                held(item.title);
                held(item.summary);
            }
            for (auto& [id, meeting] : snapshot.meetings) held(meeting.summary);
            for (auto& [id, other] : snapshot.assumptions) {
                held(other.title);
                held(other.description);
            }
            for (auto& event : snapshot.eventHistory) {
                if (auto* commented = std::get_if<WorkspaceEvent::AssumptionCommented>(&event.value)) {
                    held(commented->comment);
                } else if (auto* challenged = std::get_if<WorkspaceEvent::AssumptionChallenged>(&event.value)) {
                    held(challenged->reason);
                }
            }
        }
        std::string comment;
        held(comment);
        snapshot.eventHistory.push_back(WorkspaceEvent::AssumptionCommented{
            WorkspaceEventID("event.bench.comment"), WorkspaceCommandID("command.bench.comment"),
            assumption.createdAt.addingSeconds(60.0), assumption.id, ThreadEntryID("thread.bench"), viewer,
            std::move(comment)});
        for (const auto& [id, item] : snapshot.workItems) {
            if (!snapshot.blockers.contains(id)) shortItem = id;
        }
        snapshot.assumptions.emplace(assumption.id, std::move(assumption));
        store = make(std::move(snapshot));
    }

    // A teammate's assumption that tags the viewer, linked to one task: the viewer's
    // heads-up lists it beside the blocker.
    static Assumption benchAssumption(const WorkspaceSnapshot& snapshot, const std::optional<PersonID>& viewer) {
        std::optional<PersonID> teammate;
        for (const auto& [id, person] : snapshot.people) {
            if (id != viewer) teammate = id;
        }
        Assumption assumption;
        assumption.id = AssumptionID("assumption.bench");
        assumption.title = "The retailer keeps the 12th";
        assumption.createdBy = teammate;
        assumption.createdAt = SampleWorkspaceFactory::referenceNow.addingSeconds(-86'400.0);
        if (viewer) assumption.affectedPersonIDs = {*viewer};
        // The last task in the map's order, so that the first blocker is another's.
        for (const auto& [id, item] : snapshot.workItems) assumption.linkedWorkItemIDs = {id};
        return assumption;
    }

    // One edit through the store: a short task renamed, as a refresh from elsewhere.
    bool edit() {
        const auto before = store->snapshot().eventHistory.size();
        store->dispatch(WorkspaceCommand::UpdateWorkItemText{
            WorkspaceCommandID("command.bench.edit." + std::to_string(++edits)), shortItem,
            "Renamed " + std::to_string(edits), ""});
        return store->snapshot().eventHistory.size() == before + 1;
    }

    std::unique_ptr<WorkspaceStore> make(WorkspaceSnapshot snapshot) {
        WorkspaceStore::Configuration configuration;
        configuration.snapshot = std::move(snapshot);
        configuration.clock = [this] { return scheduler.now(); };
        auto made = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                     std::move(configuration));
        made->setProjectionNow(SampleWorkspaceFactory::referenceNow);
        return made;
    }

    void settle() {
        queue.runUntilIdle();
        QCoreApplication::processEvents();
    }
};

void key(QWidget* target, int code, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// Laid out and painted, as the first frame after a change.
void frame(QWidget& window) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.repaint();
}

// The process's peak memory from its making on (the sample's making included), beside the
// long texts a stored history holds; nothing for the samples of one long text.
class PeakFrom {
public:
    PeakFrom() : residentBefore_(bench::statusMiB("VmRSS")) { bench::resetPeak(); }

    void report(benchmark::State& state, std::size_t textBytes) const {
        if (textBytes == 0) return;
        constexpr double mebibyte = 1024.0 * 1024.0;
        state.counters["texts_MiB"] = static_cast<double>(textBytes) / mebibyte;
        state.counters["rss_before_MiB"] = residentBefore_;
        state.counters["peak_MiB"] = bench::statusMiB("VmHWM");
    }

private:
    double residentBefore_;
};

// The screen made, shown at 1100 × 800, laid out and painted; the screen's own views are
// dropped outside the measure.
template <typename Screen, typename Which, typename MakeStores>
void measureOpen(benchmark::State& state, Which which, MakeStores stores) {
    const PeakFrom peak;
    Sample sample(which);
    for (auto _ : state) {
        auto screen = std::make_unique<Screen>(stores(*sample.store));
        screen->resize(1100, 800);
        screen->show();
        QCoreApplication::processEvents();
        frame(*screen);
        state.PauseTiming();
        screen.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    peak.report(state, sample.textBytes);
}

// The shown screen resized between two widths, laid out and painted.
template <typename Screen, typename Which, typename MakeStores>
void measureResize(benchmark::State& state, Which which, MakeStores stores) {
    const PeakFrom peak;
    Sample sample(which);
    Screen screen(stores(*sample.store));
    screen.resize(1100, 800);
    screen.show();
    QCoreApplication::processEvents();
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        screen.resize(narrow ? 940 : 1100, narrow ? 760 : 800);
        QCoreApplication::processEvents();
        frame(screen);
    }
    peak.report(state, sample.textBytes);
}

// The shown screen after one edit through the store elsewhere (a short task renamed): the
// store's notification, the screen's projections made again, laid out and painted.
template <typename Screen, typename MakeStores>
void measureRefresh(benchmark::State& state, History which, MakeStores stores) {
    const PeakFrom peak;
    Sample sample(which);
    Screen screen(stores(*sample.store));
    screen.resize(1100, 800);
    screen.show();
    sample.settle();
    for (auto _ : state) {
        if (!sample.edit()) {
            state.SkipWithError("the edit was refused");
            return;
        }
        sample.settle();
        frame(screen);
    }
    peak.report(state, sample.textBytes);
}

void BM_LongReasonHeadsUpOpen(benchmark::State& state) {
    measureOpen<app::HeadsUpView>(state, Long::blockerReason,
                                  [](WorkspaceStore& store) { return app::ScreenStores::headsUp(store); });
}
BENCHMARK(BM_LongReasonHeadsUpOpen)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LongReasonHeadsUpResize(benchmark::State& state) {
    measureResize<app::HeadsUpView>(state, Long::blockerReason,
                                    [](WorkspaceStore& store) { return app::ScreenStores::headsUp(store); });
}
BENCHMARK(BM_LongReasonHeadsUpResize)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// The same screen over the sample with no long text: what a resize costs anyway.
void BM_ShortTextsHeadsUpResize(benchmark::State& state) {
    measureResize<app::HeadsUpView>(state, Long::none,
                                    [](WorkspaceStore& store) { return app::ScreenStores::headsUp(store); });
}
BENCHMARK(BM_ShortTextsHeadsUpResize)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// The heads-up shown with the long reason's card; its card selected (the inspector built
// beside the list), then another card outside the measure.
template <typename Which>
void measureHeadsUpSelect(benchmark::State& state, Which which) {
    const PeakFrom peak;
    Sample sample(which);
    app::HeadsUpView view(app::ScreenStores::headsUp(*sample.store));
    view.resize(1100, 800);
    view.show();
    QCoreApplication::processEvents();
    auto* longCard = view.card(HeadsUpItem::Ref::blocker(sample.longItem).rowID());
    app::HeadsUpCard* other = nullptr;
    for (auto* card : view.cards()) {
        if (card != longCard) other = card;
    }
    if (longCard == nullptr || other == nullptr) {
        state.SkipWithError("the long reason's card is not listed beside another");
        return;
    }
    for (auto _ : state) {
        longCard = view.card(HeadsUpItem::Ref::blocker(sample.longItem).rowID());
        Q_EMIT longCard->clicked();
        QCoreApplication::processEvents();
        frame(view);
        state.PauseTiming();
        Q_EMIT other->clicked();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    peak.report(state, sample.textBytes);
}

void BM_LongReasonHeadsUpSelect(benchmark::State& state) { measureHeadsUpSelect(state, Long::blockerReason); }
BENCHMARK(BM_LongReasonHeadsUpSelect)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// A key typed in the decision's reason beside the list that holds the long reason.
template <typename Which>
void measureHeadsUpKeystroke(benchmark::State& state, Which which) {
    const PeakFrom peak;
    Sample sample(which);
    app::HeadsUpView view(app::ScreenStores::headsUp(*sample.store));
    view.resize(1100, 800);
    view.show();
    QCoreApplication::processEvents();
    app::HeadsUpCard* assumption = nullptr;
    for (const auto& item : sample.store->headsUp().headsUpItems()) {
        if (std::holds_alternative<HeadsUpItem::Ref::Assumption>(item.ref().value)) assumption = view.card(item.id());
    }
    if (assumption == nullptr) {
        state.SkipWithError("no assumption is listed");
        return;
    }
    Q_EMIT assumption->clicked();
    QCoreApplication::processEvents();
    auto* decision = view.inspector()->findChild<app::HeadsUpDecisionSection*>();
    if (decision == nullptr) {
        state.SkipWithError("no decision is offered");
        return;
    }
    QWidget* editor = decision->editor()->editor();
    editor->setFocus();
    int typed = 0;
    for (auto _ : state) {
        key(editor, Qt::Key_A, QStringLiteral("a"));
        QCoreApplication::processEvents();
        frame(view);
        if (++typed % 20 == 0) {
            state.PauseTiming();
            for (int i = 0; i < 20; ++i) key(editor, Qt::Key_Backspace, QString());
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    peak.report(state, sample.textBytes);
}

void BM_LongReasonHeadsUpKeystroke(benchmark::State& state) { measureHeadsUpKeystroke(state, Long::blockerReason); }
BENCHMARK(BM_LongReasonHeadsUpKeystroke)->Iterations(counted(40))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LongReasonBoardOpen(benchmark::State& state) {
    measureOpen<app::TaskBoardView>(state, Long::blockerReason,
                                    [](WorkspaceStore& store) { return app::ScreenStores::taskBoard(store); });
}
BENCHMARK(BM_LongReasonBoardOpen)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LongReasonBoardResize(benchmark::State& state) {
    measureResize<app::TaskBoardView>(state, Long::blockerReason,
                                      [](WorkspaceStore& store) { return app::ScreenStores::taskBoard(store); });
}
BENCHMARK(BM_LongReasonBoardResize)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LongReasonVizaduzeOpen(benchmark::State& state) {
    measureOpen<app::VizaduzeScreen>(state, Long::blockerReason,
                                     [](WorkspaceStore& store) { return app::ScreenStores::vizaduze(store); });
}
BENCHMARK(BM_LongReasonVizaduzeOpen)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LongReasonVizaduzeResize(benchmark::State& state) {
    measureResize<app::VizaduzeScreen>(state, Long::blockerReason,
                                       [](WorkspaceStore& store) { return app::ScreenStores::vizaduze(store); });
}
BENCHMARK(BM_LongReasonVizaduzeResize)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LongTitleMeetingsOpen(benchmark::State& state) {
    measureOpen<app::MeetingsView>(state, Long::meetingTitle,
                                   [](WorkspaceStore& store) { return app::ScreenStores::meetings(store); });
}
BENCHMARK(BM_LongTitleMeetingsOpen)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LongTitleMeetingsResize(benchmark::State& state) {
    measureResize<app::MeetingsView>(state, Long::meetingTitle,
                                     [](WorkspaceStore& store) { return app::ScreenStores::meetings(store); });
}
BENCHMARK(BM_LongTitleMeetingsResize)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// The task inspector's column beside the board, 360 × 900, over the sample with a long
// assumption title.
struct InspectorColumn {
    Sample sample{Long::assumptionTitle};
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    app::TaskInspectorBinding* binding = nullptr;
    WorkItemID other;

    InspectorColumn() {
        binding = new app::TaskInspectorBinding(
            {app::ScreenStores::taskInspector(*sample.store), sample.queue, sample.scheduler,
             std::make_shared<NoFiles>(), std::make_shared<NoContentTypes>()},
            window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(binding->column());
        window->resize(360, 900);
        window->show();
        for (const auto& [id, item] : sample.store->snapshot().workItems) {
            if (id != sample.longItem) other = id;
        }
        sample.store->selection().selectItem(other);
        sample.settle();
    }
};

// The task linked to the long assumption selected, its inspector built, laid out and
// painted; another task selected outside the measure.
void BM_LongAssumptionInspectorSelect(benchmark::State& state) {
    InspectorColumn column;
    if (!column.sample.longAssumption) {
        state.SkipWithError("no assumption is linked to a task");
        return;
    }
    for (auto _ : state) {
        column.sample.store->selection().selectItem(column.sample.longItem);
        column.sample.settle();
        frame(*column.window);
        state.PauseTiming();
        column.sample.store->selection().selectItem(column.other);
        column.sample.settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LongAssumptionInspectorSelect)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// The column with the long assumption's task selected, resized.
void BM_LongAssumptionInspectorResize(benchmark::State& state) {
    InspectorColumn column;
    column.sample.store->selection().selectItem(column.sample.longItem);
    column.sample.settle();
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        column.window->resize(narrow ? 320 : 360, 900);
        QCoreApplication::processEvents();
        frame(*column.window);
    }
}
BENCHMARK(BM_LongAssumptionInspectorResize)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// A text file of one line, 250,000 bytes, in the attachment preview.
struct TextFile {
    QTemporaryDir folder;
    AttachmentPreviewSelection selection;

    TextFile() {
        const QString path = folder.filePath("notes.txt");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            const std::string line = longLine();
            file.write(line.data(), static_cast<qint64>(line.size()));
        }
        selection.attachment.filename = "notes.txt";
        selection.attachment.contentType = "text/plain";
        selection.attachment.byteSize = static_cast<std::int64_t>(longBytes);
        selection.attachment.previewKind = AttachmentPreviewKind::text;
        selection.url = path.toStdString();
    }
};

// The sheet made, given the file, shown, laid out and painted.
void BM_LongLineTextPreviewOpen(benchmark::State& state) {
    TextFile file;
    for (auto _ : state) {
        auto sheet = std::make_unique<app::AttachmentPreviewSheet>();
        sheet->setSelection(file.selection);
        sheet->show();
        QCoreApplication::processEvents();
        frame(*sheet);
        state.PauseTiming();
        sheet.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LongLineTextPreviewOpen)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LongLineTextPreviewResize(benchmark::State& state) {
    TextFile file;
    app::AttachmentPreviewSheet sheet;
    sheet.setSelection(file.selection);
    sheet.show();
    QCoreApplication::processEvents();
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        sheet.resize(narrow ? 640 : app::AttachmentPreviewSheet::sheetWidth, app::AttachmentPreviewSheet::sheetHeight);
        QCoreApplication::processEvents();
        frame(sheet);
    }
}
BENCHMARK(BM_LongLineTextPreviewResize)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// A key in the preview's text (the caret moved a line down, then back up), painted.
void BM_LongLineTextPreviewKeystroke(benchmark::State& state) {
    TextFile file;
    app::AttachmentPreviewSheet sheet;
    sheet.setSelection(file.selection);
    sheet.show();
    QCoreApplication::processEvents();
    QPlainTextEdit* text = sheet.textView();
    text->setFocus();
    bool down = false;
    for (auto _ : state) {
        down = !down;
        key(text, down ? Qt::Key_Down : Qt::Key_Up, QString());
        QCoreApplication::processEvents();
        frame(sheet);
    }
}
BENCHMARK(BM_LongLineTextPreviewKeystroke)->Iterations(counted(40))->Unit(benchmark::kMillisecond)->UseRealTime();

// The agents board of a shared project with 20 agent tasks, one of them (in progress,
// blocked) titled with the long line, or every title short.
struct AgentBoard {
    testing::StoreHarness harness;
    std::unique_ptr<WorkspaceStore> store;
    WorkItemID longTask{"work.2"};
    WorkItemID other{"work.4"};

    // The long texts the project holds, in bytes.
    std::size_t textBytes = 0;

    explicit AgentBoard(Long which) {
        AgentBoardInputs inputs = agent_board_bench::project(20, 100);
        if (which != Long::none) inputs.snapshot.workItems.at(longTask).title = longLine();
        open(std::move(inputs.snapshot));
    }

    // The long title's task is blocked. `huge`: every blocker's reason, one assumption's
    // title and one comment of 10 MB; `everyKind`: every blocker's reason, every task's
    // title and every comment of 250,000 bytes (the project's 1,000 assumption titles stay
    // short: 250 MB of them would be the benchmark's own weight).
    explicit AgentBoard(History which) {
        AgentBoardInputs inputs = agent_board_bench::project(20, 100);
        WorkspaceSnapshot& snapshot = inputs.snapshot;
        const std::string line = longLine(historyBytes(which));
        const auto held = [&](auto& text) {
            text = line;
            textBytes += line.size();
        };
        for (auto& [id, blocker] : snapshot.blockers) held(blocker.reason);
        bool commented = false;
        for (auto& event : snapshot.eventHistory) {
            auto* comment = std::get_if<WorkspaceEvent::AssumptionCommented>(&event.value);
            if (comment == nullptr || (commented && which == History::huge)) continue;
            held(comment->comment);
            commented = true;
        }
        if (which == History::huge) {
            held(snapshot.assumptions.begin()->second.title);
        } else {
            for (auto& [id, item] : snapshot.workItems) held(item.title);
        }
        open(std::move(snapshot));
    }

    void open(WorkspaceSnapshot snapshot) {
        auto configuration = harness.configuration(std::move(snapshot));
        auto binding = testing::sharedBinding(ProjectBoardMode::personal);
        binding.eventContractVersion = 5;
        configuration.sharedProjectBindings = {binding};
        SharedWorkspace workspace = testing::sharedTeamWorkspace();
        SharedWorkspaceProject project;
        project.id = testing::sharedWorkspaceID;
        workspace.projects.push_back(project);
        configuration.sharedWorkspaces = {workspace};
        configuration.loadedSession = testing::sessionOf(testing::viewerUser, "vee@example.com");
        store = harness.make(std::move(configuration));
        // The viewer holds every task, so her board shows them all.
        std::unordered_map<WorkItemID, UUID> owners;
        TaskResponsibilityState holders;
        for (const auto& [id, item] : store->snapshot().workItems) {
            owners.emplace(id, testing::viewerUser);
            holders.lifecycles.emplace(id, TaskResponsibilityState::Lifecycle::active(
                                               TaskResponsibility::claimed(testing::viewerUser), item.status));
        }
        holders.didLoadWorkspace = true;
        store->sharedBoard().setSharedTaskResponsibilityState(holders);
        store->sharedBoard().setSharedTaskOwners(std::move(owners));
        store->agents().setAgentBoardAcquiredProjectID(ProjectID("project.test"));
        harness.queue.runUntilIdle();
    }

    // Whether the board shows the long title's card.
    static bool showsLongCard(const app::AgentTaskBoardView& view, const WorkItemID& id) {
        for (int lane = 0; lane < 3; ++lane) {
            if (view.lane(lane)->card(id) != nullptr) return true;
        }
        return false;
    }

    std::unique_ptr<app::AgentTaskBoardView> make() {
        return std::make_unique<app::AgentTaskBoardView>(app::ScreenStores::agentBoard(*store), nullptr,
                                                         [](const std::string&) {});
    }

    void settle() {
        harness.queue.runUntilIdle();
        QCoreApplication::processEvents();
    }
};

// The board made, shown at 1100 × 800, laid out and painted, the long title's card in its
// lane.
template <typename Which>
void measureAgentBoardOpen(benchmark::State& state, Which which) {
    const PeakFrom peak;
    AgentBoard board(which);
    for (auto _ : state) {
        auto view = board.make();
        view->resize(1100, 800);
        view->show();
        board.settle();
        frame(*view);
        state.PauseTiming();
        if (!AgentBoard::showsLongCard(*view, board.longTask)) {
            state.SkipWithError("the long title's card is not shown");
            break;
        }
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    peak.report(state, board.textBytes);
}

void BM_LongTitleAgentBoardOpen(benchmark::State& state) { measureAgentBoardOpen(state, Long::taskTitle); }
BENCHMARK(BM_LongTitleAgentBoardOpen)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// The long title's task selected: its detail column built beside the lanes, laid out and
// painted; another task selected outside the measure.
template <typename Which>
void measureAgentBoardSelect(benchmark::State& state, Which which) {
    const PeakFrom peak;
    AgentBoard board(which);
    auto view = board.make();
    view->resize(1100, 800);
    view->show();
    board.settle();
    for (auto _ : state) {
        board.store->agents().selectAgentTask(board.longTask);
        board.settle();
        frame(*view);
        state.PauseTiming();
        board.store->agents().selectAgentTask(board.other);
        board.settle();
        state.ResumeTiming();
    }
    if (board.store->agents().selectedAgentTaskID() != board.other) state.SkipWithError("the tasks were not selected");
    peak.report(state, board.textBytes);
}

void BM_LongTitleAgentBoardSelect(benchmark::State& state) { measureAgentBoardSelect(state, Long::taskTitle); }
BENCHMARK(BM_LongTitleAgentBoardSelect)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// The same task with its title short: what a selection costs anyway.
void BM_ShortTextsAgentBoardSelect(benchmark::State& state) { measureAgentBoardSelect(state, Long::none); }
BENCHMARK(BM_ShortTextsAgentBoardSelect)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// The board with the long title's task selected (its card and its detail shown), resized.
template <typename Which>
void measureAgentBoardResize(benchmark::State& state, Which which) {
    const PeakFrom peak;
    AgentBoard board(which);
    auto view = board.make();
    view->resize(1100, 800);
    view->show();
    board.store->agents().selectAgentTask(board.longTask);
    board.settle();
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        view->resize(narrow ? 940 : 1100, narrow ? 760 : 800);
        QCoreApplication::processEvents();
        frame(*view);
    }
    peak.report(state, board.textBytes);
}

void BM_LongTitleAgentBoardResize(benchmark::State& state) { measureAgentBoardResize(state, Long::taskTitle); }
BENCHMARK(BM_LongTitleAgentBoardResize)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShortTextsAgentBoardResize(benchmark::State& state) { measureAgentBoardResize(state, Long::none); }
BENCHMARK(BM_ShortTextsAgentBoardResize)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// The project switcher over 20 projects, one named with the long line, in a window of
// 1280 × 820. Reduced motion: no entry animation stands between the overlay and its paint.
struct Switcher {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;
    QWidget host;

    Switcher() {
        WorkspaceStore::Configuration configuration;
        configuration.clock = [this] { return scheduler.now(); };
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
        const Instant now = store->projectionNow();
        std::vector<WorkspaceProject> projects;
        for (int n = 0; n < 20; ++n) {
            projects.push_back(WorkspaceProject{ProjectID("project." + std::to_string(n)),
                                                n == 1 ? longLine() : "Project " + std::to_string(n), now, now,
                                                now.addingSeconds(-3600.0 * n)});
        }
        store->setProjects(std::move(projects));
        store->setActiveProjectID(ProjectID("project.0"));
        queue.runUntilIdle();
        host.resize(1280, 820);
        host.show();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<app::ProjectSwitcherView> make() {
        return std::make_unique<app::ProjectSwitcherView>(app::ScreenStores::projectSwitcher(*store, true),
                                                          app::ProjectSwitcherView::Actions{}, &host);
    }
};

// The switcher made over the window, shown, laid out and painted.
void BM_LongNameSwitcherOpen(benchmark::State& state) {
    Switcher switcher;
    for (auto _ : state) {
        auto view = switcher.make();
        view->show();
        QCoreApplication::processEvents();
        frame(*view);
        state.PauseTiming();
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LongNameSwitcherOpen)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// The window under the shown switcher resized, the switcher laid out and painted.
void BM_LongNameSwitcherResize(benchmark::State& state) {
    Switcher switcher;
    auto view = switcher.make();
    view->show();
    QCoreApplication::processEvents();
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        switcher.host.resize(narrow ? 1100 : 1280, narrow ? 760 : 820);
        QCoreApplication::processEvents();
        frame(*view);
    }
}
BENCHMARK(BM_LongNameSwitcherResize)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------------------------------
// Stored histories with huge texts (`History`): each screen's open, selection, resize, a
// keystroke where the screen takes one, and a refresh (an edit elsewhere through the
// store), with the process's peak memory beside the texts held (`peak_MiB`, `texts_MiB`).

#define DOVEDE_HISTORY_BENCHMARK(function)                                                            \
    BENCHMARK_CAPTURE(function, huge, History::huge)                                                  \
        ->Iterations(counted(5))                                                                      \
        ->Unit(benchmark::kMillisecond)                                                               \
        ->UseRealTime();                                                                              \
    BENCHMARK_CAPTURE(function, everyKind, History::everyKind)                                        \
        ->Iterations(counted(5))                                                                      \
        ->Unit(benchmark::kMillisecond)                                                               \
        ->UseRealTime()

const auto headsUpStores = [](WorkspaceStore& store) { return app::ScreenStores::headsUp(store); };
const auto boardStores = [](WorkspaceStore& store) { return app::ScreenStores::taskBoard(store); };
const auto vizaduzeStores = [](WorkspaceStore& store) { return app::ScreenStores::vizaduze(store); };
const auto meetingsStores = [](WorkspaceStore& store) { return app::ScreenStores::meetings(store); };

void BM_HistoryHeadsUpOpen(benchmark::State& state, History which) {
    measureOpen<app::HeadsUpView>(state, which, headsUpStores);
}
DOVEDE_HISTORY_BENCHMARK(BM_HistoryHeadsUpOpen);
void BM_HistoryHeadsUpSelect(benchmark::State& state, History which) { measureHeadsUpSelect(state, which); }
DOVEDE_HISTORY_BENCHMARK(BM_HistoryHeadsUpSelect);
void BM_HistoryHeadsUpResize(benchmark::State& state, History which) {
    measureResize<app::HeadsUpView>(state, which, headsUpStores);
}
DOVEDE_HISTORY_BENCHMARK(BM_HistoryHeadsUpResize);
void BM_HistoryHeadsUpKeystroke(benchmark::State& state, History which) { measureHeadsUpKeystroke(state, which); }
DOVEDE_HISTORY_BENCHMARK(BM_HistoryHeadsUpKeystroke);
void BM_HistoryHeadsUpRefresh(benchmark::State& state, History which) {
    measureRefresh<app::HeadsUpView>(state, which, headsUpStores);
}
DOVEDE_HISTORY_BENCHMARK(BM_HistoryHeadsUpRefresh);

void BM_HistoryBoardOpen(benchmark::State& state, History which) {
    measureOpen<app::TaskBoardView>(state, which, boardStores);
}
DOVEDE_HISTORY_BENCHMARK(BM_HistoryBoardOpen);

// The shown board with the blocked task selected by the store (its card's selection
// painted), then a short task outside the measure.
void BM_HistoryBoardSelect(benchmark::State& state, History which) {
    const PeakFrom peak;
    Sample sample(which);
    app::TaskBoardView view(boardStores(*sample.store));
    view.resize(1100, 800);
    view.show();
    sample.settle();
    for (auto _ : state) {
        sample.store->selection().selectItem(sample.longItem);
        sample.settle();
        frame(view);
        state.PauseTiming();
        sample.store->selection().selectItem(sample.shortItem);
        sample.settle();
        state.ResumeTiming();
    }
    peak.report(state, sample.textBytes);
}
DOVEDE_HISTORY_BENCHMARK(BM_HistoryBoardSelect);

void BM_HistoryBoardResize(benchmark::State& state, History which) {
    measureResize<app::TaskBoardView>(state, which, boardStores);
}
DOVEDE_HISTORY_BENCHMARK(BM_HistoryBoardResize);

// An arrow key on the selected card, the selection moving down its lane and back up.
void BM_HistoryBoardKeystroke(benchmark::State& state, History which) {
    const PeakFrom peak;
    Sample sample(which);
    app::TaskBoardView view(boardStores(*sample.store));
    view.resize(1100, 800);
    view.show();
    sample.store->selection().selectItem(sample.longItem);
    sample.settle();
    bool down = false;
    for (auto _ : state) {
        down = !down;
        const auto& selected = sample.store->selection().selectedItemID();
        app::TaskCardView* card = selected ? view.card(*selected) : nullptr;
        if (card == nullptr) {
            state.SkipWithError("no card is selected");
            return;
        }
        key(card, down ? Qt::Key_Down : Qt::Key_Up, QString());
        sample.settle();
        frame(view);
    }
    peak.report(state, sample.textBytes);
}
DOVEDE_HISTORY_BENCHMARK(BM_HistoryBoardKeystroke);

void BM_HistoryBoardRefresh(benchmark::State& state, History which) {
    measureRefresh<app::TaskBoardView>(state, which, boardStores);
}
DOVEDE_HISTORY_BENCHMARK(BM_HistoryBoardRefresh);

void BM_HistoryVizaduzeOpen(benchmark::State& state, History which) {
    measureOpen<app::VizaduzeScreen>(state, which, vizaduzeStores);
}
DOVEDE_HISTORY_BENCHMARK(BM_HistoryVizaduzeOpen);

// Another tab chosen and painted, the two tabs in turn.
void BM_HistoryVizaduzeSelect(benchmark::State& state, History which) {
    const PeakFrom peak;
    Sample sample(which);
    app::VizaduzeScreen screen(vizaduzeStores(*sample.store));
    screen.resize(1100, 800);
    screen.show();
    sample.settle();
    bool other = false;
    for (auto _ : state) {
        other = !other;
        screen.chooseTab(other ? MomentumTab::tasksYoureBlocking : MomentumTab::tasksBlockingYou);
        sample.settle();
        frame(screen);
    }
    peak.report(state, sample.textBytes);
}
DOVEDE_HISTORY_BENCHMARK(BM_HistoryVizaduzeSelect);

void BM_HistoryVizaduzeResize(benchmark::State& state, History which) {
    measureResize<app::VizaduzeScreen>(state, which, vizaduzeStores);
}
DOVEDE_HISTORY_BENCHMARK(BM_HistoryVizaduzeResize);
void BM_HistoryVizaduzeRefresh(benchmark::State& state, History which) {
    measureRefresh<app::VizaduzeScreen>(state, which, vizaduzeStores);
}
DOVEDE_HISTORY_BENCHMARK(BM_HistoryVizaduzeRefresh);

void BM_HistoryMeetingsOpen(benchmark::State& state, History which) {
    measureOpen<app::MeetingsView>(state, which, meetingsStores);
}
DOVEDE_HISTORY_BENCHMARK(BM_HistoryMeetingsOpen);

// "Show whole title" pressed on the first meeting's card of a screen just opened: the
// whole title laid out in its pieced view and painted.
void BM_HistoryMeetingsShowWholeTitle(benchmark::State& state, History which) {
    const PeakFrom peak;
    Sample sample(which);
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<app::MeetingsView>(meetingsStores(*sample.store));
        view->resize(1100, 800);
        view->show();
        sample.settle();
        auto* show = view->cards().empty() ? nullptr
                                           : view->cards().front()->findChild<QAbstractButton*>("meetingWholeTitleButton");
        if (show == nullptr) {
            state.SkipWithError("no meeting offers its whole title");
            return;
        }
        state.ResumeTiming();
        show->click();
        QCoreApplication::processEvents();
        frame(*view);
        state.PauseTiming();
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    peak.report(state, sample.textBytes);
}
DOVEDE_HISTORY_BENCHMARK(BM_HistoryMeetingsShowWholeTitle);

void BM_HistoryMeetingsResize(benchmark::State& state, History which) {
    measureResize<app::MeetingsView>(state, which, meetingsStores);
}
DOVEDE_HISTORY_BENCHMARK(BM_HistoryMeetingsResize);
void BM_HistoryMeetingsRefresh(benchmark::State& state, History which) {
    measureRefresh<app::MeetingsView>(state, which, meetingsStores);
}
DOVEDE_HISTORY_BENCHMARK(BM_HistoryMeetingsRefresh);

void BM_HistoryAgentBoardOpen(benchmark::State& state, History which) { measureAgentBoardOpen(state, which); }
DOVEDE_HISTORY_BENCHMARK(BM_HistoryAgentBoardOpen);
void BM_HistoryAgentBoardSelect(benchmark::State& state, History which) { measureAgentBoardSelect(state, which); }
DOVEDE_HISTORY_BENCHMARK(BM_HistoryAgentBoardSelect);
void BM_HistoryAgentBoardResize(benchmark::State& state, History which) { measureAgentBoardResize(state, which); }
DOVEDE_HISTORY_BENCHMARK(BM_HistoryAgentBoardResize);

#undef DOVEDE_HISTORY_BENCHMARK

// ---------------------------------------------------------------------------------------
// The hand-back banner over a screen 1100 wide: five hand-backs of a task's summary
// 66,000 bytes long each, or one of 1 MiB kept before its bound and read back from
// "kept-shared-edits.json" (written and read outside the measure). The banner made, given
// its notices, shown, laid out and painted.

enum class HandBacks { five66KB, oneKept1MiB };

std::vector<SharedEditHandBack> longHandBacks(HandBacks which, std::size_t& textBytes) {
    const bool kept = which == HandBacks::oneKept1MiB;
    const std::string line = longLine(static_cast<std::size_t>(
        kept ? bench::sized(std::int64_t{1} << 20, 300'000) : bench::sized(66'000, 66'000)));
    std::vector<SharedEditHandBack> handBacks;
    for (int index = 0; index < (kept ? 1 : 5); ++index) {
        SharedEditHandBack handBack;
        handBack.id = index + 1;
        handBack.itemID = WorkItemID("work.handback." + std::to_string(index));
        handBack.summary = line;
        handBack.message = "The server did not take this edit.";
        handBack.projectID = ProjectID("project.test");
        textBytes += line.size();
        handBacks.push_back(std::move(handBack));
    }
    if (!kept) return handBacks;
    QTemporaryDir folder;
    const KeptSharedEditsStore file(std::filesystem::path(folder.path().toStdString()) / "kept-shared-edits.json");
    if (!file.save(KeptSharedEdits::keeping({}, std::move(handBacks)))) return {};
    auto read = file.load();
    return read ? std::move(read->handBacks) : std::vector<SharedEditHandBack>{};
}

void BM_LongHandBacksBannerShow(benchmark::State& state, HandBacks which) {
    const PeakFrom peak;
    std::size_t textBytes = 0;
    const auto handBacks = longHandBacks(which, textBytes);
    if (handBacks.empty()) {
        state.SkipWithError("the kept file was not read back");
        return;
    }
    std::vector<SharedEditHandBackNotice> notices;
    for (const auto& handBack : handBacks) {
        notices.push_back(SharedEditHandBackPresentation::notice(handBack, std::string("Order the banner")));
    }
    QWidget screen;
    auto* column = new QVBoxLayout(&screen);
    screen.resize(1100, 800);
    screen.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        auto* banner = new app::SharedEditHandBackBanner(&screen);
        column->insertWidget(0, banner);
        banner->setNotices(notices);
        QCoreApplication::processEvents();
        frame(screen);
        state.PauseTiming();
        delete banner;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    peak.report(state, textBytes);
}
BENCHMARK_CAPTURE(BM_LongHandBacksBannerShow, five66KB, HandBacks::five66KB)
    ->Iterations(counted(5))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_LongHandBacksBannerShow, oneKept1MiB, HandBacks::oneKept1MiB)
    ->Iterations(counted(5))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The task inspector's column (360 × 900) over a collective board of a shared project
// where a teammate holds "work.theirs", blocked with a reason of 10 MB (300,000 bytes in
// the smoke step): the viewer sees it read-only.
struct ReadOnlyInspector {
    testing::StoreHarness harness;
    std::unique_ptr<testing::SharedStore> shared;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    WorkItemID theirs{"work.theirs"};
    WorkItemID other{"work.open"};
    std::size_t textBytes = 0;

    ReadOnlyInspector() {
        Blocker blocked = testing::blocker(PersonID("person.mate"));
        blocked.reason = longLine(historyBytes(History::huge));
        textBytes = blocked.reason.size();
        shared = std::make_unique<testing::SharedStore>(harness,
                                                        testing::SnapshotBuilder{}
                                                            .with(testing::item(theirs.rawValue))
                                                            .with(testing::item(other.rawValue))
                                                            .blocking(theirs.rawValue, std::move(blocked))
                                                            .build(),
                                                        ProjectBoardMode::collective);
        shared->holders({{other.rawValue, std::nullopt}, {theirs.rawValue, testing::teammateUser}});
        auto* binding = new app::TaskInspectorBinding({app::ScreenStores::taskInspector(*shared->store), harness.queue,
                                                       harness.scheduler, std::make_shared<NoFiles>(),
                                                       std::make_shared<NoContentTypes>()},
                                                      window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(binding->column());
        window->resize(360, 900);
        window->show();
        select(other);
    }

    void select(const WorkItemID& id) {
        shared->store->selection().selectItem(id);
        harness.queue.runUntilIdle();
        QCoreApplication::processEvents();
    }
};

// The teammate's blocked task selected, its read-only inspector laid out and painted;
// another task selected outside the measure.
void BM_LongReasonReadOnlyInspectorSelect(benchmark::State& state) {
    const PeakFrom peak;
    ReadOnlyInspector inspector;
    for (auto _ : state) {
        inspector.select(inspector.theirs);
        frame(*inspector.window);
        state.PauseTiming();
        inspector.select(inspector.other);
        state.ResumeTiming();
    }
    peak.report(state, inspector.textBytes);
}
BENCHMARK(BM_LongReasonReadOnlyInspectorSelect)->Iterations(counted(5))->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace long_text_screens_bench
