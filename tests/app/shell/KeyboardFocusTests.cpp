/*
 * Drives the whole main window with synthetic clicks and key presses and checks which control ends
 * up with the keyboard, whether it shows its ring and whether it is scrolled into view. Small
 * helpers find the live widgets by searching down from a window that each test opens for itself. A
 * test sends input to a widget, settles the window, then reads both QApplication::focusWidget()
 * and the store's selection, so the visible and the stored state must agree. The window has to be
 * active first, as focusWidget() is null while the application has no focus.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

#include "app/kit/DovedeField.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/screens/tasks/board/ColumnCreateTaskButton.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWindowContent.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/shell/WorkspaceHeader.hpp"
#include "app/shell/sidebar/SidebarItem.hpp"
#include "app/shell/sidebar/SidebarView.hpp"
#include "core/models/shell/NavigationSection.hpp"
#include "core/projections/shell/MenuModel.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "app/support/FocusWalk.hpp"
#include "app/support/SampleMainWindow.hpp"

using namespace dovede;
using app_test_support::FocusWalk;
using app_test_support::SampleMainWindow;

namespace keyboard_focus_tests {

// Reads the shortcut from the menu model instead of spelling it out, so a rebound command is still
// pressed correctly. The command must have a shortcut, because the looked-up value is dereferenced
// directly. PortableText makes the text parse the same way on every platform.
QKeySequence keys(MenuCommand command) {
    return QKeySequence(QString::fromStdString(MenuModel::shortcutText(*MenuModel::shortcut(command))),
                        QKeySequence::PortableText);
}

// The sample workspace's window, shown, active and settled, at a height whose inspector
// scrolls.
std::unique_ptr<SampleMainWindow> shownWindow(QSize size = {1280, 680}) {
    auto sample = std::make_unique<SampleMainWindow>();
    sample->open(size);
    // A null result means the window never became active within the wait. Focus checks would mean
    // nothing then, so callers verify the pointer before anything else.
    if (!QTest::qWaitForWindowActive(sample->window.get())) return nullptr;
    sample->settle();
    return sample;
}

// Searches the window's widget tree by type, so it needs a board to exist at the time of the call.
app::TaskBoardView* board(SampleMainWindow& sample) { return sample.window->findChild<app::TaskBoardView*>(); }

app::TaskInspectorColumn* column(SampleMainWindow& sample) {
    return sample.window->content()->mainView()->inspector()->column();
}

// Looked up again at each use, so a test does not rely on a form pointer taken before the
// inspector changed.
app::TaskForm* form(SampleMainWindow& sample) { return column(sample)->content()->form(); }

// The first card the board shows, clicked with the pointer as a person would.
WorkItemID clickFirstCard(SampleMainWindow& sample) {
    app::TaskCardView* card = nullptr;
    for (auto* candidate : board(sample)->findChildren<app::TaskCardView*>()) {
        // Cards come in widget tree order, and hidden ones are passed over because a person could
        // not click them.
        if (candidate->isVisible()) {
            card = candidate;
            break;
        }
    }
    // With no visible card nothing is clicked. The composer test compares this ID with the store's
    // selection, so the miss shows up there; the other callers ignore the result.
    if (card == nullptr) return WorkItemID("none");
    // Copied before the click, so nothing is read through the card pointer once the click has been
    // handled.
    const WorkItemID itemID = card->item().id;
    QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, card->rect().center());
    sample.settle();
    return itemID;
}

// Presses the focused control's neighbours by Tab until `wanted` holds the keys; false
// when it never does.
bool tabTo(SampleMainWindow& sample, QWidget* wanted, int limit = 200) {
    // Presses nothing if the wanted widget already has the focus. The Tab chain is a ring, so the
    // limit is what ends the search for a widget that is not on it.
    for (int step = 0; step < limit && QApplication::focusWidget() != wanted; ++step) {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr) return false;
        QTest::keyClick(focused, Qt::Key_Tab);
        sample.settle();
    }
    // Checked again because the loop also ends at the limit: with 200 steps, a focus that arrives
    // on the 200th press still counts.
    return QApplication::focusWidget() == wanted;
}

// Qt Test runs a slot once for each row of its _data partner. The window lives in a local
// unique_ptr, so it is destroyed even when a failed check returns early, and no row inherits
// another's focus or selection.
class KeyboardFocusTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // However the composer is opened, and whatever held the keys (a clicked card), it
    // opens at its top with the caret in Title, and what is typed next lands there: a
    // Space included, which on the card would select it again and close the composer.
    void theComposerTakesTheKeyboardWhenItOpens_data() {
        QTest::addColumn<int>("opener");
        QTest::newRow("Ctrl+N after a card click") << 0;
        QTest::newRow("the header's + Task") << 1;
        QTest::newRow("a column's + Task") << 2;
    }
    void theComposerTakesTheKeyboardWhenItOpens() {
        QFETCH(int, opener);
        auto sample = shownWindow();
        QVERIFY(sample);
        const WorkItemID clicked = clickFirstCard(*sample);
        QCOMPARE(sample->store->selection().selectedItemID(), std::optional(clicked));
        QScrollBar* bar = column(*sample)->scrollArea()->verticalScrollBar();
        // Waits for a scroll range. With a maximum of 0 the next line would move nothing, and the
        // later check for 0 would pass without proving anything.
        QTRY_VERIFY(bar->maximum() > 0);
        // Starting from the bottom means that a value of 0 after opening shows the inspector was
        // really brought back to its top.
        bar->setValue(bar->maximum());
        switch (opener) {
        case 0:
            QTest::keySequence(QApplication::focusWidget(), keys(MenuCommand::newTask));
            break;
        case 1: {
            auto* button = sample->window->findChild<QPushButton*>("newTaskButton");
            QVERIFY(button != nullptr && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
            break;
        }
        default: {
            app::ColumnCreateTaskButton* button = nullptr;
            for (auto* candidate : board(*sample)->findChildren<app::ColumnCreateTaskButton*>()) {
                // There is no break, so the last visible button wins.
                if (candidate->isVisible()) button = candidate;
            }
            QVERIFY(button != nullptr);
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
            break;
        }
        }
        sample->settle();
        QVERIFY(sample->store->selection().isCreatingTask());
        QWidget* title = form(*sample)->titleField();
        // Polls, since the focus may arrive after the settle, and names the actual holder of the
        // keys on failure.
        QTRY_VERIFY2(title->hasFocus(), qPrintable(FocusWalk::describe(QApplication::focusWidget())));
        QCOMPARE(bar->value(), 0);
        // Typed at whatever holds the focus, not at Title directly, so stray focus would send the
        // text, with its two spaces, elsewhere.
        QTest::keyClicks(QApplication::focusWidget(), "Hire a sound");
        sample->settle();
        QCOMPARE(form(*sample)->titleField()->text(), QString("Hire a sound"));
        QVERIFY(sample->store->selection().isCreatingTask());
        QCOMPARE(bar->value(), 0);
    }

    // After "Create task" the keys are on the new task's card, ringed, not on whatever
    // control came next in the window (the sidebar's account button).
    void theNewTasksCardHoldsTheKeysAfterCreateTask_data() {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Create task pressed by Space") << true;
        QTest::newRow("Return in Title") << false;
    }
    void theNewTasksCardHoldsTheKeysAfterCreateTask() {
        QFETCH(bool, byButton);
        auto sample = shownWindow();
        QVERIFY(sample);
        QTest::keySequence(sample->window.get(), keys(MenuCommand::newTask));
        sample->settle();
        QTRY_VERIFY(form(*sample)->titleField()->hasFocus());
        QTest::keyClicks(form(*sample)->titleField(), "Book the hall");
        sample->settle();
        if (byButton) {
            // The footer's buttons are read left to right: Cancel, then Create task.
            QVERIFY(tabTo(*sample, form(*sample)->cancelButton()));
            // Exactly one Tab from Cancel must reach Create task, which pins the order of the two
            // as well as their being reachable.
            QTest::keyClick(form(*sample)->cancelButton(), Qt::Key_Tab);
            sample->settle();
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form(*sample)->createButton()));
            QTest::keyClick(form(*sample)->createButton(), Qt::Key_Space);
        } else {
            QTest::keyClick(form(*sample)->titleField(), Qt::Key_Return);
        }
        sample->settle();
        // The new card fades in before it takes the keys.
        sample->scheduler.advance(2, sample->queue);
        sample->settle();
        QTRY_VERIFY(!sample->store->selection().isCreatingTask());
        // The new ID is not known beforehand, so it is taken from the selection, which must have
        // moved to the created task.
        const auto created = sample->store->selection().selectedItemID();
        QVERIFY(created.has_value());
        // The card must exist before its pointer is taken, as the checks below dereference it.
        QTRY_VERIFY(board(*sample)->card(*created) != nullptr);
        app::TaskCardView* card = board(*sample)->card(*created);
        QTRY_VERIFY2(card->hasFocus(), qPrintable(FocusWalk::describe(QApplication::focusWidget())));
        QVERIFY(card->showsFocusRing());
    }

    // Tab from Title through a task's inspector: every control the keys reach is in view
    // as it holds them, the blocker's fields far below the fold included.
    void tabThroughTheInspectorKeepsTheFocusedControlInView() {
        auto sample = shownWindow();
        QVERIFY(sample);
        clickFirstCard(*sample);
        QScrollArea* area = column(*sample)->scrollArea();
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
        form(*sample)->titleField()->setFocus(Qt::MouseFocusReason);
        sample->settle();
        int inInspector = 0;
        bool scrolled = false;
        for (int step = 0; step < 40; ++step) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused != nullptr);
            // Leaving the scrolled content ends the walk without failing; the count after the loop
            // decides whether enough stops were seen.
            if (!area->widget()->isAncestorOf(focused)) break;
            ++inInspector;
            // Stays true once any stop has been met with the inspector scrolled down.
            scrolled = scrolled || area->verticalScrollBar()->value() > 0;
            QVERIFY2(FocusWalk::inView(focused), qPrintable(QString("stop %1: %2 at %3").arg(step).arg(FocusWalk::describe(focused), FocusWalk::placement(focused))));
            QTest::keyClick(focused, Qt::Key_Tab);
            sample->settle();
        }
        // If the focus were outside the inspector at step 0, the loop would end with a count of 0
        // and no view check made, so a minimum is required.
        QVERIFY2(inInspector >= 5, qPrintable(QString::number(inInspector)));
        // Without any scrolling the view checks would hold trivially.
        QVERIFY(scrolled);
    }

    // The sidebar's sections are stops of the Tab chain with a ring, and Return opens one.
    void theSidebarSectionsTakeTheKeysWithARing() {
        auto sample = shownWindow();
        QVERIFY(sample);
        auto rows = sample->window->content()->sidebar()->findChildren<app::SidebarItem*>();
        QVERIFY(rows.size() >= 3);
        app::SidebarItem* headsUp = nullptr;
        for (auto* row : rows) {
            if (row->row().section == NavigationSection::headsUp) headsUp = row;
        }
        QVERIFY(headsUp != nullptr);
        QVERIFY(tabTo(*sample, headsUp));
        FocusWalk walk([&] { sample->settle(); });
        const auto stops = walk.walk(1);
        QCOMPARE(stops.size(), std::size_t{1});
        QVERIFY2(stops.front().ringed, qPrintable(stops.front().name));
        // Focus is put back on the row, so Return does not depend on where the walk ended.
        headsUp->setFocus(Qt::TabFocusReason);
        QTest::keyClick(headsUp, Qt::Key_Return);
        sample->settle();
        QCOMPARE(sample->store->selection().selectedNavigation(), NavigationSection::headsUp);
    }

    // Settings' tab strip is one stop of the chain, on the chosen tab, ringed; Left and
    // Right open the neighbouring tabs with the keys on them. The sync chip before it is
    // ringed too.
    void settingsTabsTakeTheKeysWithARingAndArrowsMoveBetweenThem() {
        auto sample = shownWindow();
        QVERIFY(sample);
        sample->store->selection().setSelectedNavigation(NavigationSection::settings);
        sample->settle();
        auto* settings = sample->window->findChild<app::SettingsScreen*>();
        QVERIFY(settings != nullptr);
        QAbstractButton* profile = settings->strip()->tabButton(DovedeSettingsTab::profile);
        // Only the chosen tab is a stop, so this also needs Profile to be the tab open at the
        // start.
        QVERIFY(tabTo(*sample, profile));
        FocusWalk walk([&] { sample->settle(); });
        auto stops = walk.walk(1);
        QVERIFY2(stops.front().ringed, qPrintable(stops.front().name));
        profile->setFocus(Qt::TabFocusReason);
        sample->settle();
        QTest::keyClick(profile, Qt::Key_Right);
        sample->settle();
        // The expected neighbour is read from the table: Profile has to be entry 0 for Right to
        // reach entry 1 and Left to return.
        const DovedeSettingsTab second = dovedeSettingsTabs[1].tab;
        QCOMPARE(settings->selectedTab(), second);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(settings->strip()->tabButton(second)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        sample->settle();
        QCOMPARE(settings->selectedTab(), DovedeSettingsTab::profile);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(profile));
        // Tab leaves the strip from the chosen tab: the other tabs are no stops of it.
        QTest::keyClick(profile, Qt::Key_Tab);
        sample->settle();
        QVERIFY(!settings->strip()->isAncestorOf(QApplication::focusWidget()));
    }

    // Tab round each section of the window: every control that holds the keys is ringed
    // and in view.
    void everyStopOfEachSectionIsRingedAndInView_data() {
        // Enums travel as plain ints and are cast back in the test. A settingsTab of -1 means that
        // no settings tab is opened.
        QTest::addColumn<int>("section");
        QTest::addColumn<bool>("composer");
        QTest::addColumn<int>("settingsTab");
        QTest::addColumn<bool>("clicksACard");
        QTest::newRow("Tasks, a task shown") << int(NavigationSection::work) << false << -1 << true;
        QTest::newRow("Tasks, the composer") << int(NavigationSection::work) << true << -1 << true;
        QTest::newRow("Tasks, no task selected") << int(NavigationSection::work) << false << -1 << false;
        QTest::newRow("Varid Ez") << int(NavigationSection::headsUp) << false << -1 << true;
        QTest::newRow("Meetings") << int(NavigationSection::meetings) << false << -1 << true;
        QTest::newRow("Vizaduze") << int(NavigationSection::momentum) << false << -1 << true;
        // One row per table entry, so a tab added to the table is walked without a change here.
        for (const auto& info : dovedeSettingsTabs) {
            QTest::newRow(qPrintable("Settings, " + QString::fromUtf8(info.title.data(), qsizetype(info.title.size()))))
                << int(NavigationSection::settings) << false << int(info.tab) << true;
        }
    }
    void everyStopOfEachSectionIsRingedAndInView() {
        QFETCH(int, section);
        QFETCH(bool, composer);
        QFETCH(int, settingsTab);
        QFETCH(bool, clicksACard);
        // The first window's size, where the lanes fit the board's height.
        auto sample = shownWindow({1280, 820});
        QVERIFY(sample);
        // The click happens only in the work section; the other rows carry true for clicksACard
        // without effect.
        if (section == int(NavigationSection::work) && clicksACard) clickFirstCard(*sample);
        if (composer) sample->store->selection().openTaskCreator(WorkLane::backlog);
        // Set after the click and the composer, so the row's section is the one walked whatever
        // those did to the navigation.
        sample->store->selection().setSelectedNavigation(static_cast<NavigationSection>(section));
        sample->settle();
        if (settingsTab >= 0) {
            auto* settings = sample->window->findChild<app::SettingsScreen*>();
            QVERIFY(settings != nullptr);
            settings->openTab(static_cast<DovedeSettingsTab>(settingsTab));
            sample->settle();
        }
        auto rows = sample->window->content()->sidebar()->findChildren<app::SidebarItem*>();
        QVERIFY(!rows.isEmpty());
        // Each row starts its walk from the first sidebar item, whatever the setup left focused.
        rows.front()->setFocus(Qt::TabFocusReason);
        sample->settle();
        FocusWalk walk([&] { sample->settle(); });
        const auto stops = walk.walk(400);
        // Setting this variable, even to nothing, prints each stop for reading; it does not change
        // the result.
        if (qEnvironmentVariableIsSet("DOVEDE_FOCUS_WALK_LOG")) {
            for (const auto& stop : stops) qInfo().noquote() << (stop.ringed ? "ringed " : "BARE   ") << stop.name;
        }
        // An empty or very short walk would pass both checks below, so a minimum number of stops
        // comes first.
        QVERIFY(stops.size() > 5);
        // The flag to test is passed as a member pointer, and the result is text naming the stops
        // that lack it. Checking after the whole walk lets one failure list them all.
        QVERIFY2(FocusWalk::failing(stops, &FocusWalk::Stop::ringed).isEmpty(),
                 qPrintable("unringed:\n" + FocusWalk::failing(stops, &FocusWalk::Stop::ringed)));
        QVERIFY2(FocusWalk::failing(stops, &FocusWalk::Stop::inView).isEmpty(),
                 qPrintable("out of view:\n" + FocusWalk::failing(stops, &FocusWalk::Stop::inView)));
    }
};

}  // namespace keyboard_focus_tests

using keyboard_focus_tests::KeyboardFocusTests;

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(KeyboardFocusTests)
#include "KeyboardFocusTests.moc"
