// A keystroke in the who field as a person feels it: the key event reaches the column's
// field, the controller takes the text, the binding shows the new state in the widgets and
// the column is repainted, over the offscreen platform. The project is a shared one,
// because the field offers the names of a shared project's members only. Figures in
// bench/README.md.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/tasks/inspector/BlockerEditorSection.hpp"
#include "app/platform/FileChooser.hpp"
#include "app/screens/tasks/inspector/PersonAutocompleteField.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/models/attachments/AttachmentContentTypeResolving.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

#include "../TaskInspectorBenchProject.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

// Named after the file, so the smoke build's joint program compiles the benchmarks in one batch.
namespace task_inspector_typing_bench {
namespace {

using namespace dovede;

using bench::assumptionCount;
constexpr int memberCount = bench::rosterSize;

// One id serves as the workspace and as the shared project in the binding. Its ending has letters,
// while userNumber writes decimal digits only, so no user can share it.
const UUID workspaceID = *UUID::parse("00000000-0000-0000-0000-0000000000ff");
const ProjectID projectID("project.bench");

// Counts from one in the last group: userNumber(0) ends in 000000000001, so index 0 does not give
// the all-zero id. Index 0 is the viewer throughout. The index must not be negative, because the
// parse result is dereferenced unchecked.
UUID userNumber(int i) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", i + 1);
    return *UUID::parse(text);
}

// Returns without calling the callback, so no dialog opens and no file ever reaches the column.
class NoFiles final : public app::FileChooser {
public:
    void choose(QWidget*, bool, const QStringList&, std::function<void(const QStringList&)>) override {}
};

struct NoContentTypes final : AttachmentContentTypeResolving {
    std::optional<UniformType> contentTypeOfFile(const std::string&) const override { return std::nullopt; }
    std::optional<UniformType> contentTypeForExtension(std::string_view) const override { return std::nullopt; }
};

// The column beside the board, 360 by 900, on the edited task of the shared project.
struct Inspector {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    // Initialised before the constructor body runs, which uses it for the snapshot, the
    // responsibility and the selection. All three must name the same task.
    const WorkItemID edited{"work.print"};
    std::unique_ptr<WorkspaceStore> store;
    // Declared after the store, so the window and the widgets in it are destroyed while the store,
    // scheduler and queue still exist.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Not deleted here: the binding is handed the window as its parent.
    app::TaskInspectorBinding* binding = nullptr;

    Inspector() {
        WorkspaceStore::Configuration configuration;
        configuration.snapshot = bench::inspectorProject(edited, scheduler.now());
        configuration.clock = [this] { return scheduler.now(); };
        const Instant at = scheduler.now();
        // The catalog, the binding and the shared workspace have to agree: projectID links the
        // first two, workspaceID the last two. If one id differs, the local project no longer
        // leads to the workspace that holds the members.
        configuration.projectCatalog = WorkspaceProjectCatalog{
            {WorkspaceProject{projectID, "Bench", at, at, at, std::nullopt, std::nullopt, std::nullopt}}, projectID};
        configuration.sharedProjectBindings = {SharedWorkspaceProjectBinding(
            projectID, workspaceID, workspaceID, "Team", "Bench", SharedWorkspaceRole::member, 0, ProjectBoardMode::personal)};
        std::vector<SharedWorkspaceMember> members;
        for (int i = 0; i < memberCount; ++i) {
            members.push_back(SharedWorkspaceMember{userNumber(i), userNumber(i), "member" + std::to_string(i) + "@example.com",
                                                    bench::inspectorRosterName(i), SharedWorkspaceRole::member,
                                                    PersonID("person." + std::to_string(i)), at});
        }
        configuration.sharedWorkspaces = {SharedWorkspace{workspaceID, "Team", userNumber(0), SharedWorkspaceRole::member,
                                                          at, at, std::move(members), {}, {}, std::nullopt, std::nullopt,
                                                          std::nullopt}};
        // The signed-in user is userNumber(0), the same id that claims the task below. Change one
        // and the other must follow.
        configuration.loadedSession =
            AuthSession{AuthUser{userNumber(0), "member0@example.com", std::nullopt, at}, AuthTokens{"a", "r"}};
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
        // The viewer (the first member) holds the task, so the personal board edits it.
        TaskResponsibilityState responsibility;
        responsibility.lifecycles.emplace(edited, TaskResponsibilityState::Lifecycle::active(
                                                      TaskResponsibility::claimed(userNumber(0)), WorkStatus::backlog));
        responsibility.didLoadWorkspace = true;
        store->sharedBoard().setSharedTaskResponsibilityState(responsibility);
        binding = new app::TaskInspectorBinding(
            {app::ScreenStores::taskInspector(*store), queue, scheduler, std::make_shared<NoFiles>(),
             std::make_shared<NoContentTypes>()},
            window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(binding->column());
        window->resize(360, 900);
        window->show();
        // Selected once the responsibility is set and the column is in a shown window; settle then
        // lets the selection reach the widgets before who() is asked for the field.
        store->selection().selectItem(edited);
        settle();
    }

    // The store's queue runs first, because its work can change widgets and so post Qt events,
    // which the second call then handles.
    void settle() {
        queue.runUntilIdle();
        QCoreApplication::processEvents();
    }

    app::TaskInspectorColumn* column() const { return binding->column(); }
    // Follows the whole chain with no null checks, so it may be called only once a task is
    // selected and its form has been built.
    app::DovedeField* who() const { return column()->content()->form()->blocker()->whoField()->field(); }
};

// Both events are delivered before this returns, straight to the target. A text field inserts the
// event's text and not its key code, which is why the caller can pass Key_A for every letter, é
// included.
void key(QWidget* target, int code, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// Ten keys typing a teammate's name, then the field is emptied outside the measure.
void BM_WhoFieldKeystrokeToRepaint(benchmark::State& state) {
    Inspector inspector;
    app::DovedeField* who = inspector.who();
    // True only if every ancestor is shown as well, so this also catches a form or section that
    // stayed hidden. Typing into a hidden field would give a figure for something no one sees.
    if (!who->isVisible()) {
        state.SkipWithError("the who field is not shown");
        return;
    }
    who->setFocus();
    const QString typed = QStringLiteral("amélie mem");
    int step = 0;
    for (auto _ : state) {
        // One iteration is one key: step 0 types a, step 6 the space, step 9 the last m, and step
        // 10 starts again with a. The result is thus an average over a field holding zero to nine
        // characters.
        const QChar character = typed[step % typed.size()];
        key(who, character == u' ' ? Qt::Key_Space : Qt::Key_A, QString(character));
        // Pending layout is carried out before the repaint, so the column is painted at its new
        // geometry and the cost of the layout falls within the measure.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Paints at once instead of waiting for the event loop, and covers the whole column, not
        // just the field.
        inspector.column()->repaint();
        // The step is advanced inside this condition, so the field is emptied after keys 10, 20
        // and so on, and its text never grows past one name.
        if (++step % typed.size() == 0) {
            state.PauseTiming();
            who->clear();
            // Whatever the clearing set off is finished while the timer is paused, so the next
            // first key starts from a settled, empty field.
            inspector.settle();
            state.ResumeTiming();
        }
    }
    state.counters["members"] = memberCount;
    state.counters["assumptions"] = assumptionCount;
    // Checked after the loop: if the column was not in edit mode, the run reports an error in
    // place of a time that would describe a different form.
    if (inspector.binding->controller().state().mode != TaskInspectorMode::edit) {
        state.SkipWithError("the task is not editable");
    }
}
// Takes no arguments; the sizes are the shared project's constants, reported through the two
// counters.
BENCHMARK(BM_WhoFieldKeystrokeToRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace task_inspector_typing_bench
