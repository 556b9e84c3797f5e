/*
 * Checks how the board's hover looks follow the pointer: the clear control in the Done header, a
 * lane's create button and the clear tooltip. Each test builds its own board, sends it pointer
 * crossings and reads an amount between 0.0 and 1.0, where the looks move only as the harness
 * advances its time. One table of looks feeds both the eased and the reduced-motion checks. The
 * remaining tests cover where the tooltip sits, when it goes, and how it and the platform's
 * tooltips are drawn.
 */
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QToolButton>
#include <QToolTip>
#include <cmath>
#include <QtTest>

#include <functional>
#include <memory>

#include "app/screens/tasks/board/BoardColumnHeader.hpp"
#include "app/screens/tasks/board/BoardColumnItemsView.hpp"
#include "app/screens/tasks/board/ColumnCreateTaskButton.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/kit/DovedeTooltipBubble.hpp"
#include "app/kit/Theme.hpp"
#include "support/PointerCrossing.hpp"
#include "support/ShownSampleBoard.hpp"

using namespace dovede;

namespace board_hover_motion_tests {

using testing::pointerEnters;
using testing::pointerLeaves;

// The sample board with its Done lane's cards the user may clear.
struct ShownBoard : testing::ShownSampleBoard {
    using ShownSampleBoard::ShownSampleBoard;

    app::BoardColumnHeader* doneHeader() const { return board->columnHeader(WorkLane::done); }
    app::ColumnCreateTaskButton* createButton() const {
        return board->columnItems(WorkLane::backlog)->createButton();
    }
};

// A hover look of the board: the widget the pointer moves over and how far its look has
// gone towards hovered.
struct HoverLook {
    // Passed as the message of each QVERIFY2, so a failure inside the loops tells which look
    // broke.
    const char* name;
    // Takes the board as an argument because every look runs on a fresh one; the table itself
    // holds no widgets.
    std::function<QWidget*(const ShownBoard&)> target;
    std::function<double(const ShownBoard&)> amount;
};

// The first and last rows hover the same header: one crossing drives both the control's reveal and
// the board's tooltip.
const HoverLook hoverLooks[] = {
    {"the Done header's clear control", [](const ShownBoard& b) -> QWidget* { return b.doneHeader(); },
     [](const ShownBoard& b) { return b.doneHeader()->revealAmount(); }},
    {"the lane's create button", [](const ShownBoard& b) -> QWidget* { return b.createButton(); },
     [](const ShownBoard& b) { return b.createButton()->hoverAmount(); }},
    {"the board's clear tooltip", [](const ShownBoard& b) -> QWidget* { return b.doneHeader(); },
     [](const ShownBoard& b) { return b.board->clearTooltip()->presence(); }},
};


class BoardHoverMotionTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The platform's tooltips wear the bubble's colours and font: one tooltip style.
    void platformTooltipsLookLikeTheBubble() {
        app::DovedeTooltipBubble::styleApplicationTooltips();
        const QColor fill = QToolTip::palette().color(QPalette::ToolTipBase);
        const QColor bubble = app::DovedeTooltipBubble::fillColor();
        // The fill only has to be near in lightness, within 0.1 on a scale of 0 to 1, while the
        // text colour below must match exactly.
        QVERIFY(std::abs(fill.lightnessF() - bubble.lightnessF()) < 0.1);
        QCOMPARE(QToolTip::palette().color(QPalette::ToolTipText), app::DovedeTooltipBubble::textColor());
        QCOMPARE(QToolTip::font().pointSizeF(), app::Theme::font(12, QFont::Medium).pointSizeF());
    }

    void hoverLooksEaseInAndOutOnTheScheduler() {
        for (const auto& look : hoverLooks) {
            ShownBoard harness;
            // Without a clear control on offer, the header and tooltip rows would have nothing to
            // reveal.
            QVERIFY2(harness.doneHeader()->offersClearControl(), look.name);
            QWidget* target = look.target(harness);
            QVERIFY2(look.amount(harness) == 0.0, look.name);

            pointerEnters(target);
            // Entering alone changes nothing yet; the look starts from 0.0 and needs time to pass.
            QVERIFY2(look.amount(harness) == 0.0, look.name);
            // Steps of 0.06 and 0.08 make 0.14 in all: part way after the first, exactly 1.0 after
            // the second. The wide bounds between leave room for an easing curve.
            harness.advance(0.06);
            const double halfway = look.amount(harness);
            QVERIFY2(halfway > 0.2 && halfway < 0.8, look.name);
            harness.advance(0.08);
            QVERIFY2(look.amount(harness) == 1.0, look.name);

            // Leaving half way in turns back from where the look stands, without a jump.
            pointerLeaves(target);
            harness.advance(0.06);
            const double goingAway = look.amount(harness);
            QVERIFY2(goingAway > 0.0 && goingAway < 1.0, look.name);
            pointerEnters(target);
            // Exact equality holds because no time passes between the two readings; a restart from
            // either end would show here.
            QVERIFY2(look.amount(harness) == goingAway, look.name);
            pointerLeaves(target);
            harness.advance(0.2);
            QVERIFY2(look.amount(harness) == 0.0, look.name);
        }
    }

    void withReducedMotionHoverLooksJump() {
        for (const auto& look : hoverLooks) {
            // With motion reduced no time is advanced, so both ends must be reached within the
            // crossing itself.
            ShownBoard harness(true);
            pointerEnters(look.target(harness));
            QVERIFY2(look.amount(harness) == 1.0, look.name);
            pointerLeaves(look.target(harness));
            QVERIFY2(look.amount(harness) == 0.0, look.name);
        }
        // Turning reduced motion on half way settles the look where it was going.
        ShownBoard harness;
        pointerEnters(harness.createButton());
        harness.advance(0.06);
        // The pointer is still over the button, so the look must finish at 1.0, not fall back to
        // 0.0, and without another advance.
        harness.board->setReduceMotion(true);
        QCOMPARE(harness.createButton()->hoverAmount(), 1.0);
    }

    void theClearTooltipShowsOverTheDoneLaneOnlyWhileItsControlIsOffered() {
        ShownBoard harness;
        auto* bubble = harness.board->clearTooltip();
        for (const WorkLane lane : {WorkLane::backlog, WorkLane::inProgress}) {
            pointerEnters(harness.board->columnHeader(lane));
            QVERIFY(!harness.board->clearTooltipLane().has_value());
            QVERIFY(bubble->isHidden());
        }

        pointerEnters(harness.doneHeader());
        // The lane is empty while no tooltip is called for, hence the comparison with an optional.
        QCOMPARE(harness.board->clearTooltipLane(), std::optional(WorkLane::done));
        QCOMPARE(bubble->text(), QString("Clear completed tasks"));
        QVERIFY(!bubble->isHidden());
        // Drawn in from the Done lane's top-trailing corner.
        auto* panel = harness.board->findChild<QWidget*>("boardLane.done");
        QVERIFY(panel != nullptr);
        const QPoint corner = panel->mapTo(bubble->parentWidget(), QPoint(panel->width(), 0));
        // The body is given in the bubble's own coordinates; adding its position brings it into
        // those of its parent, where the corner was mapped too.
        const QRect body = bubble->bodyRect().translated(bubble->pos());
        // Adding the width avoids QRect::right(), which is one pixel short: a body at x 10, 100
        // wide, ends at 110, not 109. The body's right edge lies 38 left of the lane's corner and
        // its top 28 above it.
        QCOMPARE(body.topLeft() + QPoint(body.width(), 0), corner + QPoint(-38, -28));

        // It stays on screen while it fades, and goes once gone.
        harness.advance(0.2);
        pointerLeaves(harness.doneHeader());
        // The lane clears at once, but the widget hides only when its fade is done: still shown
        // after 0.06, hidden by 0.16.
        QVERIFY(!harness.board->clearTooltipLane().has_value());
        harness.advance(0.06);
        QVERIFY(!bubble->isHidden());
        harness.advance(0.1);
        QVERIFY(bubble->isHidden());
    }

    void startingAClearTakesTheTooltipAway() {
        ShownBoard harness(true);
        pointerEnters(harness.doneHeader());
        QVERIFY(!harness.board->clearTooltip()->isHidden());
        // click() moves no pointer, so no leave is sent and the tooltip must go because of the
        // clear itself.
        harness.doneHeader()->clearButton()->click();
        QVERIFY(!harness.board->clearTooltipLane().has_value());
        QVERIFY(harness.board->clearTooltip()->isHidden());
    }

    void thePlatformTooltipOfTheClearControlIsHeldBack() {
        ShownBoard harness;
        auto* control = harness.doneHeader()->clearButton();
        QCOMPARE(control->toolTip(), QString("Clear completed tasks"));
        // Sent directly instead of waiting for the hover delay. The control keeps its tooltip
        // text, which a plain QWidget would pop up on this event.
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), control->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(control, &help);
        QVERIFY(!QToolTip::isVisible());
    }

    void theBubbleShowsItsTextAsGivenOnOneLine() {
        app::DovedeTooltipBubble bubble(0.12);
        // One text would shrink if read as rich text, the other would wrap if wrapping were
        // allowed.
        for (const QString& text : {QString("<b>Clear</b> & go"), QString(200, QChar('w'))}) {
            bubble.setText(text);
            QCOMPARE(bubble.text(), text);
            // The label is as wide as the whole text, markup included, and one line high.
            const QFontMetricsF metrics(bubble.font());
            // Dropped tags would leave the body narrower than the raw string, and a second line
            // would fail the height check.
            QVERIFY(bubble.bodyRect().width() >= metrics.horizontalAdvance(text));
            QVERIFY(bubble.bodyRect().height() < 2 * metrics.height());
        }
    }
};

}  // namespace board_hover_motion_tests

using board_hover_motion_tests::BoardHoverMotionTests;

// The moc output is included below because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_MAIN(BoardHoverMotionTests)
#include "BoardHoverMotionTests.moc"
