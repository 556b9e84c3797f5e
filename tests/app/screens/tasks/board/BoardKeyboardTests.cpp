#include <QAction>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMenu>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "app/kit/DovedeField.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/screens/tasks/board/BoardColumnItemsView.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/support/SampleMainWindow.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

using namespace dovede;

namespace board_keyboard_tests {

// The window over the sample workspace, shown and active, as a person starts it.
struct Window : app_test_support::SampleMainWindow {

    Window() {
        open(QSize(1600, 1000));
    }

    app::TaskBoardView* board() const { return window->findChild<app::TaskBoardView*>(); }
    app::TaskInspectorBinding* inspector() const { return window->findChild<app::MainWorkspaceView*>()->inspector(); }
    std::vector<WorkItemID> lane(WorkLane lane) const {
        std::vector<WorkItemID> ids;
        for (const auto& column : store->board().boardColumns()) {
            if (column.id != lane) continue;
            for (const auto& item : column.items()) ids.push_back(item.id);
        }
        return ids;
    }
    app::TaskCardView* focusedCard() const { return qobject_cast<app::TaskCardView*>(QApplication::focusWidget()); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target != nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        settle();
        // Cards that changed lanes fade in; the keyboard follows them once they show.
        scheduler.advance(1.0, queue);
        settle();
    }
};

class BoardKeyboardTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Cards are stops of the focus chain, and the one with focus from the keyboard shows
    // its ring; one focused by a click does not.
    void tabReachesTheCardsAndTheFocusedOneShowsItsRing() {
        Window shown;
        QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
        auto* first = shown.board()->card(shown.lane(WorkLane::backlog).front());
        QVERIFY(first != nullptr);
        QVERIFY(first->focusPolicy() & Qt::TabFocus);
        // Tab from the window's start reaches a card of the board.
        shown.window->setFocus(Qt::OtherFocusReason);
        bool reached = false;
        for (int step = 0; step < 200 && !reached; ++step) {
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused != nullptr ? focused : shown.window.get(), Qt::Key_Tab);
            reached = shown.focusedCard() != nullptr;
        }
        QVERIFY(reached);
        QVERIFY(shown.focusedCard()->showsFocusRing());

        QTest::mouseClick(first, Qt::LeftButton, {}, first->cardRect().center().toPoint());
        shown.settle();
        QCOMPARE(shown.focusedCard(), first);
        QVERIFY(!first->showsFocusRing());
        // The accessible name is still the title alone.
        QCOMPARE(first->accessibleName().toStdString(), first->item().title.str());
    }

    // Up and Down walk a lane, Left and Right go to the neighbouring lanes; the selection
    // and the keyboard focus move together.
    void arrowsMoveTheSelectionWithinAndBetweenLanes() {
        Window shown;
        QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
        const auto backlog = shown.lane(WorkLane::backlog);
        const auto progress = shown.lane(WorkLane::inProgress);
        QVERIFY(backlog.size() >= 2 && !progress.empty());
        shown.board()->card(backlog[0])->setFocus(Qt::TabFocusReason);

        shown.press(Qt::Key_Down);
        QCOMPARE(shown.store->selection().selectedItemID(), std::optional(backlog[1]));
        QCOMPARE(shown.focusedCard(), shown.board()->card(backlog[1]));
        QVERIFY(shown.focusedCard()->isSelected());
        QVERIFY(shown.focusedCard()->showsFocusRing());

        shown.press(Qt::Key_Up);
        QCOMPARE(shown.store->selection().selectedItemID(), std::optional(backlog[0]));
        // Up at the top of a lane stays there.
        shown.press(Qt::Key_Up);
        QCOMPARE(shown.store->selection().selectedItemID(), std::optional(backlog[0]));

        shown.press(Qt::Key_Right);
        QCOMPARE(shown.store->selection().selectedItemID(), std::optional(progress[0]));
        QCOMPARE(shown.focusedCard(), shown.board()->card(progress[0]));
        shown.press(Qt::Key_Left);
        QCOMPARE(shown.store->selection().selectedItemID(), std::optional(backlog[0]));
        // Left of the first lane stays.
        shown.press(Qt::Key_Left);
        QCOMPARE(shown.store->selection().selectedItemID(), std::optional(backlog[0]));
    }

    // Return puts the keyboard into the inspector on the task's title.
    void returnOpensTheSelectedCardInTheInspector() {
        Window shown;
        QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
        const auto backlog = shown.lane(WorkLane::backlog);
        shown.board()->card(backlog[1])->setFocus(Qt::TabFocusReason);

        shown.press(Qt::Key_Return);

        QCOMPARE(shown.store->selection().selectedItemID(), std::optional(backlog[1]));
        auto* title = shown.inspector()->column()->content()->form()->titleField();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(title));
        QCOMPARE(title->text().toStdString(), shown.store->snapshot().workItems.at(backlog[1]).title.str());
    }

    // The move keys take a drop's road to the lane before or after; the card keeps the
    // keyboard and the selection.
    void theMoveKeysMoveTheCardToTheNextAndPreviousLane() {
        Window shown;
        QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
        const WorkItemID moved = shown.lane(WorkLane::backlog).front();
        shown.board()->card(moved)->setFocus(Qt::TabFocusReason);

        shown.press(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(shown.store->snapshot().workItems.at(moved).status, WorkStatus::inMotion);
        QVERIFY(std::ranges::count(shown.lane(WorkLane::inProgress), moved) == 1);
        QCOMPARE(shown.focusedCard(), shown.board()->card(moved));
        QVERIFY(shown.board()->columnItems(WorkLane::inProgress)->isAncestorOf(shown.focusedCard()));
        QCOMPARE(shown.store->selection().selectedItemID(), std::optional(moved));

        shown.press(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(std::ranges::count(shown.lane(WorkLane::backlog), moved) == 1);
        QCOMPARE(shown.focusedCard(), shown.board()->card(moved));
        // Nothing lies before the first lane.
        const auto before = shown.store->snapshot();
        shown.press(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(shown.store->snapshot(), before);
    }

    // Delete takes the delete zone's road: only a Done card the user may delete goes, and
    // Undo brings it back; the keyboard stays in the lane.
    void deleteRemovesADoneCardWithItsUndo() {
        Window shown;
        QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
        // Two cards in Done, so that one stays after the other went.
        shown.store->editing().moveItem(shown.lane(WorkLane::inProgress).front(), WorkLane::done);
        shown.scheduler.advance(1.0, shown.queue);
        shown.settle();
        const auto done = shown.lane(WorkLane::done);
        QVERIFY(done.size() >= 2);
        shown.board()->card(done[0])->setFocus(Qt::TabFocusReason);

        shown.press(Qt::Key_Delete);
        QVERIFY(!shown.store->snapshot().workItems.contains(done[0]));
        QVERIFY(shown.store->deletion().canUndoLastDelete());
        QCOMPARE(shown.focusedCard(), shown.board()->card(done[1]));

        shown.store->deletion().undoLastDelete();
        shown.settle();
        QVERIFY(shown.store->snapshot().workItems.contains(done[0]));

        // Delete on a card outside Done deletes nothing.
        const WorkItemID waiting = shown.lane(WorkLane::backlog).front();
        shown.board()->card(waiting)->setFocus(Qt::TabFocusReason);
        shown.press(Qt::Key_Delete);
        QVERIFY(shown.store->snapshot().workItems.contains(waiting));
    }

    // The card's menu names the keys and takes the same roads.
    void theCardMenuNamesTheKeysAndMoves() {
        Window shown;
        QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
        const WorkItemID moved = shown.lane(WorkLane::inProgress).front();
        auto* card = shown.board()->card(moved);
        card->setFocus(Qt::TabFocusReason);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10), card->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(card, &event);
        QMenu* menu = shown.board()->cardMenu();
        QVERIFY(menu != nullptr);
        auto* next = menu->findChild<QAction*>("moveCardToNextLaneAction");
        auto* previous = menu->findChild<QAction*>("moveCardToPreviousLaneAction");
        QVERIFY(next != nullptr && previous != nullptr);
        QCOMPARE(next->text(), QString("Move to Done"));
        QCOMPARE(previous->text(), QString("Move to Backlog"));
        QCOMPARE(next->shortcut(), app::TaskBoardView::moveToNextLaneKey());
        QVERIFY(next->isShortcutVisibleInContextMenu());
        next->trigger();
        shown.settle();
        QVERIFY(std::ranges::count(shown.lane(WorkLane::done), moved) == 1);
        menu->close();
    }

    // A card dragged to another lane is the one the move keys move next: the keyboard
    // goes with the selection the drag made, not back to the card that held it before.
    void afterADragTheMoveKeysMoveTheDraggedCard() {
        Window shown;
        QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
        const auto backlog = shown.lane(WorkLane::backlog);
        QVERIFY(backlog.size() >= 2);
        const WorkItemID first = backlog[0];
        const WorkItemID dragged = backlog[1];
        auto* firstCard = shown.board()->card(first);
        QTest::mouseClick(firstCard, Qt::LeftButton, {}, firstCard->cardRect().center().toPoint());
        shown.settle();
        shown.press(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(std::ranges::count(shown.lane(WorkLane::inProgress), first) == 1);

        // The drag: pressed, moved past the drag distance (offscreen the window system
        // ends it at once), and its data dropped on the Done lane.
        auto* card = shown.board()->card(dragged);
        QVERIFY(card != nullptr);
        const QPoint grip = card->cardRect().center().toPoint();
        QTest::mousePress(card, Qt::LeftButton, {}, grip);
        QTest::mouseMove(card, grip + QPoint(QApplication::startDragDistance() + 6, 4));
        auto* drag = card->findChild<QDrag*>();
        QVERIFY(drag != nullptr && drag->mimeData() != nullptr);
        QMimeData carried;
        for (const QString& format : drag->mimeData()->formats()) carried.setData(format, drag->mimeData()->data(format));
        auto* done = shown.board()->columnItems(WorkLane::done);
        const QPoint at = done->mapTo(shown.window.get(), done->rect().center());
        QDragEnterEvent enter(at, Qt::MoveAction, &carried, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(shown.window->windowHandle(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &carried, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(shown.window->windowHandle(), &move);
        QDropEvent drop(QPointF(at), Qt::MoveAction, &carried, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(shown.window->windowHandle(), &drop);
        QTest::mouseRelease(card, Qt::LeftButton, {}, grip);
        shown.settle();
        shown.scheduler.advance(1.0, shown.queue);
        shown.settle();
        QVERIFY(std::ranges::count(shown.lane(WorkLane::done), dragged) == 1);
        QCOMPARE(shown.store->selection().selectedItemID(), std::optional(dragged));
        QCOMPARE(shown.focusedCard(), shown.board()->card(dragged));

        shown.press(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(std::ranges::count(shown.lane(WorkLane::inProgress), dragged) == 1);
        QVERIFY2(std::ranges::count(shown.lane(WorkLane::inProgress), first) == 1, "the card moved before stays put");
        QCOMPARE(shown.store->selection().selectedItemID(), std::optional(dragged));
    }
};

}  // namespace board_keyboard_tests

using board_keyboard_tests::BoardKeyboardTests;

QTEST_MAIN(BoardKeyboardTests)
#include "BoardKeyboardTests.moc"
