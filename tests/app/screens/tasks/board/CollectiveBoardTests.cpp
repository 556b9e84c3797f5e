/*
 * Checks what a task board shows and does for tasks held by the viewer, by a teammate or by
 * nobody, on collective, personal and local boards. A fixture builds a store, feeds it the holders
 * and puts a board view over it; the tests then read the cards, press their buttons or change the
 * store. What a click sends is read from the recorded shared writes, after the queue has been run
 * until idle. Layout tests show the widget and deliver the pending layout events before they
 * measure anything. Refusals are followed from the store's last error to the notice on the tasks
 * screen.
 */
#include <QHelpEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QtTest>

#include "app/kit/CollectiveCapsule.hpp"
#include "app/screens/tasks/TasksScreen.hpp"
#include "app/screens/tasks/board/BoardColumnHeader.hpp"
#include "app/screens/tasks/board/TaskBoardView.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/screens/headsup/HeadsUpBlockerInspector.hpp"
#include "app/shell/ScreenStores.hpp"
#include "app/kit/Theme.hpp"
#include "support/SharedStoreFixture.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

using namespace dovede;
using namespace dovede::testing;

namespace collective_board_tests {

// These ids must match the strings used in tasks() and in the holders lists, since cards, holders
// and checks are joined by them alone.
const WorkItemID open("work.open");
const WorkItemID mine("work.mine");
const WorkItemID theirs("work.theirs");

// Each task concerns the viewer, so that a personal board shows it too.
WorkspaceSnapshot tasks() {
    const std::vector<PersonID> viewer{PersonID("person.viewer")};
    // All three start in Backlog, so the layout checks on that lane meet every card, and a refused
    // move shows as a status that is still backlog.
    return SnapshotBuilder{}
        .with(item("work.open", WorkStatus::backlog, 0, viewer))
        .with(item("work.mine", WorkStatus::backlog, 0, viewer))
        .with(item("work.theirs", WorkStatus::backlog, 0, viewer))
        .build();
}

// A board over a shared project: who holds what is known for the three tasks of a
// collective board; the viewer holds "work.mine", a teammate "work.theirs".
struct SharedBoard {
    // The order of the members matters: shared is built from harness, and the board from shared's
    // store. They are destroyed in reverse, so the board view goes before the store it reads.
    StoreHarness harness;
    SharedStore shared;
    std::unique_ptr<app::TaskBoardView> board;

    explicit SharedBoard(ProjectBoardMode mode, bool signedIn = true) : shared(harness, tasks(), mode, signedIn) {
        // The holders are set before the board is built, so its cards carry the right chip and
        // action from the start and no test has to refresh first.
        shared.holders({{"work.open", std::nullopt}, {"work.mine", viewerUser}, {"work.theirs", teammateUser}});
        board = std::make_unique<app::TaskBoardView>(app::ScreenStores::taskBoard(*shared.store));
        board->resize(1000, 700);
    }
    WorkspaceStore& store() { return *shared.store; }
    app::TaskCardView* card(const WorkItemID& id) const { return board->card(id); }
};


// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. Each test builds its own store and board, so nothing
// carries over and their order does not matter.
class CollectiveBoardTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void thePillCountsWhatIsAvailableOnlyOnACollectiveBoard() {
        SharedBoard collective(ProjectBoardMode::collective);
        auto* pill = collective.board->availablePill();
        // isHidden() is asked because this board is never shown: isVisible() would be false for
        // every child, whether or not the board had hidden it.
        QVERIFY(!pill->isHidden());
        // Of the three tasks only work.open has no holder, so the count is 1. The accessible name
        // adds the noun that the short text leaves out.
        QCOMPARE(pill->text(), QString("1 available"));
        QCOMPARE(pill->accessibleName(), QString("1 available task"));

        // The same tasks and holders are used again, so the mode alone accounts for the missing
        // pill.
        SharedBoard personal(ProjectBoardMode::personal);
        QVERIFY(personal.board->availablePill()->isHidden());
    }

    void theLanesMakeRoomForThePill() {
        SharedBoard harness(ProjectBoardMode::collective);
        auto& board = *harness.board;
        board.resize(1000, 760);
        board.show();
        // Delivers the layout requests that show() and resize() left in the queue, so the
        // positions below are final without running the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(!board.availablePill()->isHidden());
        for (const char* lane : {"boardLane.backlog", "boardLane.inProgress", "boardLane.done"}) {
            auto* panel = board.findChild<QWidget*>(lane);
            QVERIFY2(panel != nullptr, lane);
            // The point at y = height lies just past the panel's last row, so this is its lower
            // edge in board coordinates. With the board 760 high, the edge may be at 748 at most,
            // which leaves 12 pixels free below the lane.
            const int bottom = panel->mapTo(&board, QPoint(0, panel->height())).y();
            QVERIFY2(bottom <= board.height() - 12, lane);
            // QRect::bottom() is the last row inside the rectangle, top + height - 1. A pill at y
            // 10 with height 20 has bottom 29, so a lane starting at 30 passes and one starting at
            // 20 fails.
            QVERIFY2(panel->mapTo(&board, QPoint(0, 0)).y() >= board.availablePill()->geometry().bottom(), lane);
        }
    }

    // An empty action means that the card offers no button. The column names and types must agree
    // with the QFETCH lines in the test, which look them up by name.
    void cardsSayWhoHoldsTheTaskAndOfferTheOneAction_data() {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("teammateLook");
        QTest::newRow("available") << "work.open" << "Take task" << false;
        QTest::newRow("the viewer's") << "work.mine" << "Release" << false;
        QTest::newRow("a teammate's") << "work.theirs" << "" << true;
    }

    void cardsSayWhoHoldsTheTaskAndOfferTheOneAction() {
        QFETCH(QString, task);
        QFETCH(QString, action);
        QFETCH(bool, teammateLook);
        SharedBoard harness(ProjectBoardMode::collective);
        auto* card = harness.card(WorkItemID(task.toStdString()));
        QVERIFY(card != nullptr);
        QVERIFY(card->collective().has_value());
        // The chip is compared with the card's own collective value, so this checks that the two
        // agree and does not fix the wording here.
        QCOMPARE(card->collectiveChip()->text(), QString::fromStdString(card->collective()->label));
        QCOMPARE(card->collectiveChip()->accessibleName(), card->collectiveChip()->text());
        auto* button = card->collectiveActionButton();
        // Checks both directions at once: a row with an action needs a button that is not hidden,
        // and the teammate's row needs a hidden one. The text is compared only where there is an
        // action.
        QCOMPARE(!button->isHidden(), !action.isEmpty());
        if (!action.isEmpty()) QCOMPARE(button->text(), action);
        QCOMPARE(card->look().striped, teammateLook);
        // An available task reads positive; one somebody holds reads in the accent.
        const QColor expectedChip =
            action == "Take task" ? app::Theme::color(DovedeColor::positive) : app::Theme::accent();
        QCOMPARE(card->collectiveChip()->textColor(), expectedChip);
    }

    // In the narrowest lanes the chip and the action no longer fit side by side: the
    // action takes a row of its own, and the card grows to hold it, so neither is cut.
    void atTheLeastLaneWidthTheChipAndActionShowWhole_data() {
        QTest::addColumn<int>("boardWidth");
        QTest::newRow("narrow lanes") << 660;
        QTest::newRow("full lanes") << 1000;
    }
    void atTheLeastLaneWidthTheChipAndActionShowWhole() {
        QFETCH(int, boardWidth);
        SharedBoard harness(ProjectBoardMode::collective);
        auto& board = *harness.board;
        board.resize(boardWidth, 760);
        board.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The teammate's card is left out because it offers no action, so there is no pair to fit
        // into the row.
        for (const WorkItemID& id : {open, mine}) {
            auto* card = harness.card(id);
            QVERIFY(card != nullptr);
            auto* chip = card->collectiveChip();
            auto* action = card->collectiveActionButton();
            QVERIFY(chip->isVisible() && action->isVisible());
            // geometry() is relative to a widget's parent, so testing both capsules against this
            // rectangle relies on the chip and the action having the same parent.
            const QRect row = chip->parentWidget()->rect();
            for (const auto* capsule : {chip, action}) {
                // Equality with the size hint rules out a squeezed capsule as well as a stretched
                // one.
                QCOMPARE(capsule->size(), capsule->sizeHint());
                QVERIFY2(row.contains(capsule->geometry()), qPrintable(capsule->text()));
            }
            QVERIFY(!chip->geometry().intersects(action->geometry()));
            // The height a card needs depends on its width, since the action may wrap to a second
            // row. A card that kept its one-row height would fail here.
            QVERIFY(card->height() >= card->heightForWidth(card->width()));
            // The row is moved into card coordinates and held against contentsRect(), so it must
            // also stay clear of the card's margins.
            const QRect inCard(chip->parentWidget()->mapTo(card, QPoint(0, 0)), chip->parentWidget()->size());
            QVERIFY(card->contentsRect().contains(inCard));
        }
    }

    // Two members named alike are told apart by their addresses, and an address can be
    // long: the teammate's chip is cut within itself (its whole text in its tooltip), and
    // no card grows past its lane, so "Take task", "Release" and the lane's "+ Task" stay
    // whole and in view.
    void aLongToldApartNameIsCutWithinItsChipAndNothingLeavesTheLane_data() {
        QTest::addColumn<int>("boardWidth");
        QTest::newRow("narrow lanes") << 660;
        QTest::newRow("full lanes") << 1000;
    }
    void aLongToldApartNameIsCutWithinItsChipAndNothingLeavesTheLane() {
        QFETCH(int, boardWidth);
        SharedBoard harness(ProjectBoardMode::collective);
        // This is a copy: the edits below reach the store only through setSharedWorkspaces().
        auto workspaces = harness.store().sharedWorkspaces();
        for (auto& member : workspaces.front().members) {
            // Every member gets the same name, so the name alone cannot tell the holder and the
            // address has to appear. Only the teammate's address is made long.
            member.displayName = "Ann Rivera";
            if (member.userID == teammateUser) member.email = "bob.stone.quality.assurance.lead@example.com";
        }
        harness.store().setSharedWorkspaces(workspaces);
        auto& board = *harness.board;
        board.resize(boardWidth, 760);
        board.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The layout pass can post further events of its own; these are run too, so that the
        // visible regions read below are up to date.
        QCoreApplication::processEvents();

        auto* lane = board.findChild<QWidget*>("boardLane.backlog");
        QVERIFY(lane != nullptr);
        const auto inLane = [&](const QWidget* widget) {
            return QRect(widget->mapTo(lane, QPoint(0, 0)), widget->size());
        };
        // visibleRegion() leaves out what ancestors clip, such as the part of a widget scrolled
        // out of a viewport. Its bounding rectangle equals rect() only when the widget reaches
        // into view on all four sides.
        const auto wholeInView = [](const QWidget* widget) {
            return widget->isVisible() && widget->visibleRegion().boundingRect() == widget->rect();
        };
        auto* told = harness.card(theirs)->collectiveChip();
        // The accessible name must hold the full address even when the painted text is cut.
        QVERIFY2(told->accessibleName().contains("bob.stone.quality.assurance.lead@example.com"),
                 qPrintable(told->accessibleName()));
        for (const WorkItemID& id : {open, mine, theirs}) {
            auto* card = harness.card(id);
            QVERIFY(card != nullptr);
            QVERIFY2(lane->rect().contains(inLane(card)), id.rawValue.c_str());
            const QRect chipInCard(card->collectiveChip()->mapTo(card, QPoint(0, 0)), card->collectiveChip()->size());
            QVERIFY2(card->contentsRect().contains(chipInCard), id.rawValue.c_str());
            QVERIFY2(wholeInView(card->collectiveChip()), id.rawValue.c_str());
        }
        // Whether the text is cut depends on the lane width and the font, so a chip that fits is
        // accepted too. The tooltip is required only when something is missing from view.
        if (told->isElided()) {
            QVERIFY(told->width() < told->sizeHint().width());
            // The event goes to the card, not to the chip, with the chip's centre given in card
            // coordinates. The card's own toolTip() is what must hold the address afterwards.
            QHelpEvent help(QEvent::ToolTip, told->mapTo(harness.card(theirs), told->rect().center()), QPoint());
            QCoreApplication::sendEvent(harness.card(theirs), &help);
            QVERIFY(harness.card(theirs)->toolTip().contains("bob.stone.quality.assurance.lead@example.com"));
        }
        for (const WorkItemID& id : {open, mine}) {
            auto* action = harness.card(id)->collectiveActionButton();
            // Unlike the teammate's chip, an action may not give up any width: it has to keep
            // exactly its size hint, even beside long names in the same lane.
            QCOMPARE(action->size(), action->sizeHint());
            QVERIFY2(wholeInView(action), qPrintable(action->text()));
            QVERIFY2(lane->rect().contains(inLane(action)), qPrintable(action->text()));
        }
        auto* create = board.findChild<QWidget*>("createTaskButton.backlog");
        QVERIFY(create != nullptr);
        // This button may be wider than its hint but not narrower, so the check is a lower bound
        // and not an equality.
        QVERIFY(create->width() >= create->sizeHint().width());
        QVERIFY(wholeInView(create));
    }

    void takeAndReleaseGoToTheSharedWriteQueue() {
        SharedBoard harness(ProjectBoardMode::collective);
        harness.card(open)->collectiveActionButton()->click();
        harness.card(mine)->collectiveActionButton()->click();
        // The clicks only start the work; running the queue until idle brings the writes to the
        // recorder. They are expected in click order, the claim first and the release second.
        harness.harness.queue.runUntilIdle();
        QCOMPARE(harness.shared.sync->writes.size(), std::size_t{2});
        const auto* claim = harness.shared.sync->writes[0].command.getIf<WorkspaceCommand::ClaimWorkItem>();
        const auto* release = harness.shared.sync->writes[1].command.getIf<WorkspaceCommand::ReleaseWorkItem>();
        // getIf() gives null when the command is of another kind, so the pointer is tested before
        // the item id is read.
        QVERIFY(claim != nullptr && claim->itemID == open);
        QVERIFY(release != nullptr && release->itemID == mine);
    }

    void aTakeTheBoardKnowsIsRefusedSendsNothing() {
        SharedBoard harness(ProjectBoardMode::collective);
        auto* take = harness.card(open)->collectiveActionButton();
        // Somebody took it meanwhile; the card still offers the take until it refreshes.
        harness.shared.holders({{"work.open", teammateUser}, {"work.mine", viewerUser}, {"work.theirs", teammateUser}});
        take->click();
        // The queue is run even though nothing should be in it: a write still waiting there would
        // otherwise be missed, and the empty list would prove nothing.
        harness.harness.queue.runUntilIdle();
        QVERIFY(harness.shared.sync->writes.empty());
        QCOMPARE(harness.store().lastError(), std::optional<std::string>("This task has just been taken."));
    }

    void signedOutTheButtonIsGreyedAndSaysWhy() {
        // The second argument builds the fixture signed out. The button must stay on the card,
        // disabled and faint, with the reason in its accessible description.
        SharedBoard harness(ProjectBoardMode::collective, false);
        auto* take = harness.card(open)->collectiveActionButton();
        QVERIFY(!take->isHidden());
        QVERIFY(!take->isEnabled());
        QCOMPARE(take->accessibleDescription(), QString("Shared workspace actions require a signed-in online session."));
        QCOMPARE(take->textColor(), app::Theme::inkFaint());
        take->click();
        harness.harness.queue.runUntilIdle();
        QVERIFY(harness.shared.sync->writes.empty());

        // The counterpart: signed in, the same button is enabled and its description is empty, so
        // the reason appears only when it applies.
        SharedBoard signedIn(ProjectBoardMode::collective);
        QVERIFY(signedIn.card(open)->collectiveActionButton()->isEnabled());
        QCOMPARE(signedIn.card(open)->collectiveActionButton()->accessibleDescription(), QString());
    }

    // The mode travels as an int and is cast back in the test, so the data table needs no metatype
    // for the enum.
    void theBlockerPreviewShowsTheCardAsTheBoardDoes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("task");
        QTest::addRow("collective, held by a teammate") << int(ProjectBoardMode::collective) << "work.theirs";
        QTest::addRow("collective, available") << int(ProjectBoardMode::collective) << "work.open";
        QTest::addRow("personal board") << int(ProjectBoardMode::personal) << "work.mine";
    }

    void theBlockerPreviewShowsTheCardAsTheBoardDoes() {
        QFETCH(int, mode);
        QFETCH(QString, task);
        SharedBoard harness(static_cast<ProjectBoardMode>(mode));
        const WorkItemID id(task.toStdString());
        // The pane reads the same store as the board, so any difference between the two cards
        // comes from how they are built and not from their data.
        app::HeadsUpBlockerInspector pane(app::ScreenStores::headsUp(harness.store()), id, Blocker{});
        auto* preview = pane.findChild<app::TaskCardView*>("headsUpTaskCardPreview");
        QVERIFY(preview != nullptr);
        auto* onBoard = harness.card(id);
        QVERIFY(onBoard != nullptr);
        QCOMPARE(preview->collective(), onBoard->collective());
        QCOMPARE(preview->look(), onBoard->look());
        // Without a collective value there is no chip or action to compare; the comparison above
        // has already shown that the board's card has none either.
        if (preview->collective()) {
            QCOMPARE(preview->collectiveChip()->text(), onBoard->collectiveChip()->text());
            QCOMPARE(preview->collectiveActionButton()->isHidden(), onBoard->collectiveActionButton()->isHidden());
        }
    }

    // A move the store refuses is said on the work surface it came from, until dismissed.
    void aRefusedMoveIsSaidAboveTheBoardUntilDismissed() {
        SharedBoard harness(ProjectBoardMode::collective);
        // A whole tasks screen is placed over the fixture's store, because the notice belongs to
        // the screen and not to the board view. The test calls refresh() after each change before
        // it looks at the notice.
        app::TasksScreen screen(app::ScreenStores::tasks(harness.store()), WorkspaceDisplayMode::board);
        screen.resize(1200, 760);
        screen.show();
        screen.refresh();
        QVERIFY(screen.notice()->isHidden());

        // A teammate holds this task, so the store must refuse the move: the notice gives the
        // reason and the status stays backlog.
        harness.store().editing().moveItem(theirs, WorkLane::done);
        screen.refresh();
        QVERIFY(!screen.notice()->isHidden());
        auto* text = screen.findChild<QLabel*>("workSurfaceNoticeText");
        QVERIFY(text != nullptr);
        QCOMPARE(text->text(), QString("This task is assigned to another member. Ask them or the project owner to "
                                       "release it first."));
        QCOMPARE(harness.store().snapshot().workItems.at(theirs).status, WorkStatus::backlog);

        auto* dismiss = screen.findChild<QPushButton*>("workSurfaceNoticeDismiss");
        QVERIFY(dismiss != nullptr);
        dismiss->click();
        // Dismissing clears the error in the store itself, so the next refresh has nothing left to
        // say and the notice stays hidden.
        QCOMPARE(harness.store().lastError(), std::nullopt);
        screen.refresh();
        QVERIFY(screen.notice()->isHidden());
    }

    void aLocalBoardShowsNoCollectiveBlock() {
        StoreHarness local;
        auto store = local.make(tasks());
        app::TaskBoardView board(app::ScreenStores::taskBoard(*store));
        QVERIFY(board.availablePill()->isHidden());
        for (const auto& id : {open, mine, theirs}) {
            auto* card = board.card(id);
            QVERIFY(card != nullptr);
            QVERIFY(!card->collective().has_value());
            // Both a card that never made a chip and one that keeps it hidden are accepted.
            QVERIFY(card->collectiveChip() == nullptr || card->collectiveChip()->isHidden());
        }
    }

    void aCardWithAnUnsentSharedEditIsMarkedUntilItIsSent() {
        SharedBoard harness(ProjectBoardMode::collective);
        auto* card = harness.card(open);
        QVERIFY(card->unsharedMark() == nullptr || card->unsharedMark()->isHidden());
        // Kept as the baseline: the hint must grow while the mark shows and return to exactly this
        // height afterwards.
        const int unmarkedHeight = card->sizeHint().height();

        std::unordered_map<WorkItemID, SharedEditDraft> edits;
        edits[open] = SharedEditDraft{.itemID = open, .projectID = harness.store().activeProjectID()};
        // The card pointer taken earlier is used again without a refresh, so the board has to
        // update this card in place. Replacing it would leave the test with a dangling pointer.
        harness.store().sharedBoard().setSharedEdits(edits);
        QVERIFY(card->unsharedMark() != nullptr && !card->unsharedMark()->isHidden());
        QCOMPARE(card->unsharedMark()->accessibleName(), QString("Not shared with your team yet"));
        QVERIFY(card->unsharedMark()->findChild<QLabel*>() != nullptr);
        QVERIFY(card->sizeHint().height() > unmarkedHeight);
        // The mark belongs to the edited card alone; a card that has had no unsent edit has not
        // even created one.
        QVERIFY(harness.card(mine)->unsharedMark() == nullptr);

        // An empty map replaces the whole set of edits, which stands for everything having been
        // sent. The mark is then hidden rather than deleted, so it can still be asked here.
        harness.store().sharedBoard().setSharedEdits({});
        QVERIFY(card->unsharedMark()->isHidden());
        QCOMPARE(card->sizeHint().height(), unmarkedHeight);
    }

    // "Take task" is a click on its card: the task is selected, and the card holds the
    // keyboard, so the move keys act on the card the inspector shows.
    void takingATaskSelectsAndFocusesItsCard() {
        SharedBoard harness(ProjectBoardMode::collective);
        harness.board->show();
        harness.board->activateWindow();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // test waits for activation before it sets or reads the focus.
        QVERIFY(QTest::qWaitForWindowActive(harness.board.get()));
        // Focus and selection both start on another card, so the checks at the end can pass only
        // if the click moved them.
        harness.card(mine)->setFocus(Qt::TabFocusReason);
        harness.store().selection().selectItem(mine);
        // A real mouse press and release is sent, because calling click() on the button would skip
        // the mouse events that can move the focus.
        QTest::mouseClick(harness.card(open)->collectiveActionButton(), Qt::LeftButton);
        harness.harness.queue.runUntilIdle();
        QCoreApplication::processEvents();
        QCOMPARE(harness.store().selection().selectedItemID(), std::optional(open));
        // The keyboard is on the card or its button, whose unused keys go to the card.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        QVERIFY(focus == harness.card(open) || harness.card(open)->isAncestorOf(focus));
    }

    // A refusal said above the board pushes the lanes down: the lane headers stay whole
    // before the banner, while it shows and after it goes, and the row of lanes never
    // scrolls up as a block.
    void aRefusalBannerKeepsTheLaneHeadersWhole() {
        SharedBoard harness(ProjectBoardMode::collective);
        app::TasksScreen screen(app::ScreenStores::tasks(harness.store()), WorkspaceDisplayMode::board);
        screen.resize(1200, 760);
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.refresh();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* board = screen.findChild<app::TaskBoardView*>();
        auto* lanes = screen.findChild<QScrollArea*>("boardLanes");
        QVERIFY(board != nullptr && lanes != nullptr);
        // Run at three moments, with the moment named in the failure text. A header may be cut by
        // clipping or pushed above the viewport by scrolling, so the scroll position, the visible
        // region and the top edge are each checked.
        const auto expectWhole = [&](const char* when) {
            QCOMPARE(lanes->verticalScrollBar()->value(), 0);
            for (const WorkLane lane : {WorkLane::backlog, WorkLane::inProgress, WorkLane::done}) {
                QWidget* header = board->columnHeader(lane);
                QVERIFY2(header->visibleRegion().boundingRect() == header->rect(),
                         qPrintable(QString("a lane header is cut ") + when));
                // In viewport coordinates 0 is the upper edge of what the scroll area shows, so a
                // negative y means that the header has run off the top.
                const QPoint top = header->mapTo(lanes->viewport(), QPoint(0, 0));
                QVERIFY2(top.y() >= 0, qPrintable(QString("a lane header runs above the board ") + when));
            }
        };
        expectWhole("before the banner");

        // The teammate's card, moved from the keyboard: refused, and said above the board.
        auto* card = board->card(theirs);
        QVERIFY(card != nullptr);
        card->setFocus(Qt::TabFocusReason);
        // The shortcut asks for the next lane to the right. The key goes to the card, so this
        // covers the keyboard path, where the other refusal test calls the store directly.
        QTest::keyClick(card, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        screen.refresh();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QVERIFY(!screen.notice()->isHidden());
        // The banner must take its own space: the board starts at or below the banner's last row
        // instead of lying under it.
        QVERIFY(board->geometry().top() >= screen.notice()->geometry().bottom());
        expectWhole("under the banner");

        screen.findChild<QPushButton*>("workSurfaceNoticeDismiss")->click();
        screen.refresh();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QVERIFY(screen.notice()->isHidden());
        expectWhole("after the banner went");
    }
};

}  // namespace collective_board_tests

using collective_board_tests::CollectiveBoardTests;

// Supplies main() and runs the slots of the class. The .moc include below is needed because a
// class with Q_OBJECT is defined in a .cpp file, and its generated code must be compiled together
// with it.
QTEST_MAIN(CollectiveBoardTests)
#include "CollectiveBoardTests.moc"
