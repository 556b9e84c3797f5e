/*
 * Exercises the drop target that removes completed cards, over a real store and board view built
 * on the sample data, without showing a window. Each test builds its own harness, hands the Done
 * lane's zone a plain-text drop holding a task id or something else, and reads the outcome back
 * from the store's snapshot and the board's cards. Store changes must reach the view before the
 * call returns, since no test drains the queue. Widget deletion is the exception: it is deferred,
 * so the drag test flushes it by hand.
 */
#include <QMimeData>
#include <QPointer>
#include <QtTest>

#include <memory>

#include "app/screens/tasks/board/BoardColumnItemsView.hpp"
#include "app/screens/tasks/board/DeleteCompletedDropZone.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/shell/ScreenStores.hpp"
#include "app/kit/TaskCardView.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

using namespace dovede;

namespace delete_completed_drop_zone_tests {

// The board over the sample workspace, held in memory.
struct SampleBoard {
    // Declaration order matters: members are destroyed in reverse, so the board goes before the
    // store it reads, and the store before the queue, scheduler and executor it was given.
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<app::TaskBoardView> board;

    SampleBoard() {
        WorkspaceStore::Configuration configuration;
        configuration.snapshot = SampleWorkspaceFactory::makeSnapshot(SampleWorkspaceFactory::referenceNow);
        // The clock captures this, so the harness must stay at one address for as long as the
        // store may ask for the time.
        configuration.clock = [this] { return scheduler.now(); };
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor}, std::move(configuration));
        board = std::make_unique<app::TaskBoardView>(app::ScreenStores::taskBoard(*store));
        board->resize(1000, 700);
    }

    app::BoardColumnItemsView* done() const { return board->columnItems(WorkLane::done); }
    // Reads the store's projection, not the widgets, and keeps the column's own item order. The
    // result is empty when the lane has no items, so callers that take front() rely on the sample
    // filling that lane.
    std::vector<WorkItemID> laneIDs(WorkLane lane) const {
        std::vector<WorkItemID> ids;
        for (const auto& column : store->board().boardColumns()) {
            if (column.id != lane) continue;
            for (const auto& item : column.items()) ids.push_back(item.id);
        }
        return ids;
    }
    // Calls the zone's handler directly, so no drag events are involved. The mime object lives on
    // this stack frame and is gone when the call returns.
    void dropOnZone(const QByteArray& text) const {
        QMimeData mime;
        mime.setData("text/plain", text);
        done()->deleteZone()->handleDrop(mime);
    }
};


class DeleteCompletedDropZoneTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyDoneHasTheZoneAndItShowsWhileACardMayGo() {
        SampleBoard harness;
        QVERIFY(harness.board->columnItems(WorkLane::backlog)->deleteZone() == nullptr);
        QVERIFY(harness.board->columnItems(WorkLane::inProgress)->deleteZone() == nullptr);
        // The ids are copied out first, so the loop below can move items out of the lane while
        // walking the list.
        const auto done = harness.laneIDs(WorkLane::done);
        QVERIFY(!done.empty());
        QVERIFY(harness.done()->showsDeleteZone());

        // When the last completed card leaves Done, the zone goes with it.
        for (const auto& id : done) harness.store->editing().moveItem(id, WorkLane::backlog);
        QVERIFY(!harness.done()->showsDeleteZone());
    }

    void aDropDeletesTheCompletedCardAndOffersUndo() {
        SampleBoard harness;
        const auto done = harness.laneIDs(WorkLane::done);
        QVERIFY(!done.empty());
        const auto deleted = done.front();
        // Recorded before the drop because deleting from the board must leave the selection as it
        // was.
        const auto selected = harness.store->selection().selectedItemID();
        const auto before = harness.store->snapshot().workItems.size();

        harness.dropOnZone(QByteArray::fromStdString(deleted.rawValue));

        QVERIFY(!harness.store->snapshot().workItems.contains(deleted));
        // Together with the lookup above, the size shows that the dropped task went and no other
        // item went with it.
        QCOMPARE(harness.store->snapshot().workItems.size(), before - 1);
        QVERIFY(harness.board->card(deleted) == nullptr);
        QVERIFY(harness.store->deletion().canUndoLastDelete());
        QCOMPARE(harness.store->selection().selectedItemID(), selected);

        harness.store->deletion().undoLastDelete();
        QVERIFY(harness.store->snapshot().workItems.contains(deleted));
    }

    void theDraggedCardOutlivesItsDeletedTaskUntilTheDragEnds() {
        SampleBoard harness;
        const auto deleted = harness.laneIDs(WorkLane::done).front();
        // QPointer turns null when its widget is destroyed, which lets the test tell a card that
        // is hidden but alive from one that is gone.
        QPointer<app::TaskCardView> card = harness.board->card(deleted);
        QVERIFY(card != nullptr);
        // The drop arrives inside the drag's own event loop, which runs deferred deletions.
        card->beginDrag();
        harness.dropOnZone(QByteArray::fromStdString(deleted.rawValue));
        // Runs the pending deleteLater calls for all objects. Without this flush the card would
        // still be alive whatever the board had done, and the check on it would prove nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The board has already forgotten the card although the widget still exists, so a lookup
        // by id and the widget's lifetime are separate matters during a drag.
        QVERIFY(harness.board->card(deleted) == nullptr);
        QVERIFY(card != nullptr);
        QVERIFY(card->isHidden());

        card->endDrag();
        // Ending the drag lets the card go, but its deletion is deferred too, so the pointer is
        // checked after a second flush.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(card == nullptr);
    }

    void aDropOfAnythingElseDeletesNothing_data() {
        QTest::addColumn<QByteArray>("text");
        // This row and the next hold placeholders: real ids are known once a sample store exists,
        // so the test body swaps them in.
        QTest::newRow("a card in progress") << QByteArray("in-progress");
        QTest::newRow("a card in backlog") << QByteArray("backlog");
        QTest::newRow("text naming no task") << QByteArray("groceries");
        QTest::newRow("empty text") << QByteArray();
        QTest::newRow("invalid UTF-8") << QByteArray("work.\xFF\xFE");
    }

    void aDropOfAnythingElseDeletesNothing() {
        QFETCH(QByteArray, text);
        SampleBoard harness;
        if (text == "in-progress") text = QByteArray::fromStdString(harness.laneIDs(WorkLane::inProgress).front().rawValue);
        if (text == "backlog") text = QByteArray::fromStdString(harness.laneIDs(WorkLane::backlog).front().rawValue);
        // Plain auto makes a copy here, so the comparison after the drop is between two states and
        // not between the live snapshot and itself.
        const auto snapshot = harness.store->snapshot();
        const auto selected = harness.store->selection().selectedItemID();

        harness.dropOnZone(text);

        QCOMPARE(harness.store->snapshot(), snapshot);
        QCOMPARE(harness.store->selection().selectedItemID(), selected);
        // A refused drop is silent: it leaves nothing to undo and reports no error.
        QVERIFY(!harness.store->deletion().canUndoLastDelete());
        QVERIFY(!harness.store->lastError());
    }
};

}  // namespace delete_completed_drop_zone_tests

using delete_completed_drop_zone_tests::DeleteCompletedDropZoneTests;

// The class is defined in this .cpp and carries Q_OBJECT, so its generated .moc has to be included
// here for the test to link.
QTEST_MAIN(DeleteCompletedDropZoneTests)
#include "DeleteCompletedDropZoneTests.moc"
