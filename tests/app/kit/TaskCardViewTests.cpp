/*
 * Builds task cards from small items and checks them through their child widgets, found by object
 * name, and through the clicked signal. An item goes in by the constructor or by setItem, and an
 * action by setMarkDone. The object names are part of what is tested: findChild returns null for a
 * name no child has.
 */
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include "app/kit/MarkDoneButton.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/kit/text/ElidedTextLabel.hpp"

using namespace dovede;

namespace task_card_view_tests {

// The id is the same for every item, so a second item passed to setItem is an update of the same
// task.
WorkItemCardProjection task(std::string title, std::string summary, std::vector<CardSignal> signals = {}) {
    WorkItemCardProjection item;
    item.id = WorkItemID("work.card");
    item.title = std::move(title);
    item.summary = std::move(summary);
    item.signals = std::move(signals);
    return item;
}


class TaskCardViewTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsPeoplesTextAsPlainTextAndLeavesOutEmptyRows() {
        app::TaskCardView card(task("<b>Ship</b> it", ""));
        card.resize(260, 200);
        auto* title = card.findChild<QLabel*>("taskCardTitle");
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(title->text(), QString("<b>Ship</b> it"));
        // The card is not shown in this test, so isVisible() would be false for every child.
        // isVisibleTo asks whether the row would appear once the card does.
        QVERIFY(!card.findChild<app::ElidedTextLabel*>("taskCardSummary")->isVisibleTo(&card));
        QVERIFY(!card.findChild<QWidget*>("taskCardSignals")->isVisibleTo(&card));
        QVERIFY(card.markDoneButton() == nullptr);

        // Updated in place: the same widgets show the new text.
        card.setItem(task("Ship it", "Before Friday"));
        QCOMPARE(card.findChild<QLabel*>("taskCardTitle"), title);
        QCOMPARE(title->text(), QString("Ship it"));
        auto* summary = card.findChild<app::ElidedTextLabel*>("taskCardSummary");
        QVERIFY(summary->isVisibleTo(&card));
        QCOMPARE(summary->text(), QString("Before Friday"));
        QCOMPARE(summary->maximumLines(), 3);
    }

    void aClickSelectsAndTheMarkDoneButtonRunsItsAction() {
        app::TaskCardView card(task("Ship it", "Before Friday"));
        card.resize(300, 200);
        card.show();
        QSignalSpy clicks(&card, &app::TaskCardView::clicked);
        // The event goes straight to the card, at a point in its own coordinates. The spy has to
        // exist by now, as it records only later signals.
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(clicks.count(), 1);

        int done = 0;
        card.setMarkDone([&] { ++done; });
        auto* button = card.markDoneButton();
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), QString("Move to Done"));
        QCOMPARE(button->accessibleName(), QString("Move to Done"));
        // click() runs the action before it returns, so the count can be checked at once.
        button->click();
        QCOMPARE(done, 1);
        // An empty function takes the button away again, so the pointer held above must not be
        // used after this.
        card.setMarkDone({});
        QVERIFY(card.markDoneButton() == nullptr);
    }
};

}  // namespace task_card_view_tests

using task_card_view_tests::TaskCardViewTests;

QTEST_MAIN(TaskCardViewTests)
#include "TaskCardViewTests.moc"
