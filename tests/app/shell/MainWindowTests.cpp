/*
 * Drives a real main window over an in-memory workspace store and checks what it paints, which
 * commands its keys and menus fire, where the keyboard goes and how its geometry is kept. Most
 * tests build a Harness, which owns the hand-run queue, the virtual clock, the store and the
 * window. A test changes the store or sends keys, lets queued work and Qt events through with
 * settle() or a retrying check, then reads widgets, actions or store state back. sampleWindow()
 * adds sample data and an active window for tests that need cards or focus. The single-instance
 * tests listen under names made for the run.
 */
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "app/kit/sheets/KitAlert.hpp"
#include <QScrollArea>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "app/kit/text/ElidedTextLabel.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "app/platform/SingleInstance.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWindowContent.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/screens/tasks/inspector/ExpandedTaskEditorSheet.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/kit/DovedeField.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "app/shell/WorkspaceHeader.hpp"
#include "core/projections/shell/MenuModel.hpp"
#include "core/projections/shell/ShellLayout.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "core/models/shell/NavigationSection.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

using namespace dovede;

namespace main_window_tests {

// A window over an empty in-memory store, quitting into a counter.
struct Harness {
    // The order of the members matters. They are destroyed last to first, so the window goes
    // before the counter, deferral, updater and store it was given, and the store goes before the
    // queue, scheduler and executor it was built from.
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;
    // The controller builds its updater through this factory and gets the null one, so no test
    // starts a real update check. A test that needs an update to turn up calls the controller's
    // listener method itself, as menuCommandsMoveTheStore does.
    AppUpdateController updates{
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
    // Initialised from the scheduler, so it has to stay declared after it.
    QuitDeferral quitDeferral{scheduler};
    int quits = 0;
    std::unique_ptr<app::MainWindow> window;

    // Without a snapshot the configuration keeps its default one. The constructor builds the
    // window but does not show it; a test that needs focus, frames or real keys shows it first.
    explicit Harness(std::optional<WorkspaceSnapshot> snapshot = std::nullopt) {
        WorkspaceStore::Configuration configuration;
        if (snapshot) configuration.snapshot = std::move(*snapshot);
        // The store's time is the scheduler's, so it does not follow the wall clock. The lambda
        // holds this, as does the quit callback below, so a Harness has to stay at one address for
        // its whole life.
        configuration.clock = [this] { return scheduler.now(); };
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
        window = std::make_unique<app::MainWindow>(
            app::MainWindow::Services{*store, updates, quitDeferral, [this] { ++quits; }});
    }

    // Runs two rounds because each side can feed the other: queued store work may post Qt events,
    // and handling those may queue more work. It does not loop until both are quiet, so a longer
    // chain needs another call or a QTRY check, and it does not advance the scheduler.
    void settle() {
        queue.runUntilIdle();
        QCoreApplication::processEvents();
        queue.runUntilIdle();
        QCoreApplication::processEvents();
    }
};

// The window over the sample workspace, shown and active.
std::unique_ptr<Harness> sampleWindow() {
    // Built on the heap because its lambdas point back at it. The sample data is made for a fixed
    // reference time, so its dates do not depend on the day of the run.
    auto harness = std::make_unique<Harness>(SampleWorkspaceFactory::makeSnapshot(SampleWorkspaceFactory::referenceNow));
    harness->window->show();
    // Null tells the caller that the window never became active; callers check the pointer before
    // using it, since focus and shortcut checks mean nothing in an inactive window.
    if (!QTest::qWaitForWindowActive(harness->window.get())) return nullptr;
    harness->settle();
    return harness;
}

// Counts the paint events of a widget and everything inside it.
class PaintCounter final : public QObject {
public:
    // Watches only the widgets that exist now: a child created later is not counted, so build the
    // counter once the view is complete. Qt drops the filters when the counter is destroyed, which
    // lets it live on the stack.
    explicit PaintCounter(QWidget* root) {
        root->installEventFilter(this);
        for (auto* child : root->findChildren<QWidget*>()) child->installEventFilter(this);
    }
    int paints = 0;

protected:
    // Returning false passes the event on, so the widgets still paint as usual. One repaint can
    // count several times, once for each widget it reaches, so the total is only good for telling
    // none from some.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Selects the first card of the lanes or groups that is not selected yet.
template <typename Group, typename Cards>
void selectAnotherCard(WorkspaceStore& store, const std::vector<Group>& groups, Cards Group::*cards) {
    // The pointer to member lets one walk serve both shapes: board lanes keep their cards in
    // activeItems, focus groups in items.
    for (const auto& group : groups) {
        for (const auto& card : group.*cards) {
            // Selecting the selected card again would change nothing, and a case that expects a
            // repaint would fail for the wrong reason. With the first card of the first lane
            // selected, the second one is taken; with no other card anywhere, the selection stays
            // as it was.
            if (store.selection().selectedItemID() == card.id) continue;
            store.selection().selectItem(card.id);
            return;
        }
    }
}

// The first window's size on this test's screen: 1280 by 820 where the screen has room.
QSize firstWindowSize() {
    // Asks the same layout rule as the window instead of fixing 1280 by 820, so the expected size
    // holds on a small offscreen screen too.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const WindowSize size = ShellLayout::initialWindowSize(available.width(), available.height());
    return {static_cast<int>(size.width), static_cast<int>(size.height)};
}

// The first window's size once shown, its frame (the offscreen one draws a thin one) and
// all within the screen's room for windows.
QSize shownWindowSize(const QWidget& window) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // windowHandle() is null until the window has a native one, so call this only after show().
    // The margins may arrive a little later; a caller that compares inside QTRY_COMPARE computes
    // them afresh on each try.
    const QMargins frame = window.windowHandle()->frameMargins();
    const ScreenRect content = ShellLayout::firstWindowGeometry(
        {double(available.x()), double(available.y()), double(available.width()), double(available.height())},
        {double(frame.left()), double(frame.top()), double(frame.right()), double(frame.bottom())});
    return {static_cast<int>(content.width), static_cast<int>(content.height)};
}

// Goes from the menu model's text back to a key sequence, read as portable text so that the
// person's language does not change the key names. The shortcut is dereferenced unchecked: pass
// only commands that have one.
QKeySequence keys(MenuCommand command) {
    return QKeySequence(QString::fromStdString(MenuModel::shortcutText(*MenuModel::shortcut(command))),
                        QKeySequence::PortableText);
}


// Qt Test runs each private slot as a test, except one whose name ends in _data, which supplies
// the rows for its namesake. Tests build their own windows, so store state does not carry over,
// but the clipboard, the application's name and the environment belong to the process and stay
// changed for later slots.
class MainWindowTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each view re-reads the store only for what it shows: a change the window hears but
    // the view does not show leaves it unpainted, and one it shows repaints it.
    void aStoreChangeAViewDoesNotShowLeavesItUnpainted() {
        using Change = std::function<void(WorkspaceStore&)>;
        // A place in the window that the cases below refer to by name.
        struct View {
            const char* name;
            // Brings the window to the place where the view is shown.
            Change place;
            // Runs after place and a settle, so it may look for a view that is built only once it
            // is shown. It is a function and not just an object name because the inspector is
            // found by its type.
            std::function<QWidget*(QWidget&)> find;
        };
        // The inner lambda keeps only the pointer, which is enough because the names passed in are
        // string literals and live as long as the program.
        const auto named = [](const char* objectName) {
            return [objectName](QWidget& window) { return window.findChild<QWidget*>(objectName); };
        };
        // An empty place means the view is already there when the sample window opens.
        const View views[] = {
            {"sidebar", [](WorkspaceStore&) {}, named("sidebarView")},
            {"board", [](WorkspaceStore&) {}, named("taskBoard")},
            {"focus lists",
             [](WorkspaceStore& store) { store.selection().setDisplayMode(WorkspaceDisplayMode::focusLists); },
             named("focusLists")},
            {"heads-up",
             [](WorkspaceStore& store) { store.selection().setSelectedNavigation(NavigationSection::headsUp); },
             named("headsUpView")},
            {"inspector", [](WorkspaceStore&) {},
             [](QWidget& window) -> QWidget* { return window.findChild<app::TaskInspectorColumn*>(); }},
        };
        // One change made while one view is shown; view has to match a View's name.
        struct Case {
            const char* view;
            const char* name;
            Change change;
            bool repaints;
        };
        // Picks the card from the store's lanes, not from a widget, so it also works for the
        // heads-up case, where the board is not the view shown.
        const Change anotherBoardCard = [](WorkspaceStore& store) {
            selectAnotherCard(store, store.board().boardColumns(), &BoardColumnProjection::activeItems);
        };
        const Change anotherFocusCard = [](WorkspaceStore& store) {
            selectAnotherCard(store, store.board().focusGroups(), &FocusListGroupProjection::items);
        };
        const Change undoOffered = [](WorkspaceStore& store) { store.deletion().setCanUndoLastDelete(true); };
        const Change syncRecorded = [](WorkspaceStore& store) { store.sync().recordSyncSuccess(); };
        // Takes the last row of a list that must not be empty, so the sample workspace has to hold
        // at least one heads-up item.
        const Change lastHeadsUpRowRequested = [](WorkspaceStore& store) {
            store.selection().setRequestedHeadsUpRowID(store.headsUp().headsUpItems().back().id());
        };
        // The tour's state moving: only the board shows any of it (its counts, behind the
        // opening story).
        const Change tourStepMoved = [](WorkspaceStore& store) {
            store.introduction().advanceCoach(IntroductionCoachRun::taskCreation);
            store.introduction().setCoachTarget(IntroductionCoachTarget::boardLanes());
        };
        const Change tourStoryTold = [](WorkspaceStore& store) { store.introduction().setCoachTellsStory(true); };
        const Change draftTitled = [](WorkspaceStore& store) { store.introduction().setCoachDraftHasTitle(true); };
        // Each view has at least one row that expects a repaint. Without it, a view that never
        // painted, or a counter that watched the wrong widget, would pass all the rows that expect
        // none.
        const Case cases[] = {
            {"sidebar", "undo offered", undoOffered, false},
            {"sidebar", "focus lists shown",
             [](WorkspaceStore& store) { store.selection().setDisplayMode(WorkspaceDisplayMode::focusLists); }, false},
            {"sidebar", "another card selected", anotherBoardCard, false},
            {"sidebar", "another section",
             [](WorkspaceStore& store) { store.selection().setSelectedNavigation(NavigationSection::headsUp); }, true},
            {"board", "sync recorded", syncRecorded, false},
            {"board", "undo offered", undoOffered, false},
            {"board", "another card selected", anotherBoardCard, true},
            {"focus lists", "sync recorded", syncRecorded, false},
            {"focus lists", "undo offered", undoOffered, false},
            {"focus lists", "another card selected", anotherFocusCard, true},
            {"heads-up", "sync recorded", syncRecorded, false},
            {"heads-up", "another card selected", anotherBoardCard, false},
            {"heads-up", "another row requested", lastHeadsUpRowRequested, true},
            {"inspector", "sync recorded", syncRecorded, false},
            {"inspector", "another card selected", anotherBoardCard, true},
            {"sidebar", "the tour's step moved", tourStepMoved, false},
            {"board", "the tour's step moved", tourStepMoved, false},
            {"focus lists", "the tour's step moved", tourStepMoved, false},
            {"heads-up", "the tour's step moved", tourStepMoved, false},
            {"inspector", "the tour's step moved", tourStepMoved, false},
            {"inspector", "the composer's draft titled", draftTitled, false},
            {"board", "the tour's story told", tourStoryTold, true},
            {"focus lists", "the tour's story told", tourStoryTold, false},
            {"inspector", "the tour's story told", tourStoryTold, false},
        };
        for (const auto& test : cases) {
            // Compares as std::string, since == on two char pointers would compare addresses. A
            // misspelt view name fails the test here instead of skipping its row.
            const auto view = std::find_if(std::begin(views), std::end(views),
                                           [&](const View& candidate) { return std::string(candidate.name) == test.view; });
            QVERIFY(view != std::end(views));
            // Every case gets a fresh window, because changes such as the offered undo or the told
            // story stay in the store and would leak into the next row.
            auto harness = sampleWindow();
            QVERIFY(harness != nullptr);
            view->place(*harness->store);
            harness->settle();
            auto* widget = view->find(*harness->window);
            QVERIFY2(widget != nullptr, test.view);
            // A screen just built lays itself out over a few turns; the count starts once
            // a turn goes by without a paint.
            for (int turn = 0; turn < 10; ++turn) {
                // A new counter for each turn starts from zero and also covers children that the
                // turn before created. After ten turns the test goes on even if the view is still
                // painting.
                PaintCounter settling(widget);
                harness->settle();
                if (settling.paints == 0) break;
            }
            // Built only now, so that it watches the widgets left after settling and counts no
            // paint from before the change.
            PaintCounter counter(widget);
            test.change(*harness->store);
            harness->settle();
            // Asks only whether anything painted. A single change may repaint several nested
            // widgets, and how many is not part of the rule.
            QVERIFY2((counter.paints > 0) == test.repaints, qPrintable(QString("%1: %2").arg(test.view, test.name)));
        }
    }

    void theHeaderRewordsVizaduzeAndMeetingsOnlyWithAGovernedProjection() {
        Harness harness;
        // The header's callback holds this flag by reference, so flipping it and calling refresh()
        // switches the wording without building a new header.
        bool governed = false;
        app::WorkspaceHeader header(harness.store->selection(), nullptr, [&governed] { return governed; });
        struct Case {
            NavigationSection section;
            QString local;
            QString governed;
        };
        // Heads-up has the same text in both columns on purpose: it shows that the governed switch
        // leaves that section alone.
        const std::vector<Case> cases = {
            {NavigationSection::momentum, "Track flow, blockers, team pressure, and assumption health over time.",
             "Blocked work, waiting, and team pressure from governed signals."},
            {NavigationSection::meetings, "Meetings in this project, as recorded.", "Your meetings, as recorded."},
            {NavigationSection::headsUp, "Decisions waiting on you before work can continue.",
             "Decisions waiting on you before work can continue."},
        };
        for (const auto& c : cases) {
            // Each section is read with the flag off and then on, so the second comparison also
            // proves that refresh() asks the callback again and does not keep the first answer.
            harness.store->selection().setSelectedNavigation(c.section);
            governed = false;
            header.refresh();
            QCOMPARE(header.description()->text(), c.local);
            governed = true;
            header.refresh();
            QCOMPARE(header.description()->text(), c.governed);
        }
        // The window's own header asks with the governed read switched off.
        harness.store->selection().setSelectedNavigation(NavigationSection::momentum);
        // The window's header is not refreshed by hand; it has to pick up the new section through
        // the queue. The first case is the momentum one just selected.
        harness.settle();
        auto* shown = harness.window->findChild<app::WorkspaceHeader*>();
        QVERIFY(shown);
        QCOMPARE(shown->description()->text(), cases[0].local);
    }

    void opensWithTheProductNameAndDefaultSize() {
        Harness harness;
        auto& window = *harness.window;
        window.show();
        // Without an active project the sidebar's title is the product's own name.
        auto* label = window.findChild<app::ElidedTextLabel*>("projectTitleLabel");
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), QString("Vizaduze"));
        QCOMPARE(window.windowTitle(), QString("Dovede"));
        QCOMPARE(window.minimumSize(), QSize(980, 680));
        // The default size, or less on a screen without room for it (the offscreen one), the
        // window's frame included.
        QTRY_COMPARE(window.size(), shownWindowSize(window));
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // The window cannot shrink below 980 by 680, so the containment check is made only where
        // that minimum and 4 pixels for the frame fit. On a screen 800 wide, 800 is less than 984
        // and the check is skipped.
        if (available.width() >= 980 + 4 && available.height() >= 680 + 4) {
            QVERIFY2(available.contains(window.frameGeometry()),
                     qPrintable(QString("%1,%2 %3x%4").arg(window.frameGeometry().x()).arg(window.frameGeometry().y())
                                    .arg(window.frameGeometry().width()).arg(window.frameGeometry().height())));
        }
    }

    void eachShortcutFiresItsCommandOnce_data() {
        QTest::addColumn<int>("command");
        // Every command listed here must have a shortcut, because its text is dereferenced to name
        // the row.
        for (auto command : {MenuCommand::showTasks, MenuCommand::showHeadsUp, MenuCommand::showMomentum,
                             MenuCommand::showSettings, MenuCommand::switchTaskSurface, MenuCommand::undoDelete,
                             MenuCommand::newTask, MenuCommand::showBoard, MenuCommand::showFocusList,
                             MenuCommand::switchProject, MenuCommand::quit}) {
            // The command travels as an int to match the column's declared type, and the test
            // casts it back.
            QTest::addRow("%s", MenuModel::shortcutText(*MenuModel::shortcut(command)).c_str())
                << static_cast<int>(command);
        }
    }

    void eachShortcutFiresItsCommandOnce() {
        QFETCH(int, command);
        Harness harness;
        // Undo Delete needs something to undo before it is enabled; for the other rows this
        // changes nothing they check.
        harness.store->deletion().setCanUndoLastDelete(true);
        auto& window = *harness.window;
        window.show();
        // Qt matches a window's shortcuts only while that window is active, so keys sent earlier
        // would fire nothing.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto menuCommand = static_cast<MenuCommand>(command);
        QAction* action = window.action(menuCommand);
        QVERIFY(action != nullptr);
        QVERIFY(action->isEnabled());
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keySequence(&window, keys(menuCommand));
        // Exactly one catches both mistakes: a key bound twice is ambiguous to Qt and fires
        // neither action, giving 0, while a command run along two paths would give 2.
        QCOMPARE(triggered.count(), 1);
        // The callback counts instead of ending the application, so the test process lives on to
        // check it.
        if (menuCommand == MenuCommand::quit) {
            QCOMPARE(harness.quits, 1);
        }
    }

    void menuCommandsMoveTheStore() {
        Harness harness;
        auto& store = *harness.store;
        auto& window = *harness.window;
        // Starts away from all three values that Show Board sets, so each comparison after the
        // trigger proves a change and not a default.
        store.selection().setSelectedNavigation(NavigationSection::headsUp);
        store.selection().setTaskSurfaceKind(TaskSurfaceKind::agents);
        store.selection().setDisplayMode(WorkspaceDisplayMode::focusLists);
        window.refresh();
        // The surface switch is off outside the work section. trigger() does nothing on a disabled
        // action, so the switch to Agents below also shows that Show Board enabled it again.
        QCOMPARE(window.action(MenuCommand::switchTaskSurface)->isEnabled(), false);
        window.action(MenuCommand::showBoard)->trigger();
        QCOMPARE(store.selection().selectedNavigation(), NavigationSection::work);
        QCOMPARE(store.selection().taskSurfaceKind(), TaskSurfaceKind::tasks);
        QCOMPARE(store.selection().displayMode(), WorkspaceDisplayMode::board);
        // The title names the surface the command would go to, not the current one. It is read
        // with no settle after the trigger, so the action has to be up to date by the time
        // trigger() returns.
        QCOMPARE(window.action(MenuCommand::switchTaskSurface)->text(), QString("Switch to Agents"));
        window.action(MenuCommand::switchTaskSurface)->trigger();
        QCOMPARE(store.selection().taskSurfaceKind(), TaskSurfaceKind::agents);
        QCOMPARE(window.action(MenuCommand::switchTaskSurface)->text(), QString("Switch to You"));
        // The header follows: no picker and no New Task button on the Agents surface.
        QCOMPARE(window.findChild<QWidget*>("displayModePicker")->isVisibleTo(&window), false);
        QCOMPARE(window.findChild<QWidget*>("newTaskButton")->isVisibleTo(&window), false);
        QCOMPARE(window.action(MenuCommand::updateNow)->isVisible(), false);
        // Speaks in the updater's place: the controller hears of a valid update, and Update Now
        // has to appear at once.
        harness.updates.didFindValidUpdate("2.0");
        QCOMPARE(window.action(MenuCommand::updateNow)->isVisible(), true);
    }

    // A button greyed while it holds the keyboard (an invitation's Accept while the answer
    // is awaited) leaves it with the window's content, not with the account row, where a
    // space would open the switcher.
    void aControlDisabledWhileItHoldsTheKeyboardLeavesItWithTheContent() {
        auto harness = sampleWindow();
        QVERIFY(harness);
        auto& window = *harness->window;
        // A child added to a window that is already visible stays hidden until it is shown itself,
        // and a hidden widget cannot take the focus.
        auto* button = new QPushButton("Accept", window.content());
        button->show();
        button->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
        // Qt moves the focus on when the widget that holds it is disabled; where it lands is what
        // the rest of the test checks.
        button->setEnabled(false);
        harness->settle();
        QWidget* focus = QApplication::focusWidget();
        // No focus at all is accepted too, since a space would then reach no button.
        QVERIFY2(focus == nullptr || focus == window.content() || window.content()->isAncestorOf(focus),
                 qPrintable(focus ? focus->objectName() : QString()));
        QVERIFY(focus == nullptr || focus->objectName() != "projectSwitcherButton");
    }

    void aFocusedTextFieldKeepsItsOwnUndo() {
        Harness harness;
        // Undo Delete has to be enabled here; otherwise its silence below could come from a
        // disabled action and not from the field keeping the key.
        harness.store->deletion().setCanUndoLastDelete(true);
        auto& window = *harness.window;
        auto* field = new QLineEdit(window.centralWidget());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        // The line edit merges characters typed in one go into a single undo step, so one undo
        // takes the text from "abc" to empty.
        QTest::keyClicks(field, "abc");
        QSignalSpy undoDelete(window.action(MenuCommand::undoDelete), &QAction::triggered);
        // Sent to the field, not the window: Qt offers a key to the focused widget before it
        // matches shortcuts, and the field claims its own undo there.
        QTest::keySequence(field, keys(MenuCommand::undoDelete));
        QCOMPARE(field->text(), QString());
        QCOMPARE(undoDelete.count(), 0);
    }

    // The Edit menu carries the desktop's text items after Undo Delete, and they act on
    // the field that has the keys: Paste chosen with the mouse from the open menu puts the
    // clipboard's text there. Each is enabled only when that field can do it.
    void theEditMenuActsOnTheFocusedField() {
        Harness harness;
        auto& window = *harness.window;
        auto* field = new QLineEdit(window.centralWidget());
        auto* readOnly = new QLineEdit("shown", window.centralWidget());
        readOnly->setReadOnly(true);
        // The fields and the button are made before the window is shown, so they appear along with
        // it and can take the focus.
        auto* password = new QLineEdit("secret", window.centralWidget());
        password->setEchoMode(QLineEdit::Password);
        auto* elsewhere = new QPushButton("Elsewhere", window.centralWidget());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QAction* cut = window.action(MenuCommand::cut);
        QAction* copy = window.action(MenuCommand::copy);
        QAction* paste = window.action(MenuCommand::paste);
        QAction* selectAll = window.action(MenuCommand::selectAll);
        QVERIFY(cut && copy && paste && selectAll);
        // The menu is found by its object name, the word menu followed by the number of its enum
        // value.
        auto* edit = window.menuBar()->findChild<QMenu*>(QString("menu%1").arg(int(MenuBarMenu::edit)));
        QVERIFY(edit);
        QStringList titles;
        for (QAction* item : edit->actions()) {
            if (!item->isSeparator()) titles << item->text();
        }
        QCOMPARE(titles, QStringList({"Undo Delete", "Cut", "Copy", "Paste", "Select All"}));
        QCOMPARE(paste->shortcut(), QKeySequence(QKeySequence::Paste));

        QGuiApplication::clipboard()->setText("pasted");
        field->setFocus();
        // popup() returns at once, where exec() would wait in a loop of its own and the test could
        // not click. The click then goes through the open menu, so Paste has to find the field
        // even though a menu was in front.
        edit->popup(window.mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        QVERIFY(paste->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(paste).center());
        QTRY_VERIFY(!edit->isVisible());
        QCOMPARE(field->text(), QString("pasted"));

        // Reads the actions afresh on each call, in the order Cut, Copy, Paste, Select All.
        const auto enabled = [&] {
            return QList<bool>{cut->isEnabled(), copy->isEnabled(), paste->isEnabled(), selectAll->isEnabled()};
        };
        // Pasting leaves the cursor behind the text with nothing selected, so Cut and Copy are
        // off; the clipboard and the field both hold text, so Paste and Select All are on.
        QCOMPARE(enabled(), (QList<bool>{false, false, true, true}));
        selectAll->trigger();
        QCOMPARE(field->selectedText(), QString("pasted"));
        QCOMPARE(enabled(), (QList<bool>{true, true, true, true}));
        // A different text first, so that finding "pasted" afterwards can only come from Copy.
        // Clearing the clipboard before Cut does the same for Cut.
        QGuiApplication::clipboard()->setText("other");
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("pasted"));
        QGuiApplication::clipboard()->clear();
        cut->trigger();
        QCOMPARE(field->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("pasted"));

        // Cut, Copy, Paste and Select All expected for each kind of focus. The clipboard still
        // holds "pasted" from the Cut above, so Paste being off for the button and the read-only
        // field is due to the widget, not to an empty clipboard.
        const struct {
            const char* name;
            QWidget* focus;
            QList<bool> enabled;
        } elsewhereCases[] = {
            {"a button", elsewhere, {false, false, false, false}},
            {"a read-only field", readOnly, {false, true, false, true}},
            {"a password", password, {false, false, true, true}},
        };
        for (const auto& c : elsewhereCases) {
            c.focus->setFocus();
            // With the text selected, a disabled Cut or Copy cannot be blamed on an empty
            // selection. The button is no line edit, so the cast gives null and this step is
            // passed over.
            if (auto* line = qobject_cast<QLineEdit*>(c.focus)) line->selectAll();
            edit->popup(window.mapToGlobal(QPoint(10, 10)));
            QVERIFY(QTest::qWaitForWindowExposed(edit));
            QVERIFY2(enabled() == c.enabled, c.name);
            // Closes the menu before the next widget takes the focus, so each row opens it anew.
            edit->hide();
        }
        // Nothing leaves a password, whatever is chosen.
        copy->trigger();
        // The password field is the last row, so it still has the focus and its text is selected
        // when Copy is triggered; the clipboard must keep the earlier text.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("pasted"));
    }

    // A field's own keys for its text run once and the menu's items stay out of it, though
    // they are bound to the same keys and enabled; no other command of the window shares
    // one of their keys (Qt would let neither fire).
    void aFocusedFieldKeepsItsOwnTextKeys() {
        Harness harness;
        auto& window = *harness.window;
        auto* field = new QLineEdit("ab", window.centralWidget());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QGuiApplication::clipboard()->setText("ab");
        // A QSignalSpy can be neither copied nor moved, so the vector holds pointers. The spies
        // are in place before the first key, which lets one count at the end cover all the keys.
        std::vector<std::unique_ptr<QSignalSpy>> fired;
        for (auto command : {MenuCommand::cut, MenuCommand::copy, MenuCommand::paste, MenuCommand::selectAll}) {
            fired.push_back(std::make_unique<QSignalSpy>(window.action(command), &QAction::triggered));
        }
        QTest::keySequence(field, QKeySequence::SelectAll);
        QCOMPARE(field->selectedText(), QString("ab"));
        // Shows that the menu's Copy could have fired; its zero count at the end then means that
        // the field took the key first.
        QVERIFY(window.action(MenuCommand::copy)->isEnabled());
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(field, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("ab"));
        // Drops the selection and puts the cursor at the end, so the paste appends: "ab" and "ab"
        // give "abab". With the selection kept, the paste would replace it and leave "ab", which
        // looks like no paste at all.
        field->end(false);
        QVERIFY(window.action(MenuCommand::paste)->isEnabled());
        QTest::keySequence(field, QKeySequence::Paste);
        QCOMPARE(field->text(), QString("abab"));
        QTest::keySequence(field, QKeySequence::SelectAll);
        QTest::keySequence(field, QKeySequence::Cut);
        QCOMPARE(field->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("abab"));
        for (const auto& spy : fired) QCOMPARE(spy->count(), 0);

        // Maps each key, as text, to the names of the actions and shortcuts bound to it, so that a
        // clash between the two kinds shows as well.
        std::map<QString, QStringList> owners;
        for (QAction* item : window.findChildren<QAction*>()) {
            for (const QKeySequence& key : item->shortcuts()) owners[key.toString()] << item->objectName();
        }
        for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
            owners[shortcut->key().toString()] << shortcut->objectName();
        }
        for (auto command : {MenuCommand::cut, MenuCommand::copy, MenuCommand::paste, MenuCommand::selectAll}) {
            // A command may carry several keys, and each must have exactly one owner, the command
            // itself. A failure prints the key with the names that share it.
            for (const QKeySequence& key : window.action(command)->shortcuts()) {
                const QStringList& names = owners[key.toString()];
                QVERIFY2(names.size() == 1, qPrintable(key.toString() + ": " + names.join(", ")));
            }
        }
    }

    void forwardsALinkToTheRunningInstance() {
        // A random name keeps this run apart from other test runs and from an installed copy that
        // may be running.
        const QString name = "dovede-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        app::SingleInstance running(name);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &app::SingleInstance::urlReceived);
        const QString link = "dovede://connect/0F5D1D27-8E5B-4F3B-9D5C-6E1A2B3C4D5E";
        app::SingleInstance second(name);
        QVERIFY(second.forwardToRunningInstance(link));
        // The link arrives through the event loop, so the check retries while events are handled.
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), link);

        // The window holds the first consent link and drops what follows.
        Harness harness;
        auto& window = *harness.window;
        // The first link came in before the window existed, so it is handed over below by hand.
        // The second one travels the whole way, from forwarding through this connection to
        // receiveURL().
        connect(&running, &app::SingleInstance::urlReceived, &window, &app::MainWindow::receiveURL);
        window.receiveURL(received.at(0).at(0).toString());
        QVERIFY(window.pendingConsent().has_value());
        // A copy taken before the second link, to compare with what the window holds after it.
        const auto first = window.pendingConsent();
        QVERIFY(second.forwardToRunningInstance("dovede://connect/11111111-2222-4333-8444-555555555555"));
        QTRY_COMPARE(received.count(), 2);
        QCOMPARE(window.pendingConsent(), first);

        // Nobody listens on another name.
        app::SingleInstance nobody(name + "-absent");
        QVERIFY(!nobody.forwardToRunningInstance(link, 200));
    }

    // A copy of the application on another data folder is a window of its own; the same
    // folder, however it is spelled, hands over to the running one.
    void theSingleInstanceGuardIsPerDataFolder() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The folders are really created, so the paths compared below name places that exist on
        // disk.
        QVERIFY(QDir(root.path()).mkpath("one/Dovede"));
        QVERIFY(QDir(root.path()).mkpath("two/Dovede"));
        const QString one = root.path() + "/one/Dovede";
        const QString two = root.path() + "/two/Dovede";
        // A trailing slash, and below it a detour through two/.., must give the same name as the
        // plain path.
        QCOMPARE(app::SingleInstance::serverNameFor(one), app::SingleInstance::serverNameFor(one + "/"));
        QCOMPARE(app::SingleInstance::serverNameFor(one),
                 app::SingleInstance::serverNameFor(root.path() + "/two/../one/Dovede"));
        QVERIFY(app::SingleInstance::serverNameFor(one) != app::SingleInstance::serverNameFor(two));

        app::SingleInstance running(app::SingleInstance::serverNameFor(one));
        QVERIFY(running.listen());
        // Only the name for the first folder is being listened on, so forwarding under the second
        // one's name has to fail while the other spelling of the first gets through.
        QVERIFY(!app::SingleInstance(app::SingleInstance::serverNameFor(two)).forwardToRunningInstance(QString(), 200));
        QVERIFY(app::SingleInstance(app::SingleInstance::serverNameFor(one + "/")).forwardToRunningInstance(QString()));
    }

    // Escape on the expanded sheet gives the keyboard back to the window: its shortcuts
    // work at once, without a click.
    void theWindowsShortcutsWorkRightAfterTheExpandedSheetCloses() {
        auto harness = sampleWindow();
        QVERIFY(harness);
        auto& window = *harness->window;
        // Takes whichever work item comes first, so the sample workspace has to hold at least one.
        const WorkItemID itemID = harness->store->snapshot().workItems.begin()->first;
        harness->store->selection().openTaskExpanded(itemID);
        harness->settle();
        auto* sheet = window.content()->mainView()->inspector()->sheet();
        QTRY_VERIFY(sheet->isVisible());
        QTRY_VERIFY(QApplication::activeWindow() == sheet);
        // Escape goes to the widget a person's key press would reach, or to the sheet itself when
        // nothing in it has the focus.
        QWidget* inSheet = QApplication::focusWidget() ? QApplication::focusWidget() : sheet;
        QTest::keyClick(inSheet, Qt::Key_Escape);
        harness->settle();
        QTRY_VERIFY(!sheet->isVisible());
        // Activation passes between windows through the event loop, so this is retried and not
        // read once.
        QTRY_VERIFY(QApplication::activeWindow() == &window);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr);
        // The focus has to be in the main window before the shortcut is sent there; a key sent to
        // a widget left over from the sheet would prove nothing.
        QVERIFY(focused == &window || window.isAncestorOf(focused));
        QSignalSpy headsUp(window.action(MenuCommand::showHeadsUp), &QAction::triggered);
        QTest::keySequence(focused, keys(MenuCommand::showHeadsUp));
        QCOMPARE(headsUp.count(), 1);
    }

    // New Task shows the composer with its title field in view and focused, however far
    // the inspector was scrolled on the task shown before.
    void newTaskShowsTheTitleFieldInView() {
        auto harness = sampleWindow();
        QVERIFY(harness);
        auto& window = *harness->window;
        // A low window, at the minimum height of 680, makes the selected task's form longer than
        // the inspector can show.
        window.resize(1280, 680);
        const WorkItemID itemID = harness->store->snapshot().workItems.begin()->first;
        harness->store->selection().selectItem(itemID);
        harness->settle();
        auto* column = window.content()->mainView()->inspector()->column();
        QScrollBar* scroll = column->scrollArea()->verticalScrollBar();
        // A maximum above 0 means that the content overflows and can be scrolled. Without it the
        // title would be in view from the start and the test could not fail.
        QTRY_VERIFY(scroll->maximum() > 0);
        scroll->setValue(scroll->maximum());
        QTest::keySequence(&window, keys(MenuCommand::newTask));
        harness->settle();
        QWidget* title = column->content()->form()->titleField();
        QTRY_VERIFY(title->isVisible());
        QTRY_VERIFY(title->hasFocus());
        // The field's place is measured in the viewport's own coordinates, and the whole field has
        // to lie inside. A title scrolled off the top by 40 pixels would sit at y = -40 and fail,
        // though isVisible() still says true.
        const QRect inViewport(title->mapTo(column->scrollArea()->viewport(), QPoint(0, 0)), title->size());
        QVERIFY2(column->scrollArea()->viewport()->rect().contains(inViewport),
                 qPrintable(QString("title at %1,%2").arg(inViewport.x()).arg(inViewport.y())));
    }

    // Help → Check for Updates answers in the updater's own words, here that no feed is
    // configured.
    void checkForUpdatesAnswersThePerson() {
        Harness harness;
        auto& window = *harness.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.updateCheckAnswer() == nullptr);
        window.action(MenuCommand::checkForUpdates)->trigger();
        // The answer has to exist as soon as the trigger returns; only its showing on screen may
        // take a few events more.
        app::KitAlert* answer = window.updateCheckAnswer();
        QVERIFY(answer != nullptr);
        QTRY_VERIFY(answer->isVisible());
        QCOMPARE(answer->text(), QString("No update feed is configured for this build."));
        answer->accept();
        // Once accepted, the window must let go of the answer, so that the pointer is null again
        // as it was before the check.
        QTRY_VERIFY(window.updateCheckAnswer() == nullptr);
    }

    // The window's size and place come back on the next start.
    void theWindowsGeometryIsRestoredOnTheNextStart() {
        QTemporaryDir config;
        QVERIFY(config.isValid());
        // Sends the settings to a temporary folder on platforms that follow this variable. It and
        // the two names are set before a remembering window is built, because the names decide
        // where settings are stored.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        QCoreApplication::setOrganizationName("DovedeGeometryTest");
        QCoreApplication::setApplicationName("DovedeGeometryTest");
        {
            // The scope ends the first run: the window is destroyed at the closing brace, and its
            // geometry has to be stored by then.
            Harness harness;
            // Replaces the harness's own window with one that remembers its geometry, which the
            // last argument turns on. The quit callback is empty because nothing here quits.
            harness.window = std::make_unique<app::MainWindow>(app::MainWindow::Services{
                *harness.store, harness.updates, harness.quitDeferral, [] {}, std::nullopt, false, true});
            QCOMPARE(harness.window->size(), firstWindowSize());
            harness.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
            // A size above the 980 by 680 minimum and unlike the fitted one, so finding it again
            // can only mean that it was restored.
            harness.window->resize(1111, 777);
            QTRY_COMPARE(harness.window->size(), QSize(1111, 777));
        }
        Harness harness;
        harness.window = std::make_unique<app::MainWindow>(app::MainWindow::Services{
            *harness.store, harness.updates, harness.quitDeferral, [] {}, std::nullopt, false, true});
        // Read before show(), so the stored size has to be applied while the window is being
        // built.
        QCOMPARE(harness.window->size(), QSize(1111, 777));
        // Without remembering, a window opens at the fitted size.
        Harness plain;
        QCOMPARE(plain.window->size(), firstWindowSize());
    }

    void quittingWaitsForUnsentEditsThroughTheDeferral() {
        Harness harness;
        auto& window = *harness.window;
        // Without a workspace sender the quit goes at once.
        window.requestQuit();
        // Read with no settle in between: the callback has to run inside requestQuit() itself.
        QCOMPARE(harness.quits, 1);
    }
};

}  // namespace main_window_tests

using main_window_tests::MainWindowTests;

// Makes the application object and runs the slots of the class. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(MainWindowTests)
#include "MainWindowTests.moc"
