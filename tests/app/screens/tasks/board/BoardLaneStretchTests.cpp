#include <QCoreApplication>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>
#include <string>
#include <unordered_set>

#include "app/screens/tasks/board/BoardColumnItemsView.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/shell/ScreenStores.hpp"
#include "app/kit/TaskCardView.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

using namespace dovede;

namespace board_lane_stretch_tests {

const Instant base = Instant::fromReferenceSeconds(801144000);

WorkItemID taskID(int index) { return WorkItemID("work." + std::to_string(index)); }

// A Backlog of `count` tasks, newest first by number, and one task in progress.
WorkspaceSnapshot longBacklog(int count) {
    WorkspaceSnapshot snapshot;
    for (int i = 0; i <= count; ++i) {
        WorkItem item;
        item.id = taskID(i);
        item.title = "Task " + std::to_string(i);
        item.summary = "What is left before the review.";
        item.status = i == count ? WorkStatus::inMotion : WorkStatus::backlog;
        item.updatedAt = base.addingSeconds(-60.0 * i);
        snapshot.workItems.emplace(item.id, item);
    }
    return snapshot;
}

// The board over a long Backlog, shown at a usual window's size, motion reduced so that
// cards come and go at once.
struct LongBoard {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<app::TaskBoardView> board;
    static constexpr int count = 400;

    LongBoard() {
        WorkspaceStore::Configuration configuration;
        configuration.snapshot = longBacklog(count);
        configuration.clock = [this] { return scheduler.now(); };
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
        board = std::make_unique<app::TaskBoardView>(app::ScreenStores::taskBoard(*store));
        board->setReduceMotion(true);
        board->resize(1000, 800);
        board->show();
        settle();
    }

    void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }

    QScrollBar* backlogBar() const {
        return board->findChild<QScrollArea*>("boardLaneScroll.backlog")->verticalScrollBar();
    }

    // The Backlog tasks whose cards exist and show, and the greatest number among them.
    std::unordered_set<std::string> shownBacklog() const {
        std::unordered_set<std::string> shown;
        for (auto* card : board->columnItems(WorkLane::backlog)->findChildren<app::TaskCardView*>()) {
            if (!card->isHidden()) shown.insert(card->item().id.rawValue);
        }
        return shown;
    }
};

}  // namespace board_lane_stretch_tests

using namespace board_lane_stretch_tests;

class BoardLaneStretchTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only the cards near a lane's view exist; the lane is still as tall as all its cards,
    // and its header counts them all.
    void onlyTheStretchNearTheViewIsBuilt() {
        LongBoard harness;
        const auto shown = harness.shownBacklog();
        QVERIFY2(shown.size() >= 5 && shown.size() < 40, qPrintable(QString::number(shown.size())));
        QVERIFY(shown.contains("work.0"));
        QVERIFY(!shown.contains("work.399"));
        QVERIFY(harness.board->cardCount() < 60);
        QVERIFY(harness.board->card(taskID(0)) != nullptr);
        QVERIFY(harness.board->card(taskID(399)) == nullptr);
        QVERIFY(harness.backlogBar()->maximum() > 100 * 40);
    }

    // Scrolling builds the cards coming into view and lets those going out go; a card that
    // stays in view keeps its widget.
    void scrollingBuildsWhatComesIntoViewAndKeepsWhatStays() {
        LongBoard harness;
        auto* bar = harness.backlogBar();
        bar->setValue(bar->maximum() / 2);
        harness.settle();
        const auto middle = harness.shownBacklog();
        QVERIFY(!middle.contains("work.0"));
        QVERIFY(!middle.empty());
        QVERIFY(harness.board->cardCount() < 60);
        // Each card shown is where its place in the lane puts it: in the view or near it.
        auto* viewport = harness.board->findChild<QScrollArea*>("boardLaneScroll.backlog")->viewport();
        for (const auto& id : middle) {
            auto* card = harness.board->card(WorkItemID(id));
            QVERIFY(card != nullptr);
            const int top = card->mapTo(viewport, QPoint(0, 0)).y();
            QVERIFY2(top > -2 * app::TaskBoardView::builtMargin && top < viewport->height() + app::TaskBoardView::builtMargin,
                     qPrintable(QString::fromStdString(id) + " at " + QString::number(top)));
        }
        // A small step keeps most cards and their widgets.
        std::string kept;
        for (const auto& id : middle) {
            auto* card = harness.board->card(WorkItemID(id));
            if (card->mapTo(viewport, QPoint(0, 0)).y() > 100 && card->mapTo(viewport, QPoint(0, 0)).y() < 300) kept = id;
        }
        QVERIFY(!kept.empty());
        auto* widget = harness.board->card(WorkItemID(kept));
        bar->setValue(bar->value() + 30);
        harness.settle();
        QCOMPARE(harness.board->card(WorkItemID(kept)), widget);

        bar->setValue(bar->maximum());
        harness.settle();
        QVERIFY(harness.shownBacklog().contains("work.399"));
        QVERIFY(harness.board->cardCount() < 60);
    }

    // A store change keeps the widget of a card in view, and a drop moves a task whose card
    // is not built: it is still a task of this board.
    void aTaskOutOfViewIsStillOnTheBoard() {
        LongBoard harness;
        auto* first = harness.board->card(taskID(0));
        QVERIFY(first != nullptr);
        harness.store->selection().selectItem(taskID(1));
        harness.store->editing().moveItem(taskID(2), WorkLane::done);
        harness.settle();
        QCOMPARE(harness.board->card(taskID(0)), first);

        QVERIFY(harness.board->card(taskID(350)) == nullptr);
        QMimeData mime;
        mime.setData("text/plain", QByteArray("work.350"));
        harness.board->columnItems(WorkLane::inProgress)->handleDrop(mime);
        harness.settle();
        QCOMPARE(harness.store->snapshot().workItems.at(taskID(350)).status, WorkStatus::inMotion);
        QVERIFY(harness.board->card(taskID(350)) != nullptr);
    }

    // A board out of sight (another section, a window closing) builds and moves no card;
    // it catches up once it shows again.
    void aBoardOutOfSightWaitsUntilItShowsAgain() {
        LongBoard harness;
        auto* first = harness.board->card(taskID(0));
        const std::size_t built = harness.board->cardCount();
        harness.board->hide();
        harness.store->editing().moveItem(taskID(0), WorkLane::done);
        harness.settle();
        QCOMPARE(harness.board->card(taskID(0)), first);
        QVERIFY(harness.board->columnItems(WorkLane::backlog)->isAncestorOf(first));
        QCOMPARE(harness.board->cardCount(), built);

        harness.board->show();
        harness.settle();
        QCOMPARE(harness.board->card(taskID(0)), first);
        QVERIFY(harness.board->columnItems(WorkLane::done)->isAncestorOf(first));
    }
};

QTEST_MAIN(BoardLaneStretchTests)
#include "BoardLaneStretchTests.moc"
