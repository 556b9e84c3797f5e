/*
 * Drives the task inspector with clicks, keys and store calls, then checks what its widgets show
 * against what the workspace store, the attachment folder or the recorded shared writes hold. The
 * fixtures build a store on a hand-run queue and virtual clock, make a TaskInspectorBinding on
 * that store and put its column in a shown window. Changes travel both ways between widgets and
 * store through that queue, so a test calls settle() after acting and before checking. Delayed
 * saves need the scheduler advanced as well, since no real time counts. Tests of the board and of
 * navigation use a whole MainWorkspaceView over the same sample store instead.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <vector>

#include "app/platform/AttachmentOpener.hpp"
#include "app/platform/Symbols.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/kit/LabeledDovedeField.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/screens/headsup/HeadsUpView.hpp"
#include "app/screens/tasks/inspector/AssumptionsEditorSection.hpp"
#include "app/kit/text/PiecedPlainTextEdit.hpp"
#include "app/screens/tasks/inspector/AttachmentPreviewSheet.hpp"
#include "app/screens/tasks/inspector/AttachmentsSection.hpp"
#include "app/screens/tasks/inspector/BlockerEditorSection.hpp"
#include "app/screens/tasks/inspector/CollectiveResponsibilityControl.hpp"
#include "app/screens/tasks/inspector/DraftAssumptionRow.hpp"
#include "app/screens/tasks/inspector/ExistingAssumptionRow.hpp"
#include "app/screens/tasks/inspector/ExpandedTaskEditorSheet.hpp"
#include "app/platform/FileChooser.hpp"
#include "app/screens/tasks/inspector/PersonAutocompleteField.hpp"
#include "app/screens/tasks/inspector/PersonChip.hpp"
#include "app/kit/attachments/AttachmentRow.hpp"
#include "core/models/attachments/TaskAttachment.hpp"
#include "app/screens/tasks/inspector/ReadOnlyTaskInspectorView.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/kit/text/ElidedTextLabel.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/screens/tasks/inspector/TaskInspectorEmptyView.hpp"
#include "app/kit/BlockerKindMenu.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/models/attachments/AttachmentContentTypeResolving.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/text/SharedText.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/storage/attachments/LocalAttachmentBlobStore.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "support/SharedStoreFixture.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

using namespace dovede;
using namespace dovede::app;

namespace task_inspector_binding_tests {

// Answers at once with the files the test set, or cancels when it set none.
class ScriptedFileChooser final : public FileChooser {
public:
    // Stays set after a choice, so later requests get the same files until a test changes or
    // resets it.
    std::optional<QStringList> answer;
    void choose(QWidget*, bool, const QStringList&, std::function<void(const QStringList&)> onSelect) override {
        // The callback runs before choose returns, so a test has to set the answer before it
        // clicks the button. A cancel does not call back at all, which differs from calling back
        // with an empty list.
        if (answer) onSelect(*answer);
    }
};

// Knows no type by content or by extension, so results do not depend on the types registered on
// the machine. The preview test still expects a .txt and a .png file to be previewed with it.
struct NameOnlyContentTypes final : AttachmentContentTypeResolving {
    std::optional<UniformType> contentTypeOfFile(const std::string&) const override { return std::nullopt; }
    std::optional<UniformType> contentTypeForExtension(std::string_view) const override { return std::nullopt; }
};

// The sample workspace in a store whose attachment files go to a scratch folder, on
// virtual time.
struct SampleWorkspace {
    // Declared first because root is made from its path, and so destroyed last: the folder is
    // removed only after the store and the blob store are gone.
    QTemporaryDir scratch;
    std::filesystem::path root{scratch.path().toStdString()};
    // The queue, scheduler and executor are declared before the store built from them, so they
    // outlive it. Tests move time on by hand through the scheduler.
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    // Held here as well as in the store's configuration, so that a test can ask where a blob's
    // file lies on disk or whether it is still there.
    std::shared_ptr<LocalAttachmentBlobStore> blobs = std::make_shared<LocalAttachmentBlobStore>(
        root / "attachments", LocalAttachmentBlobStore::defaultMaximumByteSize);
    std::unique_ptr<WorkspaceStore> store;

    SampleWorkspace() {
        WorkspaceStore::Configuration configuration;
        // Built for a fixed reference time, so the sample data is the same on every run.
        configuration.snapshot = SampleWorkspaceFactory::makeSnapshot(SampleWorkspaceFactory::referenceNow);
        configuration.attachmentBlobStore = blobs;
        // The clock captures this, so the fixture has to stay at the address where it was built
        // for as long as the store lives.
        configuration.clock = [this] { return scheduler.now(); };
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
    }

    // Runs the store's queued work first, so that widgets have taken the changes before Qt handles
    // the events that follow. Work that those events put on the queue waits for the next call, so
    // a test that depends on such work settles twice.
    void settle() {
        queue.runUntilIdle();
        QCoreApplication::processEvents();
    }
};

// The inspector over the sample workspace in a shown window, with a scripted chooser.
struct Inspector : SampleWorkspace {
    // Shared with the binding, so an answer set here after construction is the one the next file
    // request gets.
    std::shared_ptr<ScriptedFileChooser> chooser = std::make_shared<ScriptedFileChooser>();
    // Declared before binding because the constructor's initializer passes this window to it. As a
    // member of the derived struct it is also destroyed before the store in the base.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Made with the window as its parent and not deleted here, so it must not be used once a test
    // has reset the window.
    TaskInspectorBinding* binding;

    Inspector()
        : binding(new TaskInspectorBinding({ScreenStores::taskInspector(*store), queue, scheduler, chooser,
                                            std::make_shared<NameOnlyContentTypes>()},
                                           window.get())) {
        // Adding the column to the layout makes it a child of the window. The window is shown and
        // settled here, so that a test starts with a visible, laid out inspector.
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(binding->column());
        window->resize(360, 900);
        window->show();
        settle();
    }

    // The column's form. The expanded sheet has a form of its own, reached through the sheet's
    // content.
    TaskForm* form() const { return binding->column()->content()->form(); }
};

// The column over a collective board where nobody holds "work.open", the viewer holds
// "work.mine" and a teammate "work.theirs".
struct CollectiveInspector {
    // The harness comes first because the shared store is built on its queue and scheduler, and
    // both have to outlive the window and binding below.
    testing::StoreHarness harness;
    testing::SharedStore shared;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TaskInspectorBinding* binding;

    // `theirFiles` are attached to the teammate's task.
    explicit CollectiveInspector(std::vector<TaskAttachment> theirFiles = {})
        : shared(harness,
                 [&theirFiles] {
                     // This lambda is called on the spot inside the initializer list, because the
                     // snapshot must be complete before the shared store is built from it.
                     WorkspaceSnapshot snapshot = testing::SnapshotBuilder{}
                                                      .with(testing::item("work.open"))
                                                      .with(testing::item("work.mine"))
                                                      .with(testing::item("work.theirs"))
                                                      .build();
                     // Without files no entry is made at all, so the teammate's task is then like
                     // any other task that has none.
                     if (!theirFiles.empty()) snapshot.attachmentsByWorkItem[WorkItemID("work.theirs")] = theirFiles;
                     return snapshot;
                 }(),
                 ProjectBoardMode::collective),
          binding(new TaskInspectorBinding({ScreenStores::taskInspector(*shared.store), harness.queue, harness.scheduler,
                                            std::make_shared<ScriptedFileChooser>(),
                                            std::make_shared<NameOnlyContentTypes>()},
                                           window.get())) {
        // The holders are given after the binding exists, so the column learns them as a change of
        // the store; the settle below brings them in before the test begins.
        shared.holders({{"work.open", std::nullopt},
                        {"work.mine", testing::viewerUser},
                        {"work.theirs", testing::teammateUser}});
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(binding->column());
        window->resize(360, 900);
        window->show();
        settle();
    }

    // Same order as in the sample fixture: the store's queue first, then Qt's events.
    void settle() {
        harness.queue.runUntilIdle();
        QCoreApplication::processEvents();
    }

    // Selects the task and presses the row's button, which must read `title`.
    void press(const char* itemID, const QString& title) {
        // Selecting first is what brings the right button up: the one action button reads "Take
        // task" or "Release" according to who holds the selected task.
        shared.store->selection().selectItem(WorkItemID(itemID));
        settle();
        QPushButton* button = binding->column()->content()->responsibility()->actionButton();
        // A failed check in this helper returns from press alone. The failure is recorded, but the
        // calling test goes on to its next step.
        QVERIFY(button->isVisible());
        QCOMPARE(button->text(), title);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
};

// The keys land where the field leaves its caret on getting focus. Tests that add to a title
// expect that to be its end: " v2" typed on "Mobile interaction handoff" gives "Mobile interaction
// handoff v2".
void typeInto(QWidget* field, const QString& text) {
    field->setFocus();
    for (const QChar character : text) QTest::keyClicks(field, QString(character));
}

// Finds a task by its exact title, for tasks whose identifier the store made up and the test
// cannot know. It answers the first match in the map's order, so the title looked for should be
// unique, and nothing when no task has it.
std::optional<WorkItemID> itemTitled(const WorkspaceSnapshot& snapshot, const std::string& title) {
    for (const auto& [id, item] : snapshot.workItems) {
        if (item.title == title) return id;
    }
    return std::nullopt;
}


// A shared project the viewer edits: "work.a" with two linked assumptions led by the
// teammate, "work.b" with one led by the viewer and a blocker the teammate owns, "work.c"
// with none. The members' shown names come from the project's people.
WorkspaceSnapshot inspectedProject() {
    using namespace dovede::testing;
    // Leaders are given by person identifier, not by name, so the name a row shows has to be
    // looked up in the people. That is why renaming "person.mate" later has to change rows whose
    // assumptions were not touched.
    Assumption first = assumption("assumption.first", 1, std::nullopt, {WorkItemID("work.a")}, {PersonID("person.mate")});
    Assumption second =
        assumption("assumption.second", 2, std::nullopt, {WorkItemID("work.a")}, {PersonID("person.mate")});
    // Only this one is challenged, so the two rows of "work.a" differ in state as well as in
    // title, and a row reused for the wrong assumption has more to give it away.
    second.state = AssumptionState::challenged(ChallengeType::soft);
    Assumption third = assumption("assumption.third", 3, std::nullopt, {WorkItemID("work.b")}, {PersonID("person.viewer")});
    return SnapshotBuilder{}
        .with(item("work.a"))
        .with(item("work.b"))
        .with(item("work.c"))
        .with(person("person.viewer", "Vee"))
        .with(person("person.mate", "Mate"))
        .with(first)
        .with(second)
        .with(third)
        .blocking("work.b", blocker(PersonID("person.mate")))
        .build();
}

// The inspector's column over a collective board of a shared project whose every task
// the viewer holds, made once its store holds the snapshot, members and selection given.
struct SharedInspector {
    // Declared in the order they depend on each other: the shared store uses the harness, and the
    // binding uses the store. Destruction in reverse takes the window away first.
    testing::StoreHarness harness;
    testing::SharedStore shared;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Null until the constructor's body makes it, because the store has to be prepared before the
    // inspector sees it.
    TaskInspectorBinding* binding = nullptr;

    // Builds the store, gives out the tasks, runs prepare and drains the queue, and only then
    // makes the inspector. The column's first contents therefore come from a finished store rather
    // than from a run of changes, which the comparison of a kept and a fresh inspector depends on.
    SharedInspector(WorkspaceSnapshot snapshot, const std::function<void(WorkspaceStore&)>& prepare = {})
        : shared(harness, std::move(snapshot), ProjectBoardMode::collective) {
        std::vector<std::pair<std::string, std::optional<UUID>>> holders;
        // The holders are taken from the store's own tasks, so whatever snapshot is passed in, the
        // viewer holds every task in it and can edit it.
        for (const auto& [id, item] : shared.store->snapshot().workItems) holders.emplace_back(id.rawValue, testing::viewerUser);
        shared.holders(std::move(holders));
        // An empty function is the default, so it is tested before the call.
        if (prepare) prepare(*shared.store);
        settle();
        binding = new TaskInspectorBinding({ScreenStores::taskInspector(*shared.store), harness.queue, harness.scheduler,
                                            std::make_shared<ScriptedFileChooser>(),
                                            std::make_shared<NameOnlyContentTypes>()},
                                           window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(binding->column());
        window->resize(360, 900);
        window->show();
        settle();
    }

    WorkspaceStore& store() { return *shared.store; }

    // Same order again: the store's queue, then Qt's events.
    void settle() {
        harness.queue.runUntilIdle();
        QCoreApplication::processEvents();
    }
};

// Reads a person field as text plus its chip, so that a name merely typed and a member chosen can
// be told apart: "Hire firm" against "Hire firm [chip: Hire firm]". Visibility is asked relative
// to the field, so the answer does not depend on the window being on screen.
QString personShown(const PersonAutocompleteField* field) {
    const bool chip = field->chip()->isVisibleTo(field);
    return field->text() + (chip ? QString(" [chip: %1]").arg(field->chip()->name()) : QString());
}

// What the column shows, line by line: its header, which face, and the form's fields,
// linked assumptions, draft rows and blocker as the person reads them.
QStringList columnShows(TaskInspectorBinding& binding) {
    // Turns the column into plain lines, so that two inspectors can be compared as lists and a
    // difference read in the output.
    TaskInspectorColumn* column = binding.column();
    TaskInspectorContent* content = column->content();
    QStringList lines{column->headerTitle()->text(), column->headerDetail()->text()};
    TaskForm* form = content->form();
    // With no form in view there are just three lines: the header's title, its detail and the
    // face. "no form" stands for any face other than the empty one, such as the read-only view.
    if (!form->isVisibleTo(column)) {
        lines << (content->emptyView()->isVisibleTo(column) ? "empty face" : "no form");
        return lines;
    }
    // The form is reused between creating and editing, so the mode is a line of its own; two forms
    // with equal fields in different modes then still differ.
    lines << (form->isCreating() ? "creating" : "editing") << form->titleField()->text() << form->summaryEditor()->text();
    for (const ExistingAssumptionRow* row : form->assumptions()->existingRows()) {
        const auto& shown = row->content();
        // One arg call with all four strings replaces the places in a single pass, so a title that
        // itself holds "%2" is not filled in by mistake.
        lines << QString("linked: %1 | %2 | %3 | %4")
                     .arg(QString::fromStdString(shown.title), QString::fromStdString(shown.bossName),
                          QString::fromStdString(shown.initials), QString::fromStdString(shown.subtitle));
    }
    for (const DraftAssumptionRow* row : form->assumptions()->draftRows()) {
        // Draft rows are listed even while blank, so a draft row too many, or text left over from
        // another task, shows up as a difference.
        lines << QString("draft: %1 | %2").arg(row->titleEditor()->text(), personShown(row->leaderField()));
    }
    BlockerEditorSection* blocker = form->blocker();
    // This line is written whether or not the task has a blocker. With both fields blank it reads
    // "blocker:  | ", with two spaces where the What text would be.
    lines << QString("blocker: %1 | %2").arg(blocker->whatEditor()->text(), personShown(blocker->whoField()));
    return lines;
}


class TaskInspectorBindingTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the other test functions, so the symbol theme is in place
    // before the first widget is built.
    void initTestCase() { Symbols::installTheme(); }

    // The Title field shows the start of a long title, and follows a rename made elsewhere
    // (a teammate's, arriving through the store) while the person is not at it; text they
    // are typing is never replaced.
    void theTitleFieldFollowsARenameMadeElsewhere() {
        Inspector inspector;
        const WorkItemID shown("work.pricing-research");
        // The rename below sets title and summary together, so the present summary is kept and
        // passed back to leave the title as the only change.
        const std::string summary = inspector.store->snapshot().workItems.at(shown).summary;
        const auto renameElsewhere = [&](const std::string& title) {
            inspector.store->editing().updateWorkItemCore(shown, title, summary);
            inspector.settle();
            // The second pass runs whatever the first pass's Qt events put on the queue, so the
            // field is read only after the rename has gone all the way through.
            inspector.settle();
        };
        QLineEdit* field = inspector.form()->titleField();
        const std::string longTitle =
            "Pricing research synthesis for the three markets we open next spring, with every competitor's tiers";
        // The long title is set before the task is selected, so this first part covers loading a
        // title; the rename after it covers a change to a title already shown.
        renameElsewhere(longTitle);
        inspector.store->selection().selectItem(shown);
        inspector.settle();
        inspector.settle();
        QCOMPARE(field->text(), QString::fromStdString(longTitle));
        // QLineEdit's setText leaves the cursor at the end, which scrolls a long text to its tail.
        // Position 0 shows that the field was taken back to its start.
        QCOMPARE(field->cursorPosition(), 0);

        renameElsewhere("Pricing research, renamed by a teammate to something long enough to scroll the field");
        QCOMPARE(field->text(), QString("Pricing research, renamed by a teammate to something long enough to scroll the field"));
        QCOMPARE(field->cursorPosition(), 0);

        field->setFocus();
        // End moves the cursor from the 0 checked above to the end of the text, so " now" is added
        // after the title and not before it.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, " now");
        // The rename arrives while the field has focus and holds text not yet saved. No virtual
        // time has passed since the typing, so the delayed save has not run either.
        renameElsewhere("Renamed once more");
        QCOMPARE(field->text(),
                 QString("Pricing research, renamed by a teammate to something long enough to scroll the field now"));
    }

    // Follows one new task from the empty column to the saved workspace. It fills in a title,
    // blocker, draft assumption and file before the task exists, creates it once, and then checks
    // that each part hangs on the new task's identifier.
    void aTaskCreatedInTheColumnKeepsItsBlockerAssumptionAndFile() {
        Inspector inspector;
        // Lies outside the "attachments" folder, so the checks below can tell the picked original
        // from a copy made by the blob store.
        const auto picked = inspector.root / "picked" / "Brief.txt";
        std::filesystem::create_directories(picked.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the file is picked.
        std::ofstream(picked) << "the brief";

        // The new-task button belongs to the empty view, which shows when nothing is selected.
        inspector.store->selection().selectItem(std::nullopt);
        inspector.settle();
        auto* newTask = inspector.binding->column()->content()->emptyView()->actionButton();
        QVERIFY(newTask->isVisible());
        QTest::mouseClick(newTask, Qt::LeftButton);
        inspector.settle();
        QCOMPARE(inspector.binding->column()->headerTitle()->text(), QString("Create task"));
        QVERIFY(inspector.form()->isVisible());
        QVERIFY(inspector.form()->isCreating());

        typeInto(inspector.form()->titleField(), "Write the launch brief");
        BlockerEditorSection* blocker = inspector.form()->blocker();
        // The action is found by its object name and triggered directly, so no popup menu has to
        // be opened. The settle after it lets the form take the new kind before the blocker's
        // fields are typed into.
        blocker->kindMenu()->menu()->findChild<QAction*>("blockerKind.decision")->trigger();
        inspector.settle();
        typeInto(blocker->whatEditor()->editor(), "Legal sign-off");
        typeInto(blocker->whoField()->field(), "Ines");
        // A draft row is there without having been added, and front() on an empty list would be
        // undefined, so the test stops here if there is none.
        QVERIFY(!inspector.form()->assumptions()->draftRows().empty());
        typeInto(inspector.form()->assumptions()->draftRows().front()->titleEditor()->editor(),
                 "Legal answers within a week");
        // Set before the click, because the chooser answers while the click is still being
        // handled.
        inspector.chooser->answer = QStringList{QString::fromStdString(picked.string())};
        QTest::mouseClick(inspector.form()->attachments()->addButton(), Qt::LeftButton);
        inspector.settle();
        QCOMPARE(inspector.form()->attachments()->rowTitles(), QStringList{"Brief.txt"});
        // Picking a file copies nothing until the task exists.
        QVERIFY(!std::filesystem::exists(inspector.root / "attachments") ||
                std::filesystem::is_empty(inspector.root / "attachments"));

        QVERIFY(inspector.form()->createButton()->isEnabled());
        QTest::mouseClick(inspector.form()->createButton(), Qt::LeftButton);
        // Creating the task may leave delayed work behind, so virtual time is moved on; the checks
        // below then also cover anything a later save would change or add a second time.
        inspector.scheduler.advance(1, inspector.queue);
        inspector.settle();

        QCOMPARE(inspector.store->lastError(), std::nullopt);
        const auto& snapshot = inspector.store->snapshot();
        const auto created = itemTitled(snapshot, "Write the launch brief");
        // Both this and the contains check guard what follows: the optional is dereferenced, and
        // at() throws when the key is absent.
        QVERIFY(created);
        QVERIFY(snapshot.blockers.contains(*created));
        const Blocker& saved = snapshot.blockers.at(*created);
        QCOMPARE(saved.kind, BlockerKind::decision);
        QCOMPARE(saved.reason.str(), std::string("Legal sign-off"));
        // "Ines" was only typed, yet the saved blocker has to name its owner by identifier, and
        // that identifier has to lead to a person record with the typed name.
        QVERIFY(saved.ownerID);
        QCOMPARE(snapshot.people.at(*saved.ownerID).name, std::string("Ines"));

        // Counts instead of searching, so an assumption saved twice, for instance once with the
        // task and once more afterwards, fails the test just as a lost one does.
        const auto linked = std::count_if(snapshot.assumptions.begin(), snapshot.assumptions.end(), [&](const auto& entry) {
            const auto& ids = entry.second.linkedWorkItemIDs;
            return entry.second.title == "Legal answers within a week" &&
                   std::find(ids.begin(), ids.end(), *created) != ids.end();
        });
        QCOMPARE(linked, 1);

        QVERIFY(snapshot.attachmentsByWorkItem.contains(*created));
        QCOMPARE(snapshot.attachmentsByWorkItem.at(*created).size(), std::size_t(1));
        const TaskAttachment& attachment = snapshot.attachmentsByWorkItem.at(*created).front();
        QCOMPARE(attachment.filename, std::string("Brief.txt"));
        // The file is found through the blob store and read back, so the test covers the stored
        // bytes and not just the record in the snapshot.
        const auto stored = inspector.blobs->url(attachment.blobID, attachment.filename);
        QVERIFY(stored);
        std::ifstream in(*stored);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        QCOMPARE(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                 std::string("the brief"));

        // The new task is selected and edited in the column, its file listed.
        QCOMPARE(inspector.store->selection().selectedItemID(), created);
        // The same form object has gone from creating to editing, so these lines also show that
        // the composer's contents were replaced by those of the saved task.
        QVERIFY(!inspector.form()->isCreating());
        QCOMPARE(inspector.form()->titleField()->text(), QString("Write the launch brief"));
        QCOMPARE(inspector.form()->attachments()->rowTitles(), QStringList{"Brief.txt"});
    }

    // Offline in a shared project: a task made from the composer (Return in its title, so
    // the footer is out of sight) is not made, and a sentence that says why is scrolled into
    // the column's view under the footer; what was typed stays for another try.
    void anOfflineCreateSaysSoInView() {
        testing::StoreHarness harness;
        testing::SharedStore shared(harness, testing::SnapshotBuilder{}.with(testing::item("work.one")).build(),
                                    ProjectBoardMode::personal);
        // Scripts the shared sync to fail: the write does not land, and its one result says that
        // the server was not reached. The result's message holds an address on purpose, so that
        // the check further down can show it is kept from the person.
        shared.sync->lands = false;
        shared.sync->results = {SharedWriteResult::unreached("Could not connect to the server at http://127.0.0.1:8000.")};
        // Lives on the stack after the shared store, so it goes first, with the binding made as
        // its child.
        QWidget window;
        auto* binding = new TaskInspectorBinding({ScreenStores::taskInspector(*shared.store), harness.queue, harness.scheduler,
                                                  std::make_shared<ScriptedFileChooser>(),
                                                  std::make_shared<NameOnlyContentTypes>()},
                                                 &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(binding->column());
        // Only 480 high, against 900 in the fixtures, so the form does not fit and the error has
        // to be scrolled to.
        window.resize(360, 480);
        window.show();
        const auto settle = [&] {
            harness.queue.runUntilIdle();
            QCoreApplication::processEvents();
        };
        settle();
        shared.store->selection().openTaskCreator(WorkLane::backlog);
        settle();
        TaskForm* form = binding->column()->content()->form();
        QVERIFY(form->isCreating());
        typeInto(form->titleField(), "Call the printer");
        // Return creates the task without a click on the footer's button, so the view has no
        // reason of its own to be at the bottom when the error appears.
        QTest::keyClick(form->titleField(), Qt::Key_Return);
        settle();
        // Settled twice because the failed result has to come back through the queue, and the
        // scrolling that follows it depends on Qt's events.
        settle();

        // Exactly one write: the failed create went out and was not repeated on its own.
        QCOMPARE(shared.sync->writes.size(), std::size_t(1));
        QVERIFY(form->isCreating());
        QLabel* error = form->createError();
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QString::fromUtf8(TaskEditingStore::serverUnreachedCreateMessage.data()));
        // The sentence shown is the store's own constant, not the text of the failed result.
        QVERIFY(!error->text().contains("http"));
        auto* scroll = binding->column()->findChild<QScrollArea*>();
        QVERIFY(scroll != nullptr);
        // The label's corner is mapped into the viewport's coordinates. isVisible() would not do,
        // since it is also true for a widget that is scrolled out of sight.
        const QRect shown(error->mapTo(scroll->viewport(), QPoint()), error->size());
        // The whole label has to lie inside the viewport, so a sentence cut at the lower edge
        // fails. The message gives the numbers needed to see by how much.
        QVERIFY2(scroll->viewport()->rect().contains(shown),
                 qPrintable(QString("error at %1,%2 %3x%4 outside the %5 tall view")
                                .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                                .arg(scroll->viewport()->height())));
        QCOMPARE(form->titleField()->text(), QString("Call the printer"));
        // The button is usable again, so the kept title can be sent a second time.
        QVERIFY(form->createButton()->isEnabled());
    }

    // Pins down the delayed save of a title: nothing is saved before the quiet spell is over, one
    // save holds all the keys, and no second save follows.
    void typingATitleSavesItOnceAfterTheQuietSpell() {
        Inspector inspector;
        const WorkItemID itemID("work.mobile-handoff");
        inspector.store->selection().selectItem(itemID);
        inspector.settle();
        QCOMPARE(inspector.form()->titleField()->text(), QString("Mobile interaction handoff"));
        // Each saved change adds to the event history, so its length counts saves, which comparing
        // titles alone could not do.
        const auto eventsBefore = inspector.store->snapshot().eventHistory.size();

        typeInto(inspector.form()->titleField(), " v2");
        // Virtual time stands still while the keys are typed. After 0.44 seconds nothing may be
        // saved; the further 0.02 makes 0.46, by which the save must have run, so the delay has to
        // lie between the two.
        inspector.scheduler.advance(0.44, inspector.queue);
        QCOMPARE(inspector.store->snapshot().workItems.at(itemID).title, std::string("Mobile interaction handoff"));
        QCOMPARE(inspector.store->snapshot().eventHistory.size(), eventsBefore);

        inspector.scheduler.advance(0.02, inspector.queue);
        QCOMPARE(inspector.store->snapshot().workItems.at(itemID).title, std::string("Mobile interaction handoff v2"));
        // Three keys, one event: the typing is saved as a single change.
        QCOMPARE(inspector.store->snapshot().eventHistory.size(), eventsBefore + 1);
        // Nothing more is owed: later time saves nothing again.
        inspector.scheduler.advance(5, inspector.queue);
        QCOMPARE(inspector.store->snapshot().eventHistory.size(), eventsBefore + 1);
    }

    // The composer opens from its top, its "Title" label in sight and the caret in the
    // title, even when it first comes into a column not yet laid out to its height (as
    // at a start, when the signed-in workspace is built in a window on screen): the
    // column grows afterwards without scrolling the label away.
    void theComposerOpensFromItsTopWhateverHeightItFirstHas() {
        Inspector inspector;
        // Shrinks the window before the composer opens, so that its first layout happens in far
        // too little height; the window is given its full 900 only after the form and its focus
        // are in place.
        inspector.window->resize(360, 120);
        inspector.settle();
        inspector.store->selection().openTaskCreator(WorkLane::backlog);
        inspector.settle();
        inspector.window->resize(360, 900);
        inspector.settle();
        // Layout requests still pending are handled now, so the positions measured below are the
        // final ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        DovedeField* title = inspector.form()->titleField();
        // The label belongs to the row around the field. The cast gives null if the field's parent
        // is some other widget, which the next check catches.
        auto* row = qobject_cast<LabeledDovedeField*>(title->parentWidget());
        QVERIFY(row != nullptr);
        QScrollArea* scroll = inspector.binding->column()->scrollArea();
        // Zero is the very top. A form that scrolled to the focused field while it was small, and
        // stayed there, would fail here.
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        const QRect label(row->label()->mapTo(scroll->viewport(), QPoint()), row->label()->size());
        QVERIFY2(scroll->viewport()->rect().contains(label),
                 qPrintable(QString("the label at %1, the viewport %2 high").arg(label.top()).arg(scroll->viewport()->height())));
        QVERIFY(title->hasFocus());
    }

    // Covers the way out where no quiet spell can pass: text typed just before the window is
    // destroyed must still reach the store.
    void closingTheWindowWhileTypingSavesTheTitleAtOnce() {
        Inspector inspector;
        const WorkItemID itemID("work.mobile-handoff");
        inspector.store->selection().selectItem(itemID);
        inspector.settle();
        typeInto(inspector.form()->titleField(), "!");
        QVERIFY(inspector.form()->titleField()->hasFocus());
        // The window goes with focus still in the title field.
        inspector.window.reset();
        // No virtual time has passed since the key, so this title can only have been saved while
        // the window was being taken down. The window's children are gone too, so the test reads
        // the store alone from here on.
        QCOMPARE(inspector.store->snapshot().workItems.at(itemID).title, std::string("Mobile interaction handoff!"));
        // A save still waiting on the scheduler would run now, after its widgets are gone. It must
        // neither undo nor alter what was saved.
        inspector.scheduler.advance(1, inspector.queue);
        QCOMPARE(inspector.store->snapshot().workItems.at(itemID).title, std::string("Mobile interaction handoff!"));
    }

    // The sheet and the column each have a form, and both have to show one and the same edit. The
    // test opens the sheet once through the store and once through the column's button, since both
    // ways have to work.
    void theSheetShowsTheColumnsFieldsAndOpensOnTheStoresRequest() {
        Inspector inspector;
        const WorkItemID itemID("work.pricing-research");
        inspector.store->selection().openTaskExpanded(itemID);
        inspector.settle();
        ExpandedTaskEditorSheet* sheet = inspector.binding->sheet();
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->title()->text(), QString("Selected task"));
        auto* sheetForm = sheet->content()->form();
        QCOMPARE(sheetForm->titleField()->text(), inspector.form()->titleField()->text());

        // What is typed in the sheet is what the column shows; closing keeps it.
        typeInto(sheetForm->titleField(), "!");
        // Compared without settling in between, so a key typed in one form has to reach the other
        // at once and not through the queue.
        QCOMPARE(inspector.form()->titleField()->text(), sheetForm->titleField()->text());
        QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
        inspector.settle();
        QVERIFY(!sheet->isVisible());
        // The controller's flag has to go down together with the sheet. If it stayed up, the state
        // would still say that the editor is open.
        QVERIFY(!inspector.binding->controller().state().showingExpandedTaskEditor);
        QCOMPARE(inspector.form()->titleField()->text(), sheetForm->titleField()->text());

        // The column's expand button opens it again.
        QTest::mouseClick(inspector.binding->column()->expandButton(), Qt::LeftButton);
        inspector.settle();
        QVERIFY(sheet->isVisible());
        // Closes the sheet as Escape would, so no sheet is left open when the inspector is taken
        // down.
        sheet->reject();
        inspector.settle();
    }

    // Qt Test runs the function of the same name once for each row here, filling in the three
    // columns by name.
    void theReadOnlyFacesShowOnlyTheirOwnParts_data() {
        QTest::addColumn<bool>("contextOnly");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("blocked");
        // Each face is shown with and without a summary, while the blocked text appears in a
        // read-only row only. An empty summary must hide its label rather than leave a gap.
        QTest::addRow("read-only, blocked, with a summary") << false << "Why we do it" << true;
        QTest::addRow("read-only, no summary, not blocked") << false << "" << false;
        QTest::addRow("context-only, with a summary") << true << "Why we do it" << false;
        QTest::addRow("context-only, no summary") << true << "" << false;
    }

    // Sets the view's contents directly, with no store or binding. Each part must show exactly
    // when its face and content call for it.
    void theReadOnlyFacesShowOnlyTheirOwnParts() {
        QFETCH(bool, contextOnly);
        QFETCH(QString, summary);
        QFETCH(bool, blocked);
        // Made without a parent; adding it to the layout hands it to the window, which then
        // deletes it.
        auto* view = new ReadOnlyTaskInspectorView;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        // As wide as the inspector: a chip wider than its column is cut to fit.
        window.resize(360, 600);
        window.show();
        // Each face after the other, so that switching faces is covered too.
        ReadOnlyTaskInspectorContent other{"Read only", "Other", "", std::nullopt, "Note", !contextOnly};
        // The first content is of the opposite face, so parts that face showed, such as the Remove
        // button, have to be hidden again by the second call.
        view->setContent(other);
        view->setContent(ReadOnlyTaskInspectorContent{"Nora's task · Read only", "Plan", summary.toStdString(),
                                                      blocked ? std::optional<std::string>("Blocked: Legal") : std::nullopt,
                                                      "Only this task's owner can change it.", contextOnly});
        QCoreApplication::processEvents();

        QCOMPARE(view->chip()->text(), QString("Nora's task · Read only"));
        QCOMPARE(view->titleLabel()->text(), QString("Plan"));
        QCOMPARE(view->summaryLabel()->isVisible(), !summary.isEmpty());
        QCOMPARE(view->blockedLabel()->isVisible(), blocked);
        QCOMPARE(view->removeButton()->isVisible(), contextOnly);
        QCOMPARE(view->findChild<QWidget*>("contextTaskInset")->isVisible(), contextOnly);
        // The title can be selected with the mouse in the read-only face but not in the
        // context-only one.
        QCOMPARE(view->titleLabel()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse), !contextOnly);
        QVERIFY(view->titleLabel()->isVisible());
        if (contextOnly) {
            // The spy is made right before the click, so the one removal it counts is the click's
            // own.
            QSignalSpy removals(view, &ReadOnlyTaskInspectorView::removeFromBoardRequested);
            QTest::mouseClick(view->removeButton(), Qt::LeftButton);
            QCOMPARE(removals.size(), 1);
        }
    }


    // An owner told apart by a long address: the chip is cut within the inspector's width,
    // in either face, and its tooltip holds the whole.
    void aLongOwnerChipIsCutWithinTheInspector() {
        const std::string whole =
            "\u2068Ann Rivera (bob.stone.quality.assurance.lead@example.com)\u2069's task \u00B7 Read only";
        for (const bool contextOnly : {false, true}) {
            auto* view = new ReadOnlyTaskInspectorView;
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(view);
            window.resize(360, 600);
            window.show();
            view->setContent(ReadOnlyTaskInspectorContent{whole, "Plan", "", std::nullopt, "Note", contextOnly});
            // The cut depends on the width the chip is given, so the layout is brought up to date
            // before anything is measured.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            auto* chip = view->chip();
            // U+2026 is the ellipsis character, the sign that the text was really shortened.
            QVERIFY(chip->text().contains(QChar(0x2026)));
            // The chip has at least the width its shortened text asks for, so the ellipsis itself
            // is not cut off as well.
            QVERIFY(chip->width() >= chip->sizeHint().width());
            // The visible region leaves out whatever a parent clips away. When it equals the
            // chip's own rectangle, no edge of the chip is hidden.
            QVERIFY(chip->visibleRegion().boundingRect() == chip->rect());
            QVERIFY(view->rect().contains(QRect(chip->mapTo(view, QPoint(0, 0)), chip->size())));
            QVERIFY(chip->toolTip().contains("bob.stone.quality.assurance.lead@example.com"));
            // The accessible name stays whole too, so a screen reader is not given the shortened
            // text.
            QCOMPARE(chip->accessibleName(), QString::fromStdString(whole));
        }
    }
    // A teammate's task, read-only, lists its files under its texts, each a row that opens
    // it; a task without files shows no list.
    void aTeammatesTaskListsItsFiles() {
        std::vector<TaskAttachment> files;
        for (const char* name : {"quote.pdf", "proof.png"}) {
            TaskAttachment file;
            file.id = AttachmentID(std::string("attachment.") + name);
            file.workItemID = WorkItemID("work.theirs");
            // These identifiers lead to no stored file. That is enough here, because the rows are
            // listed and their buttons looked for, but no file is opened.
            file.blobID = AttachmentBlobID(std::string("blob.") + name);
            file.filename = name;
            file.byteSize = 2048;
            files.push_back(file);
        }
        // The files have to be in the snapshot from the start, which is why they go through the
        // constructor.
        CollectiveInspector inspector(files);
        inspector.shared.store->selection().selectItem(WorkItemID("work.theirs"));
        inspector.settle();
        ReadOnlyTaskInspectorView* view = inspector.binding->column()->content()->readOnlyView();
        QVERIFY(view->isVisible());
        QWidget* list = view->findChild<QWidget*>("readOnlyFiles");
        QVERIFY(list != nullptr && list->isVisible());
        QStringList names;
        for (auto* row : list->findChildren<AttachmentRow*>()) {
            QVERIFY(row->isVisible());
            QVERIFY(row->openButton() != nullptr);
            for (auto* label : row->findChildren<QLabel*>()) {
                // A row holds more labels than its file name, so the names are picked out by their
                // endings.
                if (label->text().endsWith(QStringLiteral(".pdf")) || label->text().endsWith(QStringLiteral(".png"))) {
                    names << label->text();
                }
            }
        }
        // Compared as a list, so the order has to be that of the task's attachments, with no file
        // shown twice.
        QCOMPARE(names, (QStringList{"quote.pdf", "proof.png"}));

        inspector.shared.store->selection().selectItem(WorkItemID("work.open"));
        inspector.settle();
        // An open task may bring up another face, which hides the whole view, and then there is
        // nothing to check. If the view does stay up, the list inside it must be hidden.
        if (view->isVisible()) QVERIFY(list->isHidden());
    }

    // Presses the same button on an open task and on one the viewer holds, then reads the commands
    // that went out. The order of the presses is the order of the writes checked.
    void theColumnsTakeAndReleaseGoOutAsClaimAndRelease() {
        CollectiveInspector inspector;
        inspector.press("work.open", "Take task");
        inspector.press("work.mine", "Release");
        QCOMPARE(inspector.shared.store->lastError(), std::nullopt);
        const auto& writes = inspector.shared.sync->writes;
        // Checked before the writes are indexed; it also shows that neither press sent more than
        // one command.
        QCOMPARE(writes.size(), std::size_t{2});
        // getIf answers null when the command is of another kind, so each pointer is tested
        // together with the task it names.
        const auto* claim = writes[0].command.getIf<WorkspaceCommand::ClaimWorkItem>();
        const auto* release = writes[1].command.getIf<WorkspaceCommand::ReleaseWorkItem>();
        QVERIFY(claim != nullptr && claim->itemID == WorkItemID("work.open"));
        QVERIFY(release != nullptr && release->itemID == WorkItemID("work.mine"));
        // Each write carries its own command identifier.
        QVERIFY(claim->commandID != release->commandID);
    }

    // Uses the whole workspace view, because the click has to leave the inspector, change the
    // section in the store and bring up another screen.
    void clickingALinkedAssumptionOpensItInTheHeadsUpSection() {
        SampleWorkspace workspace;
        MainWorkspaceView view(*workspace.store);
        view.resize(1400, 900);
        view.show();
        workspace.settle();
        const WorkItemID task("work.packaging-decision");
        const AssumptionID chosen("assumption.linked");
        // The store hands out its snapshot for reading only, so the test changes a copy and sets
        // it back as a whole.
        WorkspaceSnapshot snapshot = workspace.store->snapshot();
        Assumption linked;
        linked.id = chosen;
        linked.title = "Retail keeps the launch date";
        linked.createdAt = workspace.scheduler.now();
        linked.linkedWorkItemIDs = {task};
        snapshot.assumptions[chosen] = linked;
        workspace.store->setSnapshot(std::move(snapshot));
        workspace.store->selection().selectItem(task);
        workspace.settle();
        const auto rows = view.inspector()->column()->content()->form()->assumptions()->existingRows();
        // Other assumptions may be linked to the task as well, so the row is found by identifier
        // and not by its position.
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](ExistingAssumptionRow* shown) { return shown->content().assumptionID == chosen; });
        QVERIFY(row != rows.end());
        // Makes sure that the selection checked after the click was not there already.
        QVERIFY(workspace.store->selection().selectedAssumptionID() != chosen);

        QTest::mouseClick(*row, Qt::LeftButton);
        workspace.settle();
        QCOMPARE(workspace.store->selection().selectedNavigation(), NavigationSection::headsUp);
        QCOMPARE(workspace.store->selection().selectedAssumptionID(), std::optional(chosen));
        // The window refreshes its pane on the store's change.
        view.refresh();
        workspace.settle();
        // The screen is looked up only after the refresh, since it may not have been built before
        // the section changed.
        auto* headsUp = view.findChild<HeadsUpView*>();
        QVERIFY(headsUp != nullptr && headsUp->isVisible());
    }

    // A row's open button previews images and text in the sheet, hands other files to
    // their application, and the replace button gives the attachment the chosen file.
    void attachmentRowsPreviewOpenAndReplaceTheirFiles() {
        Inspector inspector;
        QList<QUrl> openedElsewhere;
        // Records the address instead of starting an application, and answers true as an opener
        // that managed to open it.
        AttachmentOpener::setOpener([&openedElsewhere](const QUrl& url) {
            openedElsewhere << url;
            return true;
        });
        const WorkItemID itemID("work.mobile-handoff");
        inspector.store->selection().selectItem(itemID);
        const auto picked = inspector.root / "picked";
        std::filesystem::create_directories(picked);
        std::ofstream(picked / "notes.txt") << "hello, preview";
        // A real image is written, so that the preview has something to decode; the check further
        // down asks for a pixmap that is not null.
        QImage photo(40, 20, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QVERIFY(photo.save(QString::fromStdString((picked / "photo.png").string())));
        std::ofstream(picked / "plan.pdf") << "%PDF-1.4";
        for (const char* name : {"notes.txt", "photo.png", "plan.pdf"}) {
            // Imported straight into the store, without the chooser, so the test begins with three
            // attachments already listed.
            QVERIFY(inspector.store->attachments().importAttachment(picked / name, itemID, NameOnlyContentTypes{}));
        }
        inspector.settle();
        AttachmentsSection* section = inspector.form()->attachments();
        QCOMPARE(section->rowTitles().size(), 3);
        // The button of the row that shows the file.
        const auto button = [section](const char* name, const QString& filename) -> QToolButton* {
            // Rows are told apart by the accessible name of the button's parent. The search is
            // made anew at each call, so no pointer is kept across a change that may rebuild the
            // rows. It answers null when no row shows the file.
            for (auto* found : section->findChildren<QToolButton*>(name)) {
                if (found->parentWidget()->accessibleName() == filename) return found;
            }
            return nullptr;
        };
        QCOMPARE(button("attachmentOpen", "notes.txt")->toolTip(), QString("Preview"));
        QCOMPARE(button("attachmentReplace", "notes.txt")->toolTip(), QString("Replace"));

        // Pairs a file with the preview part expected for it, so one loop can run all three kinds.
        struct Case {
            const char* filename;
            const char* shown;  // the preview's part that shows, or none when opened elsewhere
        };
        for (const Case& c : {Case{"notes.txt", "attachmentPreviewText"}, Case{"photo.png", "attachmentPreviewImage"},
                              Case{"plan.pdf", nullptr}}) {
            QTest::mouseClick(button("attachmentOpen", c.filename), Qt::LeftButton);
            inspector.settle();
            AttachmentPreviewSheet* preview = inspector.binding->attachmentPreview();
            if (!c.shown) {
                // The preview may exist by now, since the earlier cases used it, so it is enough
                // that it is not visible.
                QVERIFY(!preview || !preview->isVisible());
                // The PDF comes last, so a count of one also shows that the text and the image
                // were not handed to another application.
                QCOMPARE(openedElsewhere.size(), 1);
                QVERIFY(openedElsewhere.front().toLocalFile().endsWith("plan.pdf"));
                continue;
            }
            QVERIFY(preview && preview->isVisible());
            QVERIFY(preview->findChild<QWidget*>(c.shown)->isVisible());
            QCOMPARE(preview->filenameLabel()->toolTip(), QString(c.filename));
            if (preview->textView()->isVisible()) QCOMPARE(preview->textView()->text(), QString("hello, preview"));
            if (preview->imageView()->isVisible()) QVERIFY(!preview->imageView()->pixmap().isNull());
            QTest::mouseClick(preview->doneButton(), Qt::LeftButton);
            inspector.settle();
            // Closing has to reach both the dialog and the controller's state. Either one left
            // behind would disturb the next case.
            QVERIFY(!preview->isVisible());
            QVERIFY(!inspector.binding->controller().state().attachmentPreview);
        }

        // A cancelled choice changes nothing; a chosen file takes the attachment's place.
        const auto before = inspector.store->snapshot().attachmentsByWorkItem.at(itemID);
        // With no answer set the chooser does not call back, which is how a cancelled dialog looks
        // to the inspector.
        inspector.chooser->answer.reset();
        QTest::mouseClick(button("attachmentReplace", "notes.txt"), Qt::LeftButton);
        inspector.settle();
        QCOMPARE(inspector.store->snapshot().attachmentsByWorkItem.at(itemID), before);
        std::ofstream(picked / "notes v2.txt") << "second notes";
        inspector.chooser->answer = QStringList{QString::fromStdString((picked / "notes v2.txt").string())};
        QTest::mouseClick(button("attachmentReplace", "notes.txt"), Qt::LeftButton);
        inspector.settle();
        QCOMPARE(inspector.store->lastError(), std::nullopt);
        const auto after = inspector.store->snapshot().attachmentsByWorkItem.at(itemID);
        // As many attachments as before: the new file took a place and was not added beside the
        // old one.
        QCOMPARE(after.size(), before.size());
        const auto notes = std::find_if(before.begin(), before.end(),
                                        [](const TaskAttachment& file) { return file.filename == "notes.txt"; });
        // Looked up by the old attachment's identifier, which has to survive the replacement while
        // the file name changes.
        const auto replaced = std::find_if(after.begin(), after.end(),
                                           [&](const TaskAttachment& file) { return file.id == notes->id; });
        QVERIFY(replaced != after.end());
        QCOMPARE(replaced->filename, std::string("notes v2.txt"));
        // The replaced file must also be gone from the attachment folder, or each replacement
        // would leave one more behind.
        QVERIFY(!inspector.blobs->fileExists(notes->blobID, notes->filename));
        QVERIFY(section->rowTitles().contains("notes v2.txt"));
        QVERIFY(!section->rowTitles().contains("notes.txt"));
        // The opener is set for the whole program and the one above refers to a local list, so it
        // is replaced before that list goes out of scope.
        AttachmentOpener::setOpener([](const QUrl&) { return false; });
    }

    // Keys in the form leave the linked assumptions' rows alone, while a change of the
    // store still reaches them, in the column and in a sheet opened after it.
    void linkedRowsStayWhileTypingAndFollowTheStoreIntoAReopenedSheet() {
        Inspector inspector;
        const WorkItemID itemID("work.packaging-decision");
        // Adds one linked assumption by changing a copy of the snapshot and setting it back, so to
        // the inspector it looks like a change made elsewhere.
        const auto link = [&](const char* id, const char* title) {
            WorkspaceSnapshot snapshot = inspector.store->snapshot();
            Assumption linked;
            linked.id = AssumptionID(id);
            linked.title = title;
            linked.createdAt = inspector.scheduler.now();
            linked.linkedWorkItemIDs = {itemID};
            snapshot.assumptions[linked.id] = linked;
            inspector.store->setSnapshot(std::move(snapshot));
            inspector.settle();
        };
        const auto titles = [](AssumptionsEditorSection* section) {
            QStringList shown;
            for (auto* row : section->existingRows()) shown << QString::fromStdString(row->content().title);
            return shown;
        };
        inspector.store->selection().selectItem(itemID);
        link("assumption.first", "Retail keeps the launch date");
        AssumptionsEditorSection* assumptions = inspector.form()->assumptions();
        QVERIFY(titles(assumptions).contains("Retail keeps the launch date"));
        // Keeps the row widgets themselves, as pointers, and not their texts.
        const auto before = assumptions->existingRows();

        BlockerEditorSection* blocker = inspector.form()->blocker();
        blocker->kindMenu()->menu()->findChild<QAction*>("blockerKind.decision")->trigger();
        inspector.settle();
        // Typed one key at a time, so a form that rebuilt its rows on each key would have done so
        // several times before the check.
        typeInto(blocker->whoField()->field(), "Ines");
        typeInto(inspector.form()->titleField(), "!");
        inspector.settle();
        // Equal pointers in equal order mean that the rows were left in place. A rebuild showing
        // the same titles would fail here.
        QCOMPARE(assumptions->existingRows(), before);

        link("assumption.second", "Legal answers within a week");
        QVERIFY(titles(assumptions).contains("Legal answers within a week"));
        // One row more, so the new assumption was added beside the existing rows and nothing was
        // listed twice.
        QCOMPARE(titles(assumptions).size(), before.size() + 1);

        // The sheet was never shown while the store changed; opened, it is up to date.
        inspector.store->selection().openTaskExpanded(itemID);
        inspector.settle();
        ExpandedTaskEditorSheet* sheet = inspector.binding->sheet();
        QVERIFY(sheet->isVisible());
        // The sheet is compared with the column instead of a fixed list, since the two have to
        // agree whatever the sample task already had linked.
        QCOMPARE(titles(sheet->content()->form()->assumptions()), titles(assumptions));
        QCOMPARE(sheet->content()->form()->blocker()->whoField()->field()->text(),
                 blocker->whoField()->field()->text());
        sheet->reject();
        inspector.settle();
        // Linked while the sheet is closed, so when the sheet opens again it has to catch up with
        // a change it was not shown for.
        link("assumption.third", "Stores restock by May");
        inspector.store->selection().openTaskExpanded(itemID);
        inspector.settle();
        QCOMPARE(titles(sheet->content()->form()->assumptions()), titles(assumptions));
        sheet->reject();
        inspector.settle();
    }

    // One inspector kept through a run of selections and changes shows, after each, what
    // an inspector made for that moment from nothing shows: its rows and fields are
    // reused and updated, never left showing the task or the names before.
    void aKeptInspectorShowsWhatOneMadeAfterEachSelectionShows() {
        // A named change to make, so that a difference found in the loop can be traced to the step
        // that brought it about.
        struct Step {
            const char* name;
            std::function<void(SharedInspector&)> change;
        };
        // Gives back a function instead of selecting at once, because the steps run later and in
        // order.
        const auto select = [](const char* itemID) {
            return [itemID](SharedInspector& inspector) { inspector.store().selection().selectItem(WorkItemID(itemID)); };
        };
        const auto editSnapshot = [](const std::function<void(WorkspaceSnapshot&)>& edit) {
            // The edit is captured by value: the function passed in is a temporary that is gone by
            // the time the step runs.
            return [edit](SharedInspector& inspector) {
                WorkspaceSnapshot next = inspector.store().snapshot();
                edit(next);
                inspector.store().setSnapshot(std::move(next));
            };
        };
        const std::vector<Step> steps{
            {"a task with linked assumptions and a blocker", select("work.a")},
            {"a task with one linked assumption", select("work.b")},
            {"a task with none", select("work.c")},
            {"a draft typed on it, then another task",
             [select](SharedInspector& inspector) {
                 auto* form = inspector.binding->column()->content()->form();
                 QVERIFY(form->isVisibleTo(inspector.binding->column()) && !form->assumptions()->draftRows().empty());
                 // Leaves text in a draft row and moves on to another task, so that leftover
                 // typing would show either on "work.a" or on the return to "work.c".
                 typeInto(form->assumptions()->draftRows().front()->titleEditor()->editor(), "Half a thought");
                 inspector.settle();
                 select("work.a")(inspector);
             }},
            {"back to the task the draft was typed on", select("work.c")},
            {"the teammate renamed while a task shows",
             [select, editSnapshot](SharedInspector& inspector) {
                 select("work.a")(inspector);
                 // Settled between the selection and the rename, so the name changes while the
                 // rows are already on screen and not while they are first filled.
                 inspector.settle();
                 editSnapshot([](WorkspaceSnapshot& next) { next.people.at(PersonID("person.mate")).name = "Matt"; })(
                     inspector);
             }},
            {"a member joins",
             [](SharedInspector& inspector) {
                 // The member joins before a person record named "Owen" exists; the next step adds
                 // the record, so the names have to follow both changes.
                 auto workspaces = inspector.store().sharedWorkspaces();
                 workspaces.front().members.push_back(
                     testing::sharedMember(testing::projectOwnerUser, "owen@example.com", "person.owen"));
                 inspector.store().setSharedWorkspaces(std::move(workspaces));
             }},
            {"their person named, an assumption linked to the shown task",
             editSnapshot([](WorkspaceSnapshot& next) {
                 next.people.insert_or_assign(PersonID("person.owen"), testing::person("person.owen", "Owen"));
                 auto added = testing::assumption("assumption.fourth", 4, std::nullopt, {WorkItemID("work.a")},
                                                  {PersonID("person.owen")});
                 next.assumptions.insert_or_assign(added.id, added);
             })},
            {"nothing selected", [](SharedInspector& inspector) { inspector.store().selection().selectItem(std::nullopt); }},
            {"the task creator",
             [](SharedInspector& inspector) { inspector.store().selection().openTaskCreator(WorkLane::backlog); }},
            {"a task again after the creator", select("work.b")},
            // The blocker names its owner by identifier: the "who" field and its chip follow
            // the person's new name.
            {"the blocker's owner renamed while the task shows",
             editSnapshot([](WorkspaceSnapshot& next) { next.people.at(PersonID("person.mate")).name = "Mateo"; })},
            {"the task with the most rows", select("work.a")},
        };

        SharedInspector kept(inspectedProject());
        for (const auto& step : steps) {
            // The order of the steps matters: each one starts from what the steps before it left
            // in the kept inspector, and that leftover state is what is being tested.
            step.change(kept);
            kept.settle();
            // The same moment in an inspector of its own: the kept store's snapshot,
            // members and selection, the inspector made last.
            SharedInspector made(kept.store().snapshot(), [&kept](WorkspaceStore& store) {
                // The members are copied before the selection is made. The fresh store gets
                // nothing typed into the kept form that its store does not hold, so text surviving
                // in the kept widgets alone would show as a difference.
                store.setSharedWorkspaces(kept.store().sharedWorkspaces());
                // The creator is a state of its own beside the selection, so it has to be opened
                // again explicitly. Otherwise the fresh inspector would be compared in another
                // mode.
                if (kept.store().selection().isCreatingTask()) {
                    store.selection().openTaskCreator(WorkLane::backlog);
                } else {
                    store.selection().selectItem(kept.store().selection().selectedItemID());
                }
            });
            const QStringList keptShows = columnShows(*kept.binding);
            const QStringList madeShows = columnShows(*made.binding);
            // A failed list comparison tells only where the lists first differ, so both lists are
            // written out whole, with the step's name, before it ends the test.
            if (keptShows != madeShows) {
                qWarning().noquote() << "after" << step.name << "\nkept:" << keptShows << "\nmade:" << madeShows;
            }
            QCOMPARE(keptShows, madeShows);
        }
    }

    // A person of no account named as the teammate is ("MATE", the member's name from her
    // address being "mate") holds the blocker of "work.c" and leads an assumption of it:
    // the Who field shows her as not a member, with no member's chip, and so does her
    // linked row; a kind changed and sent keeps her as the holder, named by her record.
    void aHolderWithNoAccountIsShownApartInTheWhoFieldAndKeptOnSave() {
        WorkspaceSnapshot project = inspectedProject();
        project.people.insert_or_assign(PersonID("person.local"), testing::person("person.local", "MATE"));
        Blocker held = testing::blocker(PersonID("person.local"));
        held.kind = BlockerKind::review;
        // The stored reason is the sentence generated from the kind and the name, not something a
        // person typed. The What field therefore has to stay blank, and a new kind has to bring a
        // new sentence.
        held.reason = reasonForWho(BlockerKind::review, "MATE");
        project.blockers.insert_or_assign(WorkItemID("work.c"), held);
        auto led = testing::assumption("assumption.local", 4, std::nullopt, {WorkItemID("work.c")},
                                       {PersonID("person.local")});
        project.assumptions.insert_or_assign(led.id, led);
        SharedInspector inspector(project, [](WorkspaceStore& store) {
            store.selection().selectItem(WorkItemID("work.c"));
        });
        const QStringList shows = columnShows(*inspector.binding);
        // The two spaces after the colon are the blank What field. A chip, had one been shown,
        // would follow the name as "[chip: ...]", so this exact line rules it out.
        QVERIFY2(shows.contains("blocker:  | MATE (not a member)"), qPrintable(shows.join('\n')));
        QVERIFY2(std::ranges::any_of(shows, [](const QString& line) {
                     return line.startsWith("linked: ") && line.contains("\u2068MATE (not a member)\u2069 \u00B7 ");
                 }),
                 qPrintable(shows.join('\n')));

        BlockerEditorSection* blocker = inspector.binding->column()->content()->form()->blocker();
        blocker->kindMenu()->menu()->findChild<QAction*>("blockerKind.meeting")->trigger();
        inspector.settle();
        // No virtual time passes in this test, so the changed blocker has to go out by the time
        // another task has been selected, without waiting for a delay.
        inspector.store().selection().selectItem(WorkItemID("work.a"));
        inspector.settle();
        const auto& writes = inspector.shared.sync->writes;
        QVERIFY(!writes.empty());
        // The last write is the one of interest, since others may have gone before it; null means
        // it was some other command.
        const auto* update = writes.back().command.getIf<WorkspaceCommand::UpdateBlocker>();
        QVERIFY(update != nullptr);
        QCOMPARE(update->kind, BlockerKind::meeting);
        // The sentence follows the new kind but still has the person's recorded name, without the
        // "(not a member)" that the field adds for display.
        QCOMPARE(update->reason, std::string("Meeting required with MATE"));
        // Her identifier is sent, not the teammate's, although the two names differ only in their
        // capitals.
        QCOMPARE(update->ownerID, std::optional<PersonID>(PersonID("person.local")));
    }

    // A Who the shared project cannot hand the blocker to is refused under the field, which
    // keeps the name; the footer does not say it autosaved; the name and its sentence are
    // there again after another task was shown.
    void aWhoNamingNoMemberIsRefusedUnderTheFieldWhichKeepsIt() {
        SharedInspector inspector(inspectedProject(), [](WorkspaceStore& store) {
            store.selection().selectItem(WorkItemID("work.c"));
        });
        // The blocker the server takes is on the board when the task is shown again.
        WorkspaceStore& store = inspector.store();
        // Plays the part of the server's answer: a blocker update that landed is written into the
        // store's snapshot, as the board would receive it. Other commands are ignored. The store
        // is captured by reference and lives as long as the fixture.
        inspector.shared.sync->onLanded = [&store](const WorkspaceCommand& command) {
            const auto* update = command.getIf<WorkspaceCommand::UpdateBlocker>();
            if (!update) return;
            WorkspaceSnapshot next = store.snapshot();
            Blocker taken;
            taken.kind = update->kind;
            taken.reason = SharedText(std::string_view(update->reason));
            taken.ownerID = update->ownerID;
            next.blockers.insert_or_assign(update->itemID, std::move(taken));
            store.setSnapshot(std::move(next));
        };
        TaskForm* form = inspector.binding->column()->content()->form();
        BlockerEditorSection* blocker = form->blocker();
        blocker->kindMenu()->menu()->findChild<QAction*>("blockerKind.dependency")->trigger();
        inspector.settle();
        // What and Who are both filled in, so that one can be accepted while the other is refused.
        typeInto(blocker->whatEditor()->editor(), "Sign the contract");
        typeInto(blocker->whoField()->field(), "Hire firm");
        inspector.settle();
        // The label is found by its object name. It belongs to the section rather than to a task,
        // so the same pointer is asked again after the selection changes.
        auto* refusal = blocker->findChild<QLabel*>("blockerWhoRefusal");
        QVERIFY(refusal);
        const QString sentence =
            "\u2068Hire firm\u2069 is not a member of this project: name a member, or write it in What";
        QVERIFY(refusal->isVisibleTo(form));
        QCOMPARE(refusal->text(), sentence);
        // The sentence includes text typed by a person. As plain text, any markup in that name is
        // shown as it was typed.
        QCOMPARE(refusal->textFormat(), Qt::PlainText);
        QCOMPARE(blocker->whoField()->text(), QString("Hire firm"));
        // The footer must not promise that everything is saved while the name is refused.
        QVERIFY(form->footerNote()->text() != QString("Changes autosave as you type."));

        inspector.store().selection().selectItem(WorkItemID("work.a"));
        inspector.settle();
        // The form is reused for "work.a", so the sentence has to be taken away there and not left
        // over from the task before.
        QVERIFY(!refusal->isVisibleTo(form));
        inspector.store().selection().selectItem(WorkItemID("work.c"));
        inspector.settle();
        // A blocker in the snapshot has a kind, a reason and an owner's identifier but no place
        // for a name that belongs to nobody. So the refused name has to have been kept apart from
        // it.
        QCOMPARE(blocker->whoField()->text(), QString("Hire firm"));
        QVERIFY(refusal->isVisibleTo(form));
        QCOMPARE(refusal->text(), sentence);
        QCOMPARE(blocker->whatEditor()->text(), QString("Sign the contract"));
    }

    // A member who takes a kept Who as her name is offered under the field, which keeps the
    // name as text (no chip of hers); an edit of What leaves the blocker with nobody; the
    // button hands it to her.
    void aKeptWhoAMemberTakesAsHerNameIsOfferedNotShownAsHerChip() {
        SharedInspector inspector(inspectedProject(), [](WorkspaceStore& store) {
            store.selection().selectItem(WorkItemID("work.c"));
        });
        WorkspaceStore& store = inspector.store();
        // Lands blocker updates in the snapshot as in the test before, so the saved owner can be
        // read from the store at each stage.
        inspector.shared.sync->onLanded = [&store](const WorkspaceCommand& command) {
            const auto* update = command.getIf<WorkspaceCommand::UpdateBlocker>();
            if (!update) return;
            WorkspaceSnapshot next = store.snapshot();
            Blocker taken;
            taken.kind = update->kind;
            taken.reason = SharedText(std::string_view(update->reason));
            taken.ownerID = update->ownerID;
            next.blockers.insert_or_assign(update->itemID, std::move(taken));
            store.setSnapshot(std::move(next));
        };
        TaskForm* form = inspector.binding->column()->content()->form();
        BlockerEditorSection* blocker = form->blocker();
        blocker->kindMenu()->menu()->findChild<QAction*>("blockerKind.dependency")->trigger();
        inspector.settle();
        typeInto(blocker->whatEditor()->editor(), "Sign the contract");
        typeInto(blocker->whoField()->field(), "Hire firm");
        inspector.settle();
        auto* refusal = blocker->findChild<QLabel*>("blockerWhoRefusal");
        auto* offer = blocker->findChild<QPushButton*>("blockerWhoOfferButton");
        QVERIFY(refusal && offer);
        // While no member has that name there is nobody to offer, so only the refusal is shown.
        QVERIFY(!offer->isVisibleTo(form));

        // The teammate renames herself "Hire firm".
        SharedWorkspace team = testing::sharedTeamWorkspace();
        // The second member of the team is the teammate, whose person is "person.mate", the owner
        // expected at the end.
        team.members[1].displayName = "Hire firm";
        store.setSharedWorkspaces({team});
        inspector.settle();
        QCOMPARE(refusal->text(), QString("A member is now named \u2068Hire firm\u2069: choose them to hand them this "
                                          "blocker, or name another"));
        QVERIFY(offer->isVisibleTo(form));
        QCOMPARE(offer->text(), QString("Choose \u2068Hire firm\u2069"));
        // The name alone, with no chip: a member whose name matches does not count as chosen.
        QCOMPARE(personShown(blocker->whoField()), QString("Hire firm"));
        QCOMPARE(form->footerNote()->text(), QString("The Who is not saved until you choose the member."));

        blocker->whatEditor()->editor()->setFocus();
        // Ctrl+End goes to the end of the whole text and not just of its line, so " by Friday"
        // follows "Sign the contract".
        QTest::keyClick(blocker->whatEditor()->editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(blocker->whatEditor()->editor(), " by Friday");
        inspector.store().selection().selectItem(WorkItemID("work.a"));
        inspector.settle();
        // Leaving the task and then letting five seconds pass runs whatever save was still
        // waiting, so the store is read in its final state.
        inspector.harness.scheduler.advance(5, inspector.harness.queue);
        inspector.settle();
        QVERIFY(store.snapshot().blockers.contains(WorkItemID("work.c")));
        QCOMPARE(store.snapshot().blockers.at(WorkItemID("work.c")).reason, std::string("Sign the contract by Friday"));
        // The edit of What was saved, and saving it must not have handed the blocker to the member
        // with the matching name.
        QVERIFY(!store.snapshot().blockers.at(WorkItemID("work.c")).ownerID);

        inspector.store().selection().selectItem(WorkItemID("work.c"));
        inspector.settle();
        // Coming back changes nothing about the choice: the name is still plain text and the offer
        // is still open.
        QCOMPARE(personShown(blocker->whoField()), QString("Hire firm"));
        QVERIFY(offer->isVisibleTo(form));
        QTest::mouseClick(offer, Qt::LeftButton);
        inspector.settle();
        QVERIFY(!offer->isVisibleTo(form));
        QVERIFY(!refusal->isVisibleTo(form));
        // Only after the click does the member's chip appear, and with it both the sentence and
        // the offer go away.
        QCOMPARE(personShown(blocker->whoField()), QString("Hire firm [chip: Hire firm]"));
        inspector.store().selection().selectItem(WorkItemID("work.a"));
        inspector.settle();
        inspector.harness.scheduler.advance(5, inspector.harness.queue);
        inspector.settle();
        // The renamed teammate keeps her identifier, so choosing "Hire firm" saves "person.mate"
        // as the owner.
        QCOMPARE(store.snapshot().blockers.at(WorkItemID("work.c")).ownerID, std::optional(PersonID("person.mate")));
    }

    // A new task's title typed in the composer stays when a card on the board is pressed,
    // and "+ Task" brings the composer back with it.
    void theComposersTitleSurvivesACardPressAndComesBackWithNewTask() {
        SampleWorkspace workspace;
        // Declared after the workspace, so the view is destroyed before the store it shows.
        MainWorkspaceView view(*workspace.store);
        view.resize(1400, 900);
        view.show();
        workspace.settle();
        workspace.store->selection().openTaskCreator(WorkLane::backlog);
        workspace.settle();
        // The form is reused when the selection changes, so this one pointer serves for the
        // composer, for the pressed card's task and for the composer again.
        TaskForm* form = view.inspector()->column()->content()->form();
        QVERIFY(form->isCreating());
        typeInto(form->titleField(), "Book the venue");
        workspace.settle();

        auto* board = view.findChild<TaskBoardView*>();
        QVERIFY(board);
        auto* card = board->card(WorkItemID("work.packaging-decision"));
        QVERIFY(card);
        // A real click on the card and not a call to the store, so the focus and selection changes
        // that a press brings are covered too.
        QTest::mouseClick(card, Qt::LeftButton);
        workspace.settle();
        // The typed title must not be carried over to the card's task: the field shows that task's
        // own title.
        QCOMPARE(form->titleField()->text(), QString("Packaging decision"));

        workspace.store->selection().openTaskCreator(WorkLane::backlog);
        workspace.settle();
        QVERIFY(form->isCreating());
        QCOMPARE(form->titleField()->text(), QString("Book the venue"));
    }

    // Follows a click on a card through the store to the column, in the view that holds both. The
    // board and the inspector are joined only by the store's selection.
    void selectingACardOnTheBoardShowsItInTheColumn() {
        SampleWorkspace workspace;
        MainWorkspaceView view(*workspace.store);
        view.resize(1400, 900);
        view.show();
        workspace.settle();
        auto* board = view.findChild<TaskBoardView*>();
        QVERIFY(board);
        QVERIFY(view.inspector());
        const WorkItemID itemID("work.packaging-decision");
        auto* card = board->card(itemID);
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton);
        workspace.settle();

        QCOMPARE(workspace.store->selection().selectedItemID(), itemID);
        TaskInspectorColumn* column = view.inspector()->column();
        QVERIFY(column->isVisible());
        QCOMPARE(column->headerTitle()->text(), QString("Selected task"));
        QCOMPARE(column->content()->form()->titleField()->text(), QString("Packaging decision"));
        // The column's container is 360 wide, the same width the fixtures give their windows, so
        // what fits there also fits here.
        QCOMPARE(column->parentWidget()->width(), 360);
    }
};

}  // namespace task_inspector_binding_tests

using task_inspector_binding_tests::TaskInspectorBindingTests;

// Makes the application object the widgets need and runs the private slots as tests. The moc
// include has to follow, because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(TaskInspectorBindingTests)
#include "TaskInspectorBindingTests.moc"
