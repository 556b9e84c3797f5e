// What a person typed in the task inspector outlives every road out of the Tasks screen:
// another section of the sidebar, another project, quitting and the next start.
#include <QAction>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QtTest>
#include <QSignalSpy>
#include <array>
#include <csignal>
#include <cstddef>
#include <signal.h>
#include <memory>

#include "app/kit/DovedeField.hpp"
#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/platform/TerminationSignal.hpp"
#include "app/screens/tasks/inspector/AssumptionsEditorSection.hpp"
#include "app/screens/tasks/inspector/DraftAssumptionRow.hpp"
#include "app/screens/tasks/inspector/PersonAutocompleteField.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/screens/tasks/inspector/TaskInspectorColumn.hpp"
#include "app/screens/tasks/inspector/TaskInspectorContent.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWindowContent.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/shell/sidebar/SidebarItem.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/storage/inspector/KeptInspectorDraftsStore.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "support/AccountStoreHarness.hpp"

using namespace dovede;

namespace leaving_with_typed_drafts_tests {

// The assembled window over a signed-in account whose open project is a local "Party" with
// the task "Catering" selected; quitting records whether the typed assumption was saved by
// the time the application would end.
struct Harness {
    testing::AccountStoreHarness accounts;
    std::unique_ptr<WorkspaceStore> store;
    AppUpdateController updates{
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
    QuitDeferral quitDeferral{accounts.scheduler};
    std::unique_ptr<app::MainWindow> window;
    ProjectID party;
    WorkItemID catering;
    std::optional<std::size_t> assumptionsAtQuit;

    Harness() {
        store = accounts.makeStore();
        accounts.load(*store, "ann@example.com");
        party = *store->projects().createProject("Party", false);
        catering = *store->editing().createWorkItem("Catering", "", WorkStatus::backlog, "");
        store->selection().selectItem(catering);
        openWindow();
    }

    void openWindow() {
        window = std::make_unique<app::MainWindow>(app::MainWindow::Services{
            *store, updates, quitDeferral, [this] { assumptionsAtQuit = store->snapshot().assumptions.size(); }});
        window->resize(1280, 820);
        window->show();
        settle();
    }
    // The application ends (its window and store go, nothing more is written) and starts
    // again on the same data folder, signed in as the same account.
    void startAgain() {
        window.reset();
        store.reset();
        store = accounts.makeStore();
        accounts.load(*store, "ann@example.com");
        openWindow();
    }
    app::TaskForm* form() const { return inspector()->column()->content()->form(); }
    // Opens the composer with Ctrl+N and types the title and summary key by key.
    void typeNewTask(const QString& title, const QString& summary) {
        window->action(MenuCommand::newTask)->trigger();
        settle();
        QVERIFY(store->selection().isCreatingTask());
        app::DovedeField* titleField = form()->titleField();
        titleField->setFocus();
        QTest::keyClicks(titleField, title);
        QPlainTextEdit* summaryEditor = form()->summaryEditor()->editor();
        summaryEditor->setFocus();
        QTest::keyClicks(summaryEditor, summary);
        settle();
    }
    void typeLeader(const QString& leader) {
        QVERIFY(!rows().empty());
        app::DovedeField* who = rows().front()->leaderField()->field();
        who->setFocus();
        QTest::keyClicks(who, leader);
        settle();
    }

    void settle() {
        accounts.queue.runUntilIdle();
        // The screen a section leaves goes on the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        accounts.queue.runUntilIdle();
    }
    app::TaskInspectorBinding* inspector() const { return window->content()->mainView()->inspector(); }
    std::vector<app::DraftAssumptionRow*> rows() const {
        return inspector()->column()->content()->form()->assumptions()->draftRows();
    }
    // Types the sentence and the leader into the first row, key by key, as a person does,
    // then waits longer than any window of the inspector.
    void typeAssumption(const QString& sentence, const QString& leader) {
        QVERIFY(inspector() != nullptr);
        QVERIFY(!rows().empty());
        QPlainTextEdit* title = rows().front()->titleEditor()->editor();
        title->setFocus();
        QTest::keyClicks(title, sentence);
        app::DovedeField* who = rows().front()->leaderField()->field();
        who->setFocus();
        QTest::keyClicks(who, leader);
        accounts.scheduler.advance(10, accounts.queue);
        settle();
        QCOMPARE(store->snapshot().assumptions.size(), std::size_t(0));
    }
    void clickSidebar(const char* section) {
        auto* item = window->findChild<app::SidebarItem*>(QStringLiteral("sidebarItem_%1").arg(section));
        QVERIFY2(item != nullptr, section);
        QTest::mouseClick(item, Qt::LeftButton);
        settle();
    }
    // The assumptions of the project's history on disk, by title.
    std::vector<std::string> savedAssumptions(const ProjectID& project) const {
        std::vector<std::string> titles;
        for (const auto& event : testing::AccountStoreHarness::eventsOnDisk(*store, project)) {
            if (const auto* created = event.getIf<WorkspaceEvent::AssumptionCreated>()) {
                titles.push_back(created->assumption.title);
            }
        }
        return titles;
    }
    bool savedFor(const std::string& leader) const {
        if (store->snapshot().assumptions.size() != 1) return false;
        const Assumption& saved = store->snapshot().assumptions.begin()->second;
        if (saved.linkedWorkItemIDs != std::vector<WorkItemID>{catering} || saved.affectedPersonIDs.size() != 1) {
            return false;
        }
        const auto person = store->snapshot().people.find(saved.affectedPersonIDs.front());
        return person != store->snapshot().people.end() && person->second.name == leader;
    }
};

class LeavingWithTypedDraftsTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anAssumptionTypedBeforeAnotherSectionIsOnTheTaskOnComingBack() {
        Harness harness;
        harness.typeAssumption("Caterer can do vegan", "Dana");

        harness.clickSidebar("momentum");
        QVERIFY(harness.inspector() == nullptr);
        harness.clickSidebar("work");
        harness.store->selection().selectItem(harness.catering);
        harness.settle();

        QVERIFY(harness.savedFor("Dana"));
        QCOMPARE(harness.store->snapshot().assumptions.begin()->second.title, std::string("Caterer can do vegan"));
        QCOMPARE(harness.savedAssumptions(harness.party), std::vector<std::string>{"Caterer can do vegan"});
        // The row is the saved assumption now, not a row to save again.
        QCOMPARE(harness.rows().size(), std::size_t(1));
        QCOMPARE(harness.rows().front()->draft().title, std::string());
    }

    void aLeaderTypedWithoutItsSentenceIsThereOnComingBack() {
        Harness harness;
        harness.typeLeader("Dana");

        harness.clickSidebar("headsUp");
        harness.clickSidebar("work");
        harness.store->selection().selectItem(harness.catering);
        harness.settle();

        QVERIFY(harness.store->snapshot().assumptions.empty());
        QCOMPARE(harness.rows().size(), std::size_t(1));
        QCOMPARE(harness.rows().front()->draft().bossName, std::string("Dana"));
        QCOMPARE(harness.rows().front()->leaderField()->field()->text(), QStringLiteral("Dana"));
    }

    void anAssumptionTypedBeforeChoosingAnotherProjectIsSavedInItsOwn() {
        Harness harness;
        const ProjectID other = *harness.store->projects().createProject("Other", false);
        harness.store->projects().switchProject(harness.party);
        harness.store->selection().selectItem(harness.catering);
        harness.settle();
        harness.typeAssumption("Caterer can do vegan", "Dana");

        harness.window->chooseProject(other);
        harness.settle();
        QCOMPARE(harness.store->activeProjectID(), other);
        QVERIFY(harness.store->snapshot().assumptions.empty());
        QCOMPARE(harness.savedAssumptions(harness.party), std::vector<std::string>{"Caterer can do vegan"});
        QVERIFY(harness.savedAssumptions(other).empty());

        harness.window->chooseProject(harness.party);
        harness.settle();
        QVERIFY(harness.savedFor("Dana"));
    }

    void anAssumptionTypedBeforeQuittingIsSavedBeforeTheApplicationEnds() {
        Harness harness;
        harness.typeAssumption("Caterer can do vegan", "Dana");
        harness.window->action(MenuCommand::quit)->trigger();
        harness.settle();
        QCOMPARE(harness.assumptionsAtQuit, std::optional<std::size_t>(1));
        QVERIFY(harness.savedFor("Dana"));
    }

    // A row holding only its leader and a new task not created yet cannot be saved: both
    // are there again after quitting and starting the application again.
    void typingThatCannotBeSavedIsThereAfterQuittingAndStartingAgain() {
        Harness harness;
        harness.typeLeader("Dana");
        harness.typeNewTask("Book the band", "Two sets");
        harness.window->action(MenuCommand::quit)->trigger();
        harness.settle();
        QVERIFY(harness.assumptionsAtQuit.has_value());

        harness.startAgain();
        QCOMPARE(harness.store->activeProjectID(), harness.party);
        QVERIFY(harness.store->selection().isCreatingTask());
        QCOMPARE(harness.form()->titleField()->text(), QStringLiteral("Book the band"));
        QCOMPARE(harness.form()->summaryEditor()->editor()->toPlainText(), QStringLiteral("Two sets"));
        QVERIFY(harness.store->snapshot().assumptions.empty());

        harness.store->selection().selectItem(harness.catering);
        harness.settle();
        QCOMPARE(harness.rows().size(), std::size_t(1));
        QCOMPARE(harness.rows().front()->leaderField()->field()->text(), QStringLiteral("Dana"));
        QVERIFY(harness.store->snapshot().assumptions.empty());
    }

    // Typing that is on screen when the application ends without a quit (a crash, the
    // session ending) has reached the account's file by then.
    void typingOnScreenReachesTheFileWithoutAQuit() {
        Harness harness;
        harness.typeNewTask("Book the band", "");
        harness.accounts.scheduler.advance(KeptInspectorDraftsKeeper::writeDelaySeconds, harness.accounts.queue);
        harness.settle();
        const auto url = servicesOf(*harness.store).folder.runtimePaths()->keptInspectorDraftsURL();
        const auto onDisk = KeptInspectorDraftsStore(url).inspect();
        QVERIFY(onDisk.has_value());
        QVERIFY(onDisk->composers.contains(harness.party));
        QCOMPARE(onDisk->composers.at(harness.party).title, std::string("Book the band"));
    }

    // Asked to end a moment after the last key, before that typing's own write (by the
    // system, by the terminal that started it closing, by Ctrl+C in that terminal), the
    // application writes it as quitting does, and quits.
    void typingJustBeforeTheSystemAsksToEndIsWritten_data() {
        QTest::addColumn<int>("request");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void typingJustBeforeTheSystemAsksToEndIsWritten() {
        QFETCH(int, request);
        Harness harness;
        app::TerminationSignal termination;
        QVERIFY(termination.isWatching());
        QObject::connect(&termination, &app::TerminationSignal::received, harness.window.get(),
                         &app::MainWindow::requestQuit);
        harness.typeNewTask("Book the band", "Two sets");
        const auto url = servicesOf(*harness.store).folder.runtimePaths()->keptInspectorDraftsURL();
        QVERIFY(!KeptInspectorDraftsStore(url).inspect().has_value());

        QCOMPARE(std::raise(request), 0);
        harness.settle();
        QVERIFY(harness.assumptionsAtQuit.has_value());
        const auto onDisk = KeptInspectorDraftsStore(url).inspect();
        QVERIFY(onDisk.has_value());
        QVERIFY(onDisk->composers.contains(harness.party));
        QCOMPARE(onDisk->composers.at(harness.party).title, std::string("Book the band"));
        QCOMPARE(onDisk->composers.at(harness.party).summary, std::string("Two sets"));
    }

    // The watcher puts back the handlers it found when it goes, and leaves a hang-up or an
    // interrupt ignored as it found it (started under nohup or as a background job): whoever
    // started the application asked for that.
    void theWatcherLeavesHandlersAsItFoundThem() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        std::array<struct sigaction, 3> before{};
        const std::array<int, 3> requests{SIGTERM, SIGHUP, SIGINT};
        for (std::size_t index = 0; index < requests.size(); ++index) {
            QCOMPARE(::sigaction(requests[index], &ignore, &before[index]), 0);
        }
        {
            app::TerminationSignal termination;
            QVERIFY(termination.isWatching());
            QSignalSpy received(&termination, &app::TerminationSignal::received);
            struct sigaction now {};
            QCOMPARE(::sigaction(SIGHUP, nullptr, &now), 0);
            QVERIFY(now.sa_handler == SIG_IGN);
            QCOMPARE(::sigaction(SIGINT, nullptr, &now), 0);
            QVERIFY(now.sa_handler == SIG_IGN);
            QCOMPARE(::sigaction(SIGTERM, nullptr, &now), 0);
            QVERIFY(now.sa_handler != SIG_IGN);
            QCOMPARE(std::raise(SIGHUP), 0);
            QCOMPARE(std::raise(SIGINT), 0);
            QCoreApplication::processEvents();
            QCOMPARE(received.count(), 0);
            QCOMPARE(std::raise(SIGTERM), 0);
            QTRY_COMPARE(received.count(), 1);
        }
        for (std::size_t index = 0; index < requests.size(); ++index) {
            struct sigaction now {};
            QCOMPARE(::sigaction(requests[index], &before[index], &now), 0);
            QVERIFY2(now.sa_handler == SIG_IGN, "a handler was not put back");
        }
    }

    void anUnfinishedNewTaskShowsAgainWhenItsProjectIsOpenedAgain() {
        Harness harness;
        const ProjectID other = *harness.store->projects().createProject("Other", false);
        harness.window->chooseProject(harness.party);
        harness.settle();
        harness.typeNewTask("Book the band", "");

        harness.window->chooseProject(other);
        harness.settle();
        QCOMPARE(harness.store->activeProjectID(), other);
        QVERIFY(!harness.store->selection().isCreatingTask());

        harness.window->chooseProject(harness.party);
        harness.settle();
        QVERIFY(harness.store->selection().isCreatingTask());
        QCOMPARE(harness.form()->titleField()->text(), QStringLiteral("Book the band"));
    }
};

}  // namespace leaving_with_typed_drafts_tests

using leaving_with_typed_drafts_tests::LeavingWithTypedDraftsTests;
QTEST_MAIN(LeavingWithTypedDraftsTests)
#include "LeavingWithTypedDraftsTests.moc"
