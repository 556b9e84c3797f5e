/*
 * Drives the projects section of Settings through the whole life of one stranded hand-back. A
 * draft addressed to a shared project the account no longer has is put into the store, a teardown
 * plan that removes nothing is applied, and the queue is drained; the section must then show one
 * notice whose text can be copied. Dismissing that notice has to empty the section and the store's
 * own list alike. The notice is looked for only after the queue has run idle.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "app/kit/notices/SharedEditHandBackBanner.hpp"
#include "app/kit/notices/SharedEditHandBackNoticeView.hpp"
#include "app/screens/projects/ProjectsSettingsSection.hpp"
#include "app/shell/ScreenStores.hpp"
#include "app/support/ProjectsPaneHarness.hpp"
#include "core/models/projects/WorkspaceTeardownPlan.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/sync/StrandedSharedWrites.hpp"

using namespace dovede;

namespace stranded_hand_backs_pane_tests {

// What was typed into a shared project that can no longer be opened: no project's banner
// shows it, so Settings › Projects does, with the person's text to copy, until dismissed.
class StrandedHandBacksPaneTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aHandBackOfAProjectThatCanNoLongerBeOpenedShowsWithItsTextToCopy() {
        app_test_support::ProjectsPaneHarness h;
        app::ProjectsSettingsSection section(app::ScreenStores::projects(*h.store));
        section.resize(1000, 700);
        // Showing comes first because isVisible is false for any child of a window that is not
        // shown, which would make the hidden check below pass for the wrong reason.
        section.show();
        QVERIFY(section.strandedHandBacks()->noticeViews().empty());
        QVERIFY(!section.findChild<QWidget*>("strandedHandBacks")->isVisible());

        // Typing owed to a project this account no longer has; the listing that follows
        // tears nothing down and settles it.
        const ProjectID gone("shared.00000000-0000-4000-8000-0000000000ff");
        SharedEditDraft draft{WorkItemID("work.a"), gone, SharedEditDraft::Text{}, std::nullopt, true};
        draft.text->type("Typed title", "Typed summary");
        h.store->sharedBoard().setSharedEdits({{draft.itemID, draft}});
        h.store->projects().applyTeardown(WorkspaceTeardownPlan::none());
        h.queue.runUntilIdle();

        const auto views = section.strandedHandBacks()->noticeViews();
        // The count is checked before front(), which is undefined on an empty list; QCOMPARE
        // leaves the test on a mismatch.
        QCOMPARE(views.size(), std::size_t{1});
        QVERIFY(section.findChild<QWidget*>("strandedHandBacks")->isVisible());
        auto* view = views.front();
        QCOMPARE(view->findChild<QLabel*>("handBackHeadline")->text(),
                 QString::fromUtf8(StrandedSharedWrites::goneSentence.data(),
                                   static_cast<int>(StrandedSharedWrites::goneSentence.size())));
        QCOMPARE(view->findChild<QLabel*>("handBackUserText")->text(), QString("Typed title\n\nTyped summary"));
        auto* copy = view->findChild<QPushButton*>("handBackCopyButton");
        QVERIFY(copy->isVisible());
        QCOMPARE(copy->text(), QString("Copy your text"));
        // Title and summary are joined by one blank line, and the clipboard gets exactly what the
        // label shows, without the headline.
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("Typed title\n\nTyped summary"));

        QTest::mouseClick(view->findChild<QPushButton*>("handBackDismissButton"), Qt::LeftButton);
        h.queue.runUntilIdle();
        QVERIFY(section.strandedHandBacks()->noticeViews().empty());
        QVERIFY(!section.findChild<QWidget*>("strandedHandBacks")->isVisible());
        QVERIFY(h.store->sharedBoard().sharedEditHandBacks().empty());
    }
};

}  // namespace stranded_hand_backs_pane_tests

using stranded_hand_backs_pane_tests::StrandedHandBacksPaneTests;

QTEST_MAIN(StrandedHandBacksPaneTests)
#include "StrandedHandBacksPaneTests.moc"
