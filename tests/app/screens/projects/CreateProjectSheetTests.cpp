/*
 * Drives the create-project sheet and the pane that opens it through real widgets, then checks
 * what the widgets and the store report. Some tests build the sheet directly on the harness's
 * stores. Those that concern the pane let it open the sheet and reach it through the harness's
 * create pointer. Store work started by a confirmed creation goes through the harness's queue, so
 * a test runs that queue before reading the outcome.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include "app/kit/DovedeField.hpp"
#include "app/kit/sheets/KitAlert.hpp"
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "app/screens/projects/CreateProjectSheet.hpp"
#include "app/screens/projects/ProjectsSettingsSection.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "app/support/ProjectsPaneHarness.hpp"
#include "core/stores/selection/SelectionStore.hpp"

using namespace dovede;

namespace create_project_sheet_tests {

// A store without an account or a server client: every shared creation is refused, which
// is what the sheet's failure states need.
using Harness = app_test_support::ProjectsPaneHarness;

}  // namespace create_project_sheet_tests

using namespace create_project_sheet_tests;

// Qt Test runs each private slot as a test of its own. Each one builds a fresh Harness before the
// sheet or pane, so the stores are destroyed after the widgets that use them.
class CreateProjectSheetTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theCreateButtonFollowsTheNameAndTheTaskSetup() {
        Harness h;
        app::CreateProjectSheet sheet(h.stores());
        // A child of a window that was never shown reports isVisible() as false, so without this
        // the checks for hidden widgets would pass whatever the sheet did.
        sheet.show();
        // No team to choose: no owner picker, the user alone owns the project.
        QVERIFY(!sheet.ownerPicker()->isVisible());
        QVERIFY(sheet.ownerRows().empty());
        QCOMPARE(sheet.dismissButton()->text(), QString("Cancel"));
        QCOMPARE(sheet.createButton()->text(), QString("Create Project"));
        QVERIFY(!sheet.agentsConfirmation());
        // Whitespace alone counts as no name: "  \n " must leave the button disabled just as ""
        // does, while " Launch " enables it despite its outer spaces.
        const struct {
            QString typed;
            bool enabled;
        } names[] = {{"", false}, {"  \n ", false}, {" Launch ", true}, {"L", true}};
        for (const auto& name : names) {
            sheet.nameField()->setText(name.typed);
            QCOMPARE(sheet.createButton()->isEnabled(), name.enabled);
        }
        // The last row left "L" in the field with the button enabled, so the field has to be
        // emptied before Return can be tried on a blank name.
        sheet.nameField()->clear();
        // Return in a blank field does nothing.
        QTest::keyClick(sheet.nameField(), Qt::Key_Return);
        QVERIFY(sheet.isVisible());
        QVERIFY(!sheet.errorLine()->isVisible());

        // The two cards exclude each other, and the button's title follows the choice in both
        // directions.
        QTest::mouseClick(sheet.boardModeCard(ProjectBoardMode::collective), Qt::LeftButton);
        QCOMPARE(sheet.createButton()->text(), QString("Create Collective Project"));
        QVERIFY(sheet.boardModeCard(ProjectBoardMode::collective)->isChecked());
        QVERIFY(!sheet.boardModeCard(ProjectBoardMode::personal)->isChecked());
        QTest::mouseClick(sheet.boardModeCard(ProjectBoardMode::personal), Qt::LeftButton);
        QCOMPARE(sheet.createButton()->text(), QString("Create Project"));
    }

    void withAgentsTheCreateAsksFirstAndCancellingCreatesNothing() {
        Harness h;
        app::CreateProjectSheet sheet(h.stores());
        sheet.show();
        // The name field is the kit's, and has the caret as the sheet opens.
        QVERIFY(qobject_cast<app::DovedeField*>(sheet.nameField()));
        QCOMPARE(sheet.focusWidget(), sheet.nameField());
        // The outer spaces and the newline are there so that the confirmation's title can show the
        // trimming.
        sheet.nameField()->setText("  Launch\n");
        sheet.agentsBox()->setChecked(true);
        // Both rounds use the same sheet, so the Return round also proves that cancelling the
        // first confirmation left the sheet ready for another attempt.
        for (const bool byReturn : {false, true}) {
            if (byReturn) {
                QTest::keyClick(sheet.nameField(), Qt::Key_Return);
            } else {
                sheet.createButton()->click();
            }
            app::KitAlert* confirmation = sheet.agentsConfirmation();
            QVERIFY(confirmation);
            // The title carries the trimmed name.
            QCOMPARE(confirmation->text(), QString::fromUtf8("Turn on agent reporting for \u201C\u2068Launch\u2069\u201D?"));
            QVERIFY(confirmation->findChild<QAbstractButton*>("createAndTurnOn"));
            // Agent reporting cannot be turned off later: a second Return creates nothing.
            QTest::keyClick(confirmation, Qt::Key_Return);
            QVERIFY(confirmation->isVisible());
            confirmation->cancelButton()->click();
            // The confirmation may go away only after a turn of the event loop. It must be gone
            // before the next round, or that round could find the old one and pass without a new
            // question.
            QTRY_VERIFY(!sheet.agentsConfirmation());
            // Work queued by mistake gets its chance to run here, otherwise the checks below would
            // pass too early.
            h.queue.runUntilIdle();
            // Nothing was asked of the store: no refusal came back.
            QVERIFY(!h.store->lastError());
            QVERIFY(!sheet.errorLine()->isVisible());
            QVERIFY(sheet.createButton()->isEnabled());
        }
    }

    void aRefusedCreationStaysInTheSheetAndLeavesThePaneQuiet() {
        for (const bool withAgents : {false, true}) {
            Harness h;
            app::ProjectsSettingsSection pane(h.stores());
            pane.show();
            pane.showCreateProject();
            app::CreateProjectSheet* sheet = h.create.data();
            QVERIFY(sheet);
            sheet->nameField()->setText("Launch");
            sheet->agentsBox()->setChecked(withAgents);
            // The harness refuses shared creations, so the collective mode is what leads to the
            // failure.
            QTest::mouseClick(sheet->boardModeCard(ProjectBoardMode::collective), Qt::LeftButton);
            sheet->createButton()->click();
            // With agents on, the first click only asks, and this second one starts the creation.
            if (withAgents) sheet->agentsConfirmation()->findChild<QAbstractButton*>("createAndTurnOn")->click();
            h.queue.runUntilIdle();
            // The pointer is compared first, so a sheet that has closed fails the check without
            // being dereferenced.
            QVERIFY(h.create == sheet && sheet->isVisible());
            QCOMPARE(sheet->errorLine()->text(), QString("Shared project creation requires local workspace storage."));
            QVERIFY(sheet->errorLine()->isVisible());
            // The sheet shows the sentence; the pane's error line does not repeat it.
            QVERIFY(!h.store->lastError());
            QVERIFY(!pane.errorLine()->isVisible());
            // Everything chosen stays, and the next attempt is possible.
            QCOMPARE(sheet->nameField()->text(), QString("Launch"));
            QVERIFY(sheet->boardModeCard(ProjectBoardMode::collective)->isChecked());
            QCOMPARE(sheet->agentsBox()->isChecked(), withAgents);
            QVERIFY(sheet->createButton()->isEnabled());
            QCOMPARE(sheet->createButton()->text(), QString("Create Collective Project"));
            QVERIFY(!sheet->createdWithoutReportingLine()->isVisible());
        }
    }

    void theDemoButtonReportsTheStoresRefusal() {
        Harness h;
        app::CreateProjectSheet sheet(h.stores());
        sheet.show();
        // The name field, owner and task setup play no part.
        sheet.demoButton()->click();
        QVERIFY(sheet.isVisible());
        // The queue is not run after the click, so this refusal must be on screen as soon as the
        // click returns.
        QCOMPARE(sheet.errorLine()->text(), QString("A signed-in account is required to create a demo project."));
        QVERIFY(!h.store->lastError());
    }

    void theHelpOpensAsAPopup() {
        Harness h;
        app::CreateProjectSheet sheet(h.stores());
        sheet.show();
        QCOMPARE(sheet.helpButton()->accessibleName(), QString("About task setup choices"));
        sheet.helpButton()->click();
        QVERIFY(sheet.helpPopup());
        QVERIFY(sheet.helpPopup()->isVisible());
        // testFlag needs all the bits of Qt::Popup, so a plain Qt::Window does not satisfy it.
        QVERIFY(sheet.helpPopup()->windowFlags().testFlag(Qt::Popup));
    }

    void thePaneOpensTheSheetFromThePlusAndTheEmptyState() {
        Harness h;
        app::ProjectsSettingsSection pane(h.stores());
        pane.resize(900, 600);
        pane.show();
        QVERIFY(pane.newProjectButton()->isEnabled());
        auto* empty = pane.detail()->findChild<QPushButton*>("emptyNewProject");
        QVERIFY(empty);
        QCOMPARE(empty->text(), QString::fromUtf8("New Project\u2026"));
        empty->click();
        QVERIFY(h.create);
        // The open sheet and the store's record of it must agree, here and again after dismissal.
        QVERIFY(h.store->selection().presentedSheet(SheetKind::createProject));
        // Asked again while open, the one sheet stays.
        app::CreateProjectSheet* first = h.create.data();
        pane.newProjectButton()->click();
        QCOMPARE(h.create.data(), first);
        first->nameField()->setText("Draft");
        first->dismissButton()->click();
        // The sheet may be destroyed only on a later turn of the event loop, so the check waits
        // for the pointer to clear.
        QTRY_VERIFY(!h.create);
        QVERIFY(!h.store->selection().presentedSheet(SheetKind::createProject));
        // A new showing starts afresh.
        pane.newProjectButton()->click();
        QVERIFY(h.create);
        // A reused sheet or a kept draft would still show "Draft" here.
        QCOMPARE(h.create->nameField()->text(), QString());
    }
};

QTEST_MAIN(CreateProjectSheetTests)
#include "CreateProjectSheetTests.moc"
