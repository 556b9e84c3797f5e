#include <QPlainTextEdit>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "app/kit/DovedeField.hpp"
#include "app/kit/LabeledDovedeField.hpp"
#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/screens/tasks/inspector/AssumptionsEditorSection.hpp"
#include "app/screens/tasks/inspector/BlockerEditorSection.hpp"
#include "app/screens/tasks/inspector/PersonAutocompleteField.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/shell/sidebar/SidebarView.hpp"
#include "app/support/SampleMainWindow.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

using namespace dovede;

namespace inspector_keyboard_tests {

// The window over the sample workspace with its first Backlog task selected.
struct Window : app_test_support::SampleMainWindow {
    WorkItemID selected;

    Window() {
        open(QSize(1600, 1000));
        selected = store->board().boardColumns().front().items().front().id;
        store->selection().selectItem(selected);
        settle();
    }

    // Lets the inspector's save delays run out.
    void letSavesRun() {
        scheduler.advance(2.0, queue);
        settle();
    }
    app::TaskForm* form() const {
        return window->findChild<app::MainWorkspaceView*>()->inspector()->column()->content()->form();
    }
    std::string savedSummary() const { return store->snapshot().workItems.at(selected).summary.str(); }
};

// Puts the keys in `field` as a click would, presses Tab, and answers where the keys went.
QWidget* tabOutOf(QWidget* field, app_test_support::SampleMainWindow& shown) {
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_Tab);
    shown.settle();
    return QApplication::focusWidget();
}

class InspectorKeyboardTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Tab and Shift+Tab leave Summary for the next and previous fields; nothing of them is
    // typed, kept or saved. Ctrl+Tab types a tab where one is wanted.
    void tabAndShiftTabLeaveTheSummaryAndSaveNoTab() {
        Window shown;
        QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
        QPlainTextEdit* summary = shown.form()->summaryEditor()->editor();
        const QString before = summary->toPlainText();
        summary->setFocus(Qt::MouseFocusReason);
        summary->moveCursor(QTextCursor::End);
        QTest::keyClicks(summary, " More detail");
        const QString typed = before + " More detail";

        QTest::keyClick(summary, Qt::Key_Tab);
        shown.settle();
        QVERIFY(!summary->hasFocus());
        QCOMPARE(summary->toPlainText(), typed);
        QWidget* next = QApplication::focusWidget();
        QVERIFY(next != nullptr);

        QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
        shown.settle();
        QVERIFY(summary->hasFocus());
        QTest::keyClick(summary, Qt::Key_Backtab, Qt::ShiftModifier);
        shown.settle();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(shown.form()->titleField()));
        QCOMPARE(summary->toPlainText(), typed);

        shown.letSavesRun();
        QCOMPARE(QString::fromStdString(shown.savedSummary()), typed);
        QVERIFY(!shown.savedSummary().contains('\t'));

        summary->setFocus(Qt::MouseFocusReason);
        summary->moveCursor(QTextCursor::End);
        QTest::keyClick(summary, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(summary->hasFocus());
        QCOMPARE(summary->toPlainText(), typed + "\t");
    }

    // Tab from the blocker's Who field goes on down the form, whatever rows the assumption
    // section made for the task shown: never back up into them.
    void tabFromTheWhoFieldGoesOnDown() {
        Window shown;
        QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
        shown.store->selection().selectItem(WorkItemID{"work.packaging-decision"});
        shown.settle();
        auto* form = shown.form();
        QVERIFY(form->blocker()->whoRow()->isVisible());
        QWidget* who = form->blocker()->whoField()->field();
        QWidget* next = tabOutOf(who, shown);
        QVERIFY(next != nullptr);
        QVERIFY2(!form->assumptions()->isAncestorOf(next), qPrintable(next->objectName()));
        // Below the Who field in the form, or out of the form past its last field.
        QVERIFY(!form->isAncestorOf(next) ||
                next->mapTo(shown.window.get(), QPoint(0, 0)).y() > who->mapTo(shown.window.get(), QPoint(0, 0)).y());
    }

    // Past the form's last field (Who, for a saved task) Tab goes on in the window's reading
    // order, to the sidebar at its start. The window opens over an empty workspace and the
    // workspace comes in afterwards, as the app reads its folder once the window is built:
    // every board card is then made after the inspector and follows its fields in the order
    // widgets were made in, yet no card is next.
    void tabPastWhoFollowsTheWindowNotTheNewestCard() {
        app_test_support::SampleMainWindow shown(
            [](WorkspaceStore::Configuration& configuration) { configuration.snapshot = WorkspaceSnapshot::empty(); });
        shown.open(QSize(1600, 1000));
        QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
        QVERIFY(shown.window->findChildren<app::TaskCardView*>().isEmpty());
        shown.store->transact([&] {
            shown.store->setSnapshot(SampleWorkspaceFactory::makeSnapshot(SampleWorkspaceFactory::referenceNow));
            shown.store->selection().selectItem(WorkItemID{"work.packaging-decision"});
        });
        shown.settle();
        // The cards fade in behind their pictures; once in, they take Tab.
        shown.scheduler.advance(2.0, shown.queue);
        shown.settle();
        const auto cards = shown.window->findChildren<app::TaskCardView*>();
        QVERIFY(std::ranges::any_of(cards, [](const app::TaskCardView* card) { return card->isVisible(); }));
        auto* form = shown.window->findChild<app::MainWorkspaceView*>()->inspector()->column()->content()->form();
        QVERIFY(form->blocker()->whoRow()->isVisible());
        QWidget* next = tabOutOf(form->blocker()->whoField()->field(), shown);
        QVERIFY(next != nullptr);
        for (QWidget* up = next; up != nullptr; up = up->parentWidget()) {
            QVERIFY2(qobject_cast<app::TaskCardView*>(up) == nullptr,
                     qPrintable("Tab from Who went to the card " + up->accessibleName()));
        }
        QVERIFY2(shown.window->content()->sidebar()->isAncestorOf(next), qPrintable(next->objectName()));
    }

    // A title longer than its field shows its start again once entered.
    void theTitleShowsItsStartAfterEnter() {
        Window shown;
        QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
        auto* title = shown.form()->titleField();
        title->setFocus(Qt::MouseFocusReason);
        title->end(false);
        QTest::keyClicks(title, " and every crash when importing a very long spreadsheet from last year");
        QVERIFY(title->cursorPosition() > 0);
        QTest::keyClick(title, Qt::Key_Return);
        shown.settle();
        QCOMPARE(title->cursorPosition(), 0);
    }
};

}  // namespace inspector_keyboard_tests

using inspector_keyboard_tests::InspectorKeyboardTests;

QTEST_MAIN(InspectorKeyboardTests)
#include "InspectorKeyboardTests.moc"
