// The Vizaduze screen on fixture histories: each tab's content and badge, the status
// line's states for a local and a shared project, team pressure from the server only for
// a matching loaded answer, the 7- and 30-day ribbon, the compact width, spoken labels,
// the one action (a waiting-on row opens Varid Ez), the Away tab, and how it follows the
// store.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "app/screens/timeaway/AwayDeclarationForm.hpp"
#include "app/screens/timeaway/AwayTab.hpp"
#include "app/screens/vizaduze/FlowRibbonCard.hpp"
#include "app/screens/vizaduze/MomentumHeadlineHeader.hpp"
#include "app/screens/vizaduze/MomentumRangePicker.hpp"
#include "app/screens/vizaduze/MomentumTabBar.hpp"
#include "app/screens/vizaduze/VizaduzeScreen.hpp"
#include "app/screens/vizaduze/WaitingOnCard.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/models/shell/NavigationSection.hpp"
#include "core/projections/worldmodel/MomentumGovernedPresentationFactory.hpp"
#include "core/stores/momentum/MomentumStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/MomentumHistoryBuilder.hpp"

using namespace dovede;

namespace vizaduze_screen_tests {

using testing::momentum::day;
using testing::momentum::MomentumHistoryBuilder;

// The ids stand for one workspace with two projects in it. Tests move between the projects by
// binding one id and then the other.
const UUID workspace = *UUID::parse("11111111-2222-3333-4444-555555555555");
const UUID project = *UUID::parse("66666666-7777-8888-9999-AAAAAAAAAAAA");
const UUID otherProject = *UUID::parse("66666666-7777-8888-9999-BBBBBBBBBBBB");

// A project of three tasks: one stuck on Ana's review, one done, one moving; the viewer
// (Ann, the signed-in account) holds the decision another task waits on.
MomentumHistoryBuilder history(const std::string& reviewer = "Ana Reviewer") {
    MomentumHistoryBuilder built;
    built.push(WorkspaceEvent::PersonUpserted{built.nextID(), built.nextCommand(), day(0),
                                              Person{PersonID("ann"), "Ann Viewer", "", "ann@example.com"}});
    built.person("ana", reviewer, day(0));
    built.create("a", day(3), WorkStatus::inMotion, "Publish the launch notes");
    built.create("b", day(4), WorkStatus::inMotion, "Draft the budget");
    built.create("c", day(6), WorkStatus::inMotion, "Book the venue", {PersonID("ana")});
    built.block("a", day(5), BlockerKind::review, "ana", day(5));
    built.move("b", day(7), WorkStatus::complete);
    built.block("c", day(8), BlockerKind::decision, "ann", day(8));
    return built;
}

// An answer says which project it is for, and the screen must respect that, so a test chooses the
// project. Each member gets an id of its own, member-0 onwards, and the high band; the number of
// members is therefore the count the team badge should show.
DovedeMomentumFacadeResponse answerFor(const UUID& answered, int members) {
    DovedeMomentumFacadeResponse response;
    response.workspaceID = workspace.uuidString();
    response.projectID = answered.uuidString();
    for (int index = 0; index < members; ++index) {
        DovedeMomentumTeamMemberRow member;
        member.personID = PersonID("member-" + std::to_string(index));
        member.pressureBand = "high";
        response.teamMembers.push_back(member);
    }
    for (const char* view : {"self_or_task_view", "team_pressure_view", "team_summary_view"}) {
        response.privacy[view] = DovedeMomentumPrivacyStatus{200, 3, 0, false, {}};
    }
    return response;
}

// Signs in, loads the history and holds the clock at day 10. The project stays local until bind()
// is called. The harness is declared first and the store last, so the store is destroyed before
// the harness and the client it was made with.
struct Fixture {
    testing::AccountStoreHarness harness;
    std::shared_ptr<testing::FakeSharedWorkspaceAPIClient> client;
    std::unique_ptr<WorkspaceStore> store;

    // The snapshot is taken here, so later changes to the builder do not reach the store until a
    // test sets a new one.
    explicit Fixture(const MomentumHistoryBuilder& built = history()) {
        store = harness.makeStoreWithFakeClient(client);
        harness.load(*store, "ann@example.com");
        store->setSnapshot(built.snapshot());
        store->setProjectionNow(day(10));
    }
    // Replaces the whole list with one binding for the active project. Calling it again with
    // another id is how a test opens a different shared project, and it makes an open screen
    // refresh.
    void bind(const UUID& serverProject) {
        store->setSharedProjectBindings({SharedWorkspaceProjectBinding(store->activeProjectID(), workspace,
                                                                       serverProject, "Team", "Launch",
                                                                       SharedWorkspaceRole::member, 0,
                                                                       ProjectBoardMode::personal)});
    }
    // The first refresh runs inside this call, so server answers for an already bound project must
    // be queued beforehand. The default width is well above the 760 at which the layout turns
    // compact.
    std::unique_ptr<app::VizaduzeScreen> screen(int width = 1100) {
        auto made = std::make_unique<app::VizaduzeScreen>(app::ScreenStores::vizaduze(*store));
        made->resize(width, 900);
        made->show();
        settle();
        return made;
    }
    // Finishes store work first, then the events it posted, then pending deletions. After the last
    // step a lookup by type or name cannot find widgets that a render has thrown away.
    void settle() {
        harness.queue.runUntilIdle();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Needs a screen that has a status line. The governed layout has none, so do not use this there.
QString statusText(const app::VizaduzeScreen& screen) { return QString::fromStdString(screen.statusLine()->line().text); }

// Null when the tab shows no ribbon. Ask again after a render or a resize, because the content may
// have been rebuilt.
app::FlowRibbonCard* ribbon(const app::VizaduzeScreen& screen) {
    return screen.tabContent()->findChild<app::FlowRibbonCard*>();
}

class VizaduzeScreenTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFreshScreenShowsTheFirstTabForSevenDaysWithLocalFigures() {
        Fixture fixture;
        auto screen = fixture.screen();
        QCOMPARE(screen->selectedTab(), MomentumTab::tasksBlockingYou);
        QCOMPARE(screen->selectedRange(), MomentumTimeRange::sevenDays);
        // A local project: the refresh ran once, asked nothing, and the line says why.
        QCOMPARE(screen->refreshCount(), 1);
        QCOMPARE(statusText(*screen), QStringLiteral("Workspace momentum signals require a shared project."));
        QCOMPARE(screen->statusLine()->line().tone, SignalTone::neutral);
        // The refresh is counted even though nothing was sent: for a local project it ends before
        // it reaches the server.
        QVERIFY(fixture.client->momentumRequests.empty());

        auto* card = ribbon(*screen);
        QVERIFY(card);
        QVERIFY(card->legend());
        const auto rows = card->rowViews();
        QVERIFY(!rows.empty());
        // One cell per day: a seven-day range means seven cells in each row, whatever the age of
        // the task.
        for (auto* row : rows) QCOMPARE(row->row().cells.size(), std::size_t{7});
        // The stalled row is spoken with its annotation; a moving one as active.
        const auto stalled = std::find_if(rows.begin(), rows.end(), [](auto* row) { return row->row().stall.has_value(); });
        QVERIFY(stalled != rows.end());
        QVERIFY((*stalled)->accessibleName().startsWith(QStringLiteral("Publish the launch notes. ")));
        QCOMPARE((*stalled)->accessibleName(), QString::fromStdString((*stalled)->row().accessibilitySummary()));

        auto* bar = screen->tabBar();
        QCOMPARE(bar->buttons().size(), std::size_t{4});
        QCOMPARE(bar->buttons()[0]->text(), QStringLiteral("Tasks blocking you"));
        QCOMPARE(bar->buttons()[3]->text(), QStringLiteral("Your availability"));
        // The expected badges are taken from the store's own projection. The branch keeps the test
        // true in both cases: with no rows there must be neither badge nor tooltip, otherwise the
        // count and its source are stated.
        const auto local = fixture.store->momentum().localMomentum();
        const auto* blockingYou = bar->button(MomentumTab::tasksBlockingYou);
        if (local.tasksBlockingYou.empty()) {
            QVERIFY(!blockingYou->badge());
            QCOMPARE(blockingYou->toolTip(), QString());
        } else {
            QCOMPARE(blockingYou->badge()->count, static_cast<std::int64_t>(local.tasksBlockingYou.size()));
            QVERIFY(blockingYou->toolTip().endsWith(QStringLiteral(" in this device's copy of the project.")));
        }
        const auto* team = bar->button(MomentumTab::teamPressure);
        QVERIFY(team->badge());
        // The team tab counts stalled tasks while the figures are local. With a loaded server
        // answer the same badge counts people instead.
        QCOMPARE(team->badge()->count, local.teamPressure.stalledVisibleCount);
        QVERIFY(team->toolTip().endsWith(QStringLiteral(" \u2014 visible local signals only.")));
    }

    void theRangePickerRedrawsEveryLineForAMonthAndBack() {
        Fixture fixture;
        auto screen = fixture.screen();
        auto* header = screen->tabContent()->findChild<app::MomentumHeadlineHeader*>();
        QVERIFY(header);
        // The segment already chosen changes nothing.
        const int renders = screen->renderCount();
        header->rangePicker()->segmentButton(0)->click();
        fixture.settle();
        QCOMPARE(screen->renderCount(), renders);
        // Segment 0 is seven days and segment 1 the month. After the click each row must have 30
        // cells, so the data is computed again and not just stretched.
        header->rangePicker()->segmentButton(1)->click();
        fixture.settle();
        QCOMPARE(screen->selectedRange(), MomentumTimeRange::oneMonth);
        auto* card = ribbon(*screen);
        QCOMPARE(card->content().range, MomentumTimeRange::oneMonth);
        for (auto* row : card->rowViews()) QCOMPARE(row->row().cells.size(), std::size_t{30});
        // Thirty weekday names are not shown; the month's axis has labels for its first and last
        // day instead.
        QVERIFY(card->content().axis.weekdays.empty());
        QVERIFY(card->content().axis.first && card->content().axis.last);
        // The second tab's picker shows the same range.
        screen->chooseTab(MomentumTab::tasksYoureBlocking);
        auto* picker = screen->tabContent()->findChild<app::MomentumRangePicker*>();
        QVERIFY(picker);
        QCOMPARE(picker->selected(), MomentumTimeRange::oneMonth);
        picker->segmentButton(0)->click();
        fixture.settle();
        QCOMPARE(screen->selectedRange(), MomentumTimeRange::sevenDays);
    }

    // Checks both sides of the limit: 759 is compact and 760 is not. Stacked, the waiting-on card
    // starts below the ribbon; side by side, both start at the same height with the ribbon on the
    // left.
    void underSevenHundredSixtyPointsTheCardsStack() {
        Fixture fixture;
        auto screen = fixture.screen(759);
        QVERIFY(screen->isCompact());
        auto* card = ribbon(*screen);
        auto* waiting = screen->tabContent()->findChild<app::WaitingOnCard*>();
        QVERIFY(card && waiting);
        QVERIFY(waiting->geometry().top() > card->geometry().top());
        screen->resize(760, 900);
        fixture.settle();
        QVERIFY(!screen->isCompact());
        // Both cards are looked up again, because crossing the limit may rebuild the content and
        // leave the earlier pointers dangling.
        card = ribbon(*screen);
        waiting = screen->tabContent()->findChild<app::WaitingOnCard*>();
        QCOMPARE(waiting->geometry().top(), card->geometry().top());
        QVERIFY(waiting->geometry().left() > card->geometry().left());
    }

    void aWaitingOnRowOpensVaridEzAndChangesNothingElse() {
        Fixture fixture;
        auto screen = fixture.screen();
        // Starts from a known section, so the later change to headsUp is proven to come from the
        // click.
        fixture.store->selection().setSelectedNavigation(NavigationSection::momentum);
        fixture.settle();
        auto* waiting = screen->tabContent()->findChild<app::WaitingOnCard*>();
        QVERIFY(waiting);
        QVERIFY(!waiting->rowViews().empty());
        auto* row = waiting->rowViews().front();
        // Ana's review has blocked task "a" since day 5 and the clock stands at day 10, hence one
        // review and 5 days. The name is isolated so that its writing direction cannot disturb the
        // rest.
        QCOMPARE(row->accessibleName(), QStringLiteral("\u2068Ana Reviewer\u2069, 1 review \u00b7 5 days. Opens Varid Ez."));
        QCOMPARE(row->initials(), QStringLiteral("AR"));
        QVERIFY(row->showsWaitWarning());
        const auto range = screen->selectedRange();
        row->click();
        fixture.settle();
        QCOMPARE(fixture.store->selection().selectedNavigation(), NavigationSection::headsUp);
        QCOMPARE(screen->selectedRange(), range);
        QCOMPARE(screen->selectedTab(), MomentumTab::tasksBlockingYou);
    }

    void aProjectWithoutTasksShowsEachTabsEmptyState() {
        // A person but no task: a known colleague alone must not produce rows, badges or counters.
        MomentumHistoryBuilder empty;
        empty.person("ana", "Ana", day(0));
        Fixture fixture(empty);
        auto screen = fixture.screen();
        QVERIFY(!ribbon(*screen));
        QVERIFY(!screen->tabContent()->findChild<app::MomentumHeadlineHeader*>());
        QVERIFY(screen->tabContent()->findChild<QLabel*>("emptyStateTitle"));
        QCOMPARE(screen->tabContent()->findChild<QLabel*>("emptyStateTitle")->text(), QStringLiteral("No active tasks"));
        for (auto* button : screen->tabBar()->buttons()) QVERIFY(!button->badge());

        screen->chooseTab(MomentumTab::tasksYoureBlocking);
        // The second tab keeps its range picker above the empty state, whereas the first tab drops
        // its whole headline header.
        QVERIFY(screen->tabContent()->findChild<app::MomentumRangePicker*>());
        QCOMPARE(screen->tabContent()->findChild<QLabel*>("emptyStateTitle")->text(),
                 QStringLiteral("No visible blockers need your action"));
        screen->chooseTab(MomentumTab::teamPressure);
        QCOMPARE(screen->tabContent()->findChild<QLabel*>("emptyStateTitle")->text(),
                 QStringLiteral("No visible team pressure signals yet"));
        QVERIFY(!screen->tabContent()->findChild<QWidget*>("teamPressureMetric"));
    }

    // The ribbon lists all rows the analytics hold for the viewer, over the same seven days the
    // screen starts with. The missing collapsed label matters: no rows are folded away behind a
    // count.
    void theSecondTabListsEveryTaskWaitingOnTheViewer() {
        Fixture fixture;
        auto screen = fixture.screen();
        screen->chooseTab(MomentumTab::tasksYoureBlocking);
        const auto& analytics = fixture.store->momentum().momentumAnalytics(MomentumTimeRange::sevenDays);
        QVERIFY(analytics.hasWaitingOnYou());
        auto* card = ribbon(*screen);
        QVERIFY(card);
        QVERIFY(!card->legend());
        QVERIFY(!card->collapsedLabel());
        QCOMPARE(card->rowViews().size(), analytics.waitingOnYouRows.size());
    }

    void aSharedProjectShowsTheServersTeamPressureOnlyOnceItsAnswerIsLoaded() {
        Fixture fixture;
        auto screen = fixture.screen();
        // Queued before the project is bound, because binding starts the refresh that takes it.
        fixture.client->momentumResults.push_back(answerFor(project, 3));
        std::optional<QString> whileOut;
        // The loading state lasts only while the request is out, and settle() runs past it.
        // Reading the status from inside the fake's call is how the test gets to see it.
        fixture.client->onCall = [&](const std::string& operation) {
            if (operation == "worldModelMomentum") whileOut = statusText(*screen);
        };
        // The person opens a shared project: the refresh starts again for it.
        fixture.bind(project);
        fixture.settle();
        QCOMPARE(fixture.client->momentumRequests.size(), std::size_t{1});
        QCOMPARE(whileOut, QStringLiteral("Loading workspace momentum signals"));
        QCOMPARE(statusText(*screen), QStringLiteral("Workspace momentum signals loaded"));
        QCOMPARE(screen->statusLine()->line().tone, SignalTone::positive);
        const auto* team = screen->tabBar()->button(MomentumTab::teamPressure);
        QVERIFY(team->badge());
        // Three members in the answer give 3. The wording of the tooltip changes along with the
        // source, from local signals to the workspace's.
        QCOMPARE(team->badge()->count, 3);
        QCOMPARE(team->toolTip(), QStringLiteral("3 people with a pressure reading \u2014 workspace signals."));
        // The blocker tabs still count this device's rows.
        const auto local = fixture.store->momentum().localMomentum();
        const auto* youreBlocking = screen->tabBar()->button(MomentumTab::tasksYoureBlocking);
        // Compares presence on both sides: the server's answer must not add or remove a badge on
        // the blocker tabs, which still follow the local rows.
        QCOMPARE(youreBlocking->badge().has_value(), !local.tasksYoureBlocking.empty());
        screen->chooseTab(MomentumTab::teamPressure);
        auto* scope = screen->tabContent()->findChild<QLabel*>("teamPressureScope");
        QVERIFY(scope);
        QCOMPARE(scope->text(), QStringLiteral("Workspace signals"));
        QCOMPARE(screen->tabContent()->findChildren<QWidget*>("teamPressurePerson").size(), 3);

        // Switching tabs starts no refresh; switching project does.
        QCOMPARE(screen->refreshCount(), 2);
        // The next answer is a refusal. The screen is still on the team tab, so what replaces the
        // three people can be read directly.
        fixture.client->momentumResults.push_back(
            std::unexpected(SharedWorkspaceAPIError::server(403, "Not yours.")));
        fixture.bind(otherProject);
        fixture.settle();
        QCOMPARE(screen->refreshCount(), 3);
        // The server's own sentence is shown, wrapped in isolates because it is outside text of
        // unknown direction. The tone turns to warning.
        QCOMPARE(statusText(*screen), QStringLiteral("\u2068Not yours.\u2069"));
        QCOMPARE(screen->statusLine()->line().tone, SignalTone::warning);
        scope = screen->tabContent()->findChild<QLabel*>("teamPressureScope");
        QVERIFY(scope);
        // The first project's answer must not linger for the second one, so the card goes back to
        // local signals instead of showing another project's people.
        QCOMPARE(scope->text(), QStringLiteral("Visible local signals only"));
    }

    void aLateAnswerForThePreviousProjectChangesNothing() {
        Fixture fixture;
        fixture.bind(project);
        // The refresh for the other project asks while the first is still out, so it takes
        // the first answer in the queue.
        fixture.client->momentumResults.push_back(answerFor(otherProject, 2));
        fixture.client->momentumResults.push_back(answerFor(project, 3));
        // The hook fires for the second project's request too. Without this flag it would bind
        // again on each call.
        bool switched = false;
        fixture.client->onCall = [&](const std::string& operation) {
            // While the first project's question is out, the person opens the other one.
            if (operation == "worldModelMomentum" && !switched) {
                switched = true;
                // Changing the project from inside the call puts the switch exactly between
                // question and answer, the moment at which a late answer could do harm.
                fixture.bind(otherProject);
            }
        };
        auto screen = fixture.screen();
        QCOMPARE(screen->refreshCount(), 2);
        QCOMPARE(statusText(*screen), QStringLiteral("Workspace momentum signals loaded"));
        // The opened project's answer has 2 members and the late one 3. A badge of 2 shows that
        // the late answer was dropped, although it arrived last.
        QCOMPARE(screen->tabBar()->button(MomentumTab::teamPressure)->badge()->count, 2);
    }

    void theScreenFollowsNewEventsAndTheClockFromTheCachedModel() {
        auto built = history();
        Fixture fixture(built);
        auto screen = fixture.screen();
        // The number is kept and not the card, since the next render may replace the card.
        const auto before = ribbon(*screen)->rowViews().size();
        int renders = screen->renderCount();
        built.create("d", day(9), WorkStatus::inMotion, "Print the badges");
        // The builder still holds the earlier events, so the new snapshot is the old history plus
        // task "d". The one extra row is that task.
        fixture.store->setSnapshot(built.snapshot());
        fixture.settle();
        QVERIFY(screen->renderCount() > renders);
        QCOMPARE(ribbon(*screen)->rowViews().size(), before + 1);
        renders = screen->renderCount();
        // The same day at a later hour. Moving the clock is enough to render again even though no
        // event was added.
        fixture.store->setProjectionNow(day(10, 13));
        fixture.settle();
        QVERIFY(screen->renderCount() > renders);
        // Neither started another refresh.
        QCOMPARE(screen->refreshCount(), 1);
    }

    void aStuckHeadlineShowsANameAsItsCharactersNeverAsMarkup() {
        // The name comes from the history like any other, so the test follows it all the way from
        // the stored person to the headline and the row.
        Fixture fixture(history("<img src=x onerror=alert(1)>"));
        auto screen = fixture.screen();
        auto* headline = screen->tabContent()->findChild<app::HeadlineText*>();
        QVERIFY(headline);
        // The headline keeps an emphasised part, which tempts towards rich text. The name must
        // still appear with its angle brackets.
        QVERIFY(!headline->emphasis().isEmpty());
        QVERIFY2(headline->text().contains(QStringLiteral("<img src=x onerror=alert(1)>")), qPrintable(headline->text()));
        // The waiting-on row shows the same characters, in an isolate of their own.
        auto* waiting = screen->tabContent()->findChild<app::WaitingOnCard*>();
        QVERIFY(waiting && !waiting->rowViews().empty());
        QVERIFY(waiting->rowViews().front()->accessibleName().startsWith(
            QStringLiteral("\u2068<img src=x onerror=alert(1)>\u2069, ")));
    }

    void aHeadlineLongerThanThreeLinesIsCut() {
        // Each of the 400 letters is replaced once by "word ", which gives 2000 characters, far
        // more than three lines hold at 620 pixels. lineCount must stop at the maximum and not
        // report the real number.
        app::HeadlineText text(QStringLiteral("One task is stuck."), QString(400, QLatin1Char('w')).replace(QLatin1Char('w'), QStringLiteral("word ")), nullptr);
        QCOMPARE(text.lineCount(620), app::HeadlineText::maximumLines);
        QCOMPARE(text.maximumWidth(), 620);
    }

    void theAwayTabShowsTheViewersTimeAwayAndKeepsAnEditAcrossRenders() {
        Fixture fixture;
        auto screen = fixture.screen();
        // Goes through the button itself, so the click's path to the screen is covered as well as
        // chooseTab.
        screen->tabBar()->button(MomentumTab::away)->click();
        fixture.settle();
        QCOMPARE(screen->selectedTab(), MomentumTab::away);
        // The same view as Settings' Away tab, with no badge whatever the counts.
        auto* away = screen->tabContent()->findChild<app::AwayTab*>();
        QVERIFY(away);
        QVERIFY(away->isVisible());
        QVERIFY(!screen->tabBar()->button(MomentumTab::away)->badge());
        QCOMPARE(screen->tabBar()->button(MomentumTab::away)->toolTip(), QString());

        // A reason chosen in the form survives the next minute's render.
        QAction* conference = away->form()->reasonMenu()->menu()->findChild<QAction*>("conference");
        QVERIFY(conference);
        // Triggering the action does what choosing it in the menu does and leaves an unsaved
        // draft, which the rest of the test follows.
        conference->trigger();
        QVERIFY(away->draft());
        const int renders = screen->renderCount();
        fixture.store->setProjectionNow(day(10, 13));
        fixture.settle();
        QVERIFY(screen->renderCount() > renders);
        // The same object must still be there: the draft lives in the view, so rebuilding the tab
        // on a render would lose what the person was typing.
        QCOMPARE(screen->tabContent()->findChild<app::AwayTab*>(), away);
        QVERIFY(away->isVisible());
        QVERIFY(away->draft());

        // Leaving the tab lets the edit go; coming back starts afresh.
        screen->chooseTab(MomentumTab::teamPressure);
        fixture.settle();
        screen->chooseTab(MomentumTab::away);
        fixture.settle();
        auto* again = screen->tabContent()->findChild<app::AwayTab*>();
        QVERIFY(again);
        QVERIFY(!again->draft());
    }

    void aGovernedPresentationReplacesTheLayoutAndKeepsTheAwayTab() {
        Fixture fixture;
        // The governed answer has one ranked task that blocks the viewer and nothing the other way
        // round. The store keeps its ordinary history, so local rows exist that the screen must
        // not show.
        MomentumGovernedProjection projection;
        projection.availability = MomentumWorldModelAvailability::ready;
        projection.projectMode = MomentumProjectMode::shared(ProjectBoardMode::collective);
        MomentumGovernedTaskRow row;
        row.id = WorkItemID("t1");
        row.presentation = MomentumGovernedRowPresentation::visible("Sign the venue contract");
        row.impactBand = MomentumImpactBand::high;
        projection.tasksBlockingYou = {MomentumGovernedTaskSection::Governed{{row}, false}};
        projection.tasksYoureBlocking = {MomentumGovernedTaskSection::Governed{{}, false}};
        const auto presentation =
            MomentumGovernedPresentationFactory::presentation(projection, fixture.store->projectionNow());
        auto stores = app::ScreenStores::vizaduze(*fixture.store);
        // The callback refers to the local presentation, which is declared before the screen and
        // so outlives it.
        stores.governedPresentation = [&presentation] { return std::optional(presentation); };
        app::VizaduzeScreen screen(std::move(stores));
        screen.resize(1100, 900);
        screen.show();
        fixture.settle();

        // No status line: the banner, the governed badges and the governed rows instead.
        QVERIFY(!screen.statusLine());
        QVERIFY(screen.findChild<QWidget*>("governedBanner"));
        QCOMPARE(screen.tabBar()->buttons().size(), std::size_t{4});
        // The count comes from the governed list's single row and not from the local history.
        QCOMPARE(screen.tabBar()->button(MomentumTab::tasksBlockingYou)->badge()->count, 1);
        const auto rows = screen.tabContent()->findChildren<QWidget*>("governedTaskRow");
        QCOMPARE(rows.size(), 1);
        QVERIFY(!ribbon(screen));

        // The Away tab is about the viewer's own time away, so governing momentum leaves it as it
        // was, still without a badge.
        screen.chooseTab(MomentumTab::away);
        fixture.settle();
        QVERIFY(screen.tabContent()->findChild<app::AwayTab*>());
        QVERIFY(!screen.tabBar()->button(MomentumTab::away)->badge());
    }

    // Two halves: a click on the current tab renders nothing, and a click on another one switches.
    // The second half shows that the first did not pass merely because clicks were ignored.
    void clickingTheSelectedTabChangesNothing() {
        Fixture fixture;
        auto screen = fixture.screen();
        const int renders = screen->renderCount();
        screen->tabBar()->button(MomentumTab::tasksBlockingYou)->click();
        fixture.settle();
        QCOMPARE(screen->renderCount(), renders);
        screen->tabBar()->button(MomentumTab::teamPressure)->click();
        fixture.settle();
        QCOMPARE(screen->selectedTab(), MomentumTab::teamPressure);
        // On this tab the content widget is the card itself, so its own object name is read
        // instead of a child's.
        QCOMPARE(screen->tabContent()->objectName(), QStringLiteral("teamPressureCard"));
    }
};

}  // namespace vizaduze_screen_tests

using vizaduze_screen_tests::VizaduzeScreenTests;

QTEST_MAIN(VizaduzeScreenTests)
#include "VizaduzeScreenTests.moc"
