// The "Start Here" tour walked through the real window, as a person walks it.

#include <QDrag>
#include <QDropEvent>
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>
#include <QPointer>
#include <QtTest>

#include <memory>

#include "app/kit/CoachTargetRegistry.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/screens/tasks/board/BoardColumnItemsView.hpp"
#include "app/screens/tasks/board/BoardColumnHeader.hpp"
#include "app/kit/LabeledDovedeField.hpp"
#include "app/screens/tasks/board/DeleteCompletedDropZone.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/screens/tasks/board/UnblockingConfirmationAlert.hpp"
#include "app/screens/tour/IntroductionCoachHintCard.hpp"
#include "app/screens/tour/IntroductionProjectNameSheet.hpp"
#include "app/screens/tour/IntroductionSpotlightOverlay.hpp"
#include "app/screens/tour/IntroductionTourHost.hpp"
#include "app/screens/tour/IntroductionWelcomeCard.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWindowContent.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/projections/introduction/IntroductionCoachLayout.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "support/AccountStoreHarness.hpp"

using namespace dovede;

namespace introduction_tour_tests {

const WorkItemID story{"work.introduction.send-to-print"};
constexpr const char* email = "ann@example.com";

// A signed-in window over an account folder whose first project is "Start Here".
struct Session {
    testing::AccountStoreHarness& harness;
    std::unique_ptr<WorkspaceStore> store;
    AppUpdateController updates{
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
    std::unique_ptr<QuitDeferral> quitDeferral;
    std::unique_ptr<app::MainWindow> window;

    explicit Session(testing::AccountStoreHarness& h, QSize size = QSize(1280, 820), bool reduceMotion = true)
        : harness(h) {
        store = harness.makeStore();
        harness.load(*store, email);
        quitDeferral = std::make_unique<QuitDeferral>(harness.scheduler);
        // Reduced motion: every change of the overlay is at once.
        app::MainWindow::Services services{*store, updates, *quitDeferral, [] {}};
        services.reduceMotion = reduceMotion;
        window = std::make_unique<app::MainWindow>(std::move(services));
        window->resize(size);
        window->show();
        settle();
    }
    ~Session() {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void settle() {
        for (int round = 0; round < 4; ++round) {
            harness.queue.runUntilIdle();
            QCoreApplication::processEvents();
        }
    }
    app::IntroductionTourHost* tour() const { return window->content()->tour(); }
    app::IntroductionSpotlightOverlay* overlay() const { return tour()->overlay(); }
    QString heading() const { return tour()->currentStep() ? QString::fromStdString(tour()->currentStep()->heading) : QString(); }
    QPushButton* primary() const {
        if (auto* hint = qobject_cast<app::IntroductionCoachHintCard*>(overlay()->card())) return hint->primaryButton();
        if (auto* big = qobject_cast<app::IntroductionWelcomeCard*>(overlay()->card())) return big->primaryButton();
        return nullptr;
    }
    void press(QAbstractButton* button) {
        QVERIFY(button != nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    // The highlighted control is what a click at its centre reaches; the dimmed area
    // around the cut-out is the overlay's.
    void expectSpotlightOn(QWidget* target) {
        QVERIFY(target != nullptr);
        QCOMPARE(overlay()->target(), target);
        QVERIFY(overlay()->spotlight().has_value());
        QWidget* content = window->content();
        // The middle of the part of the target on screen (a tall block runs past its scroll area).
        const QRect visible = target->visibleRegion().boundingRect();
        const QRect shown = QRect(target->mapTo(content, visible.topLeft()), visible.size());
        const QPoint centre = shown.center();
        // Where the window leaves no room beside the target, the card covers part of it.
        if (!overlay()->card()->geometry().contains(centre)) {
            QWidget* hit = content->childAt(centre);
            QVERIFY2(hit == target || target->isAncestorOf(hit),
                     qPrintable("a click in the cut-out reaches the control, not " +
                                (hit ? hit->objectName() : QString("nothing"))));
        }
        const QRectF cut = *overlay()->spotlight();
        const QPoint outside = cut.left() > 40 ? QPoint(int(cut.left()) - 20, int(cut.center().y()))
                                               : QPoint(int(cut.right()) + 20, int(cut.center().y()));
        if (!overlay()->card()->geometry().contains(outside)) QCOMPARE(content->childAt(outside), overlay());
    }
    // A point of `widget` that a person can reach: what the window finds under it is the
    // widget (or a part of it), not the scrim or the card beside the cut-out.
    QPoint reachablePoint(QWidget* widget) const {
        // Part of it may lie under a neighbouring pane: the points are tried from its
        // middle outwards.
        QWidget* content = window->content();
        const QRect visible = widget->visibleRegion().boundingRect();
        const QPoint middle = visible.center();
        for (int dy = 0; dy <= visible.height() / 2; dy += 8) {
            for (int dx = 0; dx <= visible.width() / 2; dx += 8) {
                for (const QPoint at : {middle + QPoint(-dx, dy), middle + QPoint(dx, dy), middle + QPoint(-dx, -dy),
                                        middle + QPoint(dx, -dy)}) {
                    if (!visible.contains(at)) continue;
                    QWidget* hit = content->childAt(widget->mapTo(content, at));
                    if (hit == widget || widget->isAncestorOf(hit)) return at;
                }
            }
        }
        return {-1, -1};
    }
    // Drags the task's card into the lane as a person does: presses the card, moves the
    // pointer past the drag distance (the card starts its drag), carries what it dragged
    // over the lane and lets go there. The window system's part of a drag (entering,
    // moving over and dropping on the window) is what the window receives from it; the
    // window finds the widget under the pointer that takes drops.
    void dragCard(const WorkItemID& itemID, WorkLane lane) {
        app::BoardColumnItemsView* column = shownLane(lane);
        QVERIFY(column != nullptr);
        const QPoint drop = reachablePoint(column);
        QVERIFY2(drop != QPoint(-1, -1), "the lane is not under the scrim or the coach card");
        auto carried = carry(itemID);
        if (!carried) return;
        QVERIFY2(hover(*carried, column, drop, true), "the lane under the pointer takes the card");
        QVERIFY(column->isDropTargeted());
        QVERIFY(release(*carried, column, drop));
    }
    // The lane of the board on screen (another, hidden, may hold lanes of the same names).
    app::BoardColumnItemsView* shownLane(WorkLane lane) const {
        app::BoardColumnItemsView* column = nullptr;
        const QString laneName = "boardColumnItems." + QString::fromUtf8(rawValue(lane).data(), qsizetype(rawValue(lane).size()));
        for (auto* candidate : window->findChildren<app::BoardColumnItemsView*>(laneName)) {
            if (candidate->isVisible()) column = candidate;
        }
        return column;
    }
    // Presses the task's card and moves the pointer past the drag distance, so the card
    // starts its drag; gives what the drag carries, or nothing when no drag started.
    std::unique_ptr<QMimeData> carry(const WorkItemID& itemID) {
        app::TaskCardView* card = nullptr;
        for (auto* candidate : window->findChildren<app::TaskCardView*>()) {
            if (candidate->item().id == itemID && candidate->isVisible()) card = candidate;
        }
        if (card == nullptr) {
            QTest::qFail("the task's card is on the board", __FILE__, __LINE__);
            return nullptr;
        }
        const QPoint grip = reachablePoint(card);
        if (grip == QPoint(-1, -1)) {
            QTest::qFail("the card is not under the scrim or the coach card", __FILE__, __LINE__);
            return nullptr;
        }
        QTest::mousePress(card, Qt::LeftButton, {}, grip);
        QTest::mouseMove(card, grip + QPoint(QApplication::startDragDistance() + 6, 4));
        // Offscreen the window system carries no drag: the card's drag ends at once and
        // leaves its data with us until the next turn of the event loop.
        auto* drag = card->findChild<QDrag*>();
        if (drag == nullptr || drag->mimeData() == nullptr) {
            QTest::qFail("moving the pressed card starts a drag", __FILE__, __LINE__);
            return nullptr;
        }
        auto carried = std::make_unique<QMimeData>();
        for (const QString& format : drag->mimeData()->formats()) carried->setData(format, drag->mimeData()->data(format));
        return carried;
    }
    // The window system's part of a drag, as the window receives it: the carried card
    // comes in over `at` of `widget` (entering the window first when `entering`), and the
    // window finds the widget under the pointer that takes drops.
    // Whether a widget there takes the card.
    bool hover(const QMimeData& carried, QWidget* widget, QPoint at, bool entering) {
        const QPoint point = widget->mapTo(window.get(), at);
        if (entering) {
            QDragEnterEvent enter(point, Qt::MoveAction, &carried, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window->windowHandle(), &enter);
        }
        QDragMoveEvent move(point, Qt::MoveAction, &carried, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &move);
        return move.isAccepted();
    }
    bool release(const QMimeData& carried, QWidget* widget, QPoint at) {
        QDropEvent drop(QPointF(widget->mapTo(window.get(), at)), Qt::MoveAction, &carried, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &drop);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
        settle();
        return drop.isAccepted();
    }
    // Escape during a drag, or the pointer leaving the window: the window hears the drag leave.
    void cancelDrag(QWidget* widget, QPoint at) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window->windowHandle(), &leave);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
        settle();
    }
    // The spotlight and the whole coach card lie inside the window's content, the card's
    // buttons with it.
    void expectInside() const {
        if (overlay() == nullptr) return;
        const QRect area = window->content()->rect();
        if (const auto cut = overlay()->spotlight()) {
            QVERIFY2(QRectF(area).contains(*cut), qPrintable("the spotlight leaves the window at " + heading()));
        }
        QWidget* card = overlay()->card();
        QVERIFY(card != nullptr);
        QVERIFY2(area.contains(card->geometry()), qPrintable("the card leaves the window at " + heading()));
        for (auto* button : card->findChildren<QPushButton*>()) {
            if (!button->isVisible()) continue;
            const QRect shown(button->mapTo(window->content(), QPoint(0, 0)), button->size());
            QVERIFY2(area.contains(shown), qPrintable(button->text() + " is cut at " + heading()));
        }
    }
    QWidget* marked(const IntroductionCoachTarget& target) const {
        return app::CoachTargetRegistry::shared().widget(target, window.get());
    }
    IntroductionJourneyStage stage() const { return store->introduction().introductionJourneyStage(); }
    // A button shows its title as written: an `&` in it is no mnemonic, and the title is
    // whole, beside or under the card's other buttons, never drawn over one of them.
    void expectTitleShownAsWritten(QPushButton* button, const QString& title) const {
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), QString(title).replace("&", "&&"));
        QVERIFY(QKeySequence::mnemonic(button->text()).isEmpty());
        QCOMPARE(button->accessibleName(), title);
        QWidget* card = button->parentWidget();
        for (auto* other : card->findChildren<QAbstractButton*>()) {
            if (other == button || !other->isVisible()) continue;
            QVERIFY2(!button->geometry().intersects(other->geometry()),
                     qPrintable(title + " is drawn over " + other->text()));
            QVERIFY2(other->width() >= other->sizeHint().width(), qPrintable(other->text() + " is cut"));
        }
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(title + " is cut"));
    }
    // The keyboard is not parked on a control that a plain key would press.
    void expectKeyboardInTheContent(const char* when) const {
        QWidget* focus = window->focusWidget();
        QVERIFY2(focus == nullptr || window->content()->isAncestorOf(focus) || focus == window->content(),
                 qPrintable(QString("%1: the keyboard is outside the content").arg(when)));
        QVERIFY2(focus == nullptr || focus->objectName() != "projectSwitcherButton",
                 qPrintable(QString("%1: the keyboard is on the account row").arg(when)));
    }
};

// From the welcome card to a project of one's own, on the real screens.
class IntroductionTourTests : public QObject {
    Q_OBJECT

private:
    // Walks from the welcome card to the task creator, with a title typed; leaves the
    // session with the user's own task created and linked.
    void walkToTheUserTask(Session& s) {
        // Each step's spotlight and card stay inside the window.
        const auto inside = [&s] { s.expectInside(); };
        QCOMPARE(s.stage(), IntroductionJourneyStage::needsUnblockingTask(story));
        QVERIFY(qobject_cast<app::IntroductionWelcomeCard*>(s.overlay()->card()) != nullptr);
        QCOMPARE(s.heading(), QString("See how Dovede moves work forward"));
        QVERIFY(!s.overlay()->spotlight());
        inside();
        s.press(s.primary());  // Start the tour
        QCOMPARE(s.heading(), QString("The business card print run"));
        s.press(s.primary());  // Continue
        QCOMPARE(s.heading(), QString("See what Veze needs"));
        s.expectSpotlightOn(s.marked(IntroductionCoachTarget::headsUpNavigation()));
        inside();
        s.press(s.primary());  // Open Varid Ez
        QCOMPARE(s.store->selection().selectedNavigation(), NavigationSection::headsUp);
        QCOMPARE(s.heading(), QString("Veze has requested a review"));
        s.expectSpotlightOn(s.marked(IntroductionCoachTarget::requestContext(story)));
        inside();
        s.press(s.primary());  // Show me the next step
        QCOMPARE(s.heading(), QString("Make the next step yours"));
        // The ring circles the one button the card names.
        auto* createToUnblock = qobject_cast<QPushButton*>(s.marked(IntroductionCoachTarget::requestActions(story)));
        QVERIFY(createToUnblock != nullptr);
        QCOMPARE(createToUnblock->objectName(), QString("headsUpCreateUnblockingTask"));
        QVERIFY(s.overlay()->step()->detail.find("“Create a task to unblock”") != std::string::npos);
        s.expectSpotlightOn(createToUnblock);
        inside();
        s.press(createToUnblock);

        // The task creator, its title first: no main button until there is a title.
        QVERIFY(s.store->selection().isCreatingTask());
        QCOMPARE(s.heading(), QString("Name the work you'll own"));
        QVERIFY(s.primary() == nullptr);
        auto* title = qobject_cast<QLineEdit*>(s.marked(IntroductionCoachTarget::taskCreatorTitleField()));
        s.expectSpotlightOn(title);
        // The field is lit with its label: the ring never runs through "Title" over it.
        {
            auto* row = qobject_cast<app::LabeledDovedeField*>(title->parentWidget());
            QVERIFY(row != nullptr);
            const QRect label(row->label()->mapTo(s.window->content(), QPoint(0, 0)), row->label()->size());
            QVERIFY2(s.overlay()->spotlight()->contains(QRectF(label)), "the spotlight cuts the field's label");
        }
        inside();
        // The step that asks for a title puts the keyboard in the field it lights.
        QCOMPARE(s.window->focusWidget(), static_cast<QWidget*>(title));
        QTest::keyClicks(title, "Approve final business card details");
        s.settle();
        s.expectTitleShownAsWritten(s.primary(), "Next: assumptions & blockers");
        // Return moves the tour on instead of creating the task.
        QTest::keyClick(title, Qt::Key_Return);
        s.settle();
        QCOMPARE(s.heading(), QString("Involve teammates when you need them"));
        QVERIFY(s.store->selection().isCreatingTask());
        s.expectSpotlightOn(s.marked(IntroductionCoachTarget::taskCreatorRelationships()));
        inside();
        s.press(s.primary());  // Next: create your task
        QCOMPARE(s.heading(), QString("Add your task to the board"));
        QWidget* submit = s.marked(IntroductionCoachTarget::taskCreatorSubmitControl());
        s.expectSpotlightOn(submit);
        inside();
        s.press(qobject_cast<QPushButton*>(submit));
        QVERIFY(std::holds_alternative<IntroductionJourneyStage::WorkingOnUnblockingTask>(s.stage().value));
    }

private Q_SLOTS:
    void aNewcomerWalksTheWholeStoryAndEndsWithAProjectOfTheirOwn() {
        testing::AccountStoreHarness harness;
        ProjectID introduction;
        std::optional<ProjectID> created;
        {
            Session s(harness);
            introduction = s.store->activeProjectID();
            walkToTheUserTask(s);
            const auto mine = std::get<IntroductionJourneyStage::WorkingOnUnblockingTask>(s.stage().value).itemID;

            // The board: the lanes are lit; the person drags the task's card into Done.
            QCOMPARE(s.store->selection().selectedNavigation(), NavigationSection::work);
            QCOMPARE(s.heading(), QString("You made the next step concrete"));
            s.expectSpotlightOn(s.marked(IntroductionCoachTarget::boardLanes()));
            s.dragCard(mine, WorkLane::done);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(s.store->snapshot().workItems.at(mine).status, WorkStatus::complete);
            // Done does not clear Veze's blocker by itself: the window asks, and the
            // person confirms the unblocking.
            auto* question = s.window->content()->mainView()->unblockingConfirmation();
            if (question != nullptr) {
                s.press(question->findChild<QPushButton*>("unblockingConfirmButton"));
            } else {
                QCOMPARE(s.stage(), IntroductionJourneyStage::needsUnblockConfirmation(mine, story));
                s.press(s.primary());  // Open Varid Ez
                QCOMPARE(s.heading(), QString("Close the loop for Veze"));
                s.expectSpotlightOn(s.marked(IntroductionCoachTarget::clearBlockerControl(story)));
                s.press(s.primary());  // Clear Veze's blocker
            }
            QCOMPARE(s.stage(), IntroductionJourneyStage::readyToGraduate());

            // The closing card, then the sheet that names the project.
            auto* closing = qobject_cast<app::IntroductionWelcomeCard*>(s.overlay()->card());
            QVERIFY(closing != nullptr);
            QVERIFY(closing->secondaryButton() == nullptr);
            QCOMPARE(s.heading(), QString("You closed the loop"));
            // Over the board, the card leaves the Done lane's drop target whole.
            s.store->selection().setSelectedNavigation(NavigationSection::work);
            s.settle();
            int zones = 0;
            for (auto* zone : s.window->findChildren<app::DeleteCompletedDropZone*>()) {
                if (!zone->isVisible()) continue;
                ++zones;
                const QRect zoneRect(zone->mapTo(s.window.get(), QPoint(0, 0)), zone->size());
                const QRect cardRect(closing->mapTo(s.window.get(), QPoint(0, 0)), closing->size());
                QVERIFY2(!zoneRect.intersects(cardRect),
                         qPrintable(QString("card bottom %1, zone top %2").arg(cardRect.bottom()).arg(zoneRect.top())));
            }
            QCOMPARE(zones, 1);
            s.expectKeyboardInTheContent("the closing card");
            s.press(closing->primaryButton());  // Create your project
            auto* sheet = s.tour()->nameSheet();
            QVERIFY(sheet != nullptr);
            QCOMPARE(sheet->intent(), ProjectSheetIntent::complete);
            QVERIFY(!sheet->createButton()->isEnabled());
            QTest::keyClicks(sheet->nameField(), "  Launch plan ");
            QVERIFY(sheet->createButton()->isEnabled());
            s.press(sheet->createButton());
            created = s.store->activeProjectID();
            QVERIFY(*created != introduction);
            QVERIFY(s.tour()->overlay() == nullptr);
        }

        // What was saved: the new project active, Start Here deleted within its window.
        Session again(harness);
        const auto& catalog = servicesOf(*again.store).folder.projectCatalog();
        QCOMPARE(catalog.activeProjectID, *created);
        QCOMPARE(catalog.project(*created)->name, std::string("Launch plan"));
        const auto* retired = catalog.project(introduction);
        QVERIFY(retired != nullptr && retired->isDeleted());
        QVERIFY(retired->isRestorable(harness.scheduler.now()));
        QVERIFY(again.tour()->overlay() == nullptr);
    }

    // At a small and a roomy window, every step's spotlight and card lie inside it,
    // the board step's too.
    void eachStepStaysInsideTheWindow() {
        for (const QSize size : {QSize(1280, 800), QSize(1600, 1000)}) {
            testing::AccountStoreHarness harness;
            Session s(harness, size);
            walkToTheUserTask(s);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(s.heading(), QString("You made the next step concrete"));
            s.expectInside();
            if (QTest::currentTestFailed()) return;
        }
    }

    // Dropping the task into Done asks whether to notify Veze; the coach waits until that
    // question is answered, then asks its own.
    void theUnblockingQuestionAndTheCoachAskOneAtATime() {
        testing::AccountStoreHarness harness;
        Session s(harness);
        walkToTheUserTask(s);
        const auto mine = std::get<IntroductionJourneyStage::WorkingOnUnblockingTask>(s.stage().value).itemID;
        s.dragCard(mine, WorkLane::done);
        if (QTest::currentTestFailed()) return;
        auto* question = s.window->content()->mainView()->unblockingConfirmation();
        QVERIFY(question != nullptr);
        QVERIFY2(s.overlay() == nullptr, "the coach card stands beside the unblocking question");
        s.press(question->findChild<QPushButton*>("unblockingNotYetButton"));
        QVERIFY(s.window->content()->mainView()->unblockingConfirmation() == nullptr);
        QCOMPARE(s.stage(), IntroductionJourneyStage::needsUnblockConfirmation(mine, story));
        QVERIFY(s.overlay() != nullptr);
        QCOMPARE(s.heading(), QString("Is Veze unblocked?"));
    }

    // The story's tasks stay off the board until the person makes work of their own, so
    // behind the opening story the lanes show no counts; from the first step that points
    // at a control, and with the guide hidden, they count again.
    void theBoardBehindTheStoryCountsNothing() {
        const auto shownBoard = [](const Session& session) {
            app::TaskBoardView* board = nullptr;
            for (auto* candidate : session.window->findChildren<app::TaskBoardView*>()) {
                if (candidate->isVisible()) board = candidate;
            }
            return board;
        };
        app::TaskBoardView* board = nullptr;
        const auto counted = [&board] {
            int shown = 0;
            for (const WorkLane lane : {WorkLane::backlog, WorkLane::inProgress, WorkLane::done}) {
                if (!board->columnHeader(lane)->countLabel()->isHidden()) ++shown;
            }
            return shown;
        };
        {
            testing::AccountStoreHarness harness;
            Session s(harness);
            board = shownBoard(s);
            QVERIFY(board != nullptr);
            QVERIFY(qobject_cast<app::IntroductionWelcomeCard*>(s.overlay()->card()) != nullptr);
            QCOMPARE(counted(), 0);
            // The titles keep their places.
            QVERIFY(board->columnHeader(WorkLane::done)->titleLabel()->isVisible());
            s.press(s.primary());  // Start the tour
            QCOMPARE(s.heading(), QString("The business card print run"));
            QCOMPARE(counted(), 0);
            s.press(s.primary());  // Continue
            QCOMPARE(s.heading(), QString("See what Veze needs"));
            QCOMPARE(counted(), 3);
            QCOMPARE(board->columnHeader(WorkLane::backlog)->countLabel()->text(), QString("0"));
        }

        // Hiding the guide on a story card brings the counts back too.
        testing::AccountStoreHarness other;
        Session again(other);
        board = shownBoard(again);
        QVERIFY(board != nullptr);
        again.press(again.primary());  // Start the tour
        QCOMPARE(counted(), 0);
        auto* hint = qobject_cast<app::IntroductionCoachHintCard*>(again.overlay()->card());
        QVERIFY(hint != nullptr);
        again.press(hint->closeButton());
        QVERIFY(again.tour()->guideHidden());
        QCOMPARE(counted(), 3);
    }

    // "Drop to delete" lights only while a card hovers over it: not after the card is
    // dropped on the lane beside it, not after a drag that is called off over it. Dropped
    // on it, the finished task goes and the zone with it, as no card in Done may go.
    void dropToDeleteLightsOnlyUnderADrag() {
        testing::AccountStoreHarness harness;
        Session s(harness);
        walkToTheUserTask(s);
        const auto mine = std::get<IntroductionJourneyStage::WorkingOnUnblockingTask>(s.stage().value).itemID;
        app::BoardColumnItemsView* done = s.shownLane(WorkLane::done);
        QVERIFY(done != nullptr);
        QVERIFY(!done->showsDeleteZone());
        s.dragCard(mine, WorkLane::done);
        if (QTest::currentTestFailed()) return;
        if (auto* question = s.window->content()->mainView()->unblockingConfirmation()) {
            s.press(question->findChild<QPushButton*>("unblockingNotYetButton"));
        }
        // Done now holds a card the person may delete, so the zone stands at its foot; the
        // coach dims the board for its next question, and the person hides the guide to
        // work on it.
        QVERIFY(done->showsDeleteZone());
        auto* hint = qobject_cast<app::IntroductionCoachHintCard*>(s.overlay()->card());
        QVERIFY(hint != nullptr);
        s.press(hint->closeButton());
        QVERIFY(s.tour()->guideHidden());
        auto* zone = done->deleteZone();
        QVERIFY(!zone->isTargeted());
        const QPoint onZone = s.reachablePoint(zone);
        QVERIFY2(onZone != QPoint(-1, -1), "the zone is not under the scrim or the coach card");

        // Over the zone, then on to the lane above it, and let go there.
        {
            auto carried = s.carry(mine);
            if (!carried) return;
            QVERIFY(s.hover(*carried, zone, onZone, true));
            QVERIFY(zone->isTargeted());
            const QPoint onLane = s.reachablePoint(done);
            QVERIFY(onLane != QPoint(-1, -1));
            s.hover(*carried, done, onLane, false);
            QVERIFY(!zone->isTargeted());
            QVERIFY(s.release(*carried, done, onLane));
            QVERIFY(!zone->isTargeted());
            QCOMPARE(s.store->snapshot().workItems.at(mine).status, WorkStatus::complete);
        }
        // Over the zone, and the drag is called off there.
        {
            auto carried = s.carry(mine);
            if (!carried) return;
            s.hover(*carried, zone, onZone, true);
            QVERIFY(zone->isTargeted());
            s.cancelDrag(zone, onZone);
            QVERIFY(!zone->isTargeted());
            QVERIFY(s.store->snapshot().workItems.contains(mine));
        }
        // Dropped on the zone: the task is deleted and the zone goes with it.
        {
            auto carried = s.carry(mine);
            if (!carried) return;
            s.hover(*carried, zone, onZone, true);
            QVERIFY(s.release(*carried, zone, onZone));
            QVERIFY(!s.store->snapshot().workItems.contains(mine));
            QVERIFY(!done->showsDeleteZone());
            QVERIFY(!zone->isTargeted());
        }
    }

    // The name sheet opens once the card has faded out, never over it.
    void theNameSheetWaitsForTheCardToGo() {
        testing::AccountStoreHarness harness;
        Session s(harness, QSize(1280, 820), false);
        harness.scheduler.advance(0.3, harness.queue);
        s.settle();
        QVERIFY(s.overlay() != nullptr);
        QPointer<app::IntroductionSpotlightOverlay> leaving = s.overlay();
        QTest::keyClick(s.window.get(), Qt::Key_Escape);
        s.settle();
        QVERIFY(s.tour()->nameSheet() == nullptr);
        QVERIFY(leaving && leaving->isVisible());
        harness.scheduler.advance(0.1, harness.queue);
        s.settle();
        QVERIFY(s.tour()->nameSheet() == nullptr);
        harness.scheduler.advance(0.2, harness.queue);
        s.settle();
        QVERIFY(!leaving || !leaving->isVisible());
        QVERIFY(s.tour()->nameSheet() != nullptr);
        QCOMPARE(s.tour()->nameSheet()->intent(), ProjectSheetIntent::skip);
        // Cancelled, the sheet gives the welcome card back.
        s.press(s.tour()->nameSheet()->cancelButton());
        harness.scheduler.advance(0.3, harness.queue);
        s.settle();
        QVERIFY(s.tour()->nameSheet() == nullptr);
        QVERIFY(s.overlay() != nullptr);
        QCOMPARE(s.heading(), QString("See how Dovede moves work forward"));
    }

    void leavingMidwayResumesAtTheSameStageAfterARestart() {
        testing::AccountStoreHarness harness;
        IntroductionJourneyStage reached;
        {
            Session s(harness);
            walkToTheUserTask(s);
            reached = s.stage();
        }
        Session again(harness);
        QCOMPARE(again.stage(), reached);
        // The tour picks up on the board, not at the welcome card.
        QCOMPARE(again.heading(), QString("You made the next step concrete"));
    }

    void theNameSheetsImportLeadsToTheImportTab() {
        testing::AccountStoreHarness harness;
        Session s(harness);
        QTest::keyClick(s.window.get(), Qt::Key_Escape);
        s.settle();
        auto* sheet = s.tour()->nameSheet();
        QVERIFY(sheet != nullptr);
        QVERIFY(sheet->importButton() != nullptr);
        s.press(sheet->importButton());
        s.settle();
        QVERIFY(s.tour()->nameSheet() == nullptr);
        QCOMPARE(s.store->selection().selectedNavigation(), NavigationSection::settings);
        QVERIFY(s.window->findChild<QWidget*>("importTitle") != nullptr);
    }

    // A card clicked away hands the keyboard to the card that follows it, never to whatever
    // control comes next in the window, which would then wear a keyboard focus ring.
    void aClickedCardHandsTheFocusToTheNextCard() {
        testing::AccountStoreHarness harness;
        Session s(harness);
        s.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
        for (const char* heading : {"The business card print run", "See what Veze needs"}) {
            s.press(s.primary());
            QCOMPARE(s.heading(), QString(heading));
            QWidget* card = s.overlay()->card();
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(focus == nullptr || focus == card || card->isAncestorOf(focus),
                     qPrintable(QString("%1: the focus is on %2").arg(heading, focus ? focus->objectName() : QString())));
        }
        // The guide hidden, its card leaves the keyboard with the window's content.
        QTest::keyClick(s.window.get(), Qt::Key_Escape);
        s.settle();
        QVERIFY(s.tour()->guideHidden());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus == nullptr || focus == s.window->content(),
                 qPrintable(QString("the focus is on %1").arg(focus ? focus->objectName() : QString())));
    }

    // The keyboard on a card stays on the card: Tab and Shift+Tab go round its buttons,
    // each ringed, never to a control dimmed under the scrim; Return and Space press the
    // button that holds the ring ("Back" goes back, not on); and no key typed on the card
    // reaches the window behind it (a Space there never opens the project switcher).
    void aCardsKeysStayOnTheCard() {
        testing::AccountStoreHarness harness;
        Session s(harness);
        s.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
        s.press(s.primary());  // Start the tour
        QCOMPARE(s.heading(), QString("The business card print run"));
        auto* hint = qobject_cast<app::IntroductionCoachHintCard*>(s.overlay()->card());
        QVERIFY(hint != nullptr);
        const QList<QWidget*> buttons{hint->primaryButton(), hint->secondaryButton(), hint->closeButton()};
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            QList<QWidget*> visited;
            for (int press = 0; press < 7; ++press) {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus != nullptr ? focus : s.window.get(), key,
                                key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                s.settle();
                focus = QApplication::focusWidget();
                QVERIFY2(buttons.contains(focus), qPrintable(QString("Tab went to %1").arg(focus ? focus->objectName() : QString("nothing"))));
                QVERIFY(focus->isVisible());
                // The kit draws its ring where the keyboard is.
                QVERIFY(focus->styleSheet().contains(":focus"));
                visited << focus;
            }
            for (QWidget* button : buttons) QVERIFY(visited.contains(button));
        }

        hint->setFocus();
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_A, Qt::Key_Down}) QTest::keyClick(hint, key);
        s.settle();
        QVERIFY2(!s.window->showingProjectSwitcher(), "a key on the card opened the project switcher");
        QCOMPARE(s.heading(), QString("The business card print run"));

        for (int press = 0; press < 3 && QApplication::focusWidget() != hint->secondaryButton(); ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(hint->secondaryButton()));
        QCOMPARE(hint->secondaryButton()->text(), QString("Back"));
        QTest::keyClick(hint->secondaryButton(), Qt::Key_Return);
        s.settle();
        QCOMPARE(s.heading(), QString("See how Dovede moves work forward"));

        // Return on the card itself presses its main button.
        s.overlay()->card()->setFocus();
        QTest::keyClick(s.overlay()->card(), Qt::Key_Return);
        s.settle();
        QCOMPARE(s.heading(), QString("The business card print run"));
        s.overlay()->card()->setFocus();
        QTest::keyClick(s.overlay()->card(), Qt::Key_Space);
        s.settle();
        QCOMPARE(s.heading(), QString("The business card print run"));
        QVERIFY(!s.window->showingProjectSwitcher());
    }

    // The newcomer's first typing lands in the title field the step lights: a space there
    // is a space in the title, not a press of whatever control held the keyboard.
    void theTypingStepTakesTheKeyboardIntoTheTitleField() {
        testing::AccountStoreHarness harness;
        Session s(harness);
        s.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
        s.press(s.primary());  // Start the tour
        s.press(s.primary());  // Continue
        s.press(s.primary());  // Open Varid Ez
        s.press(s.primary());  // Show me the next step
        auto* createToUnblock = qobject_cast<QPushButton*>(s.marked(IntroductionCoachTarget::requestActions(story)));
        QVERIFY(createToUnblock != nullptr);
        // Pressed from the keyboard, as a keyboard user would: the screen it sits on goes.
        createToUnblock->setFocus(Qt::TabFocusReason);
        QTest::keyClick(createToUnblock, Qt::Key_Space);
        s.settle();
        QCOMPARE(s.heading(), QString("Name the work you'll own"));
        auto* title = qobject_cast<QLineEdit*>(s.marked(IntroductionCoachTarget::taskCreatorTitleField()));
        QVERIFY(title != nullptr);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(title));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        s.settle();
        QVERIFY2(!s.window->showingProjectSwitcher(), "a space opened the project switcher");
        QCOMPARE(title->text(), QString(" "));
        QTest::keyClicks(QApplication::focusWidget(), "Approve final business card details");
        s.settle();
        QCOMPARE(s.heading(), QString("Name the work you'll own"));
        s.expectTitleShownAsWritten(s.primary(), "Next: assumptions & blockers");
        auto* hint = qobject_cast<app::IntroductionCoachHintCard*>(s.overlay()->card());
        QVERIFY(hint != nullptr);
        QCOMPARE(hint->secondaryButton()->text(), QString("Leave the tour"));

        // The next step points at the relationships block: the ring circles what its pane
        // shows of it, inside the pane.
        s.press(s.primary());
        QCOMPARE(s.heading(), QString("Involve teammates when you need them"));
        QWidget* block = s.marked(IntroductionCoachTarget::taskCreatorRelationships());
        QVERIFY(block != nullptr);
        QVERIFY2(!block->visibleRegion().isEmpty(), "the block is scrolled out of sight");
        QWidget* pane = block->parentWidget();
        while (pane != nullptr && qobject_cast<QScrollArea*>(pane) == nullptr) pane = pane->parentWidget();
        QVERIFY(pane != nullptr);
        const QRect paneRect(pane->mapTo(s.window->content(), QPoint(0, 0)), pane->size());
        const QRectF ring = *s.overlay()->spotlight();
        const double padding = IntroductionCoachLayout::spotlightPadding;
        QVERIFY2(ring.bottom() <= paneRect.bottom() + padding + 1, "the ring runs on below the pane");
        QVERIFY2(ring.top() >= paneRect.top() - padding - 1, "the ring runs on above the pane");
    }

    // The project switcher over the tour: the coach steps aside, Escape closes the
    // switcher alone, and the coach comes back where it was.
    void escapeWithTheSwitcherOverTheTourClosesOnlyTheSwitcher() {
        testing::AccountStoreHarness harness;
        Session s(harness);
        s.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
        s.press(s.primary());  // Start the tour
        QCOMPARE(s.heading(), QString("The business card print run"));
        QAction* switchProject = s.window->action(MenuCommand::switchProject);
        QVERIFY(switchProject != nullptr);
        switchProject->trigger();
        s.settle();
        QVERIFY(s.window->projectSwitcher() != nullptr);
        QVERIFY2(s.overlay() == nullptr, "the coach card stands over the switcher");
        QVERIFY(!s.tour()->showGuideButton()->isVisible());

        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : s.window.get(), Qt::Key_Escape);
        s.settle();
        QVERIFY(!s.window->showingProjectSwitcher());
        QVERIFY2(!s.tour()->guideHidden(), "Escape hid the guide under the switcher");
        QVERIFY(s.overlay() != nullptr);
        QCOMPARE(s.heading(), QString("The business card print run"));
        s.expectKeyboardInTheContent("the switcher closed");
    }

    // The control that brings the guide back stands among the header's controls, never
    // over one of them.
    void theShowGuideControlCoversNoControl() {
        for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
            testing::AccountStoreHarness harness;
            Session s(harness, size);
            s.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
            s.press(s.primary());  // Start the tour
            QTest::keyClick(s.window.get(), Qt::Key_Escape);
            s.settle();
            QPushButton* show = s.tour()->showGuideButton();
            QVERIFY(show->isVisible());
            QCOMPARE(show->text(), QString("Show Start Here guide"));
            QWidget* content = s.window->content();
            const QRect shown(show->mapTo(content, QPoint(0, 0)), show->size());
            QVERIFY2(show->width() >= show->sizeHint().width(), "its title is cut");
            for (auto* other : content->findChildren<QAbstractButton*>()) {
                if (other == show || !other->isVisible() || other->isAncestorOf(show)) continue;
                const QRect at(other->mapTo(content, QPoint(0, 0)), other->size());
                QVERIFY2(!shown.intersects(at), qPrintable("it lies over " + other->objectName()));
            }
            s.expectKeyboardInTheContent("the guide hidden");
        }
    }

    void escapeAndSkipFollowTheCard() {
        testing::AccountStoreHarness harness;
        Session s(harness);
        // Escape on the welcome card leaves the tour through the name sheet.
        QTest::keyClick(s.window.get(), Qt::Key_Escape);
        s.settle();
        QVERIFY(s.tour()->nameSheet() != nullptr);
        QCOMPARE(s.tour()->nameSheet()->intent(), ProjectSheetIntent::skip);
        QVERIFY(s.tour()->nameSheet()->detail() == nullptr);
        s.press(s.tour()->nameSheet()->cancelButton());
        s.settle();
        QCOMPARE(s.stage(), IntroductionJourneyStage::needsUnblockingTask(story));

        // On any other card Escape hides the guide, and the control brings it back.
        s.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
        s.press(s.primary());
        QCOMPARE(s.heading(), QString("The business card print run"));
        QTest::keyClick(s.window.get(), Qt::Key_Escape);
        s.settle();
        QVERIFY(s.tour()->guideHidden());
        QVERIFY(s.tour()->showGuideButton()->isVisible());
        s.press(s.tour()->showGuideButton());
        QVERIFY(s.overlay() != nullptr);
        QCOMPARE(s.heading(), QString("The business card print run"));

        // "Back" steps back; the first step's "Leave the tour" is the skip.
        auto* hint = qobject_cast<app::IntroductionCoachHintCard*>(s.overlay()->card());
        QVERIFY(hint != nullptr);
        QCOMPARE(hint->secondaryButton()->text(), QString("Back"));
        s.press(hint->secondaryButton());
        QCOMPARE(s.heading(), QString("See how Dovede moves work forward"));
    }

    void theOverlayFollowsAResizedWindowAndAMovingTarget() {
        testing::AccountStoreHarness harness;
        Session s(harness);
        s.press(s.primary());
        s.press(s.primary());
        QWidget* target = s.marked(IntroductionCoachTarget::headsUpNavigation());
        s.expectSpotlightOn(target);
        const QRectF before = *s.overlay()->spotlight();
        s.window->resize(1100, 760);
        s.settle();
        QCOMPARE(s.overlay()->size(), s.window->content()->size());
        s.expectSpotlightOn(target);
        // The target moves (as a scroll moves what it holds): the cut-out goes with it.
        target->move(target->pos() + QPoint(0, 30));
        s.settle();
        const QRectF after = *s.overlay()->spotlight();
        QVERIFY(after.top() > before.top() || after != before);
        const QPoint topLeft = target->mapTo(s.window->content(), QPoint(0, 0));
        QCOMPARE(after.top(), std::max(8.0, topLeft.y() - 10.0));
    }

    void theSpotlightFollowsATargetItsPaneScrolls() {
        testing::AccountStoreHarness harness;
        Session s(harness);
        // A short window, so that Varid Ez's pane holds more than it shows.
        s.window->resize(1100, 560);
        s.settle();
        s.press(s.primary());  // Start the tour
        s.press(s.primary());  // Continue
        s.press(s.primary());  // Open Varid Ez
        QCOMPARE(s.heading(), QString("Veze has requested a review"));
        QWidget* target = s.marked(IntroductionCoachTarget::requestContext(story));
        s.expectSpotlightOn(target);
        QAbstractScrollArea* pane = nullptr;
        for (QWidget* up = target->parentWidget(); up != nullptr && pane == nullptr; up = up->parentWidget()) {
            pane = qobject_cast<QAbstractScrollArea*>(up);
        }
        QVERIFY(pane != nullptr);
        QVERIFY2(pane->verticalScrollBar()->maximum() > 0, "the pane has more than it shows");

        QWidget* content = s.window->content();
        const QPoint before = target->mapTo(content, QPoint(0, 0));
        // The wheel turned down a notch over the pane.
        const QPointF over(pane->viewport()->width() / 2.0, pane->viewport()->height() / 2.0);
        QWheelEvent wheel(over, pane->viewport()->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pane->viewport(), &wheel);
        s.settle();
        const QPoint after = target->mapTo(content, QPoint(0, 0));
        QVERIFY2(after.y() < before.y(), "the wheel scrolled the pane");
        // The ring circles the part of the target the pane still shows.
        QRect shown(after, target->size());
        for (QWidget* up = target->parentWidget(); up != nullptr && up != content; up = up->parentWidget()) {
            shown &= QRect(up->mapTo(content, QPoint(0, 0)), up->size());
        }
        const auto expected = IntroductionCoachLayout::spotlight(
            content->width(), content->height(),
            IntroductionCoachRect{double(shown.x()), double(shown.y()), double(shown.width()), double(shown.height())});
        QVERIFY(expected.has_value());
        QVERIFY(s.overlay()->spotlight().has_value());
        QCOMPARE(*s.overlay()->spotlight(), QRectF(expected->x, expected->y, expected->width, expected->height));

        // Scrolled out of the pane's sight, the target has no ring: none runs on over the
        // panes around it.
        QWheelEvent further(over, pane->viewport()->mapToGlobal(over), QPoint(), QPoint(0, -720), Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pane->viewport(), &further);
        s.settle();
        if (target->visibleRegion().isEmpty()) QVERIFY(!s.overlay()->spotlight().has_value());
    }

    void theNameSheetLeavesTheNameToTheStore() {
        struct Case {
            const char* name;
            QString typed;
            bool createEnabled;
        };
        const std::vector<Case> cases = {
            {"nothing typed", "", false},
            {"only spaces", "   ", false},
            {"spaces around a name", "  Launch plan ", true},
        };
        for (const auto& test : cases) {
            std::vector<std::string> asked;
            int imports = 0;
            app::IntroductionProjectNameSheet sheet(
                ProjectSheetIntent::complete,
                {[&](const std::string& name) -> std::optional<ProjectID> {
                     asked.push_back(name);
                     return std::nullopt;
                 },
                 [] { return std::optional<std::string>("Project name cannot be empty."); }, [&] { ++imports; }});
            sheet.show();
            QTest::keyClicks(sheet.nameField(), test.typed);
            QVERIFY2(sheet.createButton()->isEnabled() == test.createEnabled, test.name);
            // Return runs Submit whatever the button shows: the name goes as typed, and a
            // refusal leaves the sheet open with the store's sentence.
            QTest::keyClick(sheet.nameField(), Qt::Key_Return);
            QCOMPARE(asked, std::vector<std::string>{test.typed.toStdString()});
            QVERIFY2(sheet.isVisible(), test.name);
            QCOMPARE(sheet.errorLine()->text(), QString("Project name cannot be empty."));
            QCOMPARE(sheet.nameField()->text(), test.typed);
            // Import asks nothing of the store.
            QTest::mouseClick(sheet.importButton(), Qt::LeftButton);
            QCOMPARE(imports, 1);
            QCOMPARE(asked.size(), std::size_t{1});
        }
    }

    void theHintCardOffersBackOrLeaveAndAMainButtonOnlyWithAnAction() {
        struct Case {
            const char* name;
            bool primaryTitle;
            bool primaryAction;
            bool backAction;
        };
        const std::vector<Case> cases = {
            {"title and action, back", true, true, true},
            {"title without an action", true, false, false},
            {"action without a title", false, true, false},
        };
        for (const auto& test : cases) {
            IntroductionCoachStep step;
            step.heading = "Make the next step yours";
            step.detail = "Create the task you will own.";
            if (test.primaryTitle) step.primaryTitle = "Continue";
            if (test.primaryAction) step.primaryAction = IntroductionCoachAction::advance();
            if (test.backAction) step.backAction = IntroductionCoachAction::back();
            std::vector<std::string> pressed;
            QWidget window;
            window.resize(500, 400);
            auto* card = new app::IntroductionCoachHintCard(
                step,
                {[&] { pressed.push_back("primary"); }, [&] { pressed.push_back("back"); },
                 [&] { pressed.push_back("skip"); }, [&] { pressed.push_back("dismiss"); }},
                &window);
            window.show();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            const bool hasPrimary = test.primaryTitle && test.primaryAction;
            QVERIFY2((card->primaryButton() != nullptr) == hasPrimary, test.name);
            card->setFocus();
            QTest::keyClick(card, Qt::Key_Return);
            QCOMPARE(pressed, hasPrimary ? std::vector<std::string>{"primary"} : std::vector<std::string>{});
            pressed.clear();
            QCOMPARE(card->secondaryButton()->text(), QString(test.backAction ? "Back" : "Leave the tour"));
            QTest::mouseClick(card->secondaryButton(), Qt::LeftButton);
            QTest::mouseClick(card->closeButton(), Qt::LeftButton);
            QCOMPARE(pressed, (std::vector<std::string>{test.backAction ? "back" : "skip", "dismiss"}));
        }
    }
};

}  // namespace introduction_tour_tests

using introduction_tour_tests::IntroductionTourTests;
QTEST_MAIN(IntroductionTourTests)
#include "IntroductionTourTests.moc"
