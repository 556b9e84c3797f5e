// The project switcher in a window without an account.
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include "app/kit/DovedeField.hpp"
#include "app/screens/switcher/NewProjectTileView.hpp"
#include "app/screens/switcher/ProjectSwitcherView.hpp"
#include "app/support/SampleMainWindow.hpp"
#include "core/stores/WorkspaceStore.hpp"

using namespace dovede;
using app::ProjectSwitcherView;

namespace project_switcher_signed_out_tests {

// Runs one continuous scenario with simulated keys and clicks: an empty row, a refused demo
// project, then closing by Escape. Each stage starts from the state the one before left, so the
// steps can't be reordered. The constant is in virtual seconds, passed to the scheduler to let the
// overlay's entry play.
constexpr double presentation = 0.2;

// A window without an account: the catalog holds nothing that can be opened, and the demo
// project needs a signed-in account.
class ProjectSwitcherSignedOutTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withNothingToOpenOnlyTheTileShowsAndTheDemoIsRefused() {
        app_test_support::SampleMainWindow sample;
        sample.open(QSize(1280, 820));
        sample.window->action(MenuCommand::switchProject)->trigger();
        sample.scheduler.advance(presentation, sample.queue);
        sample.settle();
        ProjectSwitcherView* switcher = sample.window->projectSwitcher();
        QVERIFY(switcher != nullptr);
        QVERIFY(switcher->cards().empty());
        QVERIFY(switcher->newProjectTile()->isVisible());
        QCOMPARE(switcher->effectiveSelection(), std::nullopt);
        // Taken before the keys, so the later comparison holds whichever project the sample starts
        // with.
        const ProjectID open = sample.store->activeProjectID();
        // The checks follow the whole loop and cover the overlay and the active project, not
        // whether Return opened the form.
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Return}) {
            QTest::keyClick(switcher, key);
            sample.settle();
        }
        QVERIFY(sample.window->showingProjectSwitcher());
        QCOMPARE(sample.store->activeProjectID(), open);

        QTest::mouseClick(switcher->newProjectTile(), Qt::LeftButton);
        sample.settle();
        auto* field = switcher->findChild<app::DovedeField*>("projectSwitcherName");
        // Typed before the tick is set, because ticking the demo hides the name field.
        QTest::keyClicks(field, "Kept");
        auto* demo = switcher->findChild<QCheckBox*>("projectSwitcherDemo");
        demo->setChecked(true);
        QTest::mouseClick(switcher->findChild<QPushButton*>("projectSwitcherCreate"), Qt::LeftButton);
        sample.settle();
        QVERIFY(sample.window->showingProjectSwitcher());
        QVERIFY(switcher->isCreatingProject());
        QVERIFY(demo->isChecked());
        QCOMPARE(field->text(), QString("Kept"));
        // Shows that Create was really attempted: the four checks above would also pass if the
        // click had done nothing.
        QVERIFY(sample.store->lastError().has_value());

        // Escape from the form, then from the overlay.
        QTest::keyClick(demo, Qt::Key_Escape);
        sample.settle();
        QVERIFY(!switcher->isCreatingProject());
        QTest::keyClick(switcher, Qt::Key_Escape);
        sample.settle();
        // Needs no clock advance: the window stops reporting the switcher as soon as it starts to
        // leave, before its fade ends.
        QVERIFY(!sample.window->showingProjectSwitcher());
    }
};

}  // namespace project_switcher_signed_out_tests

using project_switcher_signed_out_tests::ProjectSwitcherSignedOutTests;

QTEST_MAIN(ProjectSwitcherSignedOutTests)
#include "ProjectSwitcherSignedOutTests.moc"
