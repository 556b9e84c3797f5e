#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

#include "app/kit/TaskCardView.hpp"
#include "app/screens/tasks/board/BoardColumnHeader.hpp"
#include "app/screens/tasks/board/BoardColumnItemsView.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/screens/tasks/inspector/ExpandedTaskEditorSheet.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/support/SampleMainWindow.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

using namespace dovede;

namespace narrow_window_tests {

// The window over the sample workspace at a given size.
struct Window : app_test_support::SampleMainWindow {

    explicit Window(QSize size) {
        open(size);
    }

    app::TaskBoardView* board() const { return window->findChild<app::TaskBoardView*>(); }
    QScrollArea* lanes() const { return window->findChild<QScrollArea*>("boardLanes"); }
    QWidget* lane(WorkLane lane) const {
        return window->findChild<QWidget*>(QString("boardLane.") + QString::fromUtf8(rawValue(lane).data()));
    }
    QRect inWindow(const QWidget* widget) const { return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size()); }
    // The part of a lane the person sees: what of it lies in the lanes' view.
    QRect seen(WorkLane which) const { return inWindow(lane(which)).intersected(inWindow(lanes()->viewport())); }
};

class NarrowWindowTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void doneIsReachableAndNeverUnderTheInspector_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 by 800 screen, less a panel") << QSize(1280, 773);
        QTest::newRow("1400 by 860") << QSize(1400, 860);
        QTest::newRow("the least window") << QSize(980, 680);
        QTest::newRow("wide") << QSize(1600, 1000);
    }
    // Lanes the inspector leaves no room for scroll sideways, with a bar that shows and
    // Shift with the wheel; the inspector stands beside the lanes, never over one.
    void doneIsReachableAndNeverUnderTheInspector() {
        QFETCH(QSize, size);
        Window shown(size);
        QScrollArea* lanes = shown.lanes();
        QVERIFY(lanes != nullptr);
        const QRect inspector = shown.inWindow(shown.window->findChild<QWidget*>("taskInspectorFrame"));
        for (const WorkLane lane : {WorkLane::backlog, WorkLane::inProgress, WorkLane::done}) {
            QVERIFY(!shown.seen(lane).intersects(inspector));
        }
        QScrollBar* bar = lanes->horizontalScrollBar();
        const bool fits = shown.seen(WorkLane::done).width() == shown.lane(WorkLane::done)->width();
        QCOMPARE(bar->isVisible(), !fits);
        if (fits) return;
        QVERIFY(bar->maximum() > 0);
        // The lanes are as tall as their view, no row hidden under the bar, unless the
        // window is too short for a lane's least height.
        const int leastLaneHeight = 520;
        QVERIFY2(shown.inWindow(shown.lane(WorkLane::done)).bottom() <= shown.inWindow(lanes->viewport()).bottom() ||
                     shown.lane(WorkLane::done)->height() == leastLaneHeight,
                 qPrintable(QString("lane bottom %1, view bottom %2, bar %3")
                                .arg(shown.inWindow(shown.lane(WorkLane::done)).bottom())
                                .arg(shown.inWindow(lanes->viewport()).bottom())
                                .arg(bar->height())));

        // Shift and the wheel over a lane's cards scroll the lanes sideways (given to the
        // lane's view: a wheel that no device sent goes to its receiver only).
        QWidget* over = shown.board()->columnItems(WorkLane::backlog)->parentWidget();
        QWheelEvent wheel(QPointF(20, 20), over->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(over, &wheel);
        QVERIFY(bar->value() > 0);
        bar->setValue(bar->maximum());
        shown.settle();
        QCOMPARE(shown.seen(WorkLane::done).width(), shown.lane(WorkLane::done)->width());
        QVERIFY(!shown.seen(WorkLane::done).intersects(inspector));
    }

    // At the window's default size the three lanes stand whole beside the open inspector,
    // with no sideways bar, and Done's header reads in full.
    void allThreeLanesShowWholeAtTheDefaultSize() {
        Window shown(QSize(1280, 820));
        QWidget* inspector = shown.window->findChild<QWidget*>("taskInspectorFrame");
        QVERIFY(inspector != nullptr && inspector->isVisible());
        for (const WorkLane lane : {WorkLane::backlog, WorkLane::inProgress, WorkLane::done}) {
            QCOMPARE(shown.seen(lane).width(), shown.lane(lane)->width());
            QVERIFY(!shown.seen(lane).intersects(shown.inWindow(inspector)));
        }
        QVERIFY(!shown.lanes()->horizontalScrollBar()->isVisible());
        auto* header = shown.lane(WorkLane::done)->findChild<app::BoardColumnHeader*>();
        QVERIFY(header != nullptr);
        for (const QLabel* label : header->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(label->text()));
        }
    }

    // A card of Done reached from the keyboard brings its lane into view.
    void theKeyboardBringsDoneIntoView() {
        Window shown(QSize(1280, 773));
        QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
        WorkItemID start;
        for (const auto& column : shown.store->board().boardColumns()) {
            if (column.id == WorkLane::inProgress) start = column.items().front().id;
        }
        shown.board()->card(start)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        shown.settle();
        auto* focused = qobject_cast<app::TaskCardView*>(QApplication::focusWidget());
        QVERIFY(focused != nullptr);
        QVERIFY(shown.board()->columnItems(WorkLane::done)->isAncestorOf(focused));
        QCOMPARE(shown.seen(WorkLane::done).width(), shown.lane(WorkLane::done)->width());
    }

    // The expanded editor dims the window under it and stands below the page's title,
    // within the window.
    void theExpandedSheetDimsTheWindowAndLeavesThePageTitleInView() {
        Window shown(QSize(1280, 773));
        WorkItemID first;
        for (const auto& column : shown.store->board().boardColumns()) {
            if (column.id == WorkLane::backlog) first = column.items().front().id;
        }
        shown.store->selection().openTaskExpanded(first);
        shown.settle();
        auto* sheet = shown.window->findChild<app::MainWorkspaceView*>()->inspector()->sheet();
        QVERIFY(sheet->isVisible());
        QWidget* backdrop = sheet->backdrop();
        QVERIFY(backdrop != nullptr && backdrop->isVisible());
        QCOMPARE(backdrop->geometry(), shown.window->rect());
        auto* header = shown.window->findChild<QWidget*>("workspaceHeader");
        const int headerBottom = header->mapToGlobal(QPoint(0, header->height())).y();
        QVERIFY(sheet->geometry().top() >= headerBottom);
        QVERIFY(sheet->geometry().bottom() <= shown.window->mapToGlobal(QPoint(0, shown.window->height())).y());
        QCOMPARE(sheet->width(), int(app::ExpandedTaskEditorSheet::sheetWidth));

        sheet->reject();
        shown.settle();
        QVERIFY(!backdrop->isVisible());
    }
};

}  // namespace narrow_window_tests

using narrow_window_tests::NarrowWindowTests;

QTEST_MAIN(NarrowWindowTests)
#include "NarrowWindowTests.moc"
