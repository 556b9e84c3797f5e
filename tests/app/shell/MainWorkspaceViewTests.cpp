/*
 * Drives the workspace pane of the main window over the sample workspace and checks that widgets
 * and store agree. Each test builds its own SampleWindow, so store state does not carry over from
 * one test to the next. A change goes in on one side, through the store or through a simulated
 * click, and its effect is read back from store and widgets. To see a store change in the
 * inspector, the banner or the alert, a test first runs the harness queue or calls the pane's
 * refresh().
 */
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QPointer>
#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

#include <memory>

#include "core/stores/deletion/DeletionStore.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/support/SampleMainWindow.hpp"
#include "app/screens/tasks/inspector/BlockerEditorSection.hpp"
#include "app/screens/tasks/inspector/AssumptionsEditorSection.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/screens/tasks/board/UnblockingConfirmationAlert.hpp"
#include "app/kit/notices/SharedEditHandBackBanner.hpp"
#include "app/kit/notices/SharedEditHandBackNoticeView.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "app/screens/tasks/board/BoardColumnHeader.hpp"
#include "core/models/board/DovedeCelebrationPreference.hpp"
#include "core/stores/board/ClearSequenceRunner.hpp"
#include "core/support/platform/InMemoryUserDefaults.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

using namespace dovede;

namespace main_workspace_view_tests {

// The window over the sample workspace, held in memory, showing the board.
struct SampleWindow : app_test_support::SampleMainWindow {
    SampleWindow() { build(QSize(1280, 820)); }

    // Looked up afresh on each call; findChild searches the whole widget tree and gives null when
    // there is no such widget.
    app::MainWorkspaceView* pane() const { return window->findChild<app::MainWorkspaceView*>(); }
    app::TaskBoardView* board() const { return window->findChild<app::TaskBoardView*>(); }

    // A finished task said to unblock a task of the sample that waits on a blocker.
    UnblockingConfirmation confirmation() const {
        const auto& snapshot = store->snapshot();
        // The blockers are keyed by the task that waits, which is why the key also finds its title
        // below. The sample must hold at least one blocker.
        const WorkItemID blocked = snapshot.blockers.begin()->first;
        // Takes the first item that is not the blocked one, whatever its status, so that the two
        // IDs in the confirmation differ. This needs at least two tasks in the sample.
        const auto finished = std::find_if(snapshot.workItems.begin(), snapshot.workItems.end(),
                                           [&](const auto& entry) { return entry.first != blocked; });
        return UnblockingConfirmation{finished->first, blocked, finished->second.title,
                                      snapshot.workItems.at(blocked).title};
    }
};


// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class MainWorkspaceViewTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Beside the focus lists, the inspector scrolls its form rather than squeezing its
    // sections below the height they need: from the first frame the switched-to screen
    // shows (its body is shown with the task already in the form), at the compact window
    // size and on a roomy screen alike.
    void besideTheFocusListsTheInspectorsSectionsKeepTheirHeight_data() {
        // The column names and types must match the QFETCH lines of the test.
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<bool>("selectAfterSwitching");
        QTest::newRow("compact, task already selected") << QSize(1280, 820) << false;
        QTest::newRow("roomy, task already selected") << QSize(1600, 1000) << false;
        // Here the selection and the switch of screens fall into the same turn of the queue, so
        // the form is filled while its screen is being brought in.
        QTest::newRow("compact, task selected beside the lists") << QSize(1280, 820) << true;
    }

    void besideTheFocusListsTheInspectorsSectionsKeepTheirHeight() {
        QFETCH(QSize, windowSize);
        QFETCH(bool, selectAfterSwitching);
        SampleWindow harness;
        harness.window->resize(windowSize);
        harness.window->show();
        // Lets the board screen lay itself out first, so that what is measured later is the result
        // of the switch and not of the first show.
        QCoreApplication::processEvents();
        // A task with a blocker, since the blocker section is one of the two measured below.
        const WorkItemID selected = harness.store->snapshot().blockers.begin()->first;
        // Selected before the queue runs, the task is already in the form when the display mode
        // changes.
        if (!selectAfterSwitching) harness.store->selection().selectItem(selected);
        harness.queue.runUntilIdle();
        QCoreApplication::processEvents();
        harness.store->selection().setDisplayMode(WorkspaceDisplayMode::focusLists);
        if (selectAfterSwitching) harness.store->selection().selectItem(selected);
        // One turn of the store's queue and of the event loop: what the next frame paints.
        harness.queue.runUntilIdle();
        QCoreApplication::processEvents();
        auto* inspector = harness.pane()->inspector();
        QVERIFY(inspector != nullptr);
        auto* form = inspector->column()->content()->form();
        QVERIFY(form->isVisible());
        QWidget* previous = nullptr;
        // Listed in the order the sections must stand in, top to bottom. The casts give the list
        // one element type.
        for (QWidget* section : {static_cast<QWidget*>(form->assumptions()), static_cast<QWidget*>(form->blocker())}) {
            QVERIFY(section->isVisible());
            // A layout short of room can press a widget below its hint: with a hint of 120, a
            // height of 119 fails here.
            QVERIFY2(section->height() >= section->minimumSizeHint().height(),
                     qPrintable(QString("%1: %2 < %3")
                                    .arg(section->objectName())
                                    .arg(section->height())
                                    .arg(section->minimumSizeHint().height())));
            // Each of the box's rows fits inside it, one under the other.
            auto* box = section->findChild<QWidget*>("subsectionBox");
            QVERIFY(box != nullptr);
            int rowsBottom = 0;
            // Direct children only, because geometry() is relative to the parent and deeper
            // widgets would be measured from another origin. They come in the order of the box's
            // child list, not sorted by position, so that order has to run from top to bottom too.
            for (auto* row : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!row->isVisible()) continue;
                QVERIFY2(row->height() >= row->minimumSizeHint().height(), qPrintable(row->objectName()));
                // QRect::bottom() is top + height - 1: a row at 0 that is 20 high ends at 19, and
                // a next row starting at 20 passes.
                QVERIFY(row->geometry().top() >= rowsBottom);
                rowsBottom = row->geometry().bottom();
            }
            QVERIFY(rowsBottom <= box->height());
            // There is nothing above the first section to compare with. The positions are relative
            // to the parent, so the comparison counts on the sections being siblings.
            if (previous != nullptr) QVERIFY(section->y() > previous->geometry().bottom());
            previous = section;
        }
    }

    // Follows one refused edit from the staged text through the store's list of hand-backs to the
    // notice in the banner, then uses the notice's two buttons.
    void aHandedBackEditShowsAboveTheInspectorWithItsTextUntilDismissed() {
        SampleWindow harness;
        // Shared, on a personal board where the viewer holds no task: the edit is refused
        // as read-only and handed back.
        harness.store->setSharedProjectBindings({SharedWorkspaceProjectBinding(
            harness.store->activeProjectID(), UUID{}, UUID{}, "Team", "Board", SharedWorkspaceRole::owner, 0,
            ProjectBoardMode::personal)});
        const WorkItemID itemID = harness.store->snapshot().workItems.begin()->first;
        harness.store->sharedBoard().sharedEditSession().stageSharedText(itemID, "Typed by hand", "");
        (void)harness.store->sharedBoard().sharedEditSession().sendSharedEditDraft();
        harness.queue.runUntilIdle();
        // QCOMPARE wants both sides of the same type, hence the explicit std::size_t.
        QCOMPARE(harness.store->sharedBoard().sharedEditHandBacks().size(), std::size_t(1));

        auto* banner = harness.pane()->handBackBanner();
        QVERIFY(banner != nullptr);
        QCOMPARE(banner->noticeViews().size(), std::size_t(1));
        auto* notice = banner->noticeViews().front();
        // The clipboard belongs to the whole process and may hold anything, so it gets a different
        // text first; the comparison then proves that the button wrote to it.
        QGuiApplication::clipboard()->setText("something older");
        QTest::mouseClick(notice->findChild<QPushButton*>("handBackCopyButton"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("Typed by hand"));

        QTest::mouseClick(notice->findChild<QPushButton*>("handBackDismissButton"), Qt::LeftButton);
        // The queue is not run after the click: the dismissal has to reach the store and the
        // banner within the click itself. The notice pointer must not be used from here on.
        QVERIFY(harness.store->sharedBoard().sharedEditHandBacks().empty());
        QVERIFY(banner->noticeViews().empty());
    }

    void doubleClickingACardAsksForTheFullEditor() {
        SampleWindow harness;
        QVERIFY(harness.board() != nullptr);
        const auto column = harness.store->board().boardColumns().front();
        QVERIFY(!column.items().empty());
        const WorkItemID itemID = column.items().front().id;
        auto* card = harness.board()->card(itemID);
        QVERIFY(card != nullptr);
        // No request may be open beforehand, or the one found after the double-click would prove
        // nothing.
        QVERIFY(!harness.store->selection().expandedTaskEditorRequest());

        QTest::mouseDClick(card, Qt::LeftButton, {}, card->cardRect().center().toPoint());

        const auto request = harness.store->selection().expandedTaskEditorRequest();
        QVERIFY(request.has_value());
        QCOMPARE(request->itemID, itemID);
        // The clicks of the double-click select the task as well.
        QCOMPARE(harness.store->selection().selectedItemID(), std::optional<WorkItemID>(itemID));
    }

    void theClearFollowsTheCelebrationPreferenceAsItIsNow() {
        SampleWindow harness;
        InMemoryUserDefaults defaults;
        // The pane gets the address of the settings, so the values set further down are there to
        // be read at the moment of each clear.
        harness.pane()->setUserDefaults(&defaults);
        auto* board = harness.board();
        // Asks the store again on each call, since a clear or an undo changes the count. Done has
        // to be the last column for back() to find it.
        const auto doneCount = [&] { return harness.store->board().boardColumns().back().items().size(); };
        // With an empty lane the check for zero after the clear would pass without anything being
        // cleared.
        QVERIFY(doneCount() > 0);
        // Turned off in the settings after the board was built: the lane clears at once.
        defaults.setBool(DovedeCelebrationPreference::doneClearEnabledKey, false);
        board->columnHeader(WorkLane::done)->clearButton()->click();
        QVERIFY(!board->clearRunner().isClearing());
        QCOMPARE(doneCount(), std::size_t{0});

        // A clear can be undone like any other delete. This puts the cards back, so the second
        // click has something to clear.
        harness.store->deletion().undoLastDelete();
        QVERIFY(doneCount() > 0);
        defaults.setBool(DovedeCelebrationPreference::doneClearEnabledKey, true);
        board->columnHeader(WorkLane::done)->clearButton()->click();
        // The same button now starts the runner instead of emptying the lane at once. The test
        // checks the start and does not wait for the end.
        QVERIFY(board->clearRunner().isClearing());
    }

    void withLessMotionTheLaneClearsAtOnceWhateverThePreference() {
        SampleWindow harness;
        InMemoryUserDefaults defaults;
        defaults.setBool(DovedeCelebrationPreference::doneClearEnabledKey, true);
        harness.pane()->setUserDefaults(&defaults);
        // The preference is on, which by itself would start the runner as in the test above, so
        // clearing at once can come only from this setting.
        harness.pane()->setReduceMotion(true);
        auto* board = harness.board();
        board->columnHeader(WorkLane::done)->clearButton()->click();
        QVERIFY(!board->clearRunner().isClearing());
        QVERIFY(harness.store->board().boardColumns().back().items().empty());
    }

    void theUnblockingQuestionClearsTheBlockerOnlyWhenConfirmed_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("unblock") << true;
        QTest::newRow("not yet") << false;
    }

    void theUnblockingQuestionClearsTheBlockerOnlyWhenConfirmed() {
        QFETCH(bool, confirm);
        SampleWindow harness;
        QVERIFY(harness.pane()->unblockingConfirmation() == nullptr);
        // Taken before the answer, because confirming removes the blocker that confirmation()
        // looks for.
        const auto pending = harness.confirmation();
        harness.store->selection().setPendingUnblockingConfirmation(pending);
        harness.pane()->refresh();

        // A QPointer turns null when its object is deleted, which lets the end of the test see
        // that the alert is really gone.
        QPointer<app::UnblockingConfirmationAlert> alert = harness.pane()->unblockingConfirmation();
        QVERIFY(alert != nullptr);
        QCOMPARE(alert->text(), QString("Unblock originating task?"));
        // The titles stand in curly quotes, and inside these between U+2068 and U+2069, the
        // Unicode marks that isolate a run of text, so a right-to-left title cannot reorder the
        // sentence around it.
        QCOMPARE(alert->informativeText(), QString::fromStdString("\u201C\u2068" + pending.taskTitle + "\u2069\u201D is done. Mark \u201C\u2068" +
                                                                  pending.blockedTitle + "\u2069\u201D as unblocked?"));
        // Both texts carry task titles: shown as typed, never as markup.
        for (const char* name : {"alertTitle", "alertMessage"}) {
            auto* label = alert->findChild<QLabel*>(name);
            QVERIFY(label != nullptr);
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        QCOMPARE(alert->confirmButton()->text(), QString("Unblock"));
        QCOMPARE(alert->notYetButton()->text(), QString("Not yet"));
        QCOMPARE(static_cast<QAbstractButton*>(alert->defaultButton()), alert->confirmButton());
        // Asking again about the same task keeps the one question.
        harness.pane()->refresh();
        // Compares the pointers, not the texts: a second alert with the same words would fail.
        QCOMPARE(harness.pane()->unblockingConfirmation(), alert.data());

        (confirm ? alert->confirmButton() : alert->notYetButton())->click();
        harness.pane()->refresh();
        // deleteLater() takes effect when control returns to the event loop, which does not happen
        // inside a test, so the pending deletions of all objects are carried out here. Without
        // this the QPointer could still be set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(!harness.store->selection().pendingUnblockingConfirmation());
        // With "unblock" the entry must be gone, with "not yet" it must still be there; the
        // question itself is settled in both cases.
        QCOMPARE(harness.store->snapshot().blockers.contains(pending.blockedItemID), !confirm);
        QVERIFY(alert == nullptr);
        QVERIFY(harness.pane()->unblockingConfirmation() == nullptr);
    }

    void aQuestionAboutAnotherTaskReplacesTheOpenOne() {
        SampleWindow harness;
        auto first = harness.confirmation();
        harness.store->selection().setPendingUnblockingConfirmation(first);
        harness.pane()->refresh();
        QPointer<app::UnblockingConfirmationAlert> shown = harness.pane()->unblockingConfirmation();

        // Only the finished task and its title change. The blocked task stays the same, so a
        // different finished task alone is enough to replace the question.
        auto second = first;
        second.itemID = WorkItemID("work.another");
        second.taskTitle = "Another";
        harness.store->selection().setPendingUnblockingConfirmation(second);
        harness.pane()->refresh();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(shown == nullptr);
        QVERIFY(harness.pane()->unblockingConfirmation() != nullptr);
        QVERIFY(harness.pane()->unblockingConfirmation()->informativeText().startsWith("\u201C\u2068" "Another\u2069\u201D"));
        // The replaced question's answer is not taken for the new one.
        QVERIFY(harness.store->selection().pendingUnblockingConfirmation() == second);
    }
};

}  // namespace main_workspace_view_tests

using main_workspace_view_tests::MainWorkspaceViewTests;

// Supplies main() with an application object and runs the slots. The moc file has to be included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MainWorkspaceViewTests)
#include "MainWorkspaceViewTests.moc"
