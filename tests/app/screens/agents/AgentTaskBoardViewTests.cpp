/*
 * Drives the agents' task board as real Qt widgets over a store filled from a fixture, with a
 * scripted server client and a clock that the tests advance by hand. Board replays the fixture's
 * events into a snapshot, opens it in a shared store, plugs in the client and builds the view
 * last. A test then acts on a widget or on the store, calls settle() to let queued work, timed
 * answers and Qt events run, and reads the widgets or the requests the client recorded. Server
 * answers must be scripted before the action that asks for them, and a busy state must be read
 * before settle(), which delivers the answer.
 */
#include <QAbstractButton>
#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <deque>
#include <functional>
#include <memory>

#include "app/kit/Theme.hpp"
#include "app/kit/text/WholeTextView.hpp"
#include "app/screens/agents/AgentControlRows.hpp"
#include "app/screens/agents/AgentControlStates.hpp"
#include "app/screens/agents/AgentDoneLaneTitle.hpp"
#include "app/screens/agents/AgentLaneTitle.hpp"
#include "app/screens/agents/AgentLaneView.hpp"
#include "app/screens/agents/AgentProviderFilter.hpp"
#include "app/screens/agents/AgentTaskBoardView.hpp"
#include "app/screens/agents/AgentTaskCardView.hpp"
#include "app/screens/agents/AgentTaskSheet.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/projections/board/BoardColumnPolicy.hpp"
#include "core/models/agents/tasks/AgentReopenRequest.hpp"
#include "core/models/agents/tasks/AgentStopRequest.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/projections/agents/AgentRelativeTime.hpp"
#include "core/support/text/ShownText.hpp"
#include "core/support/time/ZonedCalendar.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "support/AgentTaskFixture.hpp"
#include "support/FakeSharedWorkspaceAPIClient.hpp"
#include "support/SharedStoreFixture.hpp"

using namespace dovede;
using namespace dovede::testing;

namespace agent_task_board_view_tests {

using Read = std::expected<AgentTaskRevision, AgentOperationError>;
using Sent = std::expected<void, AgentOperationError>;

// The owner's operations answer from scripts; the rest is the shared fake's.
class AgentOperationsClient : public FakeSharedWorkspaceAPIClient {
public:
    // Answers to revision reads, taken from the front, one for each call. Once the script runs
    // out, a read is refused with status 500, so a test that expects an operation to get past its
    // read must queue an answer here.
    std::deque<Read> reads;
    // Answers to sent stops and reopens, shared by both kinds in the order they are sent. Unlike
    // reads, an empty script means success, so a test needs an entry here only to say the outcome
    // aloud or to make a send fail.
    std::deque<Sent> sends;
    // Stop requests in the order they were sent. Each is recorded at the call, before its answer
    // is due, so the count covers sends that later fail as well.
    std::vector<AgentStopRequest> stops;
    std::vector<AgentReopenRequest> reopens;
    // Where a sent operation waits a second for its answer.
    Scheduler* scheduler = nullptr;
    // Both pointers are dereferenced as soon as an answer starts its wait, so they must be set
    // before the first read or send. Board sets them in its constructor, before the view exists.
    MainQueue* queue = nullptr;

    AgentResult<AgentTaskRevision> readAgentTaskRevision(UUID, UUID, std::string, std::string) override {
        // The answer is copied out before the script is popped, because pop_front destroys the
        // element that front() refers to.
        Read next = reads.empty() ? Read(std::unexpected(AgentOperationError{AgentOperationRefusal{500, std::nullopt}}))
                                  : reads.front();
        if (!reads.empty()) reads.pop_front();
        return readLater(scheduler, queue, std::move(next));
    }
    AgentResult<void> sendAgentStop(AgentStopRequest request, UUID, UUID, std::string) override {
        stops.push_back(std::move(request));
        return nextSend();
    }
    AgentResult<void> sendAgentReopen(AgentReopenRequest request, UUID, UUID, std::string) override {
        reopens.push_back(std::move(request));
        return nextSend();
    }

private:
    // A static coroutine that takes its arguments by value: the scheduler and queue pointers and
    // the answer are copied into the coroutine's frame. The wait therefore does not touch the
    // client or its scripts, which may change, or be gone, by the time the second has passed.
    static AgentResult<AgentTaskRevision> readLater(Scheduler* scheduler, MainQueue* queue, Read next) {
        co_await sleep(*scheduler, *queue, 1.0);
        co_return next;
    }
    static AgentResult<void> later(Scheduler* scheduler, MainQueue* queue, Sent next) {
        co_await sleep(*scheduler, *queue, 1.0);
        co_return next;
    }
    // Chooses the answer when the request is sent, not when the wait ends, so two operations in
    // flight get their answers in the order they were sent. The choice is made here, outside the
    // coroutine, for that reason.
    AgentResult<void> nextSend() {
        Sent next = sends.empty() ? Sent{} : sends.front();
        if (!sends.empty()) sends.pop_front();
        return later(scheduler, queue, std::move(next));
    }
};

// The running task's attempt as the server names it.
const std::string attempt = "5b0c3d1e-0000-4000-8000-00000000a001";

// Replays the fixture's setup events with one of them replaced, so that the running task's attempt
// carries the id held in `attempt`. The tests put the same id in the scripted revision and in the
// stop they ask for. at() throws if the fixture has fewer than fifteen events, but an event added
// before that one would shift the replacement onto the wrong event.
WorkspaceSnapshot boardSnapshot() {
    auto events = agentfixture::setupEvents();
    // The fixture's attempt start (its fifteenth event) with a server's attempt id.
    events.at(14) = agentfixture::agentUpdate("setup.20", "setup.20", agentfixture::running,
                                              AgentTaskChange::attemptStarted(attempt, agentfixture::executor));
    return WorkspaceReducer::replay(events);
}

// Takes the snapshot by value, so the edit changes a copy handed on to the store. The check
// matters because Board's default edit is an empty function, and calling an empty std::function
// throws.
WorkspaceSnapshot edited(WorkspaceSnapshot snapshot, const std::function<void(WorkspaceSnapshot&)>& edit) {
    if (edit) edit(snapshot);
    return snapshot;
}

// The workspace as the listing would give it, holding one project. The project uses the
// workspace's own id, so both lookups are answered by the same value.
SharedWorkspace listedWorkspace() {
    SharedWorkspace workspace = sharedTeamWorkspace();
    SharedWorkspaceProject project;
    project.id = sharedWorkspaceID;
    project.workspaceID = sharedWorkspaceID;
    workspace.projects.push_back(project);
    return workspace;
}

// "project.test" shared on a personal board with agents, signed in as the viewer, who
// holds every task of the agent fixture (a running task, an idle one, a done one, a
// blocked one, one tied to a challenged assumption, and a plain task).
struct Board {
    // The order of these members matters. The shared store is built on the harness, `store` refers
    // into the shared store, and the view is built over the store; destruction runs the other way,
    // so nothing is torn down under something that still uses it.
    StoreHarness harness;
    SharedStore shared;
    WorkspaceStore& store;
    std::shared_ptr<AgentOperationsClient> client = std::make_shared<AgentOperationsClient>();
    std::vector<std::string> opened;
    std::unique_ptr<app::AgentTaskBoardView> view;

    // `edit` changes the fixture's project before the store opens it.
    explicit Board(bool acquired = true, bool stale = false, const std::function<void(WorkspaceSnapshot&)>& edit = {})
        : shared(harness, edited(boardSnapshot(), edit), ProjectBoardMode::personal), store(*shared.store) {
        auto binding = sharedBinding(ProjectBoardMode::personal);
        binding.eventContractVersion = 5;
        store.setSharedProjectBindings({binding});
        store.setSharedWorkspaces({listedWorkspace()});
        // The same ownership is written in two forms from one loop: a list of holders with raw ids
        // for the shared fixture and a map by work item id for the store's shared board. Both must
        // name the viewer for each task, so a task added to the snapshot by `edit` is covered too.
        std::unordered_map<WorkItemID, UUID> owners;
        std::vector<std::pair<std::string, std::optional<UUID>>> holders;
        for (const auto& [id, task] : store.snapshot().workItems) {
            owners.emplace(id, viewerUser);
            holders.emplace_back(id.rawValue, viewerUser);
        }
        shared.holders(std::move(holders));
        store.sharedBoard().setSharedTaskOwners(std::move(owners));
        client->scheduler = &harness.scheduler;
        client->queue = &harness.queue;
        servicesOf(store).account.setSharedAPIClient(client);
        // Without this the store has no agent board for the project and the view stays on its
        // loading page, which is what Board(false) is for.
        if (acquired) store.agents().setAgentBoardAcquiredProjectID(ProjectID("project.test"));
        if (stale) makeRunningStale();
        // The view comes last, so its first layout already sees the bindings, the owners, the
        // client and any stale clock. It has no Qt parent, so the unique_ptr is its sole owner and
        // tests may reset it early.
        view = std::make_unique<app::AgentTaskBoardView>(
            app::ScreenStores::agentBoard(store), nullptr,
            [this](const std::string& url) { opened.push_back(url); });
        view->resize(1400, 800);
        view->show();
    }
    ~Board() {
        // The view goes first, while the store it watches is still alive. The queue is then
        // drained so that callbacks posted during the teardown run now, with the harness and the
        // store still there, and not against destroyed members.
        view.reset();
        harness.queue.runUntilIdle();
    }
    // The running task's agent has been silent past its window: its owner may stop it.
    void makeRunningStale() {
        // The clock too, so that later reads of the project keep the silence.
        const double ahead = agentfixture::at(8 * 3600).secondsSince(harness.scheduler.now());
        // The clock is only ever moved forward. If it already stands past the eighth hour, `ahead`
        // is zero or negative and the clock is left where it is, while the sync time below is
        // still set to the eighth hour.
        if (ahead > 0) harness.scheduler.advance(ahead, harness.queue);
        store.agents().setAgentReportsSyncedAt(AgentReportsSync{ProjectID("project.test"), agentfixture::at(8 * 3600)});
        settle();
    }
    // Lets pending work finish. One operation may read a revision and then send, and each answer
    // takes one second, so two steps deliver both and the third leaves room for what follows. The
    // queue is drained after each step because a continuation has to run before it can start the
    // next wait. This moves the clock by three seconds, which tests that compare times must allow
    // for.
    void settle() {
        harness.queue.runUntilIdle();
        for (int step = 0; step < 3; ++step) {
            harness.scheduler.advance(1.0, harness.queue);
            harness.queue.runUntilIdle();
        }
        // Qt's own posted events, such as layout requests and deferred updates, come last, once
        // the store has stopped changing.
        QCoreApplication::processEvents();
    }
    // Looks through the three lanes in order and gives the first card with this id, or null when
    // no lane has built one. The pointer belongs to the view, so look the card up again after
    // anything that may rebuild the board.
    app::AgentTaskCardView* card(const WorkItemID& id) const {
        for (int lane = 0; lane < 3; ++lane) {
            if (auto* found = view->lane(lane)->card(id)) return found;
        }
        return nullptr;
    }
};

// A sheet is drawn inside its window: the open one of that name in any window.
QDialog* openDialog(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QList<QDialog*> dialogs = window->findChildren<QDialog*>(QString::fromLatin1(name));
        if (auto* own = qobject_cast<QDialog*>(window)) dialogs.prepend(own);
        for (QDialog* dialog : dialogs) {
            if (dialog->objectName() == name && dialog->isVisible()) return dialog;
        }
    }
    return nullptr;
}

// Reads the colour from the label's palette and not from its pixels, so it sees a colour that was
// set through WindowText.
QColor textColor(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// Qt Test runs each private slot as a test of its own. The slots share no fixture: each one builds
// the Board or the widget it needs, so they do not depend on the order in which they run.
class AgentTaskBoardViewTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A rename of the shared project from the sidebar is refused by the store, and the
    // refusal is said on this board as on the You board, until dismissed; the name stays.
    void aRefusedRenameIsSaidOnTheBoard() {
        Board board;
        board.settle();
        // Copied, not referred to: the comparison at the end needs the name as it was before the
        // rename, whatever the store does with the project in between.
        const std::string before = board.store.projects().activeProject()->name;
        auto* text = board.view->findChild<QLabel*>("agentBoardNoticeText");
        QVERIFY(text != nullptr);
        // isVisibleTo asks whether the label would show if the board did, so the answer does not
        // depend on the platform having mapped the window. The label exists from the start and is
        // merely hidden while there is no error.
        QVERIFY(!text->isVisibleTo(board.view.get()));

        board.store.projects().renameActiveProject("Launch plan");
        // Only Qt's events are run here, with no step of the clock: the refusal must reach the
        // board without any wait.
        QCoreApplication::processEvents();
        QVERIFY(text->isVisibleTo(board.view.get()));
        QCOMPARE(text->text(), QString("Shared workspace project renaming is not available yet."));
        QCOMPARE(board.store.projects().activeProject()->name, before);

        auto* dismiss = board.view->findChild<QPushButton*>("agentBoardNoticeDismiss");
        QVERIFY(dismiss != nullptr);
        dismiss->click();
        // Dismissing has to clear the error in the store and not just hide the label, or the next
        // refresh would bring the notice back.
        QCOMPARE(board.store.lastError(), std::nullopt);
        QVERIFY(!text->isVisibleTo(board.view.get()));
    }

    void loadingShowsPlaceholderLanesReadAsOneSentence() {
        Board board(false);
        QCOMPARE(board.view->form(), QString("loading"));
        QCOMPARE(board.view->loadingPage()->accessibleName(),
                 QString("Loading agent work. Waiting for a complete project update."));
        // The placeholder lanes belong to the loading page, so they are searched for under it. The
        // lists below compare titles and placeholder counts in the order the search returns them,
        // which follows the order of the page's children.
        const auto lanes = board.view->loadingPage()->findChildren<app::AgentLaneView*>();
        QCOMPARE(lanes.size(), 3);
        QStringList titles;
        QList<int> placeholders;
        for (auto* lane : lanes) {
            auto* title = qobject_cast<app::AgentLaneTitle*>(lane->title());
            titles << title->titleLabel()->text();
            // No count while loading: the busy indicator stands in its place.
            QVERIFY(title->countLabel()->isHidden());
            QVERIFY(!title->busyIndicator()->isHidden());
            placeholders << lane->placeholderCount();
        }
        // Shown in capitals, as the main board's lanes are.
        QCOMPARE(titles, QStringList({"BACKLOG", "IN PROGRESS", "DONE"}));
        QCOMPARE(placeholders, QList<int>({2, 1, 1}));
    }

    // Every lane of the ready board, the Done lane's own title row too, shows its title in
    // capitals and is read with the title as given, then its count.
    void readyLaneTitlesShowCapitalsAndAreReadAsGiven() {
        Board board;
        const auto& lanes = board.store.agents().agentBoardDisplay().ready()->lanes;
        auto* backlog = qobject_cast<app::AgentLaneTitle*>(board.view->lane(0)->title());
        auto* progress = qobject_cast<app::AgentLaneTitle*>(board.view->lane(1)->title());
        QVERIFY(backlog && progress);
        // The Done lane has a title row of another type than the first two lanes, so its label is
        // found by object name instead of through titleLabel().
        auto* done = board.view->doneTitle()->findChild<QLabel*>("laneTitle");
        QVERIFY(done);
        QCOMPARE(QStringList({backlog->titleLabel()->text(), progress->titleLabel()->text(), done->text()}),
                 QStringList({"BACKLOG", "IN PROGRESS", "DONE"}));
        // The name for screen readers keeps the title's own spelling: with four tasks in progress
        // the label shows "IN PROGRESS" while the row is read as "In Progress, 4".
        QCOMPARE(progress->accessibleName(), QString("In Progress, %1").arg(lanes.inProgress.count()));
        QVERIFY(board.view->doneTitle()->accessibleName().startsWith("Done, "));
    }

    void readyBoardPlacesEachCardInItsLaneReadAsItsSentence() {
        Board board;
        QCOMPARE(board.view->form(), QString("ready"));
        auto* running = board.card(agentfixture::running);
        auto* idle = board.card(agentfixture::idle);
        auto* done = board.card(agentfixture::done);
        QVERIFY(running && idle && done);
        // board.card() searches all three lanes, so finding a card says nothing of where it lies.
        // Asking one lane by index and getting the same pointer back is what proves the placement:
        // 0 is Backlog, 1 In Progress, 2 Done.
        QCOMPARE(board.view->lane(0)->card(agentfixture::idle), idle);
        QCOMPARE(board.view->lane(1)->card(agentfixture::running), running);
        QCOMPARE(board.view->lane(2)->card(agentfixture::done), done);
        QCOMPARE(running->accessibleName(), QString::fromStdString(running->card().spoken));
        QCOMPARE(running->accessibleDescription(), QString("Select to read progress, assumptions and outputs"));
        // Only the Done lane's cards carry their evidence line.
        QVERIFY(done->findChild<QWidget*>("evidenceLine") != nullptr);
        QVERIFY(running->findChild<QWidget*>("evidenceLine") == nullptr);
        // A done card has no state line.
        QVERIFY(done->findChild<QWidget*>("stateLine") == nullptr);
        // Counts on the lane titles; the Done lane's count only while it shows cards.
        auto* progressTitle = qobject_cast<app::AgentLaneTitle*>(board.view->lane(1)->title());
        QCOMPARE(progressTitle->countLabel()->text(),
                 QString::number(board.store.agents().agentBoardDisplay().ready()->lanes.inProgress.count()));
        QVERIFY(!board.view->doneTitle()->countLabel()->isHidden());
    }

    // Each card's age is told again when it would read otherwise, on the store's clock,
    // without waiting for the board to be rebuilt: "34 seconds ago" never stands still.
    void agesTickOnTheClock() {
        Board board;
        board.settle();
        const auto& display = board.store.agents().agentBoardDisplay();
        const ZonedCalendar zoned(display.timeZone, board.store.projectionLocale());
        QStringList seen;
        // Works out afresh what each built card ought to say, from its last report and the
        // scheduler's present time, and compares that with the text on show. A failing QCOMPARE
        // returns from this lambda only, which is why the loop below asks whether the test has
        // failed.
        const auto agesAreCurrent = [&] {
            int cards = 0;
            for (int lane = 0; lane < 3; ++lane) {
                for (auto* card : board.view->lane(lane)->builtCards()) {
                    ++cards;
                    const auto expected =
                        AgentRelativeTime::bucket(card->card().lastReportAt, board.harness.scheduler.now(), zoned).text();
                    QCOMPARE(card->relativeTime(), QString::fromStdString(expected));
                    seen << card->relativeTime();
                }
            }
            // Guards against passing on empty lanes, where the loops would compare nothing.
            QVERIFY(cards >= 3);
        };
        agesAreCurrent();
        // The steps add up to 1, 34, 34.5, 61 and 3661 seconds after the settled start. They cross
        // from seconds into minutes and then into hours, and the half second checks a moment when
        // a clock that rounds could differ from the text.
        for (const double step : {1.0, 33.0, 0.5, 26.5, 3600.0}) {
            board.harness.scheduler.advance(step, board.harness.queue);
            QCoreApplication::processEvents();
            agesAreCurrent();
            if (QTest::currentTestFailed()) return;
        }
        // Matching the card against the same formatter would also hold if the words never changed,
        // so these two lines require that both a wording in seconds and one in hours were really
        // seen on the way.
        QVERIFY(seen.contains("34 seconds ago") || seen.filter(" seconds ago").size() > 0);
        QVERIFY(seen.filter(" hour").size() > 0);
    }

    // Every lane lies on the board's lane panel, and every lane title carries its count.
    void lanesWearThePanelAndTheirCounts() {
        Board board;
        board.settle();
        for (int index = 0; index < 3; ++index) {
            app::AgentLaneView* lane = board.view->lane(index);
            // The lane is drawn onto a transparent picture without the DrawWindowBackground flag,
            // so the window's own backdrop cannot be mistaken for the panel. What remains opaque
            // at the sampled point was painted by the lane or its children.
            QImage picture(lane->size(), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            lane->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
            // Beside the cards, inside the panel's rounded edge: the panel's fill.
            const QColor fill = picture.pixelColor(6, lane->height() / 2);
            QVERIFY2(fill.alpha() > 100, qPrintable(QString("lane %1 has no panel").arg(index)));
        }
        const auto* ready = board.store.agents().agentBoardDisplay().ready();
        QVERIFY(ready);
        // The loop stops before the Done lane, whose count is optional and whose title row has
        // another type; it is checked on its own afterwards.
        for (int index = 0; index < 2; ++index) {
            auto* title = qobject_cast<app::AgentLaneTitle*>(board.view->lane(index)->title());
            QVERIFY(!title->countLabel()->isHidden());
            QCOMPARE(title->countLabel()->text(),
                     QString::number(index == 0 ? ready->lanes.backlog.count() : ready->lanes.inProgress.count()));
        }
        QVERIFY(!board.view->doneTitle()->countLabel()->isHidden());
        // -1 takes the place of a missing count, so a display without one cannot match the number
        // on the label.
        QCOMPARE(board.view->doneTitle()->countLabel()->text(), QString::number(ready->lanes.done.count().value_or(-1)));
    }

    void aRepaintWithNothingNewLaysOutNothing() {
        Board board;
        // Both counters are noted after the board has been built. One tells whether the store made
        // a new display, the other whether the view laid one out, so needless work on either side
        // is caught.
        const auto renders = board.view->renders();
        const auto builds = board.store.agents().agentBoardBuildCount();
        board.view->refresh();
        board.store.selection().setSelectedNavigation(NavigationSection::work);
        // Settling moves the clock three seconds, so ages retold in that time must not count as a
        // new layout either.
        board.settle();
        QCOMPARE(board.store.agents().agentBoardBuildCount(), builds);
        QCOMPARE(board.view->renders(), renders);
    }

    void selectingExpandingAndClosing() {
        Board board;
        // The detail column may not have been made yet, or may be there and hidden; either means
        // that nothing is selected. After the first selection the tests rely on the column
        // existing.
        QVERIFY(board.view->detailColumn() == nullptr || board.view->detailColumn()->isHidden());
        auto* idle = board.card(agentfixture::idle);
        QTest::mouseClick(idle, Qt::LeftButton, {}, QPoint(30, 20));
        board.settle();
        QCOMPARE(board.store.agents().selectedAgentTaskID(), std::optional(agentfixture::idle));
        // The card is looked up again instead of reusing `idle`, since selecting may have laid the
        // board out anew.
        QVERIFY(board.card(agentfixture::idle)->isSelectedCard());
        QVERIFY(board.view->detailColumn() && !board.view->detailColumn()->isHidden());
        QCOMPARE(board.view->columnDetail()->card()->id, agentfixture::idle);

        // The context menu of another card selects it and opens its sheet.
        auto* running = board.card(agentfixture::running);
        // The menu is made without a parent, so the unique_ptr owns it. Its action is triggered by
        // object name without popping the menu up, which would start an event loop of its own.
        std::unique_ptr<QMenu> menu(running->makeContextMenu(nullptr));
        menu->findChild<QAction*>("expandDetails")->trigger();
        board.settle();
        QCOMPARE(board.store.agents().selectedAgentTaskID(), std::optional(agentfixture::running));
        // Selection and expansion are two separate states: the menu entry sets both to the running
        // task. Escape below clears only the expansion, which is why the column is still there to
        // be closed afterwards.
        QCOMPARE(board.view->expandedID(), std::optional(agentfixture::running));
        QVERIFY(board.view->sheet() && board.view->sheet()->isVisible());
        QCOMPARE(board.view->sheet()->detail()->card()->id, agentfixture::running);
        // Escape closes the sheet as "Close" does.
        QTest::keyClick(board.view->sheet(), Qt::Key_Escape);
        board.settle();
        QCOMPARE(board.view->expandedID(), std::nullopt);

        // "Close details" clears the selection, and the column goes.
        auto* close = board.view->detailColumn()->findChild<QToolButton*>("closeDetails");
        QCOMPARE(close->accessibleName(), QString("Close details"));
        close->click();
        board.settle();
        QCOMPARE(board.store.agents().selectedAgentTaskID(), std::nullopt);
        // The column is hidden and not deleted, so the view can show it again at the next
        // selection.
        QVERIFY(board.view->detailColumn()->isHidden());
    }

    void doneWindowChipOffersTheThreeWindowsAndSavesTheChoice() {
        Board board;
        auto* title = board.view->doneTitle();
        QCOMPARE(title->chip()->accessibleName(), QString("Done shows"));
        QCOMPARE(title->chip()->text(), QString("Last 24 hours"));
        QCOMPARE(title->chip()->toolTip(), QString("How far back Done shows"));
        // Hidden until the pointer is over the row, yet in its place.
        QVERIFY(!title->chipRevealed());
        // The chip counts as present in the layout even while it is not revealed. If it were
        // hidden instead, the row would shift each time the pointer came or went.
        QVERIFY(!title->chip()->isHidden());
        QStringList windows;
        QAction* week = nullptr;
        for (QAction* action : title->chipMenu()->actions()) {
            // Separators are actions too, with empty text, and would otherwise end up in the list
            // of choices.
            if (action->isSeparator()) continue;
            windows << action->text();
            if (action->text() == "Last 7 days") week = action;
        }
        QCOMPARE(windows, QStringList({"Last 24 hours", "Last 2 days", "Last 7 days"}));
        week->trigger();
        board.settle();
        QCOMPARE(board.store.agents().agentDoneWindow(), AgentDoneWindow::week);
        QCOMPARE(title->chip()->text(), QString("Last 7 days"));
    }

    // Revealing the chip and hovering it fade over 0.12 seconds of the board's scheduler;
    // without one (reduced motion) they jump.
    void doneWindowChipFadesInAndJumpsWithReducedMotion() {
        Board board;
        auto* title = board.view->doneTitle();
        // With a scheduler set, the fade moves only as the test advances the clock, so its middle
        // can be read exactly. Enter and leave events are sent straight to the widgets, because no
        // real pointer takes part.
        board.view->setMotionScheduler(&board.harness.scheduler);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(title, &enter);
        QVERIFY(title->chipRevealed());
        QCOMPARE(title->revealAmount(), 0.0);
        board.harness.scheduler.advance(0.06, board.harness.queue);
        // 0.06 of the 0.12 seconds have passed, so the fade is half done in time. The wide bounds
        // allow for any easing curve; the next step brings the total to 0.16 seconds, past the
        // end, where the value must be exactly 1.
        QVERIFY(title->revealAmount() > 0.1 && title->revealAmount() < 0.9);
        board.harness.scheduler.advance(0.1, board.harness.queue);
        QCOMPARE(title->revealAmount(), 1.0);
        QEvent chipEnter(QEvent::Enter);
        QCoreApplication::sendEvent(title->chip(), &chipEnter);
        board.harness.scheduler.advance(0.06, board.harness.queue);
        QVERIFY(title->hoverAmount() > 0.1 && title->hoverAmount() < 0.9);
        board.harness.scheduler.advance(0.1, board.harness.queue);
        QCOMPARE(title->hoverAmount(), 1.0);

        // Reduced motion: leaving puts the chip away at once.
        board.view->setMotionScheduler(nullptr);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(title, &leave);
        QVERIFY(!title->chipRevealed());
        QCOMPARE(title->revealAmount(), 0.0);
        // Only the title row was told of the leave, yet the chip's hover must be gone with it, so
        // that the chip does not come back highlighted the next time it is revealed.
        QCOMPARE(title->hoverAmount(), 0.0);
    }

    // In the window, the lanes narrow with the board as the main board's do, beside an open
    // detail column too, and scroll sideways only when the board is narrower than three
    // lanes of the least width, however tall their cards would stand: at 1280 points wide
    // all three stand whole, detail open or not, short window or tall.
    void lanesNarrowWithTheBoardAndScrollSidewaysOnlyWhenTheyDoNotFit() {
        struct Case {
            const char* name;
            QSize window;
            bool detailOpen;
            bool sideways;
            // The lanes' width, when it matters: full where the board has room.
            std::optional<int> laneWidth;
            // Whether a card's age stands under its title (a narrowed card) or beside it.
            std::optional<bool> ageUnderTitle;
        };
        // An empty optional means the case makes no claim about that value. Each row changes the
        // window or the detail, and only the last one, 1000 wide with the detail open, leaves too
        // little room for three lanes.
        const Case cases[] = {
            {"1280 wide", {1280, 820}, false, false, std::nullopt, false},
            {"1280 wide, shorter than the cards", {1280, 480}, false, false, std::nullopt, std::nullopt},
            {"1280 by 800 beside a detail", {1280, 800}, true, false, std::nullopt, true},
            {"1280 by 820 beside a detail", {1280, 820}, true, false, std::nullopt, true},
            {"1600 by 1000 beside a detail: full lanes", {1600, 1000}, true, false, app::AgentLaneView::fullWidth,
             false},
            {"1800 wide: full lanes", {1800, 1000}, false, false, app::AgentLaneView::fullWidth, std::nullopt},
            {"too narrow for three least lanes beside a detail", {1000, 820}, true, true,
             static_cast<int>(BoardColumnPolicy::leastLaneWidth), std::nullopt},
        };
        for (const Case& c : cases) {
            Board board;
            // The Board's own view is dropped so that the one inside the window is the only view
            // on this store.
            board.view.reset();
            // Declared before the window so that they are destroyed after it: the window is given
            // them as services and must not outlive them.
            AppUpdateController updates{
                [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
            QuitDeferral quitDeferral{board.harness.scheduler};
            app::MainWindow window(app::MainWindow::Services{board.store, updates, quitDeferral, [] {}});
            window.resize(c.window);
            window.show();
            board.store.agents().showTaskSurface(TaskSurfaceKind::agents);
            // An empty optional clears the selection and so leaves the detail column closed for
            // the cases without one.
            board.store.agents().selectAgentTask(c.detailOpen ? std::optional(agentfixture::idle) : std::nullopt);
            board.settle();
            auto* view = window.findChild<app::AgentTaskBoardView*>();
            QVERIFY2(view != nullptr, c.name);
            QVERIFY2((view->detailColumn() != nullptr && view->detailColumn()->isVisible()) == c.detailOpen, c.name);
            auto* lanes = window.findChild<QScrollArea*>("agentBoardLanes");
            QVERIFY2(lanes != nullptr && lanes->isVisible(), c.name);
            QVERIFY2(lanes->horizontalScrollBar()->isVisible() == c.sideways, c.name);
            const int needed = lanes->widget()->minimumSizeHint().width();
            // Checks the bar against its cause: it may show exactly when the viewport is narrower
            // than the least width of the row of lanes. Together with the check above, a bar shown
            // for a mere lack of height would fail.
            QVERIFY2((lanes->viewport()->width() < needed) == c.sideways, c.name);
            if (c.laneWidth) QCOMPARE(view->lane(2)->width(), *c.laneWidth);
            if (c.ageUnderTitle) {
                const auto cards = view->lane(0)->builtCards();
                QVERIFY2(!cards.empty(), c.name);
                auto* title = cards.front()->findChild<QLabel*>("cardTitle");
                auto* age = cards.front()->findChild<QLabel*>("cardAge");
                QVERIFY2(title != nullptr && age != nullptr, c.name);
                // Both positions are taken in the card's own coordinates, because the labels may
                // sit in different containers. A title at y 10 and 20 tall ends at 30: an age
                // starting at 32 stands under it, one starting at 12 stands beside it.
                const int titleBottom = title->mapTo(cards.front(), QPoint(0, title->height())).y();
                const int ageTop = age->mapTo(cards.front(), QPoint(0, 0)).y();
                QVERIFY2((ageTop >= titleBottom) == *c.ageUnderTitle, c.name);
            }
            auto* done = view->lane(2);
            const QRect shown(done->mapTo(lanes->viewport(), QPoint(0, 0)), done->size());
            // Only the top row of pixels is tested, since a lane may be taller than a short
            // window. The check is then about the lane's full width lying inside the viewport.
            const QRect firstRow(shown.topLeft(), QSize(shown.width(), 1));
            if (!c.sideways) {
                QVERIFY2(lanes->viewport()->rect().contains(firstRow), c.name);
                if (c.detailOpen) {
                    // The Done lane ends before the detail column begins.
                    const QPoint doneEnd = done->mapTo(&window, QPoint(done->width(), 0));
                    // The two widgets have different parents, so their edges are compared in the
                    // window's coordinates.
                    const QPoint detailStart = view->detailColumn()->mapTo(&window, QPoint(0, 0));
                    QVERIFY2(doneEnd.x() <= detailStart.x(), c.name);
                }
            }
            // Scrolled as far as it goes, the Done lane shows whole.
            lanes->horizontalScrollBar()->setValue(lanes->horizontalScrollBar()->maximum());
            // Where nothing needs scrolling the bar's maximum leaves the row in place, so this
            // holds for the cases without a bar as well. The position is mapped anew because
            // scrolling has moved the lane.
            const QRect scrolled(done->mapTo(lanes->viewport(), QPoint(0, 0)), QSize(done->width(), 1));
            QVERIFY2(lanes->viewport()->rect().contains(scrolled), c.name);
        }
    }

    // At the window's default size, 1280 by 820 (and 800 tall), the three lanes stand whole
    // beside an open detail column: no sideways bar, every lane with its title row and its
    // cards inside the row's view, nothing under the size it needs. The Done lane's chip
    // stands under its title there and beside it in a roomy window.
    void threeLanesStandWholeBesideAnOpenDetail() {
        struct Case {
            const char* name;
            QSize window;
            bool chipUnder;
        };
        const Case cases[] = {
            {"1280 by 820", {1280, 820}, true},
            {"1280 by 800", {1280, 800}, true},
            {"1600 by 1000", {1600, 1000}, false},
        };
        for (const Case& c : cases) {
            Board board;
            board.view.reset();
            AppUpdateController updates{
                [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
            QuitDeferral quitDeferral{board.harness.scheduler};
            app::MainWindow window(app::MainWindow::Services{board.store, updates, quitDeferral, [] {}});
            window.resize(c.window);
            window.show();
            board.store.agents().showTaskSurface(TaskSurfaceKind::agents);
            board.store.agents().selectAgentTask(agentfixture::running);
            board.settle();
            auto* view = window.findChild<app::AgentTaskBoardView*>();
            QVERIFY2(view != nullptr && view->detailColumn() != nullptr && view->detailColumn()->isVisible(), c.name);
            auto* lanes = window.findChild<QScrollArea*>("agentBoardLanes");
            QVERIFY2(lanes != nullptr && lanes->isVisible(), c.name);
            QVERIFY2(!lanes->horizontalScrollBar()->isVisible(), c.name);
            QWidget* shown = lanes->viewport();
            // The widget's whole rectangle, in the viewport's coordinates, has to lie inside the
            // viewport, height included.
            const auto inView = [&](const QWidget* widget) {
                return shown->rect().contains(QRect(widget->mapTo(shown, QPoint(0, 0)), widget->size()));
            };
            // A widget that wraps needs a height that depends on its width, and its least size
            // hint may be too small for the width it was given. For such a widget the height is
            // therefore asked for at the present width; others are held to their least size.
            const auto notSqueezed = [&](const QWidget* widget) {
                const QSize least = widget->minimumSizeHint();
                const int tall = widget->hasHeightForWidth() ? widget->heightForWidth(widget->width()) : least.height();
                return widget->width() >= least.width() && widget->height() >= tall;
            };
            int cards = 0;
            for (int index = 0; index < 3; ++index) {
                const QString where = QString("%1, lane %2").arg(c.name).arg(index);
                app::AgentLaneView* lane = view->lane(index);
                QVERIFY2(inView(lane), qPrintable(where));
                QVERIFY2(inView(lane->title()) && notSqueezed(lane->title()), qPrintable(where + ": title"));
                for (auto* card : lane->builtCards()) {
                    ++cards;
                    // Cards scroll up and down inside their lane, never sideways.
                    const QRect at(card->mapTo(shown, QPoint(0, 0)), card->size());
                    // QRect's right edge is the last pixel inside, on both sides of the
                    // comparison: in a viewport 800 wide, whose right edge is 799, a card 790 wide
                    // at x 10 also ends at 799 and fits. The vertical edges are left out on
                    // purpose of scrolling.
                    QVERIFY2(at.left() >= 0 && at.right() <= shown->rect().right(), qPrintable(where + ": a card"));
                    QVERIFY2(notSqueezed(card), qPrintable(where + ": a card"));
                    for (auto* text : card->findChildren<QLabel*>()) {
                        // Text that wraps needs more height as its label narrows, so these are the
                        // labels that a narrow lane could cut off. Hidden ones may never have been
                        // given a size.
                        if (!text->wordWrap() || text->isHidden()) continue;
                        QVERIFY2(text->height() >= text->heightForWidth(text->width()),
                                 qPrintable(where + ": " + text->objectName()));
                    }
                }
            }
            // The checks inside the loops say nothing if no card was built, so a least number is
            // required.
            QVERIFY2(cards >= 3, c.name);
            // The Done lane's title row holds its chip and count whole, inside the lane.
            app::AgentDoneLaneTitle* done = view->doneTitle();
            QVERIFY2(done->chipUnder() == c.chipUnder, c.name);
            for (QWidget* part : {static_cast<QWidget*>(done->chip()), static_cast<QWidget*>(done->countLabel())}) {
                QVERIFY2(done->rect().contains(QRect(part->mapTo(done, QPoint(0, 0)), part->size())), c.name);
                // Staying inside the row is not enough: a squeezed chip or count would also do
                // that while cutting its own text short.
                QVERIFY2(part->width() >= part->sizeHint().width(), c.name);
            }
            // The Done lane ends before the detail column begins.
            const QPoint doneEnd = view->lane(2)->mapTo(&window, QPoint(view->lane(2)->width(), 0));
            // doneEnd is the first point past the lane, so equal values mean that the two touch
            // without overlapping.
            QVERIFY2(doneEnd.x() <= view->detailColumn()->mapTo(&window, QPoint(0, 0)).x(), c.name);
        }
    }

    // The Done lane's title row puts the chip between the title and the count while they
    // fit side by side, and under the title when the lane is narrower; the chip keeps its
    // size and its place, and the row grows by the chip's height.
    void doneLaneTitleTakesTheChipUnderItsTitleWhenNarrow() {
        Board board;
        const auto* ready = board.store.agents().agentBoardDisplay().ready();
        QVERIFY(ready != nullptr);
        struct Case {
            const char* name;
            int width;
            bool withCount;
            bool under;
        };
        // One title row goes through these cases in turn, so the order is part of the test: it is
        // narrowed, widened again to show that the chip returns to its side, then narrowed without
        // a count. The widths are the same 179 in the second and fourth case; only the count
        // decides where the chip goes.
        const Case cases[] = {
            {"a full lane", 286, true, false},
            {"a lane narrowed beside the detail", 179, true, true},
            {"wide again", 286, true, false},
            // Without the count, the title and the chip still fit side by side.
            {"narrowed, showing no cards", 179, false, false},
        };
        // In a window of its own, the row's least size would bound the window.
        QWidget host;
        // The host must be declared before the title. The title is its child but lives on the
        // stack, so it has to be destroyed first; otherwise the host's destructor would try to
        // delete it. With no layout in the host, the title keeps the width each case gives it.
        host.resize(400, 100);
        app::AgentDoneLaneTitle title({}, &host);
        host.show();
        for (const Case& c : cases) {
            AgentDoneLaneDisplay lane = ready->lanes.done;
            // Replaces the lane's cards with its empty message, which leaves no count to show and
            // frees that width for the chip.
            if (!c.withCount) lane.content.value = decltype(lane.content)::Empty{"Nothing finished yet"};
            title.setLane(lane);
            title.resize(c.width, title.height());
            QCoreApplication::processEvents();
            // Activating the layout places the parts at once, so the rectangles read below belong
            // to this width and not to the previous case.
            if (QLayout* layout = title.layout()) layout->activate();
            QVERIFY2(title.chipUnder() == c.under, c.name);
            QVERIFY2(title.countLabel()->isHidden() != c.withCount, c.name);
            // The row must not claim more than the lane offers. A larger least width would push
            // the lane wider when the row stands in a real board.
            QVERIFY2(title.minimumSizeHint().width() <= c.width, c.name);
            auto* label = title.findChild<QLabel*>("laneTitle");
            const QRect chip(title.chip()->mapTo(&title, QPoint(0, 0)), title.chip()->size());
            const QRect name(label->mapTo(&title, QPoint(0, 0)), label->size());
            QVERIFY2(title.rect().contains(chip) && title.chip()->width() >= title.chip()->sizeHint().width(), c.name);
            QVERIFY2(title.chip()->height() == 22, c.name);
            if (c.under) {
                QVERIFY2(chip.top() >= name.bottom() && chip.left() <= name.left(), c.name);
                // Two rows of 22 make 44; the row has to be taller than that, which leaves a gap
                // between the title and the chip.
                QVERIFY2(title.height() > 2 * 22, c.name);
            } else {
                // The title and the chip may differ in height, so either a shared top edge or a
                // shared centre counts as standing side by side.
                QVERIFY2(chip.top() == name.top() || chip.center().y() == name.center().y(), c.name);
                QVERIFY2(chip.left() > name.right(), c.name);
                QCOMPARE(title.height(), 22);
            }
        }
    }

    // A card's state line shows at most two lines: a referent too long for them stops at the
    // end of the second with an ellipsis, and the card stands tall enough for both lines
    // whatever its width.
    void aLongStateReferentStopsAfterTwoLines() {
        Board board;
        const auto& display = board.store.agents().agentBoardDisplay();
        const ZonedCalendar zoned(display.timeZone, board.store.projectionLocale());
        // A copy of a real card's display, so the remaining fields are filled in as the store
        // would fill them. Only the state and its referent are replaced, and the board's own card
        // is left alone.
        AgentCardDisplay shown = board.card(agentfixture::running)->card();
        shown.state = AgentStateDisplay::of(AgentOwnerState{AgentOwnerState::Blocked{std::nullopt}});
        // The heading has to be there because the state line shows it along with the referent, and
        // the two share the two lines allowed.
        QVERIFY(shown.state.heading.has_value());
        const std::string longReferent =
            "Waiting on the finance team's export schema, the auditors' sign-off and the new ledger "
            "format before the billing exports can move again";
        struct Case {
            const char* name;
            int width;
            std::string referent;
            bool cut;
        };
        const Case cases[] = {
            {"a short referent on a full card", 286, "Stopped by Ann.", false},
            {"a short referent on a narrowed card", 175, "Stopped by Ann.", false},
            {"a long referent on a full card", 286, longReferent, true},
            {"a long referent on a narrowed card", 175, longReferent, true},
        };
        for (const Case& c : cases) {
            shown.state.referent = c.referent;
            app::AgentTaskCardView card;
            card.setDisplay(shown, std::nullopt, display.asOf, zoned);
            // The height follows from the width, as a lane would lay the card out. The checks
            // below then tell whether the height the card asks for is enough for its labels.
            card.resize(c.width, card.heightForWidth(c.width));
            card.show();
            QCoreApplication::processEvents();
            card.layout()->activate();
            auto* text = card.findChild<QLabel*>("stateText");
            QVERIFY2(text != nullptr, c.name);
            QVERIFY2(card.height() >= card.heightForWidth(card.width()), c.name);
            const int line = QFontMetrics(text->font()).lineSpacing();
            // heightForWidth is virtual, so this asks the label's own answer. The check after it
            // names QLabel's version outright, which skips any override and measures the text the
            // label actually holds; both must fit, or a cap on the reported height could hide
            // clipped text.
            QVERIFY2(text->height() >= text->heightForWidth(text->width()), c.name);
            // What the label draws fits the height it has: nothing clipped below.
            QVERIFY2(text->QLabel::heightForWidth(text->width()) <= text->height(), c.name);
            // The extra 2 pixels allow for rounding: with a line spacing of 16 the label may be at
            // most 34 tall, and a third line would need 48.
            QVERIFY2(text->height() <= 2 * line + 2, c.name);
            QVERIFY2(text->text().contains(QChar(0x2026)) == c.cut, c.name);
            // The label's text is markup, so the referent is escaped before it is searched for. It
            // must be found whole exactly when it was not cut.
            QVERIFY2(text->text().contains(QString::fromStdString(c.referent).toHtmlEscaped()) == !c.cut, c.name);
            // A cut text has to have used its second line; stopping at the end of the first would
            // also keep within the limit above.
            if (c.cut) QVERIFY2(text->height() > line, c.name);
        }
    }

    // A text of 250,000 bytes on one line: every label of the card draws a bounded start
    // of it, and the task's detail beside the board draws its start and shows the whole,
    // read-only, under it at a press.
    void aPageLongTextShowsItsStartOnTheCardAndItsWholeInTheDetail() {
        // The phrase is 58 bytes but 55 characters long, since é takes two bytes in UTF-8 and the
        // curly apostrophe three. The loop stops after 4311 copies, at 250,038 bytes, which make
        // 237,105 characters in the QString. Text cut in the middle of a character would show up
        // in the comparisons.
        std::string longText;
        while (longText.size() < 250'000) longText += "Ship the caf\xC3\xA9 ledger export after the auditors\xE2\x80\x99 review ";
        const QString whole = QString::fromStdString(longText);
        const QString start = whole.first(40);
        struct Case {
            const char* name;
            WorkItemID task;
            std::function<void(WorkspaceSnapshot&)> edit;
            // The card's label that shows the text, if the card shows it.
            const char* cardLabel;
            // The detail's label that shows its start; "…Whole" holds it whole.
            const char* detailLabel;
        };
        // The edits refer to longText rather than copying it, so it must outlive the table. They
        // run inside Board's constructor, before the store opens the snapshot. at() throws if the
        // fixture no longer holds the task or its blocker.
        const Case cases[] = {
            {"a task's title", agentfixture::idle,
             [&](WorkspaceSnapshot& snapshot) { snapshot.workItems.at(agentfixture::idle).title = longText; },
             "cardTitle", "detailTitle"},
            {"a blocker's reason", agentfixture::blocked,
             [&](WorkspaceSnapshot& snapshot) { snapshot.blockers.at(agentfixture::blocked).reason = longText; },
             nullptr, "blockedReason"},
        };
        for (const Case& c : cases) {
            Board board(true, false, c.edit);
            board.settle();
            auto* card = board.card(c.task);
            QVERIFY2(card != nullptr, c.name);
            for (auto* label : card->findChildren<QLabel*>()) {
                // The bound is looser than one row because a label may add markup or other words
                // around the shortened text. It is still tiny beside the full text, so a label
                // that was given the whole would fail.
                QVERIFY2(label->text().size() < 4 * qsizetype(ShownText::rowLength), c.name);
            }
            QVERIFY2(card->accessibleName().size() <= 2 * qsizetype(ShownText::rowLength), c.name);
            if (c.cardLabel != nullptr) {
                auto* shown = card->findChild<QLabel*>(c.cardLabel);
                QVERIFY2(shown != nullptr, c.name);
                QVERIFY2(shown->text().startsWith(start), qPrintable(c.name + (": " + shown->text().first(60))));
                QVERIFY2(shown->text().endsWith(QChar(0x2026)), c.name);
            }

            QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(30, 20));
            board.settle();
            QCOMPARE(board.store.agents().selectedAgentTaskID(), std::optional(c.task));
            auto* detail = board.view->columnDetail();
            QVERIFY2(detail != nullptr, c.name);
            for (auto* label : detail->findChildren<QLabel*>()) {
                QVERIFY2(label->text().size() < 4 * qsizetype(ShownText::rowLength), c.name);
                // The spoken names are bounded too: a label could shorten what it draws and still
                // hand the entire text to a screen reader.
                QVERIFY2(label->accessibleName().size() < 4 * qsizetype(ShownText::rowLength), c.name);
            }
            auto* shown = detail->findChild<QLabel*>(c.detailLabel);
            QVERIFY2(shown != nullptr, c.name);
            QVERIFY2(shown->text().startsWith(start), qPrintable(c.name + (": " + shown->text().first(60))));
            QVERIFY2(shown->text().endsWith(QChar(0x2026)), c.name);
            // The whole is laid out only when asked for, one press away.
            QVERIFY2(detail->findChild<app::WholeTextView*>() == nullptr, c.name);
            // The names are derived from the heading's own: for "detailTitle" the button is
            // "detailTitleWholeButton" and the view it opens is "detailTitleWhole".
            auto* show = detail->findChild<QPushButton*>(QString(c.detailLabel) + "WholeButton");
            QVERIFY2(show != nullptr, c.name);
            show->click();
            auto* wholeView = detail->findChild<app::WholeTextView*>(QString(c.detailLabel) + "Whole");
            QVERIFY2(wholeView != nullptr, c.name);
            QVERIFY2(wholeView->isVisibleTo(detail), c.name);
            QVERIFY2(wholeView->isReadOnly(), c.name);
            QVERIFY2(wholeView->text() == whole, c.name);
            // A second press hides the view and keeps it, so the pointer found after the first
            // press can still be asked about its visibility.
            show->click();
            QVERIFY2(!wholeView->isVisibleTo(detail), c.name);
        }

        // A short title is the detail's heading itself, with nothing under it.
        Board board;
        // This Board is built without an edit, so the title is the fixture's short one and the
        // button for the whole text must not exist.
        QTest::mouseClick(board.card(agentfixture::idle), Qt::LeftButton, {}, QPoint(30, 20));
        board.settle();
        auto* title = board.view->columnDetail()->findChild<QLabel*>("detailTitle");
        QVERIFY(title != nullptr);
        QCOMPARE(title->text(), QString::fromStdString(board.store.snapshot().workItems.at(agentfixture::idle).title));
        QVERIFY(board.view->columnDetail()->findChild<QPushButton*>("detailTitleWholeButton") == nullptr);
    }

    void providerFilterIsARowOrAMenuByWidth() {
        // Two levels are needed: the outer one tells whether the callback has run at all, the
        // inner one is empty when the choice was "All agents". A single optional could not tell
        // that choice from no call.
        std::optional<std::optional<AgentProvider>> chosen;
        app::AgentProviderFilter filter([&](std::optional<AgentProvider> provider) { chosen = provider; });
        AgentProviderFilterDisplay display;
        display.options = {{AgentProvider::codex, "Codex"}, {AgentProvider::claude, "Claude"}};
        display.selected = AgentProvider::claude;
        filter.setFilter(display);
        // Ten pixels more than the row asks for, so it surely fits; the resize further down to the
        // least width is what forces the menu.
        filter.resize(filter.sizeHint().width() + 10, 40);
        filter.show();
        QVERIFY(filter.showsRow());
        const auto choices = filter.choices();
        // One choice for each provider offered, and "All agents" in front of them: two options
        // make three choices, with Claude at index 2.
        QCOMPARE(choices.size(), std::size_t(3));
        QCOMPARE(choices[0]->accessibleName(), QString("Filter: All agents"));
        QCOMPARE(choices[2]->accessibleName(), QString("Filter: Claude"));
        QCOMPARE(choices[2]->property("selected").toBool(), true);
        QCOMPARE(choices[0]->property("selected").toBool(), false);
        choices[0]->click();
        QVERIFY(chosen.has_value() && !chosen->has_value());
        // Too narrow for the row: the menu shows the same state.
        filter.resize(filter.minimumSizeHint().width(), 40);
        QVERIFY(!filter.showsRow());
        // Still Claude, although "All agents" was clicked above: the filter only reports a choice
        // through its callback and goes on showing the display it was given until setFilter is
        // called again.
        QCOMPARE(filter.compactMenuButton()->text(), QString("Claude"));
        QStringList entries;
        for (QAction* action : filter.compactMenu()->actions()) {
            // The star marks the checked entry, so one comparison covers the texts, their order
            // and which of them is selected.
            if (!action->isSeparator()) entries << action->text() + (action->isChecked() ? "*" : "");
        }
        QCOMPARE(entries, QStringList({"All agents", "Codex", "Claude*"}));
        filter.compactMenu()->findChild<QAction*>("providerFilterEntry.codex")->trigger();
        QCOMPARE(chosen, std::optional<std::optional<AgentProvider>>(AgentProvider::codex));
        // Wide again: the row comes back.
        filter.resize(filter.sizeHint().width() + 10, 40);
        QVERIFY(filter.showsRow());
    }

    void stopThroughItsAlertForEachOutcome() {
        struct Case {
            const char* name;
            std::vector<Read> reads;
            std::vector<Sent> sends;
            bool buttonAfter;
            bool problem;
        };
        // The server's view of the task: in progress, with the same attempt as in the snapshot, so
        // the stop is aimed at an attempt that is still running.
        const Read running = AgentTaskRevision{"r", AgentTaskStatusWord::inProgress, attempt};
        // In the second case the read itself fails. Its send script is empty, which would mean
        // success, so the problem shown can only come from the read.
        const std::vector<Case> cases{
            {"stopped", {running}, {Sent{}}, false, false},
            {"network failure", {std::unexpected(AgentOperationError{SharedWorkspaceAPIError::transport("offline")})}, {}, true, true},
        };
        for (const auto& item : cases) {
            // The second argument makes the running task's agent silent, without which its owner
            // would have no stop to press.
            Board board(true, true);
            board.client->reads.assign(item.reads.begin(), item.reads.end());
            board.client->sends.assign(item.sends.begin(), item.sends.end());
            board.store.agents().selectAgentTask(agentfixture::running);
            board.settle();
            auto* row = board.view->columnDetail()->findChild<app::AgentStopRow*>();
            QVERIFY2(row != nullptr, item.name);
            QVERIFY(!row->button()->isHidden());
            row->button()->click();
            QDialog* alert = row->alert();
            QVERIFY(alert != nullptr);
            QVERIFY(alert->windowModality() == Qt::WindowModal);
            auto* confirm = alert->findChild<QAbstractButton*>("confirmStop");
            QCOMPARE(confirm->text(), QString("Stop attempt"));
            // The clock has not moved since this press, so the read is still waiting for its
            // answer and the busy state can be seen. It would be gone after settle().
            confirm->click();
            // Running: the busy indicator named for the action stands in for the button.
            QVERIFY2(!row->busyIndicator()->isHidden(), qPrintable(QString(item.name) + " " + row->outcomeLabel()->text()));
            QCOMPARE(row->busyIndicator()->accessibleName(), QString("Stopping"));
            QVERIFY(row->button()->isHidden());
            board.settle();
            // The row is looked up again because the answer may have caused the detail to be laid
            // out anew, which would leave the old pointer dangling.
            row = board.view->columnDetail()->findChild<app::AgentStopRow*>();
            QVERIFY2(row != nullptr, item.name);
            QVERIFY2(!row->outcomeLabel()->isHidden(), item.name);
            QCOMPARE(row->outcomeLabel()->accessibleName(), row->outcomeLabel()->text());
            QCOMPARE(textColor(row->outcomeLabel()),
                     item.problem ? app::Theme::color(DovedeColor::critical) : app::Theme::inkSoft());
            // After a failure the button comes back for another try; after a stop that went
            // through there is nothing left to press.
            QCOMPARE(!row->button()->isHidden(), item.buttonAfter);
            if (!item.problem) {
                QCOMPARE(row->outcomeLabel()->text(), QString("Stopped. The task shows Available after the next update."));
            }
        }
    }

    void oneOperationPerTaskWhereverItsControlShows() {
        Board board(true, true);
        board.client->reads.push_back(AgentTaskRevision{"r", AgentTaskStatusWord::inProgress, attempt});
        board.store.agents().selectAgentTask(agentfixture::running);
        board.settle();
        // Expanding opens the sheet while the column stays, so the same task's stop control is on
        // show in two places at once.
        board.view->expand(agentfixture::running);
        board.settle();
        auto* columnRow = board.view->columnDetail()->findChild<app::AgentStopRow*>();
        auto* sheetRow = board.view->sheet()->detail()->findChild<app::AgentStopRow*>();
        QVERIFY(columnRow && sheetRow);
        // The two rows carry an equal control key, and it is through this key that they share one
        // state in controlStates().
        QCOMPARE(columnRow->control(), sheetRow->control());
        board.view->controlStates().stop(columnRow->control(), agentfixture::running, attempt);
        // The same control in the sheet shows the stop running, and offers no second one.
        QVERIFY(sheetRow->button()->isHidden());
        QVERIFY(!sheetRow->busyIndicator()->isHidden());
        // Asked for again while the first is under way. The shared state already marks this
        // control as running, so no second request goes out.
        board.view->controlStates().stop(sheetRow->control(), agentfixture::running, attempt);
        board.settle();
        QCOMPARE(board.client->stops.size(), std::size_t(1));
    }

    void aStopOutlivesTheSurface() {
        Board board(true, true);
        board.client->reads.push_back(AgentTaskRevision{"r", AgentTaskStatusWord::inProgress, attempt});
        board.store.agents().selectAgentTask(agentfixture::running);
        board.settle();
        auto* row = board.view->columnDetail()->findChild<app::AgentStopRow*>();
        QVERIFY(row != nullptr);
        // Started directly on the shared states, without the alert. The read is still waiting when
        // the view goes on the next line, so the request has yet to be sent; `row` is destroyed
        // with the view and must not be used after that.
        board.view->controlStates().stop(row->control(), agentfixture::running, attempt);
        board.view.reset();
        board.settle();
        // Settling needs only the harness, so the operation can finish without a view, and the
        // request must still have been sent.
        QCOMPARE(board.client->stops.size(), std::size_t(1));
    }

    void reopenNoteStaysWithinItsLimitAndOutlivesAFailure() {
        Board board;
        // The read fails, so the reopen ends in an error before anything is sent.
        board.client->reads.push_back(std::unexpected(AgentOperationError{SharedWorkspaceAPIError::transport("offline")}));
        board.store.agents().selectAgentTask(agentfixture::done);
        board.settle();
        auto* row = board.view->columnDetail()->findChild<app::AgentReopenRow*>();
        QVERIFY(row != nullptr);
        row->button()->click();
        QLineEdit* note = row->noteField();
        QVERIFY(note != nullptr);
        QCOMPARE(note->placeholderText(), QString("What still needs doing? (optional)"));
        // 500 characters over the limit: the field cuts the text to its first 2000 itself, so a
        // pasted note cannot exceed what a typed one may hold. The next setText replaces it with
        // the note that the rest of the test follows.
        note->setText(QString(2500, QChar('a')));
        QCOMPARE(note->text().size(), 2000);
        note->setText("Check the docs");
        row->alert()->findChild<QAbstractButton*>("confirmReopen")->click();
        QCOMPARE(row->busyIndicator()->accessibleName(), QString("Reopening"));
        board.settle();
        // Looked up again for the reason given for the stop row. The note must therefore be kept
        // somewhere that outlasts both the alert and the row.
        row = board.view->columnDetail()->findChild<app::AgentReopenRow*>();
        QCOMPARE(textColor(row->outcomeLabel()), app::Theme::color(DovedeColor::critical));
        QVERIFY(!row->button()->isHidden());
        // The note is there for the next try.
        row->button()->click();
        QCOMPARE(row->noteField()->text(), QString("Check the docs"));
        // Cancelled so that the alert is closed before the Board is torn down, and no second
        // reopen is started.
        row->alert()->findChild<QAbstractButton*>("cancelReopen")->click();
    }
};

}  // namespace agent_task_board_view_tests

using agent_task_board_view_tests::AgentTaskBoardViewTests;

// The macro pastes its argument into the names of a function and a variable, so it needs a plain
// class name; the using declaration above supplies it from the namespace. The generated moc source
// is included after the class because Q_OBJECT stands in a source file, and the definitions it
// needs are visible only here.
QTEST_MAIN(AgentTaskBoardViewTests)
#include "AgentTaskBoardViewTests.moc"
