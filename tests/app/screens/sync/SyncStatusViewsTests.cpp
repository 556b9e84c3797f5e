/*
 * Drives the sync chip and the status panel through a real main window, with virtual time and a
 * hand-run queue in place of a live event source. A test builds a SyncWindow, changes the store or
 * clicks a widget, advances the scheduler or drains the queue where work is pending, then reads
 * the result back from the widgets or from the counts of the recording sync client. Nothing is
 * shared between tests but a constant workspace id, so each one starts with no sync recorded.
 */
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/screens/sync/SyncFreshnessChip.hpp"
#include "app/screens/sync/SyncStatusSheet.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "support/FakeSharedWorkspaceAPIClient.hpp"
#include "support/FakeSharedWorkspaceSync.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

using namespace dovede;

namespace sync_status_views_tests {

const UUID workspace = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5aff");

// The window over an empty project "project.test", shared on a personal board unless
// `shared` is false, with a recording sync client.
struct SyncWindow {
    // Members are destroyed in reverse order, so the window goes first, then the store, and the
    // queue, scheduler and executor that the store runs on go last. Keep that order when adding a
    // member.
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    // Held here as well as by the store's configuration, so that a test can script outcomes and
    // read call counts on the very object the store calls.
    std::shared_ptr<testing::FakeSharedWorkspaceSync> sync = std::make_shared<testing::FakeSharedWorkspaceSync>();
    std::unique_ptr<WorkspaceStore> store;
    AppUpdateController updates{
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
    QuitDeferral quitDeferral{scheduler};
    std::unique_ptr<app::MainWindow> window;

    explicit SyncWindow(bool shared = true) {
        WorkspaceStore::Configuration configuration;
        // Ages are measured on the virtual clock, so they grow only when a test advances the
        // scheduler. The lambda keeps `this`, so a SyncWindow must stay at its address.
        configuration.clock = [this] { return scheduler.now(); };
        const ProjectID project("project.test");
        configuration.projectCatalog = WorkspaceProjectCatalog{
            {WorkspaceProject{project, "Test", scheduler.now(), scheduler.now(), scheduler.now(), std::nullopt,
                              std::nullopt, std::nullopt}},
            project};
        // The binding alone makes the project shared; a local window still gets the same sync
        // client.
        if (shared) {
            configuration.sharedProjectBindings = {SharedWorkspaceProjectBinding(
                project, workspace, workspace, "Team", "Test", SharedWorkspaceRole::member, 0, ProjectBoardMode::personal)};
        }
        configuration.sharedSync = sync;
        // Must come before the window, which takes a reference to the store. The configuration is
        // moved from here and can't be read afterwards.
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
        window = std::make_unique<app::MainWindow>(app::MainWindow::Services{*store, updates, quitDeferral, [] {}});
        window->resize(1280, 820);
        // isVisible() is true only when all ancestors are shown too, so the chip's visibility
        // checks depend on this.
        window->show();
    }

    // Searches the whole widget tree and gives null if there is no such view; chip() uses the
    // result unchecked.
    app::MainWorkspaceView* pane() const { return window->findChild<app::MainWorkspaceView*>(); }
    app::SyncFreshnessChip* chip() const { return pane()->freshnessChip(); }
};

QPushButton* button(QWidget* in, const char* name) { return in->findChild<QPushButton*>(name); }


class SyncStatusViewsTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A success is recorded for the local project too, so its hidden chip is due to the project
    // being local and not to an empty history.
    void theChipFollowsTheStoreAndTakesNoSpaceWhenIdle() {
        SyncWindow local(false);
        local.store->sync().recordSyncSuccess();
        QVERIFY(!local.chip()->isVisible());
        QVERIFY(!local.chip()->look());

        SyncWindow shared;
        QVERIFY2(!shared.chip()->isVisible(), "nothing recorded yet");
        shared.store->sync().recordSyncSuccess();
        QVERIFY(shared.chip()->isVisible());
        QCOMPARE(shared.chip()->accessibleName(), QString("Sync status: Updated just now"));
        shared.store->setSharedWorkspaceWorking(true);
        QCOMPARE(shared.chip()->look()->label, std::string("Syncing\u2026"));
        // Cleared before the failure is recorded, so that the next label comes from the failure
        // and not from work in progress. The earlier success doesn't hide that failure.
        shared.store->setSharedWorkspaceWorking(false);
        shared.store->sync().recordSharedFailure(SharedWorkspaceAPIError::transport("down"));
        QCOMPARE(shared.chip()->look()->label, std::string("Offline \u2014 retrying"));
        QVERIFY(shared.chip()->sizeHint().width() > 0);
    }

    // "just now" lasts a minute from the success, not until the next poll: the chip says
    // the age again the moment it turns into minutes.
    void theChipsJustNowEndsAMinuteAfterTheSuccess() {
        SyncWindow shared;
        // Puts the success at second 25, so a tick on whole minutes from the start couldn't pass
        // by luck: it would come at 60, when the age is only 35 seconds.
        shared.scheduler.advance(25, shared.queue);
        shared.store->sync().recordSyncSuccess();
        QCOMPARE(shared.chip()->look()->label, std::string("Updated just now"));
        // Second 84, an age of 59: the last one that still reads "just now". One more second makes
        // the age 60 and the label "1m".
        shared.scheduler.advance(59, shared.queue);
        QCOMPARE(shared.chip()->look()->label, std::string("Updated just now"));
        shared.scheduler.advance(1, shared.queue);
        QCOMPARE(shared.chip()->look()->label, std::string("Updated 1m ago"));
        shared.store->sync().recordSyncSuccess();
        QCOMPARE(shared.chip()->look()->label, std::string("Updated just now"));
    }

    // turn() is measured in whole turns, so a quarter of turnSeconds should add 0.25; the 0.05 of
    // slack leaves room for movement in steps. The running parts add up to about 0.55 of a turn,
    // so the plain subtractions need no handling of a wrap past 1.
    void theSyncingRingTurnsOnlyWhileItIsShownAndMotionIsAllowed() {
        SyncWindow shared;
        shared.store->sync().recordSyncSuccess();
        auto* chip = shared.chip();
        QVERIFY2(!chip->isTurning(), "a still symbol when not syncing");
        auto advance = [&shared](double seconds) { shared.scheduler.advance(seconds, shared.queue); };

        shared.store->setSharedWorkspaceWorking(true);
        QVERIFY(chip->isTurning());
        const double start = chip->turn();
        advance(0.25 * app::SyncFreshnessChip::turnSeconds);
        QVERIFY(std::abs(chip->turn() - start - 0.25) < 0.05);

        struct Pause {
            const char* name;
            std::function<void()> stop;
            std::function<void()> resume;
        };
        // Each entry undoes its own stop, so the next one begins with the ring turning again and
        // tests a single cause.
        const std::vector<Pause> pauses = {
            {"syncing ended", [&] { shared.store->setSharedWorkspaceWorking(false); },
             [&] { shared.store->setSharedWorkspaceWorking(true); }},
            {"window hidden", [&] { shared.window->hide(); }, [&] { shared.window->show(); }},
            {"motion reduced", [&] { shared.pane()->setReduceMotion(true); },
             [&] { shared.pane()->setReduceMotion(false); }},
        };
        for (const auto& pause : pauses) {
            pause.stop();
            QVERIFY2(!chip->isTurning(), pause.name);
            const double stoppedAt = chip->turn();
            advance(0.5 * app::SyncFreshnessChip::turnSeconds);
            // Compared exactly: half a turn's time has passed, and a stopped ring may not move at
            // all.
            QVERIFY2(chip->turn() == stoppedAt, pause.name);
            pause.resume();
            QVERIFY2(chip->isTurning(), pause.name);
            advance(0.1 * app::SyncFreshnessChip::turnSeconds);
            // The ring goes on from where it stopped. Had it caught up with the pause, it would be
            // 0.6 ahead instead of 0.1.
            QVERIFY2(std::abs(chip->turn() - stoppedAt - 0.1) < 0.05, pause.name);
        }
    }

    void pressingTheChipOpensThePanelWhoseRefreshRunsTheRetryLoop() {
        SyncWindow shared;
        shared.store->sync().recordSyncSuccess();
        QTest::mouseClick(shared.chip(), Qt::LeftButton);
        auto* sheet = shared.pane()->syncStatusSheet();
        QVERIFY(sheet != nullptr);
        QVERIFY(sheet->isVisible());

        auto* refresh = button(sheet, "syncRefreshButton");
        auto* resync = button(sheet, "syncResyncButton");
        QVERIFY(refresh && resync);
        QCOMPARE(refresh->text(), QString("Refresh now"));
        QVERIFY(resync->isVisibleTo(sheet));
        // One scripted failure, so that the first refresh leaves something to retry.
        shared.sync->refreshOutcomes = {SharedRefreshOutcome::failed()};
        QVERIFY(refresh->isEnabled());
        QTest::mouseClick(refresh, Qt::LeftButton);
        // Work posted to the main queue waits until it is drained, so the count is read only after
        // this.
        shared.queue.runUntilIdle();
        QCOMPARE(shared.sync->refreshCount, 1);
        shared.scheduler.advance(2, shared.queue);
        QCOMPARE(shared.sync->refreshCount, 2);  // retried after the backoff's first wait

        // The account gets its API client before the click, so it is there when the resync runs. A
        // resync is counted as a reload, apart from the two refreshes above.
        servicesOf(*shared.store).account.setSharedAPIClient(std::make_shared<testing::FakeSharedWorkspaceAPIClient>());
        QTest::mouseClick(resync, Qt::LeftButton);
        shared.queue.runUntilIdle();
        QCOMPARE(shared.sync->reloadCount, 1);

        // The buttons found earlier are read again without reopening the panel, so the open sheet
        // has to update them in place.
        shared.store->setSharedWorkspaceWorking(true);
        QCOMPARE(refresh->text(), QString("Syncing\u2026"));
        QVERIFY(!refresh->isEnabled());
        QVERIFY(!resync->isEnabled());
    }

    void theOpenPanelShowsEachNewCachedEventCount() {
        SyncWindow shared;
        shared.pane()->openSyncStatus();
        auto& sheet = *shared.pane()->syncStatusSheet();
        // The value widgets share one object name, so the row is told apart by its accessible
        // name. The search is repeated on every call, which keeps the test valid even if the rows
        // are rebuilt. A missing row gives a marker text, since a QVERIFY in here would leave only
        // the lambda.
        const auto cachedEvents = [&sheet]() -> QString {
            for (auto* value : sheet.findChildren<QTextEdit*>("syncStatusRowValue")) {
                if (value->accessibleName() == "Cached events") return value->toPlainText();
            }
            return "(no row)";
        };
        const QString before = cachedEvents();
        QVERIFY(before != "(no row)");

        // 12 replaces the text for no count, 13 replaces a count already shown, and the empty
        // value must bring back the first text.
        const std::vector<std::optional<std::int64_t>> counts = {12, 13, std::nullopt};
        for (const auto& count : counts) {
            shared.store->sync().noteSharedCachedEventCount(count, ProjectID("project.test"));
            QCOMPARE(cachedEvents(), count ? QString::number(*count) : before);
        }
    }

    // The rows that tell how the histories are kept are under a closed "Details"; the rest
    // read at once.
    void theRowsOfTheHistoriesWaitUnderDetails() {
        SyncWindow shared;
        shared.pane()->openSyncStatus();
        auto& sheet = *shared.pane()->syncStatusSheet();
        QApplication::processEvents();
        // isVisibleTo() asks whether a label would show if the sheet did, so it leaves out rows
        // inside the closed section, which findChildren still returns.
        const auto shownLabels = [&sheet] {
            QStringList shown;
            for (auto* label : sheet.findChildren<QLabel*>("syncStatusRowLabel")) {
                if (label->isVisibleTo(&sheet)) shown << label->text();
            }
            return shown;
        };
        const QStringList details{"Cached sequence", "Reported latest", "Cached events", "Last skip reason"};
        for (const QString& label : details) QVERIFY2(!shownLabels().contains(label), qPrintable(label));
        for (const QString& label : QStringList{"Binding", "Last successful refresh", "Last refresh error", "Signed-in account"}) {
            QVERIFY2(shownLabels().contains(label), qPrintable(label));
        }
        auto* toggle = sheet.findChild<QToolButton*>("syncDetailsToggle");
        QVERIFY(toggle != nullptr && toggle->isVisibleTo(&sheet));
        QCOMPARE(toggle->text(), QString("Details"));
        toggle->click();
        for (const QString& label : details) QVERIFY2(shownLabels().contains(label), qPrintable(label));
        // A second click must close the section again; one of its rows stands for the rest.
        toggle->click();
        QVERIFY(!shownLabels().contains("Cached sequence"));
    }

    void aLocalProjectsPanelOffersNoResyncAndWrapsLongValuesWhole() {
        SyncWindow local(false);
        local.pane()->openSyncStatus();
        auto& sheet = *local.pane()->syncStatusSheet();
        // The button exists for a local project as well and is merely hidden; the lookup is
        // dereferenced without a check.
        QVERIFY(!button(&sheet, "syncResyncButton")->isVisibleTo(&sheet));

        const std::string message = "The workspace server could not be reached, and neither could the server behind it.";
        local.store->sync().recordSharedFailure(message, SyncRefreshErrorKind::network);
        // Lets pending layout work run, since the height checks below need the value's final size.
        QApplication::processEvents();
        QTextEdit* errorValue = nullptr;
        for (auto* value : sheet.findChildren<QTextEdit*>("syncStatusRowValue")) {
            if (value->accessibleName() == "Last refresh error") errorValue = value;
        }
        QVERIFY(errorValue != nullptr);
        // Only the start is compared, so the row may add text after the message, but may not cut
        // it short.
        QVERIFY(errorValue->toPlainText().startsWith(QString::fromStdString(message)));
        // The bounds follow the font in use: with a line spacing of 16 pixels, the height must lie
        // between 32 and 49.
        const int line = QFontMetrics(errorValue->font()).lineSpacing();
        QVERIFY2(errorValue->height() >= 2 * line, "a long value wraps onto more lines");
        QVERIFY2(errorValue->height() <= 3 * line + 1, "and onto three at most");
    }
};

}  // namespace sync_status_views_tests

using sync_status_views_tests::SyncStatusViewsTests;

// Takes an unqualified class name, hence the using declaration above. The moc file is included
// after it because a Q_OBJECT class defined in a .cpp file needs its generated code in the same
// unit.
QTEST_MAIN(SyncStatusViewsTests)
#include "SyncStatusViewsTests.moc"
