// The screens that show texts people wrote, each with one text of 250,000 bytes on one line
// (a blocker's reason, a meeting's title, an assumption's title, a text file's line, an
// agent task's title, a project's name), over the offscreen platform: opening the screen
// until it is laid out and painted, selecting the row that holds the text, a resize and a
// keystroke. A frame is 16 ms; opening or selecting should take under 100 ms. Varid Ez's
// resize is also measured with no long text, to tell what the long one adds. Figures in
// bench/README.md.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include "AgentBoardBenchProject.hpp"
#include "SmokeRun.hpp"
#include "app/kit/ScrollableDovedeTextEditor.hpp"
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
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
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

// One line of words, with a few letters of two and three bytes, `longBytes` long.
std::string longLine() {
    const std::string words = "Waiting on the vendor\xE2\x80\x99s signed contract and the caf\xC3\xA9 lease review ";
    std::string line;
    while (line.size() + words.size() <= longBytes) line += words;
    line.append(longBytes - line.size(), 'x');
    return line;
}

// `none` is the sample as it is: every text short. `taskTitle` is the agents board's.
enum class Long { none, blockerReason, meetingTitle, assumptionTitle, taskTitle };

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

    explicit Sample(Long which) {
        WorkspaceSnapshot snapshot = SampleWorkspaceFactory::makeSnapshot(SampleWorkspaceFactory::referenceNow);
        const std::string line = longLine();
        // The viewer the store resolves, and a teammate.
        const std::optional<PersonID> viewer = make(snapshot)->access().viewerPersonID();
        std::optional<PersonID> teammate;
        for (const auto& [id, person] : snapshot.people) {
            if (id != viewer) teammate = id;
        }
        // A teammate's assumption that tags the viewer, linked to one task: the viewer's
        // heads-up lists it beside the blocker.
        Assumption assumption;
        assumption.id = AssumptionID("assumption.bench");
        assumption.title = "The retailer keeps the 12th";
        assumption.createdBy = teammate;
        assumption.createdAt = SampleWorkspaceFactory::referenceNow.addingSeconds(-86'400.0);
        if (viewer) assumption.affectedPersonIDs = {*viewer};
        // The last task in the map's order, so that the blocker chosen below is another.
        for (const auto& [id, item] : snapshot.workItems) assumption.linkedWorkItemIDs = {id};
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

// The screen made, shown at 1100 × 800, laid out and painted; the screen's own views are
// dropped outside the measure.
template <typename Screen, typename MakeStores>
void measureOpen(benchmark::State& state, Long which, MakeStores stores) {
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
}

// The shown screen resized between two widths, laid out and painted.
template <typename Screen, typename MakeStores>
void measureResize(benchmark::State& state, Long which, MakeStores stores) {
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
void BM_LongReasonHeadsUpSelect(benchmark::State& state) {
    Sample sample(Long::blockerReason);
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
}
BENCHMARK(BM_LongReasonHeadsUpSelect)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// A key typed in the decision's reason beside the list that holds the long reason.
void BM_LongReasonHeadsUpKeystroke(benchmark::State& state) {
    Sample sample(Long::blockerReason);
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
}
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

    explicit AgentBoard(Long which) {
        AgentBoardInputs inputs = agent_board_bench::project(20, 100);
        if (which != Long::none) inputs.snapshot.workItems.at(longTask).title = longLine();
        auto configuration = harness.configuration(std::move(inputs.snapshot));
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
void BM_LongTitleAgentBoardOpen(benchmark::State& state) {
    AgentBoard board(Long::taskTitle);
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
}
BENCHMARK(BM_LongTitleAgentBoardOpen)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// The long title's task selected: its detail column built beside the lanes, laid out and
// painted; another task selected outside the measure.
void measureAgentBoardSelect(benchmark::State& state, Long which) {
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
}

void BM_LongTitleAgentBoardSelect(benchmark::State& state) { measureAgentBoardSelect(state, Long::taskTitle); }
BENCHMARK(BM_LongTitleAgentBoardSelect)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// The same task with its title short: what a selection costs anyway.
void BM_ShortTextsAgentBoardSelect(benchmark::State& state) { measureAgentBoardSelect(state, Long::none); }
BENCHMARK(BM_ShortTextsAgentBoardSelect)->Iterations(counted(10))->Unit(benchmark::kMillisecond)->UseRealTime();

// The board with the long title's task selected (its card and its detail shown), resized.
void measureAgentBoardResize(benchmark::State& state, Long which) {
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

}  // namespace
}  // namespace long_text_screens_bench
