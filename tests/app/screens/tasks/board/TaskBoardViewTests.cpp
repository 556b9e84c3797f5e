/*
 * Checks the board view against the store behind it: lane geometry, card contents, drops between
 * lanes, persistence and the clearing of Done. Drops go straight to a lane's handler as plain-text
 * task ids; the store takes the change and the board updates its existing card widgets, which the
 * tests then look up by id. Most tests use an in-memory sample store, while the event log test
 * opens several stores in turn over one temporary folder. Time comes from a virtual scheduler, so
 * timed sequences move on when a test advances it. Geometry is measured after the board is shown
 * and its pending layout events have run.
 */
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "app/screens/tasks/board/BoardColumnHeader.hpp"
#include "app/screens/tasks/board/BoardColumnItemsView.hpp"
#include "app/screens/tasks/board/ColumnCreateTaskButton.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/shell/ScreenStores.hpp"
#include "app/kit/TaskCardView.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/stores/board/ClearSequenceRunner.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/WorkspaceStoreApplication.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/WorkspaceStoreApplicationOptions.hpp"

using namespace dovede;

namespace task_board_view_tests {

// The lanes that the helpers and layout tests walk. A lane missing here would make laneShowing
// report its cards as shown nowhere.
constexpr std::array lanes{WorkLane::backlog, WorkLane::inProgress, WorkLane::done};

// Kept apart from the store so it can serve in two ways: as a base class, which is built before
// and destroyed after the derived members, and on its own beneath several stores opened one after
// another.
struct Runtime {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;

    // The store works through these very members, which is why advancing the scheduler from a test
    // drives the store's and board's timed work. This object must therefore outlive any store made
    // from it.
    WorkspaceStore::Runtime runtime() { return WorkspaceStore::Runtime{queue, scheduler, executor}; }
};

// The board over the sample workspace, held in memory.
struct SampleBoard : Runtime {
    // Declared before the board so that the board, which reads from the store, is destroyed first.
    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<app::TaskBoardView> board;

    SampleBoard() {
        WorkspaceStore::Configuration configuration;
        configuration.snapshot = SampleWorkspaceFactory::makeSnapshot(SampleWorkspaceFactory::referenceNow);
        // Uses the same virtual time as the scheduler, so timestamps and delays agree and nothing
        // depends on the real clock.
        configuration.clock = [this] { return scheduler.now(); };
        store = std::make_unique<WorkspaceStore>(runtime(), std::move(configuration));
        board = std::make_unique<app::TaskBoardView>(app::ScreenStores::taskBoard(*store));
        board->resize(1000, 700);
    }
};

// Returns a pointer because QMimeData is a QObject and cannot be copied. The bytes are set raw,
// not through setText, so a test can pass text that is not valid UTF-8.
std::unique_ptr<QMimeData> textDrop(const QByteArray& bytes) {
    auto mime = std::make_unique<QMimeData>();
    mime->setData("text/plain", bytes);
    return mime;
}

// A dragged card is represented by its task's raw id as plain text, with no format of its own.
// That is why the lanes must also cope with arbitrary text from elsewhere.
std::unique_ptr<QMimeData> cardDrop(const WorkItemID& itemID) {
    return textDrop(QByteArray::fromStdString(itemID.rawValue));
}

// The lane whose card list holds the card's widget, if any.
std::optional<WorkLane> laneShowing(const app::TaskBoardView& board, const WorkItemID& itemID) {
    auto* card = board.card(itemID);
    if (card == nullptr) return std::nullopt;
    for (auto lane : lanes) {
        // Judged by the widget tree and not by the store's data, so a card left under its old lane
        // after a move is noticed.
        if (board.columnItems(lane)->isAncestorOf(card)) return lane;
    }
    // The card has a widget, but under none of the lanes; callers get the same answer as for a
    // card with no widget.
    return std::nullopt;
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a search in
// the result then fails the test instead of throwing.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}


class TaskBoardViewTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A lane's Blocked group follows its cards without an empty band above it; a lane with
    // nothing blocked keeps its large drop target.
    void theBlockedGroupFollowsTheLanesCards() {
        SampleBoard harness;
        harness.board->show();
        // Showing the board posts layout requests; they are run here so that the positions
        // measured below are final.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (auto lane : lanes) {
            const auto columns = harness.store->board().boardColumns();
            // Copies the column, and expects one for each lane in the array, since the search
            // result is dereferenced directly.
            const auto column = *std::find_if(columns.begin(), columns.end(), [&](const auto& c) { return c.id == lane; });
            auto* items = harness.board->columnItems(lane);
            auto* group = items->findChild<QWidget*>("blockedGroup");
            auto* active = items->findChild<QWidget*>("activeCards");
            QVERIFY(group != nullptr && active != nullptr);
            // With no Blocked group there is no gap to measure, so the height of the active list
            // is the one thing checked for this lane.
            if (!group->isVisible()) {
                QVERIFY(active->height() >= 178);
                continue;
            }
            // Stays 0 when the lane has no active cards, in which case the group must start within
            // 40 pixels of the top of the list.
            int lastActiveBottom = 0;
            for (const auto& item : column.items()) {
                auto* card = harness.board->card(item.id);
                // The column's items include blocked ones. Their cards lie inside the group, and
                // counting them would put the lowest bottom edge beneath the group's top and hide
                // a real gap.
                if (card == nullptr || !active->isAncestorOf(card)) continue;
                // Mapped into the list's coordinates, the same as groupTop, because the card and
                // the group have different parents. With a last card ending at 300, a group
                // starting at 330 passes with a gap of 30, and one starting at 350 fails with 50.
                lastActiveBottom = std::max(lastActiveBottom, card->mapTo(items, QPoint(0, card->height())).y());
            }
            const int groupTop = group->mapTo(items, QPoint(0, 0)).y();
            QVERIFY2(groupTop - lastActiveBottom <= 40, qPrintable(QString("%1 then %2").arg(lastActiveBottom).arg(groupTop)));
        }
    }

    // A lane shows no scroll bar of its own while every card fits in it; one whose cards
    // are taller than the lane scrolls them.
    void aLaneShowsAScrollBarOnlyWhenItsCardsDoNotFit_data() {
        // The second column speaks for the board as a whole: false means that no lane may scroll,
        // true that at least one must.
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("someLaneScrolls");
        QTest::newRow("every card fits") << 1400 << false;
        QTest::newRow("a short board") << 520 << true;
    }

    void aLaneShowsAScrollBarOnlyWhenItsCardsDoNotFit() {
        QFETCH(int, height);
        QFETCH(bool, someLaneScrolls);
        SampleBoard harness;
        harness.board->resize(1000, height);
        harness.board->show();
        // One pass may not settle the layout: a scroll bar that appears narrows its viewport,
        // which can rewrap titles and change card heights again.
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
        bool scrolled = false;
        for (auto lane : lanes) {
            // The scroll area is found by object name, which ends in the lane's raw value. The
            // length is passed along with the data, so the value need not be null-terminated.
            auto* area = harness.board->findChild<QScrollArea*>(
                "boardLaneScroll." + QString::fromUtf8(rawValue(lane).data(), static_cast<qsizetype>(rawValue(lane).size())));
            QVERIFY(area != nullptr);
            auto* items = harness.board->columnItems(lane);
            // Needs both signs: the cards' minimum height is within the viewport, and the bar has
            // no range to scroll. A list needing 600 pixels in a 450 pixel viewport does not fit,
            // so its bar must be visible.
            const bool fits = items->minimumSizeHint().height() <= area->viewport()->height() &&
                              area->verticalScrollBar()->maximum() == 0;
            QCOMPARE(area->verticalScrollBar()->isVisible(), !fits);
            // Checked inside the loop so that a failure names the lane; the sum after the loop
            // could not tell which one scrolled.
            if (!someLaneScrolls) QVERIFY2(fits, qPrintable(QString::number(static_cast<int>(lane))));
            scrolled = scrolled || !fits;
        }
        QCOMPARE(scrolled, someLaneScrolls);
    }

    void eachLaneShowsItsCardsWithTitlesAndCounts() {
        SampleBoard harness;
        const auto columns = harness.store->board().boardColumns();
        QCOMPARE(columns.size(), std::size_t{3});
        std::size_t total = 0;
        for (const auto& column : columns) {
            const auto* header = harness.board->columnHeader(column.id);
            QVERIFY(header != nullptr);
            QCOMPARE(header->titleLabel()->text().toStdString(), text::uppercased(column.title));
            QCOMPARE(header->countLabel()->text().toULongLong(), column.items().size());
            for (const auto& item : column.items()) {
                // Compares two independent sources, the lane in the store's projection and the
                // lane whose widget contains the card.
                QCOMPARE(laneShowing(*harness.board, item.id), std::optional(column.id));
                auto* card = harness.board->card(item.id);
                QCOMPARE(card->findChild<QLabel*>("taskCardTitle")->text().toStdString(), item.title.str());
                // Plain text keeps a title that looks like markup from being rendered as rich
                // text.
                QCOMPARE(card->findChild<QLabel*>("taskCardTitle")->textFormat(), Qt::PlainText);
                QCOMPARE(card->isSelected(), harness.store->selection().selectedItemID() == item.id);
            }
            // isVisibleTo asks whether the group would show if the board did. The board is never
            // shown in this test, so isVisible would be false even for a lane with blocked cards.
            QCOMPARE(harness.board->columnItems(column.id)->blockedGroup()->isVisibleTo(harness.board.get()),
                     !column.blockedItems.empty());
            total += column.items().size();
        }
        QVERIFY(total > 0);
        // The loop proves that each stored item has a card; equal totals prove that the board
        // holds no extra ones.
        QCOMPARE(harness.board->cardCount(), total);
        // Only Backlog and In Progress offer a create button.
        QVERIFY(harness.board->columnItems(WorkLane::backlog)->createButton() != nullptr);
        QVERIFY(harness.board->columnItems(WorkLane::inProgress)->createButton() != nullptr);
        QVERIFY(harness.board->columnItems(WorkLane::done)->createButton() == nullptr);
        QCOMPARE(harness.board->columnItems(WorkLane::inProgress)->createButton()->toolTip(),
                 QString("New In Progress Task"));
    }

    void aDropMovesTheTaskAndKeepsItsCard() {
        SampleBoard harness;
        const auto backlog = harness.store->board().boardColumns().front();
        QVERIFY(!backlog.items().empty());
        const WorkItemID moved = backlog.items().front().id;
        // Remembers which widget stood for which task before the drop. The old pointers are
        // compared later, never dereferenced.
        std::unordered_map<WorkItemID, app::TaskCardView*> before;
        for (const auto& column : harness.store->board().boardColumns()) {
            for (const auto& item : column.items()) before[item.id] = harness.board->card(item.id);
        }

        harness.board->columnItems(WorkLane::inProgress)->handleDrop(*cardDrop(moved));

        QVERIFY(!harness.store->lastError());
        // The drop names a lane but the task stores a status, so the lane has to be translated: In
        // Progress becomes inMotion.
        QCOMPARE(harness.store->snapshot().workItems.at(moved).status, WorkStatus::inMotion);
        // A move also selects the task that was dropped, unlike a drop on the delete zone, which
        // leaves the selection alone.
        QCOMPARE(harness.store->selection().selectedItemID(), std::optional(moved));
        QCOMPARE(laneShowing(*harness.board, moved), std::optional(WorkLane::inProgress));
        QVERIFY(harness.board->card(moved)->isSelected());
        // Every card keeps its widget, the moved one included: updated in place, not rebuilt.
        for (const auto& [itemID, widget] : before) {
            QCOMPARE(harness.board->card(itemID), widget);
        }

        // Dropping it on its own lane again changes nothing.
        const auto snapshot = harness.store->snapshot();
        // The whole snapshot is compared, so even a repeated status change that left the card in
        // place would show up if it altered any stored value.
        harness.board->columnItems(WorkLane::inProgress)->handleDrop(*cardDrop(moved));
        QCOMPARE(harness.store->snapshot(), snapshot);
    }

    void aDropOfForeignTextChangesNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("text from another program") << QByteArray("Buy milk");
        // Has the shape of a task id but matches no task, so it tests the lookup and not just the
        // form of the text.
        QTest::addRow("unknown identifier") << QByteArray("work.00000000-0000-0000-0000-000000000000");
        QTest::addRow("invalid UTF-8") << QByteArray("work.\xff\xfe");
        QTest::addRow("empty text") << QByteArray();
    }

    void aDropOfForeignTextChangesNothing() {
        QFETCH(QByteArray, bytes);
        SampleBoard harness;
        // Opens the creator first to give a refused drop something to disturb: a handler that
        // selected a task or closed the creator before validating the text would fail the checks
        // below.
        harness.store->selection().openTaskCreator(WorkLane::backlog);
        const auto columns = harness.store->board().boardColumns();
        const auto selected = harness.store->selection().selectedItemID();
        const auto snapshot = harness.store->snapshot();
        QVERIFY(harness.store->selection().isCreatingTask());

        harness.board->columnItems(WorkLane::done)->handleDrop(*textDrop(bytes));
        // Carries no text format at all, which is a different case from the row whose text is
        // present but empty.
        QMimeData noText;
        harness.board->columnItems(WorkLane::done)->handleDrop(noText);

        QCOMPARE(harness.store->snapshot(), snapshot);
        QCOMPARE(harness.store->board().boardColumns(), columns);
        QCOMPARE(harness.store->selection().selectedItemID(), selected);
        QVERIFY(harness.store->selection().isCreatingTask());
    }

    void aDroppedMoveReachesTheEventLogOnDisk() {
        // Declared first and so destroyed last: the folder is removed after the stores that work
        // in it are gone.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::filesystem::path dataFolder = std::filesystem::path(folder.path().toStdString()) / "Dovede";
        Runtime runtime;
        // Builds a store over the same folder and the same runtime at each call, which stands in
        // for quitting and starting the application again.
        const auto open = [&] {
            WorkspaceStore::ApplicationOptions options;
            options.liveRuntimePaths = [dataFolder]() -> std::expected<WorkspaceRuntimePaths, PlatformFileError> {
                return WorkspaceRuntimePaths(dataFolder);
            };
            // An aliasing shared_ptr with no owner: it points at the scheduler but will never
            // delete it. This works because runtime is declared before the store and so outlives
            // it.
            options.clock = std::shared_ptr<const WorkspaceClock>(std::shared_ptr<void>(), &runtime.scheduler);
            return makeApplicationWorkspaceStore(runtime.runtime(), std::move(options));
        };
        auto store = open();
        // A project of our own, in place of the introduction.
        auto catalog = servicesOf(*store).folder.projectRepository()->createProject("Launch", false, std::nullopt, true,
                                                                 servicesOf(*store).folder.projectCatalog());
        QVERIFY(catalog.has_value());
        // Closes the first store before opening the next. Assigning open() directly would build
        // the new store while the old one still had the folder in use.
        store.reset();
        store = open();
        QVERIFY(!store->lastError());

        WorkItemID moved;
        {
            // The board lives in an inner block so that it is gone before the store beneath it is
            // reset.
            app::TaskBoardView board(app::ScreenStores::taskBoard(*store));
            const auto before = store->snapshot().workItems.size();
            QVERIFY(store->editing().createWorkItem("Write the brief", "For the launch", WorkStatus::backlog, ""));
            QCOMPARE(store->snapshot().workItems.size(), before + 1);
            const auto backlog = store->board().boardColumns().front();
            // The new task's id is chosen by the store, so it is found by its title. The iterator
            // points into the local column copy, which is why the id is copied to the outer
            // variable before the block ends.
            const auto created = std::find_if(backlog.activeItems.begin(), backlog.activeItems.end(),
                                              [](const auto& item) { return item.title == "Write the brief"; });
            QVERIFY(created != backlog.activeItems.end());
            moved = created->id;
            QCOMPARE(laneShowing(board, moved), std::optional(WorkLane::backlog));
            board.columnItems(WorkLane::done)->handleDrop(*cardDrop(moved));
            QVERIFY(!store->lastError());
            QCOMPARE(laneShowing(board, moved), std::optional(WorkLane::done));
        }
        const auto logPath = servicesOf(*store).folder.projectRepository()->eventLogURL(store->activeProjectID());
        QVERIFY(logPath.has_value());
        // This shows that the log mentions the task; the status read after reopening is what shows
        // that the move itself was recorded.
        QVERIFY(fileText(*logPath).find(moved.rawValue) != std::string::npos);

        // A new store over the same folder replays the move from the file.
        store.reset();
        store = open();
        QCOMPARE(store->snapshot().workItems.at(moved).status, WorkStatus::complete);
    }

    void theDoneHeadersClearControlClearsTheLaneOnceThroughTheCelebration() {
        SampleBoard harness;
        auto& board = *harness.board;
        // A copy from before the clear, used at the end to go through the cards that stood in the
        // lane.
        const auto done = harness.store->board().boardColumns().back();
        QCOMPARE(done.id, WorkLane::done);
        QVERIFY(!done.items().empty());
        for (const WorkLane lane : {WorkLane::backlog, WorkLane::inProgress}) {
            QVERIFY(!board.columnHeader(lane)->offersClearControl());
        }
        auto* header = board.columnHeader(WorkLane::done);
        QVERIFY(header->offersClearControl());
        auto* control = header->clearButton();
        QCOMPARE(control->toolTip(), QString("Clear completed tasks"));
        QVERIFY(control->isEnabled());

        control->click();
        // The store has cleared at once; the board lets the copied cards go one by one.
        QVERIFY(board.clearRunner().isClearing());
        QVERIFY(!control->isEnabled());
        const auto liveDone = harness.store->board().boardColumns().back();
        // Asks for fewer tasks and not for none, so the test still holds if some completed tasks
        // are kept by the clear.
        QVERIFY(liveDone.items().size() < done.items().size());
        control->click();  // ignored while the sequence runs

        // Moves virtual time on by 1.30 and lets the queued work run, so the whole sequence
        // finishes without any real waiting.
        harness.scheduler.advance(1.30, harness.queue);
        QVERIFY(!board.clearRunner().isClearing());
        // Both endings are valid: the control is usable again if tasks remain in Done, or no
        // longer offered if there is nothing left to clear.
        QVERIFY(control->isEnabled() || !header->offersClearControl());
        const auto after = harness.store->board().boardColumns().back().items();
        // The same count as right after the first click, so neither the second click nor the end
        // of the sequence removed anything more.
        QCOMPARE(after.size(), liveDone.items().size());
        for (const auto& item : done.items()) {
            // A card must have a widget exactly when its task is still in the lane: cleared ones
            // have left the board, and kept ones were not swept out with them.
            const bool stillLive = std::any_of(after.begin(), after.end(),
                                               [&](const auto& entry) { return entry.id == item.id; });
            QCOMPARE(laneShowing(board, item.id).has_value(), stillLive);
        }
        QCOMPARE(header->countLabel()->text().toULongLong(), after.size());
    }
};

}  // namespace task_board_view_tests

using task_board_view_tests::TaskBoardViewTests;

QTEST_MAIN(TaskBoardViewTests)
#include "TaskBoardViewTests.moc"
