// The project switcher over a signed-in window: opening, stepping, confirming, closing and
// the new-project form, on the virtual clock.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "app/screens/projects/CreateProjectSheet.hpp"
#include "app/screens/switcher/NewProjectTileView.hpp"
#include "app/screens/switcher/ProjectSwitcherCardView.hpp"
#include "app/screens/switcher/ProjectSwitcherView.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/kit/sheets/SheetFocusRing.hpp"
#include "app/support/FocusWalk.hpp"
#include "core/models/shell/PresentedSheet.hpp"
#include "core/projections/shell/MenuModel.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "support/AuthStoresHarness.hpp"

using namespace dovede;
using app_test_support::FocusWalk;
using app::ProjectSwitcherView;

namespace project_switcher_view_tests {

// The presentation's length and a frame to spare.
constexpr double presentation = 0.2;

// A signed-in window over an account folder holding four local projects and a shared
// one; "Beta" is open.
struct Harness : testing::AuthStoresHarness {
    AppUpdateController updates{
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
    QuitDeferral quitDeferral{scheduler};
    std::unique_ptr<app::MainWindow> window;
    ProjectID first, alpha, beta, shared;

    Harness() {
        makeStores();
        tokens->token = "refresh";
        server->onRefresh = [](const std::string&) { return testing::annSession(); };
        window = std::make_unique<app::MainWindow>(app::MainWindow::Services{
            *store, updates, quitDeferral, [] {}, app::MainWindow::Services::SignIn{*authStore, scheduler, defaults, {}}});
        window->resize(1280, 820);
        window->show();
        queue.runUntilIdle();
        first = store->activeProjectID();
        alpha = *store->projects().createProject("Alpha", false);
        shared = *store->projects().createProject("Shared Plans", false);
        const UUID workspace = *UUID::parse("0F5D1D27-8E5B-4F3B-9D5C-6E1A2B3C4D5E");
        store->setSharedProjectBindings({SharedWorkspaceProjectBinding(shared, workspace, workspace, "Studio",
                                                                       "Shared Plans", SharedWorkspaceRole::member, 0,
                                                                       ProjectBoardMode::collective)});
        const ProjectID gamma = *store->projects().createProject("Gamma", false);
        beta = *store->projects().createProject("Beta", false);
        // Opened in turn a minute apart: the most recent, Beta, comes first.
        for (const ProjectID& id : {first, alpha, shared, gamma, beta}) {
            scheduler.advance(60, queue);
            store->projects().switchProject(id);
        }
        settle();
    }

    void settle() {
        queue.runUntilIdle();
        QCoreApplication::processEvents();
        queue.runUntilIdle();
    }
    // Opens the switcher from its shortcut and lets its entry play.
    ProjectSwitcherView* open() {
        QTest::keySequence(window.get(), QKeySequence(QString::fromStdString(MenuModel::shortcutText(
                                                          *MenuModel::shortcut(MenuCommand::switchProject))),
                                                      QKeySequence::PortableText));
        scheduler.advance(presentation, queue);
        settle();
        return window->projectSwitcher();
    }
    void key(ProjectSwitcherView* switcher, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : switcher;
        QTest::keyClick(target, key, modifiers);
        settle();
    }
    // A menu command's shortcut typed where the keyboard is, as a person types it.
    void shortcut(MenuCommand command) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keySequence(target, QKeySequence(QString::fromStdString(MenuModel::shortcutText(*MenuModel::shortcut(command))),
                                                QKeySequence::PortableText));
        settle();
    }
    // Where the keyboard is, checked after every key of a walk.
    static bool keyboardInside(ProjectSwitcherView* switcher) {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && (focus == switcher || switcher->isAncestorOf(focus));
    }
    // The one place in the row that wears the keyboard's ring: a card's project, or none
    // for the new-project tile; a failure when no place or two wear it.
    static std::optional<std::optional<ProjectID>> ringOn(std::optional<ProjectID> place) {
        return std::make_optional(place);
    }
    static std::optional<std::optional<ProjectID>> ringed(ProjectSwitcherView* switcher) {
        std::vector<std::optional<ProjectID>> found;
        for (auto* card : switcher->cards()) {
            if (card->hasKeyboardRing()) found.emplace_back(card->card().id);
        }
        if (switcher->newProjectTile()->hasKeyboardRing()) found.emplace_back(std::nullopt);
        if (found.size() != 1) return std::nullopt;
        return found.front();
    }
    std::vector<ProjectID> cardIDs(ProjectSwitcherView* switcher) const {
        std::vector<ProjectID> ids;
        for (auto* card : switcher->cards()) ids.push_back(card->card().id);
        return ids;
    }
};

class ProjectSwitcherViewTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With twelve projects the row is wider than the panel: a bar under it shows there is
    // more, and the wheel or a drag along the row brings "New Project" into view, where a
    // click opens the form. A drag that starts on a card does not open that project.
    void twelveProjectsStillReachNewProjectByMouse_data() {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("wheel") << QString("wheel");
        QTest::newRow("drag") << QString("drag");
    }
    void twelveProjectsStillReachNewProjectByMouse() {
        QFETCH(QString, gesture);
        Harness harness;
        for (int more = 1; more <= 7; ++more) harness.store->projects().createProject("More " + std::to_string(more), false);
        harness.settle();
        ProjectSwitcherView* switcher = harness.open();
        QVERIFY(switcher != nullptr);
        QCOMPARE(switcher->cards().size(), std::size_t(12));
        auto* row = switcher->findChild<QScrollArea*>("projectSwitcherCards");
        QWidget* view = row->viewport();
        QWidget* tile = switcher->newProjectTile();
        const auto inView = [&] {
            return QRect(QPoint(0, 0), view->size()).contains(QRect(tile->mapTo(view, QPoint(0, 0)), tile->size()));
        };
        QVERIFY(!inView());
        QVERIFY(row->horizontalScrollBar()->isVisible());

        if (gesture == "wheel") {
            for (int notch = 0; notch < 30 && !inView(); ++notch) {
                const QPointF at(view->width() / 2.0, view->height() / 2.0);
                QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(view, &wheel);
            }
        } else {
            QWidget* grabbed = switcher->cards()[2];
            const QPointF start(grabbed->width() / 2.0, grabbed->height() / 2.0);
            // The pointer's way on the screen; the card moves under it as the row does.
            const QPointF origin = grabbed->mapToGlobal(start);
            const auto send = [&](QEvent::Type type, double dx, Qt::MouseButton button, Qt::MouseButtons held) {
                const QPointF global = origin + QPointF(dx, 0);
                QMouseEvent event(type, grabbed->mapFromGlobal(global), global, button, held, Qt::NoModifier);
                QCoreApplication::sendEvent(grabbed, &event);
            };
            send(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);
            for (int step = 1; step <= 40; ++step) send(QEvent::MouseMove, -step * 60.0, Qt::NoButton, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, -2400, Qt::LeftButton, Qt::NoButton);
            harness.settle();
            QVERIFY(harness.window->projectSwitcher() == switcher && !switcher->isLeaving());
        }
        QVERIFY(inView());
        QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, tile->rect().center());
        harness.settle();
        QVERIFY(switcher->isCreatingProject());
    }

    void theShortcutOpensItOnTheOpenProjectsCardActiveAndSelected() {
        Harness harness;
        QVERIFY(QTest::qWaitForWindowActive(harness.window.get()));
        QVERIFY(harness.window->projectSwitcher() == nullptr);
        ProjectSwitcherView* switcher = harness.open();
        QVERIFY(switcher != nullptr);
        QVERIFY(harness.window->showingProjectSwitcher());
        QCOMPARE(switcher->presence(), 1.0);
        QVERIFY(switcher->panel()->isVisible());
        QCOMPARE(switcher->panel()->width(), 720);
        QVERIFY(switcher->hasFocus());

        const auto ids = harness.cardIDs(switcher);
        QCOMPARE(ids.size(), std::size_t(5));
        QCOMPARE(ids.front(), harness.beta);
        QCOMPARE(switcher->effectiveSelection(), std::optional<ProjectID>(harness.beta));
        for (auto* card : switcher->cards()) {
            const bool open = card->card().id == harness.beta;
            QCOMPARE(card->card().isActive, open);
            QCOMPARE(card->card().isSelected, open);
            QCOMPARE(card->size(), QSize(176, 116));
        }
        const auto& sharedCard = switcher->card(harness.shared)->card();
        QCOMPARE(QString::fromStdString(sharedCard.detail), QString::fromUtf8("Studio \u00b7 member"));
        QCOMPARE(QString::fromStdString(sharedCard.modeLabel.text), QString("Collective board"));
        QCOMPARE(QString::fromStdString(switcher->card(harness.beta)->card().detail), QString("0 tasks"));
        QCOMPARE(QString::fromStdString(switcher->card(harness.alpha)->card().modeLabel.text), QString("On this computer"));
        QVERIFY(QString::fromStdString(switcher->card(harness.alpha)->card().detail).startsWith("Opened "));
        QVERIFY(switcher->newProjectTile()->isVisible());
    }

    void arrowsStepWithoutWrappingAndReturnSwitches() {
        Harness harness;
        ProjectSwitcherView* switcher = harness.open();
        const auto ids = harness.cardIDs(switcher);
        harness.key(switcher, Qt::Key_Left);
        QCOMPARE(switcher->effectiveSelection(), std::optional<ProjectID>(ids[0]));
        // Past the last card the arrow reaches the new-project tile, and stops there.
        for (int step = 0; step < 7; ++step) harness.key(switcher, Qt::Key_Right);
        QVERIFY(switcher->newProjectTileHasKeyboard());
        harness.key(switcher, Qt::Key_Left);
        QVERIFY(!switcher->newProjectTileHasKeyboard());
        QCOMPARE(switcher->effectiveSelection(), std::optional<ProjectID>(ids[4]));
        harness.key(switcher, Qt::Key_Left);
        harness.key(switcher, Qt::Key_Left);
        QCOMPARE(switcher->effectiveSelection(), std::optional<ProjectID>(ids[2]));
        QVERIFY(switcher->card(ids[2])->card().isSelected);
        QVERIFY(!switcher->card(ids[0])->card().isSelected);
        // The open project keeps its active look, the keys keep the keyboard.
        QVERIFY(switcher->card(ids[0])->card().isActive);
        QVERIFY(switcher->hasFocus());

        // Nothing unsent: the switch happens as the overlay goes.
        harness.key(switcher, Qt::Key_Return);
        QVERIFY(!harness.window->showingProjectSwitcher());
        QVERIFY(harness.window->projectSwitcher() == nullptr);
        QCOMPARE(harness.store->activeProjectID(), ids[2]);
    }

    // Right and Tab walk every card to "New Project" with a ring on the one that holds the
    // keyboard; Tab goes round the row and never leaves the overlay. Return (or Space) on
    // the tile opens the form with the caret in its name field.
    void arrowsAndTabReachEveryCardAndNewProject_data() {
        QTest::addColumn<Qt::Key>("forward");
        QTest::addColumn<Qt::Key>("open");
        QTest::addRow("Right, then Return") << Qt::Key_Right << Qt::Key_Return;
        QTest::addRow("Tab, then Space") << Qt::Key_Tab << Qt::Key_Space;
    }
    void arrowsAndTabReachEveryCardAndNewProject() {
        QFETCH(Qt::Key, forward);
        QFETCH(Qt::Key, open);
        Harness harness;
        QVERIFY(QTest::qWaitForWindowActive(harness.window.get()));
        ProjectSwitcherView* switcher = harness.open();
        const auto ids = harness.cardIDs(switcher);
        QCOMPARE(Harness::ringed(switcher), Harness::ringOn(ids[0]));
        for (std::size_t at = 1; at < ids.size(); ++at) {
            harness.key(switcher, forward);
            QVERIFY(Harness::keyboardInside(switcher));
            QCOMPARE(Harness::ringed(switcher), Harness::ringOn(ids[at]));
        }
        harness.key(switcher, forward);
        QVERIFY(Harness::keyboardInside(switcher));
        QVERIFY(switcher->newProjectTileHasKeyboard());
        QCOMPARE(Harness::ringed(switcher), Harness::ringOn(std::nullopt));
        // No card looks selected while the tile holds the keyboard.
        for (auto* card : switcher->cards()) QVERIFY(!card->card().isSelected);

        harness.key(switcher, open);
        QVERIFY(switcher->isCreatingProject());
        auto* field = switcher->findChild<app::DovedeField*>("projectSwitcherName");
        QVERIFY(field->hasFocus());
        QCOMPARE(harness.store->activeProjectID(), harness.beta);
    }

    // Tab goes round: past "New Project" to the close control, ringed alone, and on to the
    // first card; Shift+Tab back. Return there closes.
    void tabGoesRoundTheRowByTheCloseControl() {
        Harness harness;
        QVERIFY(QTest::qWaitForWindowActive(harness.window.get()));
        ProjectSwitcherView* switcher = harness.open();
        auto* close = switcher->findChild<QToolButton*>("projectSwitcherClose");
        const auto ids = harness.cardIDs(switcher);
        const auto nothingRinged = [&] {
            for (auto* card : switcher->cards()) {
                if (card->hasKeyboardRing()) return false;
            }
            return !switcher->newProjectTile()->hasKeyboardRing();
        };
        harness.key(switcher, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(close));
        QVERIFY(nothingRinged());
        harness.key(switcher, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(switcher->newProjectTileHasKeyboard());
        harness.key(switcher, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Harness::ringed(switcher), Harness::ringOn(ids.back()));
        harness.key(switcher, Qt::Key_Tab);
        QVERIFY(switcher->newProjectTileHasKeyboard());
        harness.key(switcher, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(close));
        QVERIFY(nothingRinged());
        // The close control wears the kit's ring while it holds the keys (the overlay that
        // takes them next covers the window, so the walk's band round it cannot tell).
        QVERIFY(FocusWalk::inView(close));
        const QImage held = close->grab().toImage();
        harness.key(switcher, Qt::Key_Tab);
        QVERIFY(close->grab().toImage() != held);
        QCOMPARE(Harness::ringed(switcher), Harness::ringOn(ids.front()));
        QVERIFY(Harness::keyboardInside(switcher));

        harness.key(switcher, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(close));
        harness.key(switcher, Qt::Key_Return);
        QVERIFY(!harness.window->showingProjectSwitcher());
        QCOMPARE(harness.store->activeProjectID(), harness.beta);
    }

    // With many projects the row follows the keyboard: the tile reached by the arrows is in
    // view.
    void theRowFollowsTheKeyboardToNewProject() {
        Harness harness;
        for (int more = 1; more <= 7; ++more) harness.store->projects().createProject("More " + std::to_string(more), false);
        harness.settle();
        ProjectSwitcherView* switcher = harness.open();
        auto* row = switcher->findChild<QScrollArea*>("projectSwitcherCards");
        QWidget* view = row->viewport();
        QWidget* tile = switcher->newProjectTile();
        const auto inView = [&] {
            return QRect(QPoint(0, 0), view->size()).contains(QRect(tile->mapTo(view, QPoint(0, 0)), tile->size()));
        };
        QVERIFY(!inView());
        for (std::size_t step = 0; step < switcher->cards().size(); ++step) harness.key(switcher, Qt::Key_Right);
        QVERIFY(switcher->newProjectTileHasKeyboard());
        QVERIFY(inView());
    }

    // However far Tab goes, in the row or in the new-project form, the keyboard stays in the
    // overlay, and Escape then closes the form and then the overlay.
    void tabNeverLeavesTheOverlayAndEscapeStillCloses() {
        Harness harness;
        QVERIFY(QTest::qWaitForWindowActive(harness.window.get()));
        QPointer<ProjectSwitcherView> switcher = harness.open();
        const std::size_t places = switcher->cards().size() + 1;
        for (std::size_t step = 0; step < 2 * places + 1; ++step) {
            harness.key(switcher, step % 3 == 2 ? Qt::Key_Backtab : Qt::Key_Tab,
                        step % 3 == 2 ? Qt::ShiftModifier : Qt::NoModifier);
            QVERIFY2(Harness::keyboardInside(switcher),
                     qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"));
        }
        harness.key(switcher, Qt::Key_Escape);
        QVERIFY(!harness.window->showingProjectSwitcher());

        switcher = harness.open();
        QTest::mouseClick(switcher->newProjectTile(), Qt::LeftButton);
        harness.settle();
        QTest::keyClicks(QApplication::focusWidget(), "Draft");
        QSet<QWidget*> visited;
        for (int step = 0; step < 9; ++step) {
            harness.key(switcher, Qt::Key_Tab);
            QVERIFY2(Harness::keyboardInside(switcher),
                     qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"));
            visited.insert(QApplication::focusWidget());
        }
        // The name, Create, Cancel and the demo tick take their turns.
        QVERIFY(visited.contains(switcher->findChild<QPushButton*>("projectSwitcherCreate")));
        QVERIFY(visited.contains(switcher->findChild<QCheckBox*>("projectSwitcherDemo")));
        // Escape from whichever control holds the keyboard closes the form, then the overlay.
        QVERIFY(QApplication::focusWidget() != switcher->findChild<app::DovedeField*>("projectSwitcherName"));
        harness.key(switcher, Qt::Key_Escape);
        QVERIFY(!switcher->isCreatingProject());
        QVERIFY(Harness::keyboardInside(switcher));
        harness.key(switcher, Qt::Key_Escape);
        QVERIFY(!harness.window->showingProjectSwitcher());
    }

    // A control behind the overlay that takes the keyboard (a pane focusing its field on a
    // refresh) hands it straight back.
    void theKeyboardTakenBehindComesBack() {
        Harness harness;
        QVERIFY(QTest::qWaitForWindowActive(harness.window.get()));
        ProjectSwitcherView* switcher = harness.open();
        QWidget* behind = nullptr;
        for (QWidget* widget : harness.window->content()->findChildren<QWidget*>()) {
            if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
                !switcher->isAncestorOf(widget) && widget != switcher) {
                behind = widget;
                break;
            }
        }
        QVERIFY(behind != nullptr);
        behind->setFocus(Qt::OtherFocusReason);
        harness.settle();
        QVERIFY(Harness::keyboardInside(switcher));
        harness.key(switcher, Qt::Key_Escape);
        QVERIFY(!harness.window->showingProjectSwitcher());
    }

    // The window's shortcuts never act on the page behind the open overlay, neither from
    // its row nor from its form; a command chosen from the menu with the pointer closes
    // the overlay first.
    void windowShortcutsWaitWhileItIsOpen() {
        Harness harness;
        QVERIFY(QTest::qWaitForWindowActive(harness.window.get()));
        const NavigationSection before = harness.store->selection().selectedNavigation();
        QVERIFY(before != NavigationSection::settings);
        ProjectSwitcherView* switcher = harness.open();

        harness.shortcut(MenuCommand::showSettings);
        QCOMPARE(harness.store->selection().selectedNavigation(), before);
        QVERIFY(harness.window->projectSwitcher() == switcher);
        QVERIFY(Harness::keyboardInside(switcher));
        harness.shortcut(MenuCommand::showHeadsUp);
        QCOMPARE(harness.store->selection().selectedNavigation(), before);

        harness.key(switcher, Qt::Key_Right);
        harness.key(switcher, Qt::Key_Tab);
        harness.shortcut(MenuCommand::showSettings);
        QCOMPARE(harness.store->selection().selectedNavigation(), before);
        QVERIFY(harness.window->showingProjectSwitcher());

        QTest::mouseClick(switcher->newProjectTile(), Qt::LeftButton);
        harness.settle();
        harness.shortcut(MenuCommand::showSettings);
        QCOMPARE(harness.store->selection().selectedNavigation(), before);
        QVERIFY(switcher->isCreatingProject());

        QAction* settings = harness.window->action(MenuCommand::showSettings);
        QVERIFY(settings->isEnabled());
        settings->trigger();
        harness.settle();
        QVERIFY(!harness.window->showingProjectSwitcher());
        QCOMPARE(harness.store->selection().selectedNavigation(), NavigationSection::settings);
    }

    void keypadEnterAndAClickOnACardConfirmToo_data() {
        QTest::addColumn<bool>("click");
        QTest::addRow("keypad Enter") << false;
        QTest::addRow("click") << true;
    }
    void keypadEnterAndAClickOnACardConfirmToo() {
        QFETCH(bool, click);
        Harness harness;
        ProjectSwitcherView* switcher = harness.open();
        if (click) {
            QTest::mouseClick(switcher->card(harness.alpha), Qt::LeftButton);
            harness.settle();
        } else {
            harness.key(switcher, Qt::Key_Right);
            harness.key(switcher, Qt::Key_Enter, Qt::KeypadModifier);
        }
        QVERIFY(!harness.window->showingProjectSwitcher());
        QCOMPARE(harness.store->activeProjectID(), click ? harness.alpha : harness.cardIDs(switcher)[1]);
    }

    void returnOnTheOpenProjectOnlyCloses() {
        Harness harness;
        const auto projectsBefore = harness.store->projects().list();
        ProjectSwitcherView* switcher = harness.open();
        harness.key(switcher, Qt::Key_Return);
        QVERIFY(!harness.window->showingProjectSwitcher());
        QCOMPARE(harness.store->activeProjectID(), harness.beta);
        QVERIFY(harness.store->projects().list() == projectsBefore);
    }

    void escapeTheCloseButtonAndTheBackdropClose_data() {
        QTest::addColumn<QString>("how");
        QTest::addRow("Escape") << "escape";
        QTest::addRow("close button") << "button";
        QTest::addRow("backdrop") << "backdrop";
    }
    void escapeTheCloseButtonAndTheBackdropClose() {
        QFETCH(QString, how);
        Harness harness;
        QPointer<ProjectSwitcherView> switcher = harness.open();
        if (how == "escape") {
            harness.key(switcher, Qt::Key_Escape);
        } else if (how == "button") {
            auto* close = switcher->findChild<QToolButton*>("projectSwitcherClose");
            QVERIFY(close != nullptr);
            QCOMPARE(close->toolTip(), QString("Close"));
            QTest::mouseClick(close, Qt::LeftButton);
        } else {
            QTest::mouseClick(switcher, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
            harness.settle();
        }
        QVERIFY(!harness.window->showingProjectSwitcher());
        QVERIFY(harness.window->projectSwitcher() == nullptr);
        QCOMPARE(harness.store->activeProjectID(), harness.beta);
        // It fades out, then goes.
        QVERIFY(switcher != nullptr);
        harness.scheduler.advance(presentation, harness.queue);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(switcher == nullptr);
    }

    void aClickOnThePanelKeepsItOpen() {
        Harness harness;
        ProjectSwitcherView* switcher = harness.open();
        QTest::mouseClick(switcher->panel(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 12));
        harness.settle();
        QVERIFY(harness.window->showingProjectSwitcher());
    }

    void theFormHasItsOwnKeys() {
        Harness harness;
        ProjectSwitcherView* switcher = harness.open();
        QTest::mouseClick(switcher->newProjectTile(), Qt::LeftButton);
        harness.settle();
        QVERIFY(switcher->isCreatingProject());
        auto* field = switcher->findChild<app::DovedeField*>("projectSwitcherName");
        QVERIFY(field != nullptr);
        QVERIFY(field->hasFocus());
        QVERIFY(switcher->panel()->height() >= 298);

        // The arrows and Return move and open nothing.
        const auto selection = switcher->effectiveSelection();
        harness.key(switcher, Qt::Key_Right);
        harness.key(switcher, Qt::Key_Return);
        QCOMPARE(switcher->effectiveSelection(), selection);
        QVERIFY(harness.window->showingProjectSwitcher());
        QCOMPARE(harness.store->projects().list().size(), std::size_t(5));

        // Escape closes the form with its text, a second Escape the overlay.
        QTest::keyClicks(field, "Draft");
        harness.key(switcher, Qt::Key_Escape);
        QVERIFY(!switcher->isCreatingProject());
        QVERIFY(harness.window->showingProjectSwitcher());
        QVERIFY(switcher->hasFocus());
        QTest::mouseClick(switcher->newProjectTile(), Qt::LeftButton);
        harness.settle();
        QCOMPARE(field->text(), QString());
        harness.key(switcher, Qt::Key_Escape);
        harness.key(switcher, Qt::Key_Escape);
        QVERIFY(!harness.window->showingProjectSwitcher());

        // Return in the field creates the project and opens it.
        switcher = harness.open();
        QVERIFY(!switcher->isCreatingProject());
        QTest::mouseClick(switcher->newProjectTile(), Qt::LeftButton);
        harness.settle();
        field = switcher->findChild<app::DovedeField*>("projectSwitcherName");
        QTest::keyClicks(field, "  Launch  ");
        harness.key(switcher, Qt::Key_Return);
        QVERIFY(!harness.window->showingProjectSwitcher());
        QCOMPARE(QString::fromStdString(harness.store->projects().activeProject()->name), QString("Launch"));
        QCOMPARE(harness.store->projects().list().size(), std::size_t(6));
    }

    // By keyboard alone the form offers a shared project as the Projects pane does: Tab
    // reaches "New Shared Project…", and Space on it closes the switcher and opens the
    // create-project sheet holding the name typed, with the caret in it.
    void theFormOffersASharedProjectByKeyboard() {
        Harness harness;
        QVERIFY(QTest::qWaitForWindowActive(harness.window.get()));
        ProjectSwitcherView* switcher = harness.open();
        for (int press = 0; press < 8 && !switcher->newProjectTileHasKeyboard(); ++press) harness.key(switcher, Qt::Key_Tab);
        QVERIFY(switcher->newProjectTileHasKeyboard());
        harness.key(switcher, Qt::Key_Return);
        QVERIFY(switcher->isCreatingProject());
        QTest::keyClicks(QApplication::focusWidget(), "Field crew");
        auto* shared = switcher->findChild<QPushButton*>("projectSwitcherShared");
        QVERIFY(shared != nullptr);
        // Each stop on the way wears a ring: Create, Cancel and the demo tick the kit's, drawn
        // over them (their style sheets draw none).
        for (int press = 0; press < 6 && QApplication::focusWidget() != shared; ++press) {
            harness.key(switcher, Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            if (focus == shared || focus == switcher->findChild<QWidget*>("projectSwitcherName")) continue;
            bool ringed = false;
            for (auto* widget : harness.window->findChildren<QWidget*>("sheetFocusRing")) {
                const auto* ring = dynamic_cast<const app::SheetFocusRing*>(widget);
                ringed = ringed || (ring != nullptr && ring->isVisible() && ring->control() == focus);
            }
            QVERIFY2(ringed, qPrintable(focus->objectName()));
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(shared));
        QVERIFY(shared->isVisible());
        harness.key(switcher, Qt::Key_Space);
        harness.scheduler.advance(presentation, harness.queue);
        harness.settle();
        QVERIFY(!harness.window->showingProjectSwitcher());
        QCOMPARE(harness.store->projects().list().size(), std::size_t(5));
        const auto& sheets = harness.store->selection().presentedSheets();
        QCOMPARE(sheets.size(), std::size_t(1));
        QCOMPARE(sheets.front(), PresentedSheet{PresentedSheet::CreateProject{"Field crew"}});
        auto* sheet = harness.window->findChild<app::CreateProjectSheet*>();
        QVERIFY(sheet != nullptr && sheet->isVisible());
        QCOMPARE(sheet->nameField()->text(), QStringLiteral("Field crew"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(sheet->nameField()));
    }

    // The form's buttons take Return as Space, with the keyboard Tabbed to them: Create
    // creates, Cancel closes the form with its text. Return on the demo tick creates, as
    // Return in the name field does.
    void theFormsButtonsTakeReturn_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space)}) {
            const char* name = key == Qt::Key_Return ? "Return" : key == Qt::Key_Enter ? "Enter" : "Space";
            QTest::addRow("Create, %s", name) << "projectSwitcherCreate" << key;
            QTest::addRow("Cancel, %s", name) << "projectSwitcherCancel" << key;
        }
        QTest::addRow("demo tick, Return") << "projectSwitcherDemo" << int(Qt::Key_Return);
    }
    void theFormsButtonsTakeReturn() {
        QFETCH(QString, target);
        QFETCH(int, key);
        Harness harness;
        QVERIFY(QTest::qWaitForWindowActive(harness.window.get()));
        ProjectSwitcherView* switcher = harness.open();
        QTest::mouseClick(switcher->newProjectTile(), Qt::LeftButton);
        harness.settle();
        auto* field = switcher->findChild<app::DovedeField*>("projectSwitcherName");
        QTest::keyClicks(field, "Launch");
        auto* control = switcher->findChild<QWidget*>(target);
        QVERIFY(control != nullptr);
        for (int press = 0; press < 4 && QApplication::focusWidget() != control; ++press) {
            harness.key(switcher, Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), control);
        harness.key(switcher, Qt::Key(key));
        const bool creates = target != "projectSwitcherCancel";
        QCOMPARE(harness.window->showingProjectSwitcher(), !creates);
        QCOMPARE(harness.store->projects().list().size(), std::size_t(creates ? 6 : 5));
        if (creates) {
            QCOMPARE(QString::fromStdString(harness.store->projects().activeProject()->name), QString("Launch"));
        } else {
            QVERIFY(!switcher->isCreatingProject());
            QCOMPARE(field->text(), QString());
            QVERIFY(Harness::keyboardInside(switcher));
        }
    }

    // A menu command chosen with the pointer while the form is open never drops what was
    // typed: the Edit menu's items act on the name field and leave the switcher open; any
    // other command closes the switcher (nothing acts on a page hidden under it) and the
    // next switcher opens its form holding the same name.
    void menuCommandsKeepTheFormsText() {
        Harness harness;
        QVERIFY(QTest::qWaitForWindowActive(harness.window.get()));
        ProjectSwitcherView* switcher = harness.open();
        QTest::mouseClick(switcher->newProjectTile(), Qt::LeftButton);
        harness.settle();
        auto* field = switcher->findChild<app::DovedeField*>("projectSwitcherName");
        QTest::keyClicks(field, "Launch");
        QGuiApplication::clipboard()->setText(" plan");
        harness.settle();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));

        QAction* paste = harness.window->action(MenuCommand::paste);
        QVERIFY(paste->isEnabled());
        paste->trigger();
        harness.settle();
        QVERIFY(harness.window->projectSwitcher() == switcher);
        QVERIFY(switcher->isCreatingProject());
        QCOMPARE(field->text(), QString("Launch plan"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        for (const MenuCommand command : {MenuCommand::selectAll, MenuCommand::copy}) {
            QAction* item = harness.window->action(command);
            QVERIFY(item->isEnabled());
            item->trigger();
            harness.settle();
            QVERIFY(harness.window->projectSwitcher() == switcher);
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("Launch plan"));
        QCOMPARE(field->text(), QString("Launch plan"));

        harness.window->action(MenuCommand::showSettings)->trigger();
        harness.settle();
        QVERIFY(!harness.window->showingProjectSwitcher());
        QCOMPARE(harness.store->selection().selectedNavigation(), NavigationSection::settings);
        QCOMPARE(harness.store->projects().list().size(), std::size_t(5));
        ProjectSwitcherView* again = harness.open();
        QVERIFY(again != nullptr && again != switcher);
        QVERIFY(again->isCreatingProject());
        auto* kept = again->findChild<app::DovedeField*>("projectSwitcherName");
        QCOMPARE(kept->text(), QString("Launch plan"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(kept));
        // Given back once: closed by the person, the next switcher starts afresh.
        harness.key(again, Qt::Key_Escape);
        harness.key(again, Qt::Key_Escape);
        QVERIFY(!harness.window->showingProjectSwitcher());
        QVERIFY(!harness.open()->isCreatingProject());
    }

    void aNameOfSpacesCreatesNothing() {
        Harness harness;
        ProjectSwitcherView* switcher = harness.open();
        QTest::mouseClick(switcher->newProjectTile(), Qt::LeftButton);
        harness.settle();
        auto* field = switcher->findChild<app::DovedeField*>("projectSwitcherName");
        auto* create = switcher->findChild<QPushButton*>("projectSwitcherCreate");
        QTest::keyClicks(field, "   ");
        QVERIFY(!create->isEnabled());
        harness.key(switcher, Qt::Key_Return);
        QVERIFY(harness.window->showingProjectSwitcher());
        QVERIFY(switcher->isCreatingProject());
        QCOMPARE(harness.store->projects().list().size(), std::size_t(5));
        QCOMPARE(harness.store->activeProjectID(), harness.beta);

        // The demo tick enables it whatever the name, and hides the field.
        auto* demo = switcher->findChild<QCheckBox*>("projectSwitcherDemo");
        demo->setChecked(true);
        harness.settle();
        QVERIFY(create->isEnabled());
        QCOMPARE(create->text(), QString("Create Demo"));
        QVERIFY(!field->isVisible());
        auto* note = switcher->findChild<QLabel*>("projectSwitcherDemoNote");
        QVERIFY(note->isVisible());
        QVERIFY(note->text().contains(QString::fromUtf8("\u201cStart Here\u201d")));
        // Cancel clears the tick and the name.
        QTest::mouseClick(switcher->findChild<QPushButton*>("projectSwitcherCancel"), Qt::LeftButton);
        harness.settle();
        QVERIFY(!switcher->isCreatingProject());
        QVERIFY(!demo->isChecked());
        QCOMPARE(field->text(), QString());
    }

    void eachPresentationStartsAfresh() {
        Harness harness;
        ProjectSwitcherView* switcher = harness.open();
        harness.key(switcher, Qt::Key_Right);
        QTest::mouseClick(switcher->newProjectTile(), Qt::LeftButton);
        harness.settle();
        QTest::mouseClick(switcher, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        harness.settle();
        QVERIFY(!harness.window->showingProjectSwitcher());
        ProjectSwitcherView* again = harness.open();
        QVERIFY(again != nullptr);
        QVERIFY(!again->isCreatingProject());
        QCOMPARE(again->effectiveSelection(), std::optional<ProjectID>(harness.beta));
    }
};

}  // namespace project_switcher_view_tests

using project_switcher_view_tests::ProjectSwitcherViewTests;

QTEST_MAIN(ProjectSwitcherViewTests)
#include "ProjectSwitcherViewTests.moc"
