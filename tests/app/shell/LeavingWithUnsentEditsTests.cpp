// Log Out, switching projects and leaving the application while a shared edit is unsent.
#include <QAction>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "app/shell/MainWindow.hpp"
#include "app/shell/AuthGate.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/support/platform/InMemoryUserDefaults.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "support/AuthStoresHarness.hpp"
#include "support/FakeSharedWorkspaceSync.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

using namespace dovede;

namespace leaving_with_unsent_edits_tests {

// How long the fake server takes to answer a shared write, in seconds.
constexpr double writeTakes = 2;

// A signed-in window whose open project is shared on a personal board with one task of
// the viewer's own, its shared writes answered by a recording sync client after
// `writeTakes` seconds of the virtual clock.
struct Harness : testing::AuthStoresHarness {
    // Built with a factory for NullSoftwareUpdater, which fills the updater's place that
    // MainWindow asks for among its services.
    AppUpdateController updates{
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
    QuitDeferral quitDeferral{scheduler};
    // Declared after the updater and quit deferral it is handed, so it is destroyed before them.
    // Keep that order: members are torn down in reverse.
    std::unique_ptr<app::MainWindow> window;
    const WorkItemID task{"work.mine"};

    // The refresh token and the server's answer to it must be in place before the window is built,
    // because draining the queue is all that signs the user in here. Sharing comes last, on the
    // stores that the signed-in window already shows.
    Harness() {
        sync->writeDelay = writeTakes;
        makeStores();
        tokens->token = "refresh";
        server->onRefresh = [](const std::string&) { return testing::annSession(); };
        window = std::make_unique<app::MainWindow>(app::MainWindow::Services{
            *store, updates, quitDeferral, [] {},
            app::MainWindow::Services::SignIn{*authStore, scheduler, defaults, {}}});
        window->show();
        queue.runUntilIdle();
        shareTheOpenProject();
    }

    // Binds whichever project is active at the moment of the call, so a test that changes projects
    // has to call it again before typing.
    void shareTheOpenProject() {
        const UUID workspace = *UUID::parse("0F5D1D27-8E5B-4F3B-9D5C-6E1A2B3C4D5E");
        store->setSharedProjectBindings({SharedWorkspaceProjectBinding(
            store->activeProjectID(), workspace, workspace, "Team", "Shared", SharedWorkspaceRole::owner, 0,
            ProjectBoardMode::personal)});
        WorkItem mine;
        mine.id = task;
        mine.title = "Mine";
        WorkspaceSnapshot board;
        board.workItems.emplace(task, mine);
        store->setSnapshot(board);
        // The task's owner is the same user that the refresh returns, which makes it the viewer's
        // own task on a personal board.
        store->sharedBoard().setSharedTaskOwners({{task, testing::annSession().user.id}});
    }
    bool signedIn() const { return window->gate()->screen() == AuthGateScreen::workspace; }
    // Types into a task of the open project; the edit waits in its window.
    void type(const std::string& title) {
        // Staging is followed by a drained queue but no step of the clock, so the zero writes show
        // that the edit is held by time and not merely by queued work.
        store->sharedBoard().sharedEditSession().stageSharedText(task, title, "");
        QVERIFY(store->sharedBoard().sharedEditSession().hasPendingSharedEdit(task));
        queue.runUntilIdle();
        QCOMPARE(sync->writes.size(), std::size_t(0));
    }
    // Moves the clock by exactly the server's delay, 2 seconds, so a write sent at 0 is answered
    // at 2.
    void waitForTheWrite() { scheduler.advance(writeTakes, queue); }
};


class LeavingWithUnsentEditsTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Both ways to log out must pass the same checks, so the test body runs once per row.
    void logOutSendsThePendingEditBeforeTheSessionEnds_data() {
        QTest::addColumn<bool>("fromSidebar");
        QTest::addRow("menu") << false;
        QTest::addRow("sidebar") << true;
    }
    void logOutSendsThePendingEditBeforeTheSessionEnds() {
        QFETCH(bool, fromSidebar);
        Harness harness;
        QVERIFY(harness.signedIn());
        harness.type("Typed before leaving");
        if (fromSidebar) {
            auto* button = harness.window->findChild<QToolButton*>("sidebarLogOutButton");
            QVERIFY(button != nullptr);
            button->click();
        } else {
            harness.window->action(MenuCommand::logOut)->trigger();
        }
        // The clock has not moved yet: the write has gone out, but its answer is still 2 seconds
        // away. Log-out must hold here, with no server call and the workspace still on screen.
        harness.queue.runUntilIdle();
        QCOMPARE(harness.sync->writes.size(), std::size_t(1));
        QCOMPARE(harness.server->count("logout"), std::size_t(0));
        QVERIFY(harness.signedIn());

        // The answer arrives at 2 seconds, and that alone lets the waiting log-out go on; nothing
        // triggers it a second time.
        harness.waitForTheWrite();
        QCOMPARE(harness.server->count("logout"), std::size_t(1));
        QCOMPARE(harness.window->gate()->screen(), AuthGateScreen::signIn);
    }

    void anEditHandedBackDuringTheWaitKeepsTheUserSignedIn() {
        Harness harness;
        // The one write is refused and does not land, so the text comes back as a hand-back.
        // Ending the session then would take the user away from it unseen.
        harness.sync->lands = false;
        harness.sync->results = {SharedWriteResult::refused("Not allowed.")};
        harness.type("Refused");
        QAction* logOut = harness.window->action(MenuCommand::logOut);
        logOut->trigger();
        harness.waitForTheWrite();
        QCOMPARE(harness.sync->writes.size(), std::size_t(1));
        QCOMPARE(harness.store->sharedBoard().sharedEditHandBacks().size(), std::size_t(1));
        QCOMPARE(harness.server->count("logout"), std::size_t(0));
        QVERIFY(harness.signedIn());

        // Having seen it, the user may log out.
        QVERIFY(logOut->isEnabled());
        // Nothing is unsent any more, so this second log-out needs the queue drained but no step
        // of the clock.
        logOut->trigger();
        harness.queue.runUntilIdle();
        QCOMPARE(harness.server->count("logout"), std::size_t(1));
        QCOMPARE(harness.window->gate()->screen(), AuthGateScreen::signIn);
    }

    void choosingAnotherProjectSendsThePendingEditFirst() {
        Harness harness;
        const ProjectID first = harness.store->activeProjectID();
        const auto second = harness.store->projects().createProject("Second", false);
        QVERIFY(second.has_value());
        // Goes back to the first project explicitly, so the test does not depend on which project
        // is active after createProject.
        harness.store->projects().switchProject(first);
        QCOMPARE(harness.store->activeProjectID(), first);
        harness.shareTheOpenProject();
        harness.type("Typed before switching");

        harness.window->chooseProject(*second);
        harness.queue.runUntilIdle();
        QCOMPARE(harness.sync->writes.size(), std::size_t(1));
        // The choice is remembered while the write is out: the first project stays active until
        // the answer, then the switch completes by itself.
        QCOMPARE(harness.store->activeProjectID(), first);

        harness.waitForTheWrite();
        QCOMPARE(harness.store->activeProjectID(), *second);
        QVERIFY(!harness.window->showingProjectSwitcher());
    }

    void leavingTheApplicationSendsThePendingEditAtOnce() {
        Harness harness;
        harness.type("Typed before looking away");
        // The signal is emitted by hand, so no real focus change is needed. Becoming active must
        // send nothing, which rules out a handler that sends on any change of state.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        harness.queue.runUntilIdle();
        QCOMPARE(harness.sync->writes.size(), std::size_t(0));

        // Well inside the edit window: only the application's leaving sends it.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        harness.queue.runUntilIdle();
        QCOMPARE(harness.sync->writes.size(), std::size_t(1));
        // Once the answer is in, the session must hold nothing unsent, so the edit is settled and
        // not just sent.
        harness.waitForTheWrite();
        QVERIFY(!harness.store->sharedBoard().sharedEditSession().hasUnsentSharedEdits());
    }
};

}  // namespace leaving_with_unsent_edits_tests

using leaving_with_unsent_edits_tests::LeavingWithUnsentEditsTests;

QTEST_MAIN(LeavingWithUnsentEditsTests)
#include "LeavingWithUnsentEditsTests.moc"
