/*
 * Checks the focus view, a list of the tasks in progress, against the store's projection of them.
 * Selecting, completing and moving tasks goes through the cards or the editing store, and the view
 * must follow at once while keeping the widgets of cards that remain. Each test builds its own
 * in-memory sample store, so changes made by one never reach another. Expected ids come from the
 * store and actual ids from the card widgets, which makes the order of the list part of what is
 * compared.
 */
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

#include "app/kit/MarkDoneButton.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/screens/tasks/focus/FocusListsView.hpp"
#include "app/kit/text/ElidedTextLabel.hpp"
#include "app/kit/EmptyStateView.hpp"
#include "app/kit/ShellCard.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

using namespace dovede;

namespace focus_lists_view_tests {

// The focus lists over the sample workspace, held in memory.
struct SampleFocusLists {
    // Members are destroyed from the bottom up: first the view, then the store it observes, then
    // the runtime parts the store was given.
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<app::FocusListsView> view;

    SampleFocusLists() {
        WorkspaceStore::Configuration configuration;
        configuration.snapshot = SampleWorkspaceFactory::makeSnapshot(SampleWorkspaceFactory::referenceNow);
        configuration.clock = [this] { return scheduler.now(); };
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor}, std::move(configuration));
        // Set before the view is built, so the view starts out with the store already in the mode
        // it belongs to.
        store->selection().setDisplayMode(WorkspaceDisplayMode::focusLists);
        view = std::make_unique<app::FocusListsView>(app::FocusListsStores{
            WorkspaceStoreNotifications(*store), store->board(), store->selection(), store->editing()});
        view->resize(800, 700);
    }

    // The ids of the in-progress group's cards, in display order.
    std::vector<WorkItemID> shownIDs() const {
        // Taken from the widgets themselves, so a wrong order or a leftover card shows up when
        // compared with projectedIDs.
        std::vector<WorkItemID> ids;
        for (auto* card : view->groupCards(WorkLane::inProgress)) ids.push_back(card->item().id);
        return ids;
    }
};

// Flattens the groups into one list. It can be compared with shownIDs because the projection has a
// single group, In Progress, or none when nothing is in progress.
std::vector<WorkItemID> projectedIDs(const WorkspaceStore& store) {
    std::vector<WorkItemID> ids;
    for (const auto& group : store.board().focusGroups()) {
        for (const auto& item : group.items) ids.push_back(item.id);
    }
    return ids;
}


class FocusListsViewTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheInProgressTasksInProjectionOrder() {
        SampleFocusLists harness;
        const auto groups = harness.store->board().focusGroups();
        QCOMPARE(groups.size(), std::size_t{1});
        QVERIFY(!groups.front().items.empty());
        // isHidden looks at the widget's own flag and not at its ancestors, so it gives an answer
        // although the view itself is never shown here.
        QVERIFY(harness.view->emptyState()->isHidden());
        QCOMPARE(harness.view->groupTitles(), std::vector<QString>{"In Progress"});
        QCOMPARE(harness.shownIDs(), projectedIDs(*harness.store));
        for (const auto& id : harness.shownIDs()) {
            const auto status = harness.store->snapshot().workItems.at(id).status;
            // Two statuses share this group: work under way and work that has just been unblocked.
            QVERIFY(status == WorkStatus::inMotion || status == WorkStatus::recentlyUnblocked);
            auto* card = harness.view->card(id);
            // Checked off from here, never dragged.
            QVERIFY(card->markDoneButton() != nullptr);
            QVERIFY(!card->canDrag());
        }
    }

    void clickingACardSelectsItAndKeepsTheWidget() {
        SampleFocusLists harness;
        const auto ids = harness.shownIDs();
        QVERIFY(!ids.empty());
        auto* card = harness.view->card(ids.back());
        // Clicks near the card's top left corner; with no point given, QTest would click the
        // centre.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(harness.store->selection().selectedItemID(), std::optional(ids.back()));
        // Selecting must restyle the existing widget. A rebuilt card would be a different object,
        // and a second click of a double-click could then miss the one that took the first.
        QCOMPARE(harness.view->card(ids.back()), card);
        for (const auto& id : ids) QCOMPARE(harness.view->card(id)->isSelected(), id == ids.back());

        // A double-click opens the task in the full editor.
        QTest::mouseDClick(harness.view->card(ids.front()), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(harness.store->selection().expandedTaskEditorRequest().has_value());
        QCOMPARE(harness.store->selection().expandedTaskEditorRequest()->itemID, ids.front());
    }

    void markingDoneCompletesTheTaskAndItLeaves() {
        SampleFocusLists harness;
        const auto ids = harness.shownIDs();
        QVERIFY(!ids.empty());
        const auto done = ids.front();
        // Follows a second card when the sample has one; with a single task in progress there is
        // no other widget to compare.
        auto* kept = ids.size() > 1 ? harness.view->card(ids[1]) : nullptr;
        harness.view->card(done)->markDoneButton()->click();
        QCOMPARE(harness.store->snapshot().workItems.at(done).status, WorkStatus::complete);
        // The view must forget the card at once, before any deferred deletion has run.
        QVERIFY(harness.view->card(done) == nullptr);
        QCOMPARE(harness.shownIDs(), projectedIDs(*harness.store));
        // The other cards are the same widgets, updated in place.
        if (kept != nullptr) QCOMPARE(harness.view->card(ids[1]), kept);
    }

    // The list scrolls when its cards are taller than the view, and shows no scroll bar
    // when every card fits.
    void showsAScrollBarOnlyWhenTheCardsDoNotFit_data() {
        // The width stays at 800 in both rows, so cards wrap alike and the height alone decides
        // whether the list scrolls.
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("every card fits") << 700 << false;
        QTest::newRow("cards taller than the view") << 240 << true;
    }

    void showsAScrollBarOnlyWhenTheCardsDoNotFit() {
        QFETCH(int, height);
        QFETCH(bool, scrolls);
        SampleFocusLists harness;
        harness.view->resize(800, height);
        harness.view->show();
        QCoreApplication::processEvents();
        auto* scroll = harness.view->findChild<QScrollArea*>("focusListsScroll");
        QVERIFY(scroll != nullptr);
        QCOMPARE(scroll->verticalScrollBar()->isVisible(), scrolls);
        // Visibility alone could come from a bar that is always on, so the test also asks whether
        // there is any range to scroll.
        QCOMPARE(scroll->verticalScrollBar()->maximum() > 0, scrolls);
    }

    void showsTheEmptyStateWhenNothingIsInProgress() {
        SampleFocusLists harness;
        // shownIDs returns a fresh vector that lives as long as the loop, so the view can drop
        // cards while the ids are being walked.
        for (const auto& id : harness.shownIDs()) harness.store->editing().moveItem(id, WorkLane::backlog);
        // Removed widgets may still be waiting for deletion; flushing them first means the checks
        // below see the view after its old cards are destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(harness.store->board().focusGroups().empty());
        QVERIFY(!harness.view->emptyState()->isHidden());
        QVERIFY(harness.view->groupTitles().empty());
        // Counts the cards directly, since empty group titles would not reveal a card left behind
        // without a group.
        QCOMPARE(harness.view->cardCount(), std::size_t{0});
        QCOMPARE(harness.view->emptyStateView()->title()->text(), QString("Nothing in progress"));
        QCOMPARE(harness.view->emptyStateView()->detail()->text(),
                 QString::fromUtf8("On the board, move today's tasks from Backlog into In Progress \u2014 they show up "
                                   "here ready to check off."));

        // Work started again brings the group back in place of the empty state.
        const auto backlog = harness.store->board().boardColumns().front().activeItems.front().id;
        harness.store->editing().moveItem(backlog, WorkLane::inProgress);
        QVERIFY(harness.view->emptyState()->isHidden());
        // The list was emptied above, so it must now hold exactly this one task and none of the
        // earlier ones.
        QCOMPARE(harness.shownIDs(), std::vector<WorkItemID>{backlog});
    }
};

}  // namespace focus_lists_view_tests

using focus_lists_view_tests::FocusListsViewTests;

QTEST_MAIN(FocusListsViewTests)
#include "FocusListsViewTests.moc"
