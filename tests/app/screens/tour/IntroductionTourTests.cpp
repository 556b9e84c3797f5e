// The "Start Here" tour walked through the real window, as a person walks it.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "app/kit/CoachTargetRegistry.hpp"
#include "app/screens/tasks/board/UnblockingConfirmationAlert.hpp"
#include "app/screens/tour/IntroductionCoachHintCard.hpp"
#include "app/screens/tour/IntroductionProjectNameSheet.hpp"
#include "app/screens/tour/IntroductionSpotlightOverlay.hpp"
#include "app/screens/tour/IntroductionTourHost.hpp"
#include "app/screens/tour/IntroductionWelcomeCard.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWindowContent.hpp"
#include "app/shell/MainWorkspaceView.hpp"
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

    explicit Session(testing::AccountStoreHarness& h) : harness(h) {
        store = harness.makeStore();
        harness.load(*store, email);
        quitDeferral = std::make_unique<QuitDeferral>(harness.scheduler);
        // Reduced motion: every change of the overlay is at once.
        app::MainWindow::Services services{*store, updates, *quitDeferral, [] {}};
        services.reduceMotion = true;
        window = std::make_unique<app::MainWindow>(std::move(services));
        window->resize(1280, 820);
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
    QWidget* marked(const IntroductionCoachTarget& target) const {
        return app::CoachTargetRegistry::shared().widget(target, window.get());
    }
    IntroductionJourneyStage stage() const { return store->introduction().introductionJourneyStage(); }
};

// From the welcome card to a project of one's own, on the real screens.
class IntroductionTourTests : public QObject {
    Q_OBJECT

private:
    // Walks from the welcome card to the task creator, with a title typed; leaves the
    // session with the user's own task created and linked.
    void walkToTheUserTask(Session& s) {
        QCOMPARE(s.stage(), IntroductionJourneyStage::needsUnblockingTask(story));
        QVERIFY(qobject_cast<app::IntroductionWelcomeCard*>(s.overlay()->card()) != nullptr);
        QCOMPARE(s.heading(), QString("See how Dovede moves work forward"));
        QVERIFY(!s.overlay()->spotlight());
        s.press(s.primary());  // Start the tour
        QCOMPARE(s.heading(), QString("The business card print run"));
        s.press(s.primary());  // Continue
        QCOMPARE(s.heading(), QString("See what Veze needs"));
        s.expectSpotlightOn(s.marked(IntroductionCoachTarget::headsUpNavigation()));
        s.press(s.primary());  // Open Varid Ez
        QCOMPARE(s.store->selection().selectedNavigation(), NavigationSection::headsUp);
        QCOMPARE(s.heading(), QString("Veze has requested a review"));
        s.expectSpotlightOn(s.marked(IntroductionCoachTarget::requestContext(story)));
        s.press(s.primary());  // Show me the next step
        QCOMPARE(s.heading(), QString("Make the next step yours"));
        QWidget* actions = s.marked(IntroductionCoachTarget::requestActions(story));
        s.expectSpotlightOn(actions);
        s.press(actions->findChild<QPushButton*>("headsUpCreateUnblockingTask"));

        // The task creator, its title first: no main button until there is a title.
        QVERIFY(s.store->selection().isCreatingTask());
        QCOMPARE(s.heading(), QString("Name the work you'll own"));
        QVERIFY(s.primary() == nullptr);
        auto* title = qobject_cast<QLineEdit*>(s.marked(IntroductionCoachTarget::taskCreatorTitleField()));
        s.expectSpotlightOn(title);
        title->setFocus();
        QTest::keyClicks(title, "Approve final business card details");
        s.settle();
        QCOMPARE(s.primary()->text(), QString("Next: assumptions & blockers"));
        // Return moves the tour on instead of creating the task.
        QTest::keyClick(title, Qt::Key_Return);
        s.settle();
        QCOMPARE(s.heading(), QString("Involve teammates when you need them"));
        QVERIFY(s.store->selection().isCreatingTask());
        s.expectSpotlightOn(s.marked(IntroductionCoachTarget::taskCreatorRelationships()));
        s.press(s.primary());  // Next: create your task
        QCOMPARE(s.heading(), QString("Add your task to the board"));
        QWidget* submit = s.marked(IntroductionCoachTarget::taskCreatorSubmitControl());
        s.expectSpotlightOn(submit);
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

            // The board: the lanes are lit; the task goes into Done as a drop puts it there.
            QCOMPARE(s.store->selection().selectedNavigation(), NavigationSection::work);
            QCOMPARE(s.heading(), QString("You made the next step concrete"));
            s.expectSpotlightOn(s.marked(IntroductionCoachTarget::boardLanes()));
            s.store->selection().dropItem(mine, WorkLane::done);
            s.settle();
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
        const auto& catalog = again.store->account().projectCatalog();
        QCOMPARE(catalog.activeProjectID, *created);
        QCOMPARE(catalog.project(*created)->name, std::string("Launch plan"));
        const auto* retired = catalog.project(introduction);
        QVERIFY(retired != nullptr && retired->isDeleted());
        QVERIFY(retired->isRestorable(harness.scheduler.now()));
        QVERIFY(again.tour()->overlay() == nullptr);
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
};

}  // namespace introduction_tour_tests

using introduction_tour_tests::IntroductionTourTests;
QTEST_MAIN(IntroductionTourTests)
#include "IntroductionTourTests.moc"
