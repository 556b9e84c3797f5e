#include <QCoreApplication>
#include <QMimeData>
#include <QToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/screens/tasks/board/BoardColumnHeader.hpp"
#include "app/screens/tasks/board/BoardColumnItemsView.hpp"
#include "app/screens/tasks/board/CardTransitionGhost.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/kit/DoneClearConfettiOverlay.hpp"
#include "core/stores/board/ClearSequenceRunner.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "support/ShownSampleBoard.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"

using namespace dovede;
using Ghost = app::CardTransitionGhost;

namespace board_motion_tests {

// The sample board, with the lanes' card pictures and drops.
struct ShownBoard : testing::ShownSampleBoard {
    using ShownSampleBoard::ShownSampleBoard;

    // The lane's card pictures that are still on screen.
    std::vector<Ghost*> ghosts(WorkLane lane, Ghost::Direction direction) const {
        std::vector<Ghost*> found;
        for (auto* ghost : board->columnItems(lane)->findChildren<Ghost*>()) {
            if (!ghost->isHidden() && ghost->direction() == direction) found.push_back(ghost);
        }
        return found;
    }

    void drop(const WorkItemID& itemID, WorkLane lane) {
        QMimeData mime;
        mime.setData("text/plain", QByteArray::fromStdString(itemID.rawValue));
        board->columnItems(lane)->handleDrop(mime);
        settle();
    }

    // Where each Done card stands on the board now.
    std::vector<QRect> doneCardFrames() const {
        std::vector<QRect> frames;
        for (const auto& item : store->board().boardColumns().back().items()) {
            if (auto* card = board->card(item.id)) frames.emplace_back(card->mapTo(board.get(), QPoint(0, 0)), card->size());
        }
        return frames;
    }

    // How many pixels around `centre` the confetti changes in a picture of the board.
    int confettiPixelsAround(QPoint centre) const {
        auto* overlay = board->confettiOverlay();
        const QRect around(centre - QPoint(40, 40), QSize(80, 80));
        const QImage with = board->grab(around).toImage();
        overlay->hide();
        const QImage without = board->grab(around).toImage();
        overlay->show();
        int changed = 0;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) changed += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
        }
        return changed;
    }

    // After a clear, some burst is flying out from inside one of these card frames and its
    // confetti shows there on the board.
    void expectConfettiOver(const std::vector<QRect>& frames) const {
        const auto& bursts = board->confettiOverlay()->bursts();
        QVERIFY2(!bursts.empty(), "no confetti burst is in flight");
        QCOMPARE(board->confettiOverlay()->geometry(), board->rect());
        bool overACard = false;
        for (const auto& burst : bursts) {
            const QPoint origin(static_cast<int>(burst.origin.x), static_cast<int>(burst.origin.y));
            const bool inside = std::any_of(frames.begin(), frames.end(), [&](const QRect& frame) { return frame.contains(origin); });
            if (!inside) continue;
            overACard = true;
            QVERIFY2(confettiPixelsAround(origin) > 20, "the burst draws nothing on the board");
        }
        QVERIFY2(overACard, "no burst starts over a Done card");
    }
};


class BoardMotionTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aCardMovingLanesFadesOutWhereItWasAndInWhereItGoes() {
        ShownBoard harness;
        const auto moved = harness.store->board().boardColumns().front().items().front().id;
        auto* card = harness.board->card(moved);
        const QPoint before = card->mapTo(harness.board.get(), QPoint(0, 0));

        harness.drop(moved, WorkLane::inProgress);
        const auto leaving = harness.ghosts(WorkLane::backlog, Ghost::Direction::leaving);
        const auto entering = harness.ghosts(WorkLane::inProgress, Ghost::Direction::entering);
        QCOMPARE(leaving.size(), std::size_t{1});
        QCOMPARE(entering.size(), std::size_t{1});
        QCOMPARE(leaving.front()->card(), card);
        QCOMPARE(entering.front()->card(), card);
        // At the start: the picture left behind stands where the card was, whole; the
        // card waits hidden behind a clear picture at 98 %.
        QCOMPARE(leaving.front()->mapTo(harness.board.get(), QPoint(0, 0)), before);
        QCOMPARE(leaving.front()->opacity(), 1.0);
        QCOMPARE(entering.front()->opacity(), 0.0);
        QCOMPARE(entering.front()->scale(), Ghost::smallestScale);
        QVERIFY(card->isHidden());

        // Half way, both are part way and mirror each other.
        harness.advance(0.08);
        const double out = leaving.front()->opacity();
        const double in = entering.front()->opacity();
        QVERIFY2(out > 0.2 && out < 0.8, qPrintable(QString::number(out)));
        QVERIFY(qFuzzyCompare(out + in, 1.0));
        QVERIFY(entering.front()->scale() > Ghost::smallestScale && entering.front()->scale() < 1.0);

        // At the end the pictures are gone and the card shows in its new lane.
        harness.advance(0.1);
        QVERIFY(harness.ghosts(WorkLane::backlog, Ghost::Direction::leaving).empty());
        QVERIFY(harness.ghosts(WorkLane::inProgress, Ghost::Direction::entering).empty());
        QVERIFY(!card->isHidden());
        QVERIFY(harness.board->columnItems(WorkLane::inProgress)->isAncestorOf(card));
    }

    void withReducedMotionCardsMoveAtOnce() {
        ShownBoard harness(true);
        const auto moved = harness.store->board().boardColumns().front().items().front().id;
        harness.drop(moved, WorkLane::inProgress);
        for (const WorkLane lane : {WorkLane::backlog, WorkLane::inProgress}) {
            QVERIFY(harness.board->columnItems(lane)->findChildren<Ghost*>().isEmpty());
        }
        QVERIFY(!harness.board->card(moved)->isHidden());
    }

    void aCardThatLeavesWhileComingInTakesItsPictureAlong() {
        ShownBoard harness;
        const auto moved = harness.store->board().boardColumns().front().items().front().id;
        harness.drop(moved, WorkLane::inProgress);
        harness.advance(0.05);
        harness.drop(moved, WorkLane::backlog);
        // No picture of a card that is no longer there stays behind in In Progress, and the
        // card is not shown there when its old entrance would have ended.
        QVERIFY(harness.ghosts(WorkLane::inProgress, Ghost::Direction::entering).empty());
        harness.advance(0.3);
        QVERIFY(harness.ghosts(WorkLane::backlog, Ghost::Direction::entering).empty());
        auto* card = harness.board->card(moved);
        QVERIFY(harness.board->columnItems(WorkLane::backlog)->isAncestorOf(card));
        QVERIFY(!card->isHidden());
    }

    void clearedDoneCardsFadeOutInPlaceOneAfterTheOther() {
        ShownBoard harness;
        harness.drop(harness.store->board().boardColumns().front().items().front().id, WorkLane::done);
        harness.advance(0.3);
        const auto done = harness.store->board().boardColumns().back().items();
        QVERIFY(done.size() >= 2);
        auto* firstCard = harness.board->card(done[0].id);
        auto* second = harness.board->card(done[1].id);
        const int secondTop = second->mapTo(harness.board.get(), QPoint(0, 0)).y();

        harness.board->columnHeader(WorkLane::done)->clearButton()->click();
        harness.settle();
        QVERIFY(harness.board->clearRunner().isClearing());
        const auto first = harness.ghosts(WorkLane::done, Ghost::Direction::leaving);
        QCOMPARE(first.size(), std::size_t{1});
        QCOMPARE(first.front()->card(), firstCard);
        // The next card keeps its place while the first fades.
        QCOMPARE(second->mapTo(harness.board.get(), QPoint(0, 0)).y(), secondTop);

        harness.advance(0.09);
        QVERIFY(first.front()->opacity() > 0.0 && first.front()->opacity() < 1.0);
        QVERIFY(first.front()->scale() < 1.0 && first.front()->scale() > Ghost::smallestScale);

        harness.advance(1.5);
        QVERIFY(!harness.board->clearRunner().isClearing());
        QVERIFY(harness.ghosts(WorkLane::done, Ghost::Direction::leaving).empty());
    }

    // On a board narrower than its lanes, a clear first brings the Done lane into view, so
    // the celebration plays where the person sees it; the lanes show their sideways bar.
    void aClearBringsTheDoneLaneIntoView() {
        ShownBoard harness;
        harness.board->resize(520, 900);
        harness.settle();
        auto* lanes = harness.board->findChild<QScrollArea*>("boardLanes");
        QVERIFY(lanes != nullptr);
        QVERIFY(lanes->horizontalScrollBar()->isVisible());
        lanes->horizontalScrollBar()->setValue(0);
        auto* done = harness.board->findChild<QWidget*>("boardLane.done");
        QVERIFY(done != nullptr);
        const auto inView = [&] {
            const QRect shown(done->mapTo(lanes->viewport(), QPoint(0, 0)), done->size());
            return lanes->viewport()->rect().contains(shown);
        };
        QVERIFY(!inView());
        harness.board->columnHeader(WorkLane::done)->clearButton()->click();
        harness.settle();
        QVERIFY(harness.board->clearRunner().isClearing());
        QVERIFY(inView());
        harness.advance(2);
    }

    void aClearedDoneCardGoesWithConfettiOverIt() {
        ShownBoard harness;
        harness.drop(harness.store->board().boardColumns().front().items().front().id, WorkLane::done);
        harness.advance(0.3);
        const auto frames = harness.doneCardFrames();
        QVERIFY(!frames.empty());
        harness.board->columnHeader(WorkLane::done)->clearButton()->click();
        harness.settle();
        harness.advance(0.3);
        harness.expectConfettiOver(frames);
        // Every burst has gone once the last one's time is over.
        harness.advance(2);
        QVERIFY(harness.board->confettiOverlay()->bursts().empty());
    }

    // Cards that have only just come into Done are still fading in when the lane is
    // cleared: they go with their confetti all the same.
    void cardsStillComingIntoDoneGoWithConfettiToo() {
        ShownBoard harness;
        for (const auto& column : harness.store->board().boardColumns()) {
            if (column.id == WorkLane::done) continue;
            for (const auto& item : column.items()) harness.store->editing().moveItem(item.id, WorkLane::done);
        }
        harness.settle();
        QVERIFY(!harness.ghosts(WorkLane::done, Ghost::Direction::entering).empty());
        std::vector<QRect> frames;
        for (auto* ghost : harness.ghosts(WorkLane::done, Ghost::Direction::entering)) {
            frames.emplace_back(ghost->mapTo(harness.board.get(), QPoint(0, 0)), ghost->size());
        }
        harness.board->columnHeader(WorkLane::done)->clearButton()->click();
        harness.settle();
        harness.advance(0.3);
        harness.expectConfettiOver(frames);
        harness.advance(2);
    }

    void withReducedMotionTheDoneLaneClearsWithoutPictures() {
        ShownBoard harness(true);
        harness.board->columnHeader(WorkLane::done)->clearButton()->click();
        harness.settle();
        QVERIFY(!harness.board->clearRunner().isClearing());
        QVERIFY(harness.board->columnItems(WorkLane::done)->findChildren<Ghost*>().isEmpty());
    }
};

}  // namespace board_motion_tests

using board_motion_tests::BoardMotionTests;

QTEST_MAIN(BoardMotionTests)
#include "BoardMotionTests.moc"
