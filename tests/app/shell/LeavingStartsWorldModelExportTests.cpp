// Leaving the application (its window deactivated or minimised, the application no longer
// active, quitting) starts one world-model export run, and quitting waits for it no longer
// than for unsent edits.
#include <QtTest>
#include <memory>

#include "app/shell/AuthGate.hpp"
#include "app/shell/MainWindow.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/services/worldmodel/WorldModelIngestionClienting.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "core/stores/worldmodel/QuitSendingWithWorldModelExport.hpp"
#include "core/stores/worldmodel/WorldModelExportStore.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "core/sync/SharedEditQuitSending.hpp"
#include "support/AuthStoresHarness.hpp"

using namespace dovede;

namespace leaving_starts_world_model_export_tests {

// An ingest that answers every post after `answersAfter` seconds of the virtual clock with
// a failure, so the events stay to go and every run posts them again: one post, one run.
class SlowIngest final : public WorldModelIngestionClienting {
public:
    SlowIngest(Scheduler& scheduler, MainQueue& queue) : scheduler_(scheduler), queue_(queue) {}
    double answersAfter = 2;
    int posts = 0;

    PushResult push(std::span<const WorldModelEnvelope>, std::string) override {
        ++posts;
        co_await sleep(scheduler_, queue_, answersAfter);
        co_return std::unexpected(WorldModelExportError::transport("The ingest could not be reached."));
    }

private:
    Scheduler& scheduler_;
    MainQueue& queue_;
};

// A signed-in window over a local project of the viewer's with a task, the export switched
// on; its quit deferral waits for the edits and the export as the application's does.
struct Harness : testing::AuthStoresHarness {
    std::shared_ptr<SlowIngest> ingest = std::make_shared<SlowIngest>(scheduler, queue);
    AppUpdateController updates{
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
    QuitDeferral quitDeferral{scheduler};
    std::unique_ptr<SharedEditQuitSending> edits;
    std::unique_ptr<QuitSendingWithWorldModelExport> quitWaits;
    int quits = 0;
    std::unique_ptr<app::MainWindow> window;
    int postsBefore = 0;

    explicit Harness(bool exportOn = true) {
        makeStores([this](WorkspaceStore::Configuration& configuration) {
            configuration.worldModelIngestionClientFactory = [this](const std::string&) { return ingest; };
        });
        tokens->token = "refresh";
        server->onRefresh = [](const std::string&) {
            AuthSession session = testing::annSession();
            session.user.profileDisplayName = "Ann Lee";
            return session;
        };
        edits = std::make_unique<SharedEditQuitSending>(store->sharedBoard().sharedEditSession());
        quitWaits = std::make_unique<QuitSendingWithWorldModelExport>(*edits, store->worldModelExport());
        quitDeferral.setSender(quitWaits.get());
        window = std::make_unique<app::MainWindow>(app::MainWindow::Services{
            *store, updates, quitDeferral, [this] { ++quits; },
            app::MainWindow::Services::SignIn{*authStore, scheduler, defaults, {}}});
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        queue.runUntilIdle();
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        store->projects().createProject("Mine", false);
        store->editing().createWorkItem("Plan", "", WorkStatus::backlog, "");
        if (exportOn) {
            store->worldModelExport().setEnabled(true, authStore->currentSession(), "https://api.example.com");
        }
        // Whatever the changes started has ended.
        scheduler.advance(60, queue);
        postsBefore = ingest->posts;
    }
    ~Harness() {
        window.reset();
        quitDeferral.setSender(nullptr);
    }

    bool signedIn() const { return window->gate()->screen() == AuthGateScreen::workspace; }
    int runs() const { return ingest->posts - postsBefore; }
};

// The ways of leaving, each with the way back.
enum class Leaving { minimised, deactivated, inactive, hidden };

void leave(Harness& harness, Leaving leaving, QWidget& elsewhere) {
    switch (leaving) {
        case Leaving::minimised: harness.window->setWindowState(Qt::WindowMinimized); break;
        case Leaving::deactivated:
            elsewhere.show();
            elsewhere.activateWindow();
            QApplication::setActiveWindow(&elsewhere);
            break;
        case Leaving::inactive: Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive); break;
        case Leaving::hidden: Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationHidden); break;
    }
    harness.queue.runUntilIdle();
}

void comeBack(Harness& harness, Leaving leaving) {
    switch (leaving) {
        case Leaving::minimised: harness.window->setWindowState(Qt::WindowNoState); break;
        case Leaving::deactivated:
            harness.window->activateWindow();
            QApplication::setActiveWindow(harness.window.get());
            break;
        case Leaving::inactive:
        case Leaving::hidden: Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive); break;
    }
    harness.queue.runUntilIdle();
}

}  // namespace leaving_starts_world_model_export_tests

Q_DECLARE_METATYPE(leaving_starts_world_model_export_tests::Leaving)

namespace leaving_starts_world_model_export_tests {

class LeavingStartsWorldModelExportTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachWayOfLeavingStartsOneRunAtATime_data() {
        QTest::addColumn<Leaving>("leaving");
        QTest::addRow("window minimised") << Leaving::minimised;
        QTest::addRow("window deactivated") << Leaving::deactivated;
        QTest::addRow("application inactive") << Leaving::inactive;
        QTest::addRow("application hidden") << Leaving::hidden;
    }
    void eachWayOfLeavingStartsOneRunAtATime() {
        QFETCH(Leaving, leaving);
        Harness harness;
        QVERIFY(harness.signedIn());
        QWidget elsewhere;
        QCOMPARE(harness.runs(), 0);

        leave(harness, leaving, elsewhere);
        QCOMPARE(harness.runs(), 1);
        QVERIFY(harness.store->worldModelExport().isLeavingRunInFlight());

        // Coming back and leaving again, by any way, while the run is in flight joins it.
        for (Leaving again : {Leaving::minimised, Leaving::deactivated, Leaving::inactive, Leaving::hidden}) {
            comeBack(harness, leaving);
            leave(harness, again, elsewhere);
            comeBack(harness, again);
            leave(harness, leaving, elsewhere);
        }
        QCOMPARE(harness.runs(), 1);
        // Nothing was queued behind it.
        harness.scheduler.advance(harness.ingest->answersAfter, harness.queue);
        QVERIFY(!harness.store->worldModelExport().isLeavingRunInFlight());
        QCOMPARE(harness.runs(), 1);

        comeBack(harness, leaving);
        leave(harness, leaving, elsewhere);
        QCOMPARE(harness.runs(), 2);
    }

    // The window's own sheets take the focus without the user leaving.
    void aSheetOfTheWindowStartsNoRun() {
        Harness harness;
        QVERIFY(harness.window->isActiveWindow());
        QWidget sheet(harness.window.get(), Qt::Dialog);
        sheet.show();
        sheet.activateWindow();
        QApplication::setActiveWindow(&sheet);
        harness.queue.runUntilIdle();
        QVERIFY(!harness.window->isActiveWindow());
        QCOMPARE(harness.runs(), 0);
    }

    // Quitting starts a run and waits for it, but never past the limit it gives unsent
    // edits; with the export off it quits at once.
    void quittingStartsOneRunAndWaitsForItWithinTheLimit_data() {
        QTest::addColumn<bool>("exportOn");
        QTest::addColumn<double>("answersAfter");
        QTest::addColumn<int>("runs");
        QTest::addColumn<double>("quitsAfter");
        QTest::addRow("the ingest answers") << true << 2.0 << 1 << 2.0;
        QTest::addRow("the ingest never answers") << true << 3600.0 << 1 << QuitDeferral::leaveWaitLimitSeconds;
        QTest::addRow("the export is off") << false << 2.0 << 0 << 0.0;
    }
    void quittingStartsOneRunAndWaitsForItWithinTheLimit() {
        QFETCH(bool, exportOn);
        QFETCH(double, answersAfter);
        QFETCH(int, runs);
        QFETCH(double, quitsAfter);
        Harness harness(exportOn);
        harness.ingest->answersAfter = answersAfter;

        harness.window->requestQuit();
        harness.queue.runUntilIdle();
        QCOMPARE(harness.runs(), runs);
        if (quitsAfter > 0) {
            QCOMPARE(harness.quits, 0);
            harness.scheduler.advance(quitsAfter - 0.5, harness.queue);
            QCOMPARE(harness.quits, 0);
            harness.scheduler.advance(0.5, harness.queue);
        }
        QCOMPARE(harness.quits, 1);
        QCOMPARE(harness.runs(), runs);
    }
};

}  // namespace leaving_starts_world_model_export_tests

using leaving_starts_world_model_export_tests::LeavingStartsWorldModelExportTests;

QTEST_MAIN(LeavingStartsWorldModelExportTests)
#include "LeavingStartsWorldModelExportTests.moc"
