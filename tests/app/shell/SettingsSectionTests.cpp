/*
 * Drives the Settings section through the main pane as a user would, and checks what it refreshes,
 * which tab it opens, how the keyboard moves through it and what it hands from one tab to another.
 * All tests but the last build a Harness, which puts a real main pane over stores with a signed-in
 * account. Asynchronous work waits on a manual queue, so a test acts, runs the queue until idle
 * and then checks. Fake agent answers can also be held back, to look at the state while a read is
 * still under way. The last test builds a Settings screen alone, on virtual time.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <variant>

#include "app/kit/SettingsForm.hpp"
#include "app/screens/connections/ConnectionsPane.hpp"
#include "app/screens/projects/ProjectAgentReporting.hpp"
#include "app/screens/projects/ProjectDetailPane.hpp"
#include "app/screens/projects/ProjectsSettingsSection.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/screens/settings/general/ExportDataGroup.hpp"
#include "app/screens/settings/profile/ProfilePane.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/models/shell/PresentedSheet.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "support/AgentConnectionFixtures.hpp"
#include "support/AuthStoresHarness.hpp"
#include "app/support/FocusWalk.hpp"
#include "support/FakeAgentConnectionsClient.hpp"

using namespace dovede;

namespace settings_section_tests {

// The main pane over a signed-in account's store, whose shared refreshes are counted.
struct Harness : testing::AuthStoresHarness {
    // Belongs to the derived struct, so it is destroyed before the base and the stores that the
    // pane refers to.
    std::unique_ptr<app::MainWorkspaceView> view;

    // The order matters: the stores must exist before the account is loaded into them, and the
    // pane is built over a store that already has its account.
    Harness() {
        makeStores();
        load(*store, "ann@example.com");
        view = std::make_unique<app::MainWorkspaceView>(*store);
        view->setAuthStore(authStore.get());
        view->resize(1100, 760);
        view->show();
    }

    // Goes through the store's selection, not through the pane, and then refreshes the pane by
    // hand. It does not run the manual queue: a test that needs the entry's refresh to finish must
    // do that itself.
    void show(NavigationSection section) {
        store->selection().setSelectedNavigation(section);
        view->refresh();
        // A screen put in the shown pane comes on screen with the next events.
        QCoreApplication::processEvents();
    }

    // The Settings shown now; the screens of sections left are gone.
    app::SettingsScreen* settings() const {
        // A screen given to deleteLater stays a child of the pane until its deferred delete is
        // delivered, and processEvents alone may not deliver it. Without this flush, findChild
        // could return the screen just left, and a check for null would fail. A pointer kept from
        // an earlier call may dangle after this one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view->findChild<app::SettingsScreen*>();
    }
};

class SettingsSectionTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachEntryStartsOnProfileAndRefreshesTheSharedStateOnce() {
        Harness h;
        // Counted from here, because loading the account may already have refreshed. The later
        // checks are relative to it: one more after the first entry, two more after the second.
        const int before = h.sync->refreshCount;
        h.show(NavigationSection::settings);
        QVERIFY(h.settings() != nullptr);
        QCOMPARE(h.settings()->selectedTab(), DovedeSettingsTab::profile);
        QVERIFY(qobject_cast<app::ProfilePane*>(h.settings()->pane()) != nullptr);
        h.queue.runUntilIdle();
        QCOMPARE(h.sync->refreshCount, before + 1);

        // Switching tabs does not refresh again; leaving and entering does.
        h.settings()->openTab(DovedeSettingsTab::teams);
        h.queue.runUntilIdle();
        QCOMPARE(h.sync->refreshCount, before + 1);
        h.show(NavigationSection::work);
        QVERIFY(h.settings() == nullptr);
        h.show(NavigationSection::settings);
        h.queue.runUntilIdle();
        QCOMPARE(h.sync->refreshCount, before + 2);
        QCOMPARE(h.settings()->selectedTab(), DovedeSettingsTab::profile);
    }

    // Entering reads the agent connections alongside the shared refresh, awaited last, and
    // after the shared refresh the reporting of the projects it listed; leaving stops both.
    void enteringReadsTheAgentStateAlongsideAndAfterTheSharedRefresh() {
        Harness h;
        auto agents = std::make_shared<testing::FakeAgentConnectionsClient>(h.queue);
        // With answers held, each agent call stays open until the test releases it, so the states
        // between the answers can be checked.
        agents->holdAnswers = true;
        servicesOf(*h.store).account.setSharedAPIClient(agents);
        SharedWorkspace listed;
        listed.id = testing::numberedUUID(1);
        listed.name = "Launch";
        SharedWorkspaceProject project;
        project.id = testing::numberedUUID(2);
        project.workspaceID = listed.id;
        listed.projects = {project};
        // The shared refresh is what lists the project, so its reporting can be read only once
        // that refresh has run.
        h.sync->onRefresh = [&] { h.store->setSharedWorkspaces({listed}); };
        std::vector<std::pair<std::string, int>> calls;  // each agent call, with the shared refreshes before it
        agents->onAgentCall = [&](const std::string& operation) { calls.emplace_back(operation, h.sync->refreshCount); };
        // Finds a held call by its operation, since the order in which the two were held is not
        // fixed. If none matches, QFAIL marks the test failed but returns from this lambda alone.
        const auto release = [&](const std::string& operation) {
            for (std::size_t index = 0; index < agents->held.size(); ++index) {
                if (agents->held[index].operation == operation) return agents->release(index);
            }
            QFAIL(("nothing held for " + operation).c_str());
        };
        const int before = h.sync->refreshCount;

        h.show(NavigationSection::settings);
        h.queue.runUntilIdle();
        QCOMPARE(h.sync->refreshCount, before + 1);
        // The two calls may come in either order. Sorting puts "agentEnablement" before
        // "listAgentConnections", so the checks below can use fixed positions.
        std::sort(calls.begin(), calls.end());
        QCOMPARE(calls.size(), std::size_t{2});
        // The count stored with the call is already one above the start, which proves that the
        // shared refresh ran before the reporting was read. The count of the connections call is
        // left unchecked, as that read runs alongside the refresh.
        QCOMPARE(calls[0], std::make_pair(std::string("agentEnablement"), before + 1));
        QCOMPARE(calls[1].first, std::string("listAgentConnections"));
        QCOMPARE(agents->enablementReads, std::vector<UUID>{project.id});
        // The reporting answered, the connections still reading: the entry is not done.
        release("agentEnablement");
        h.queue.runUntilIdle();
        QVERIFY(h.store->connections().agentReportingStates().contains(project.id));
        // The reporting has reached the store, yet the screen is still refreshing, because the
        // entry also waits for the connections.
        QVERIFY(h.settings()->isRefreshing());
        release("listAgentConnections");
        h.queue.runUntilIdle();
        QVERIFY(!h.settings()->isRefreshing());

        // Left while the connections read, the entry ends at once; the late answers land nowhere.
        h.show(NavigationSection::work);
        // A second entry makes new reads, which are held like the first ones, so the screen is
        // left in the middle of its refresh.
        h.show(NavigationSection::settings);
        h.queue.runUntilIdle();
        QVERIFY(h.settings()->isRefreshing());
        h.show(NavigationSection::work);
        QVERIFY(h.settings() == nullptr);
        // The screen is already deleted when these answers arrive. No check follows: the late work
        // just has to run to its end without it.
        agents->releaseAll();
        h.queue.runUntilIdle();
    }

    // The request selects the section and shows the screen by itself, so the first part needs no
    // call to show(). The requested tab is kept until a Settings screen takes it and is empty
    // afterwards, which is why the next entry falls back to Profile.
    void aRequestedTabOpensSettingsThereOnceAndAtOnceWhileShown() {
        Harness h;
        h.view->requestSettingsTab(DovedeSettingsTab::teams);
        QCOMPARE(h.store->selection().selectedNavigation(), NavigationSection::settings);
        QVERIFY(h.settings() != nullptr);
        QCOMPARE(h.settings()->selectedTab(), DovedeSettingsTab::teams);
        QVERIFY(!h.view->requestedSettingsTab().has_value());

        // Taken once: leaving and entering again starts on Profile.
        h.show(NavigationSection::work);
        h.show(NavigationSection::settings);
        QCOMPARE(h.settings()->selectedTab(), DovedeSettingsTab::profile);

        // While Settings is shown, a request switches at once, in the same section.
        app::SettingsScreen* shown = h.settings();
        h.view->requestSettingsTab(DovedeSettingsTab::sync);
        // The same pointer means that the screen was switched in place, not built again.
        QCOMPARE(h.settings(), shown);
        QCOMPARE(shown->selectedTab(), DovedeSettingsTab::sync);
        QVERIFY(!h.view->requestedSettingsTab().has_value());
    }

    // "Manage in Connections" in the open project's detail switches to the Connections tab
    // with that project asked for; the pane selects the project's connection once its
    // fresh read has answered, and the request is then used up.
    void manageInConnectionsHandsTheProjectToTheConnectionsTab() {
        using testing::numberedUUID;
        Harness h;
        auto agents = std::make_shared<testing::FakeAgentConnectionsClient>(h.queue);
        servicesOf(*h.store).account.setSharedAPIClient(agents);
        SharedWorkspace listed;
        listed.id = numberedUUID(1);
        listed.name = "Launch";
        listed.role = SharedWorkspaceRole::owner;
        SharedWorkspaceProject project;
        project.id = numberedUUID(2);
        project.workspaceID = listed.id;
        listed.projects = {project};
        h.sync->onRefresh = [&] { h.store->setSharedWorkspaces({listed}); };
        // Ties the project open in the store to the listed shared project. The id handed to
        // Connections below is the shared project's id, not the local one.
        h.store->setSharedProjectBindings({SharedWorkspaceProjectBinding(h.store->activeProjectID(), listed.id,
                                                                         project.id, "Launch", "Launch",
                                                                         SharedWorkspaceRole::owner, 0,
                                                                         ProjectBoardMode::personal)});
        h.show(NavigationSection::settings);
        // The entry's own reads are answered here, before answers are held, so what is held later
        // comes from the click.
        h.queue.runUntilIdle();
        h.settings()->openTab(DovedeSettingsTab::projects);
        auto* projects = qobject_cast<app::ProjectsSettingsSection*>(h.settings()->pane());
        QVERIFY(projects);
        projects->select(ProjectsPaneSelection::project(listed.id));
        auto* detail = qobject_cast<app::ProjectDetailPane*>(projects->detail());
        QVERIFY(detail && detail->agentReporting());
        QPushButton* manage = detail->agentReporting()->manageButton();
        // Asked relative to the section, so the result does not depend on whether the windows
        // above it are shown.
        QVERIFY(manage->isVisibleTo(projects));

        agents->holdAnswers = true;
        manage->click();
        app::SettingsScreen* settings = h.settings();
        QCOMPARE(settings->selectedTab(), DovedeSettingsTab::connections);
        QCOMPARE(settings->connectionsFocusProject(), std::optional(project.id));
        auto* connections = qobject_cast<app::ConnectionsPane*>(settings->pane());
        QVERIFY(connections);
        // The tab has switched and the project is asked for, but the read is held, so nothing may
        // be selected yet. Selecting from an older list would fail here.
        QVERIFY(!connections->selection());

        // Set before the release, so the fresh answer holds connection 7, which belongs to the
        // shared project. The pane should then select that connection by matching the project.
        agents->listing = [&] {
            return std::expected<std::vector<AgentConnection>, SharedWorkspaceAPIError>(std::vector{
                testing::agentConnection(7, AgentConnectionClientKind::claude, AgentConnectionStatus::connected,
                                         project.id)});
        };
        agents->releaseAll();
        h.queue.runUntilIdle();
        QCOMPARE(connections->selection(), std::optional(numberedUUID(7)));
        // Once used, the request must be empty, or a later read could move the selection back to
        // this project.
        QVERIFY(!settings->connectionsFocusProject());
    }

    // A link-styled button that holds the keys in a Settings pane answers Return and Enter
    // as it answers Space: "Leave Project…" asks to leave, whichever of the keys pressed it.
    // Tab from the tab strip walks the pane: the Profile tab's Name field and the Projects
    // tab's "Invite Member…" are reached, and every control of the pane that holds the keys
    // is ringed and in view.
    void tabFromTheStripReachesEveryControlOfThePaneRinged_data() {
        // The second column is the object name of a control that the walk has to reach, so
        // renaming that control in its pane breaks the row.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("wanted");
        QTest::addRow("Profile") << int(DovedeSettingsTab::profile) << "profileName";
        QTest::addRow("Projects") << int(DovedeSettingsTab::projects) << "inviteMember";
    }
    void tabFromTheStripReachesEveryControlOfThePaneRinged() {
        QFETCH(int, tab);
        QFETCH(QString, wanted);
        using testing::numberedUUID;
        Harness h;
        SharedWorkspace listed;
        listed.id = numberedUUID(1);
        listed.name = "Launch";
        listed.role = SharedWorkspaceRole::owner;
        SharedWorkspaceMember viewer;
        viewer.id = numberedUUID(11);
        // The member carries the signed-in account's user id, which is how the listed workspace
        // knows the viewer as its owner.
        viewer.userID = *h.store->activeAuthUserID();
        viewer.role = SharedWorkspaceRole::owner;
        viewer.email = "ann@example.com";
        listed.members = {viewer};
        h.sync->onRefresh = [&] { h.store->setSharedWorkspaces({listed}); };
        h.store->setSharedProjectBindings({SharedWorkspaceProjectBinding(h.store->activeProjectID(), listed.id,
                                                                         numberedUUID(2), "Launch", "Launch",
                                                                         SharedWorkspaceRole::owner, 0,
                                                                         ProjectBoardMode::personal)});
        h.view->resize(1100, 900);
        h.show(NavigationSection::settings);
        h.queue.runUntilIdle();
        const auto which = static_cast<DovedeSettingsTab>(tab);
        h.settings()->openTab(which);
        // The Profile tab has a pane of another type, so the cast gives null and the selection is
        // skipped for that row.
        if (auto* projects = qobject_cast<app::ProjectsSettingsSection*>(h.settings()->pane())) {
            projects->select(ProjectsPaneSelection::project(listed.id));
        }
        h.queue.runUntilIdle();
        // Tries again while events run, as the control may appear late. The null test comes first,
        // because isVisible() must not be called on a control that is not there yet.
        QTRY_VERIFY(h.view->findChild<QWidget*>(wanted) != nullptr && h.view->findChild<QWidget*>(wanted)->isVisible());
        h.view->activateWindow();
        // Keyboard focus reaches a widget only in an active window, so the walk must not start
        // before the window system has activated this one.
        QVERIFY(QTest::qWaitForWindowActive(h.view.get()));
        // Starts on the strip's own button for the open tab, outside the pane, so the walk also
        // proves that Tab leads from the strip into the pane.
        h.settings()->strip()->tabButton(which)->setFocus(Qt::TabFocusReason);
        QWidget* pane = h.settings()->pane();
        // Given to the walk so that it can settle the window: first the manual queue, then Qt's
        // events, which deliver what the queued work posted.
        app_test_support::FocusWalk walk([&] {
            h.queue.runUntilIdle();
            QCoreApplication::processEvents();
        });
        const auto stops = walk.walk(60);
        QStringList names;
        bool reached = false;
        std::vector<app_test_support::FocusWalk::Stop> inPane;
        for (const auto& stop : stops) {
            names << stop.name;
            if (stop.widget && stop.widget->objectName() == wanted) reached = true;
            // Stops outside the pane, such as the strip, are walked but not held to the ring and
            // view checks. The names of all stops are kept for the failure message.
            if (stop.widget && pane->isAncestorOf(stop.widget)) inPane.push_back(stop);
        }
        QVERIFY2(reached, qPrintable("stops:\n" + names.join("\n")));
        // The member pointer picks which property of a stop is tested. The result lists the stops
        // that lack it, so it is empty on success and serves as the message on failure.
        QVERIFY2(app_test_support::FocusWalk::failing(inPane, &app_test_support::FocusWalk::Stop::ringed).isEmpty(),
                 qPrintable("unringed:\n" + app_test_support::FocusWalk::failing(inPane, &app_test_support::FocusWalk::Stop::ringed)));
        QVERIFY2(app_test_support::FocusWalk::failing(inPane, &app_test_support::FocusWalk::Stop::inView).isEmpty(),
                 qPrintable("out of view:\n" + app_test_support::FocusWalk::failing(inPane, &app_test_support::FocusWalk::Stop::inView)));
    }

    void returnPressesTheLinkButtonThatHoldsTheKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addRow("Return") << int(Qt::Key_Return);
        QTest::addRow("Enter") << int(Qt::Key_Enter);
        QTest::addRow("Space") << int(Qt::Key_Space);
    }
    void returnPressesTheLinkButtonThatHoldsTheKeys() {
        QFETCH(int, key);
        using testing::numberedUUID;
        Harness h;
        SharedWorkspace listed;
        listed.id = numberedUUID(1);
        listed.name = "Launch";
        // The viewer is a plain member and somebody else is the owner, the case in which the
        // detail's primary button is expected to offer leaving.
        listed.role = SharedWorkspaceRole::member;
        SharedWorkspaceMember viewer;
        viewer.id = numberedUUID(11);
        viewer.userID = *h.store->activeAuthUserID();
        viewer.role = SharedWorkspaceRole::member;
        viewer.email = "ann@example.com";
        SharedWorkspaceMember owner;
        owner.id = numberedUUID(12);
        owner.userID = numberedUUID(13);
        owner.role = SharedWorkspaceRole::owner;
        owner.email = "bo@example.com";
        listed.members = {viewer, owner};
        h.sync->onRefresh = [&] { h.store->setSharedWorkspaces({listed}); };
        h.store->setSharedProjectBindings({SharedWorkspaceProjectBinding(h.store->activeProjectID(), listed.id,
                                                                         numberedUUID(2), "Launch", "Launch",
                                                                         SharedWorkspaceRole::member, 0,
                                                                         ProjectBoardMode::personal)});
        h.show(NavigationSection::settings);
        h.queue.runUntilIdle();
        h.settings()->openTab(DovedeSettingsTab::projects);
        auto* projects = qobject_cast<app::ProjectsSettingsSection*>(h.settings()->pane());
        QVERIFY(projects);
        projects->select(ProjectsPaneSelection::project(listed.id));
        auto* detail = qobject_cast<app::ProjectDetailPane*>(projects->detail());
        QVERIFY(detail);
        QPushButton* leave = detail->primaryButton();
        QCOMPARE(leave->text(), QString::fromUtf8("Leave Project\u2026"));
        // On failure the message is the pane's own reason for the disabled button.
        QVERIFY2(leave->isEnabled(), qPrintable(detail->primaryReason()->text()));
        QTRY_VERIFY(leave->isVisible());
        h.view->activateWindow();
        leave->setFocus(Qt::TabFocusReason);
        // The window's focusWidget() is the child that takes the keys whenever the window is
        // active, so this check does not depend on the activation having gone through. That is why
        // there is no wait for it here.
        QCOMPARE(h.view->window()->focusWidget(), leave);
        // No such sheet is open beforehand, so the one found below was opened by the key press.
        QVERIFY(!h.store->selection().presentedSheet(SheetKind::projectLifecycle));

        // Qt's Key_Enter is the key on the number pad and arrives with the keypad modifier, while
        // Return and Space come without one. Leaving it out would test a press that a keyboard
        // does not normally send.
        QTest::keyClick(leave, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        const auto asked = h.store->selection().presentedSheet(SheetKind::projectLifecycle);
        QVERIFY(asked);
        // The content is a variant, so get_if gives null if the sheet filed under this kind holds
        // something else.
        const auto* lifecycle = std::get_if<PresentedSheet::ProjectLifecycle>(&asked->content);
        QVERIFY(lifecycle);
        QCOMPARE(lifecycle->workspaceID, listed.id);
        QVERIFY(lifecycle->action == ProjectLifecycleAction::leave);
    }

    // The General tab's "Data" group reads the stores again when what it shows changes, not on
    // every change of the store. A forgotten session tells nobody by itself, so whether the
    // switch follows it says whether the group read again: not on a tick of the clock, but
    // when the open project becomes shared.
    void theDataGroupRepaintsOnWhatItShowsOnly() {
        Harness h;
        h.show(NavigationSection::settings);
        h.settings()->openTab(DovedeSettingsTab::general);
        auto* group = h.settings()->pane()->findChild<app::ExportDataGroup*>();
        QVERIFY(group);
        // The starting point: with a session and an unshared project the switch is enabled, so its
        // later change means something.
        QVERIFY(group->exportRow()->isEnabled());

        servicesOf(*h.store).account.setLoadedSession(std::nullopt);
        h.store->setProjectionNow(h.store->projectionNow().addingSeconds(60));
        // The session is already gone, yet the switch is still enabled: the clock moved by 60
        // seconds and the group did not read again.
        QVERIFY(group->exportRow()->isEnabled());

        h.store->setSharedProjectBindings({SharedWorkspaceProjectBinding(
            h.store->activeProjectID(), testing::numberedUUID(1), testing::numberedUUID(2), "Launch", "Launch",
            SharedWorkspaceRole::owner, 0, ProjectBoardMode::personal)});
        QVERIFY(!group->exportRow()->isEnabled());
        // The session is missing as well by now, but the text gives sharing as the reason, so that
        // case comes first in what the group says.
        QCOMPARE(group->statusLabel()->text(), QString("The open project is shared, so it's already on the server."));
    }

    void leavingDuringTheRefreshCancelsItAndEnteringStartsANewOne() {
        // The queue, the scheduler and the counters are declared before the screen, so they
        // outlive it and the refresh that refers to them.
        ManualMainQueue queue;
        VirtualScheduler scheduler;
        int started = 0;
        int finished = 0;
        // Counts a start before the wait and a finish after it, so a refresh cancelled while it
        // sleeps adds to the first count alone.
        app::SettingsScreen screen({}, nullptr, nullptr, [&]() -> Task<void> {
            ++started;
            co_await sleep(scheduler, queue, 5);
            ++finished;
        });
        screen.show();
        QVERIFY(screen.isRefreshing());
        screen.hide();
        QVERIFY(!screen.isRefreshing());
        screen.show();
        // No time passes between the two showings, so both sleeps would end at 5 and moving on by
        // 10 passes both. Had hiding not cancelled the first refresh, it would finish too and the
        // count would be 2 instead of 1.
        scheduler.advance(10);
        queue.runUntilIdle();
        QCOMPARE(started, 2);
        QCOMPARE(finished, 1);
        QVERIFY(!screen.isRefreshing());
    }
};

}  // namespace settings_section_tests

using settings_section_tests::SettingsSectionTests;

QTEST_MAIN(SettingsSectionTests)
#include "SettingsSectionTests.moc"
