/*
 * Drives a ConnectionsPane through its buttons, list and key events, over a store whose client is
 * a scripted fake, and checks both what the pane shows and what it asks of that client. A test
 * builds a PaneHarness, sets what the fake will answer and then opens the pane; opening runs the
 * task queue, so the first list read is answered by then unless answers are held. Clicks that lead
 * to a request need the queue run again before their result can be checked. The harness and the
 * fake share that queue, and the fake's log of operations is what reads are counted from.
 */
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "app/screens/connections/ConnectionsPane.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/models/connections/AgentConnectionsCopy.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/projections/connections/AgentConnectionSetupPresentation.hpp"
#include "support/AgentConnectionFixtures.hpp"
#include "support/FakeAgentConnectionsClient.hpp"
#include "support/SharingStoreHarness.hpp"

using namespace dovede;
using namespace dovede::testing;

namespace connections_pane_tests {

using Kind = AgentConnectionClientKind;
using Status = AgentConnectionStatus;
using Listing = std::expected<std::vector<AgentConnection>, SharedWorkspaceAPIError>;

// Fills the workspace place in the bindings; no check depends on its value.
const UUID paneWorkspace = numberedUUID(10);
// The shared project's id, which the binding ties to the store's own id for the open project. A
// served connection shows in the pane only if it carries this id.
const UUID paneProject = numberedUUID(11);

// A signed-in account whose open project "Launch" is shared, over scripted agent answers.
struct PaneHarness : SharingStoreHarness {
    // Takes the base harness's queue, which exists by now because bases are built before members.
    // Its answers therefore advance with the same runUntilIdle as the store's tasks.
    std::shared_ptr<FakeAgentConnectionsClient> agents = std::make_shared<FakeAgentConnectionsClient>(queue);
    // The default listing copies this each time it runs, so a change made in the middle of a test
    // shows up in the next answer.
    std::vector<AgentConnection> served;

    // Passing false leaves the open project without a binding, which the pane treats as a local
    // project.
    PaneHarness(bool shared = true) {
        client = agents;
        // Set before any pane opens, so the pane's very first read already goes to the fake and
        // into its log.
        servicesOf(*store).account.setSharedAPIClient(agents);
        if (shared) {
            store->setSharedProjectBindings({SharedWorkspaceProjectBinding(
                store->activeProjectID(), paneWorkspace, paneProject, "Team", "Launch", SharedWorkspaceRole::owner, 0,
                ProjectBoardMode::personal)});
        }
        // The function keeps a pointer to this harness, so a harness must stay where it was built:
        // a copy's fake would still list from the first one's served.
        agents->listing = [this] { return Listing(served); };
    }

    // The optional behind focusProject is emptied from outside the caller once the focus is
    // settled, so it has to outlive the returned pane.
    std::unique_ptr<app::ConnectionsPane> open(std::optional<UUID>* focusProject = nullptr) {
        auto stores = app::ScreenStores::connections(*store);
        stores.focusProject = focusProject;
        auto pane = std::make_unique<app::ConnectionsPane>(std::move(stores));
        // Carries the pane's first read through to its answer. With holdAnswers on, the read goes
        // out here but its answer stays in held.
        queue.runUntilIdle();
        return pane;
    }

    // Another person signs in on this computer; their open project is shared too.
    void switchAccount(const std::string& email, const UUID& userID) {
        auto other = session(email);
        other.user.id = userID;
        // The task reads other out of the lambda object, so that object has to live until the task
        // has finished.
        store->loadWorkspace(other, "https://api.example.com",
                             [other]() -> Task<std::expected<AuthSession, AuthError>> { co_return other; });
        // The new workspace has to be in place before the binding below is made, because
        // activeProjectID() must name the new person's project and not the previous one's.
        queue.runUntilIdle();
        store->setSharedProjectBindings({SharedWorkspaceProjectBinding(
            store->activeProjectID(), paneWorkspace, paneProject, "Team", "Launch", SharedWorkspaceRole::owner, 0,
            ProjectBoardMode::personal)});
    }

    // A request counts as soon as it is made, even while its answer is held.
    std::ptrdiff_t reads() const { return std::ranges::count(agents->operations, "listAgentConnections"); }
};

// The connect request the pane handed the shell, if any.
std::optional<AgentConnectRequest> connectRequest(PaneHarness& harness) {
    // Looks in the store's selection, where the pane leaves its request, so no shell or sheet
    // widget is needed to see it.
    const auto sheet = harness.store->selection().presentedSheet(SheetKind::connectApp);
    if (!sheet) return std::nullopt;
    return std::get<PresentedSheet::ConnectApp>(sheet->content).request;
}

// The event goes straight to the given widget, so the pane needs neither to be shown nor to have
// the focus. sendEvent returns after the handler has run and does not take the event over, which
// is why a local event will do and the selection can be checked on the next line.
void press(QWidget& widget, Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

}  // namespace connections_pane_tests

using namespace connections_pane_tests;

// Qt Test runs each private slot as one test. Harnesses are built inside the tests, so store and
// fake start afresh each time; the clipboard belongs to the application and carries over.
class ConnectionsPaneTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsTheOpenProjectsConnectionsLiveFirstAndSelectsTheFirst() {
        PaneHarness harness;
        // Id 1 comes first in the answer but is disconnected, so row 0 has to be id 2. Id 3
        // belongs to project 77 and is left out, which makes the count 2.
        harness.served = {agentConnection(1, Kind::codex, Status::disconnected, paneProject, 0, "Launch"),
                          agentConnection(2, Kind::claude, Status::connected, paneProject, 0, "Launch"),
                          agentConnection(3, Kind::claude, Status::connected, numberedUUID(77), 0, "Elsewhere")};
        auto pane = harness.open();
        // The characters 2068 and 2069 isolate the project's name, so a name written right to left
        // cannot reorder the quotation marks around it.
        QCOMPARE(pane->heading()->text(), QStringLiteral("Apps that report to \u201C\u2068Launch\u2069\u201D"));
        // isHidden() asks for the widget's own flag. isVisible() would be false for every widget
        // here, because the pane itself is never shown.
        QVERIFY(pane->stateMessage()->isHidden());
        QCOMPARE(pane->list()->count(), 2);
        QVERIFY(pane->list()->item(0)->text().startsWith("Claude"));
        QVERIFY(pane->list()->item(1)->text().startsWith("Codex"));
        QCOMPARE(pane->selection(), std::optional(numberedUUID(2)));
        // A project's name is free text; as plain text, any markup in it is shown letter by letter
        // instead of being rendered.
        QCOMPARE(pane->detailText()->textFormat(), Qt::PlainText);
        QCOMPARE(pane->detailText()->text(), QStringLiteral("Reports to \u201C\u2068Launch\u2069\u201D"));
        QVERIFY(pane->disconnectButton()->isEnabled());

        // A disconnected connection can be looked at but not disconnected again.
        pane->list()->setCurrentRow(1);
        QCOMPARE(pane->selection(), std::optional(numberedUUID(1)));
        QVERIFY(!pane->disconnectButton()->isEnabled());
    }

    // The arrows stop at the ends and do not wrap: Up on id 1 stays there, two Downs reach id 3 in
    // row 2, a third Down changes nothing, and Up then gives id 2.
    void upAndDownMoveTheSelectionWithinTheList() {
        PaneHarness harness;
        harness.served = {agentConnection(1, Kind::claude, Status::connected, paneProject),
                          agentConnection(2, Kind::chatgpt, Status::connected, paneProject),
                          agentConnection(3, Kind::codex, Status::connected, paneProject)};
        auto pane = harness.open();
        QCOMPARE(pane->selection(), std::optional(numberedUUID(1)));
        press(*pane, Qt::Key_Up);
        QCOMPARE(pane->selection(), std::optional(numberedUUID(1)));
        press(*pane, Qt::Key_Down);
        press(*pane, Qt::Key_Down);
        QCOMPARE(pane->selection(), std::optional(numberedUUID(3)));
        QCOMPARE(pane->list()->currentRow(), 2);
        press(*pane, Qt::Key_Down);
        QCOMPARE(pane->selection(), std::optional(numberedUUID(3)));
        press(*pane, Qt::Key_Up);
        QCOMPARE(pane->selection(), std::optional(numberedUUID(2)));

        // A re-read that still lists the selection keeps it.
        harness.run(harness.store->connections().refreshAgentConnections());
        QCOMPARE(pane->selection(), std::optional(numberedUUID(2)));
    }

    void showsTheQuietAndFailedSentencesInsteadOfTheList() {
        {
            PaneHarness harness(false);
            auto pane = harness.open();
            QVERIFY(pane->heading()->isHidden());
            QCOMPARE(pane->stateMessage()->text(), QString::fromUtf8(AgentConnectionsCopy::localProjectLine.data(),
                                                                     AgentConnectionsCopy::localProjectLine.size()));
            QVERIFY(pane->list()->isHidden());
            QVERIFY(pane->disconnectButton()->isHidden());
        }
        {
            PaneHarness harness;
            // Replaces the default listing before the pane opens, so its first read already fails.
            harness.agents->listing = [] { return Listing(std::unexpected(SharedWorkspaceAPIError::transport("offline"))); };
            auto pane = harness.open();
            // Only the start is compared, which leaves the wording after the colon free to vary
            // with the error.
            QVERIFY(pane->stateMessage()->text().startsWith("Couldn't load connections: "));
            QCOMPARE(pane->stateMessage()->textFormat(), Qt::PlainText);
            QVERIFY(pane->list()->isHidden());
        }
    }

    void disconnectAsksFirstThenMovesToTheNearestLiveNeighbour() {
        PaneHarness harness;
        harness.served = {agentConnection(1, Kind::claude, Status::connected, paneProject),
                          agentConnection(2, Kind::chatgpt, Status::connected, paneProject),
                          agentConnection(3, Kind::codex, Status::connected, paneProject)};
        std::vector<UUID> disconnected;
        // Records the id and also drops it from served, so a list read after the disconnect no
        // longer contains that connection.
        harness.agents->disconnect = [&](UUID id) {
            disconnected.push_back(id);
            std::erase_if(harness.served, [&](const AgentConnection& c) { return c.id == id; });
            return std::expected<void, SharedWorkspaceAPIError>();
        };
        auto pane = harness.open();
        // Moves to id 2, the middle row, which has a live connection on either side.
        press(*pane, Qt::Key_Down);
        pane->disconnectButton()->click();
        QDialog* question = pane->disconnectQuestion();
        QVERIFY(question);
        QVERIFY(disconnected.empty());

        // Cancelling disconnects nothing.
        question->reject();
        // A deleteLater() takes effect only when its deferred delete event is delivered, and no
        // event loop runs between these lines. Sending such events here, for all receivers, lets
        // the closed question go before the pane is asked for it again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!pane->disconnectQuestion());
        QVERIFY(disconnected.empty());

        pane->disconnectButton()->click();
        // findChild looks the button up by object name and returns null if there is none, so the
        // dialog's button has to keep the name confirmDisconnect.
        pane->disconnectQuestion()->findChild<QPushButton*>("confirmDisconnect")->click();
        harness.queue.runUntilIdle();
        QCOMPARE(disconnected, std::vector{numberedUUID(2)});
        QCOMPARE(pane->list()->count(), 2);
        // With 2 gone from 1, 2, 3, both neighbours are one step away; the following one, 3, is
        // taken and not 1.
        QCOMPARE(pane->selection(), std::optional(numberedUUID(3)));
    }

    void aFailedDisconnectKeepsTheSelectionAndTellsWhy() {
        PaneHarness harness;
        harness.served = {agentConnection(1, Kind::claude, Status::connected, paneProject)};
        // Refuses without touching served, so the connection is still live afterwards. The
        // selection and an enabled button are what allow another try.
        harness.agents->disconnect = [](UUID) {
            return std::expected<void, SharedWorkspaceAPIError>(std::unexpected(SharedWorkspaceAPIError::transport("offline")));
        };
        auto pane = harness.open();
        pane->disconnectButton()->click();
        pane->disconnectQuestion()->findChild<QPushButton*>("confirmDisconnect")->click();
        harness.queue.runUntilIdle();
        QVERIFY(!pane->disconnectError()->isHidden());
        QVERIFY(!pane->disconnectError()->text().isEmpty());
        QCOMPARE(pane->selection(), std::optional(numberedUUID(1)));
        QVERIFY(pane->disconnectButton()->isEnabled());
    }

    // Codex copies the setup prompt, every other app the project's URL; "Copied" shows for
    // three seconds of the scheduler's time.
    void copyingTheHandOffPutsItsTextOnTheClipboardForAWhile() {
        // No setup answer is scripted in this test, so these values have to agree with the fake's
        // default setup; the expected Codex prompt is built from them.
        const AgentConnectionSetup setup{"https://mcp.test/p", "dovede", "Launch", {}, {}};
        struct Case {
            Kind kind;
            QString title;
            QString copied;
        };
        const std::vector<Case> cases{
            {Kind::claude, "Copy URL", "https://mcp.test/p"},
            {Kind::chatgpt, "Copy URL", "https://mcp.test/p"},
            {Kind::other, "Copy URL", "https://mcp.test/p"},
            {Kind::codex, "Copy Setup Prompt",
             QString::fromStdString(AgentConnectionSetupPresentation::setupPrompt(setup, Kind::codex))},
        };
        for (const auto& c : cases) {
            PaneHarness harness;
            harness.served = {agentConnection(1, c.kind, Status::connected, paneProject)};
            auto pane = harness.open();
            QCOMPARE(pane->copyButton()->text(), c.title);
            QVERIFY(pane->copyButton()->isEnabled());
            pane->copyButton()->click();
            harness.queue.runUntilIdle();
            QCOMPARE(QGuiApplication::clipboard()->text(), c.copied);
            QCOMPARE(pane->copyButton()->text(), QStringLiteral("Copied"));
            // Steps to either side of the three seconds: at 2.9 the notice is still up, and 0.2
            // more makes 3.1, when the title is back. The time is the scheduler's own, so the test
            // does not wait.
            harness.scheduler.advance(2.9, harness.queue);
            QCOMPARE(pane->copyButton()->text(), QStringLiteral("Copied"));
            harness.scheduler.advance(0.2, harness.queue);
            QCOMPARE(pane->copyButton()->text(), c.title);
        }
    }

    // A notice belongs to its connection: another selection removes it for good, and a
    // failed copy leaves the clipboard as it was.
    void noticesFollowTheirConnection() {
        PaneHarness harness;
        harness.served = {agentConnection(1, Kind::claude, Status::connected, paneProject),
                          agentConnection(2, Kind::chatgpt, Status::connected, paneProject)};
        auto pane = harness.open();
        pane->copyButton()->click();
        harness.queue.runUntilIdle();
        QCOMPARE(pane->copyButton()->text(), QStringLiteral("Copied"));
        press(*pane, Qt::Key_Down);
        QCOMPARE(pane->copyButton()->text(), QStringLiteral("Copy URL"));
        press(*pane, Qt::Key_Up);
        QCOMPARE(pane->copyButton()->text(), QStringLiteral("Copy URL"));

        // A copy that fails after one that worked: the earlier text stays, the sentence shows.
        pane->copyButton()->click();
        harness.queue.runUntilIdle();
        // Holding the answer keeps the second copy under way, so the button can be checked between
        // its start and its failure.
        harness.agents->holdAnswers = true;
        harness.agents->setup = [](UUID) {
            return FakeAgentConnectionsClient::Answer<AgentConnectionSetup>(
                std::unexpected(SharedWorkspaceAPIError::server(403, "Forbidden")));
        };
        pane->copyButton()->click();
        harness.queue.runUntilIdle();
        // "Copied" went when the second copy started.
        QCOMPARE(pane->copyButton()->text(), QStringLiteral("Copy URL"));
        // Switched off before the release, so a request made from here on is answered and not
        // held.
        harness.agents->holdAnswers = false;
        harness.agents->releaseAll();
        harness.queue.runUntilIdle();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://mcp.test/p"));
        QVERIFY(!pane->disconnectError()->isHidden());
        // A failed copy reports through the same label as a failed disconnect, and a 403 is told
        // as the project access sentence.
        QCOMPARE(pane->disconnectError()->text(), QString::fromUtf8(AgentConnectionsCopy::projectAccessLine.data()));
        // Not shown for the other connection, and not back when returning.
        press(*pane, Qt::Key_Down);
        QVERIFY(pane->disconnectError()->isHidden());
        press(*pane, Qt::Key_Up);
        QVERIFY(pane->disconnectError()->isHidden());
    }

    // Signed out, nothing on the pane acts on the server.
    void signedOutDisablesEveryAction() {
        PaneHarness signedOut;
        // A waiting connection has a status action, so both buttons can first be seen enabled; the
        // later checks then show a change.
        signedOut.served = {agentConnection(1, Kind::claude, Status::awaitingVerification, paneProject)};
        auto other = signedOut.open();
        QVERIFY(other->copyButton()->isEnabled() && other->statusAction()->isEnabled());
        signedOut.signOut();
        // Refreshed by hand, so the checks do not depend on the pane hearing of the sign-out by
        // itself.
        other->refresh();
        QVERIFY(!other->copyButton()->isEnabled());
        QVERIFY(!other->statusAction()->isEnabled());
        QVERIFY(!other->detailDisconnectButton()->isEnabled());
        QVERIFY(!other->disconnectButton()->isEnabled());
        QVERIFY(!other->connectButton()->isEnabled());
    }

    // The status row's action: check status reads again; reconnect and connect again open
    // the connect sheet for the connection's app and project; another app's does nothing.
    void theStatusActionRefreshesOrOpensTheConnectSheet() {
        struct Case {
            // Printed by QVERIFY2, so a failure inside the loop tells which case it came from.
            const char* name;
            Kind kind;
            Status status;
            QString title;
            bool opens;
        };
        const std::vector<Case> cases{
            {"waiting", Kind::claude, Status::awaitingVerification, "Check status", false},
            {"reconnect", Kind::codex, Status::reconnectRequired, "Reconnect", true},
            {"connect again", Kind::chatgpt, Status::disconnected, "Connect again", true},
            {"another app", Kind::other, Status::disconnected, "Connect again", false},
        };
        for (const auto& c : cases) {
            PaneHarness harness;
            harness.served = {agentConnection(1, c.kind, c.status, paneProject)};
            auto pane = harness.open();
            QVERIFY2(!pane->statusAction()->isHidden(), c.name);
            QCOMPARE(pane->statusAction()->text(), c.title);
            // Taken after opening, which has already read the list, so that only the reads caused
            // by the click are measured.
            const auto reads = std::ranges::count(harness.agents->operations, "listAgentConnections");
            pane->statusAction()->click();
            harness.queue.runUntilIdle();
            const auto request = connectRequest(harness);
            QVERIFY2(request.has_value() == c.opens, c.name);
            if (request) {
                QCOMPARE(request->kind, c.kind);
                // The request carries the shared project's id, not the store's own id for the open
                // project.
                QCOMPARE(request->projectID, std::optional(paneProject));
            }
            const auto after = std::ranges::count(harness.agents->operations, "listAgentConnections");
            // Compares two yes-or-no answers: one more read must have happened exactly when the
            // status is waiting. Going from 1 read to 2 passes for the waiting case and fails for
            // the other three.
            QVERIFY2((after == reads + 1) == (c.status == Status::awaitingVerification), c.name);
        }
    }

    // The connect menu offers Claude, ChatGPT and Codex; each choice is a new request for
    // the open project.
    void theConnectMenuOpensANewSheetPerChoice() {
        PaneHarness harness;
        auto pane = harness.open();
        // isVisibleTo() tells whether the widget would show if the pane did, so it works on a pane
        // that is not on screen and also takes hidden parents in between into account.
        QVERIFY(pane->emptyState()->isVisibleTo(pane.get()));
        QVERIFY(!pane->disconnectButton()->isEnabled());
        QMenu* menu = pane->connectButton()->menu();
        QStringList titles;
        for (auto* action : menu->actions()) titles << action->text();
        QCOMPARE(titles, (QStringList{"Claude\u2026", "ChatGPT\u2026", "Codex\u2026"}));
        QCOMPARE(pane->emptyConnectButton()->menu()->actions().size(), 3);
        // Index 1 is ChatGPT in the titles above. trigger() runs the action without opening the
        // menu.
        menu->actions().at(1)->trigger();
        const auto first = connectRequest(harness);
        QVERIFY(first);
        QCOMPARE(first->kind, Kind::chatgpt);
        // Requests from this menu leave the project out, unlike those from the status action,
        // which name it.
        QVERIFY(!first->projectID);
        // Dismissed first, so the sheet found after the next choice can only come from that
        // choice.
        harness.store->selection().dismissSheet(SheetKind::connectApp);
        menu->actions().at(1)->trigger();
        const auto second = connectRequest(harness);
        // The same app is chosen twice, so the differing id is what marks the second request as
        // new.
        QVERIFY(second && second->id != first->id);
    }

    // A project the settings section asks for is settled only by a list read after the
    // asking: the list already in the store may be out of date, so a project missing from
    // it is not given up until the new read has answered, whichever way.
    void aFocusWaitsForTheListReadItStartsThenIsUsedUp() {
        const struct {
            const char* name;
            UUID focus;
            bool fails;
        } cases[] = {
            {"the open project", paneProject, false},
            {"a project not open", numberedUUID(77), false},
            {"a read that fails", numberedUUID(77), true},
        };
        for (const auto& test : cases) {
            PaneHarness harness;
            harness.served = {agentConnection(1, Kind::claude, Status::connected, paneProject),
                              agentConnection(2, Kind::codex, Status::connected, paneProject)};
            // Puts a list into the store before the pane exists; this is the possibly outdated
            // list that the focus must not be judged by alone.
            harness.run(harness.store->connections().refreshAgentConnections());
            if (test.fails) {
                harness.agents->listing = [] { return Listing(std::unexpected(SharedWorkspaceAPIError::transport("x"))); };
            }
            // Held only from here on: the read above has its answer, while the one started by
            // opening the pane stays out.
            harness.agents->holdAnswers = true;
            std::optional<UUID> focus = test.focus;
            auto pane = harness.open(&focus);
            // A listed connection of the project is enough at once.
            const bool listed = test.focus == paneProject;
            // For paneProject listed is true, so the focus must already be empty. For project 77
            // it is false, so the focus must still be set while the read is out.
            QVERIFY2(focus.has_value() != listed, test.name);
            // The read goes out even when the focus was settled at once.
            QVERIFY2(!harness.agents->held.empty(), test.name);
            harness.agents->releaseAll();
            harness.queue.runUntilIdle();
            QVERIFY2(!focus, test.name);
            // A failed read leaves nothing selected, although the store had a good list before it.
            // In the other two cases the first row, id 1, is selected.
            QCOMPARE(pane->selection(), test.fails ? std::nullopt : std::optional(numberedUUID(1)));
        }
    }

    // Someone else signing in takes the previous person's connections off the pane, their
    // read's late answer lands nowhere, and the new person's list is read.
    void anotherAccountDropsTheListAndReadsItsOwn() {
        PaneHarness harness;
        harness.served = {agentConnection(1, Kind::claude, Status::connected, paneProject)};
        auto pane = harness.open();
        QCOMPARE(pane->list()->count(), 1);

        // A read for Ann is still out when Bo signs in.
        harness.agents->holdAnswers = true;
        // Only started, not run to its end, because its answer cannot come while answers are held.
        harness.store->tasks().start(harness.store->connections().refreshAgentConnections());
        harness.queue.runUntilIdle();
        QCOMPARE(harness.agents->held.size(), std::size_t{1});
        const auto before = harness.reads();
        harness.switchAccount("bo@example.com", numberedUUID(500));
        QCOMPARE(pane->list()->count(), 0);
        QVERIFY(!pane->selection());
        QCOMPARE(harness.reads(), before + 1);

        // Ann's answer comes late, Bo's next.
        harness.agents->release(0);
        harness.queue.runUntilIdle();
        QCOMPARE(pane->list()->count(), 0);
        // Filled in just before Bo's read is let go, as the fake builds a held answer from the
        // list as it stands at release.
        harness.served = {agentConnection(2, Kind::codex, Status::connected, paneProject),
                          agentConnection(3, Kind::chatgpt, Status::connected, paneProject)};
        harness.agents->releaseAll();
        harness.queue.runUntilIdle();
        QCOMPARE(pane->list()->count(), 2);
        // Both connections are live, and their order is not what this test is about, so either may
        // be the selected one.
        QVERIFY(pane->selection() == numberedUUID(2) || pane->selection() == numberedUUID(3));
    }

    // An empty list ignores the arrows; Retry reads once per press.
    void anEmptyListAndRetry() {
        PaneHarness harness;
        auto pane = harness.open();
        // Built here instead of through press(), because the test needs the event afterwards. A
        // key event starts out accepted, so the pane has to ignore it explicitly, which also lets
        // a parent widget have the key.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(pane.get(), &down);
        QVERIFY(!down.isAccepted());

        PaneHarness failing;
        failing.agents->listing = [] { return Listing(std::unexpected(SharedWorkspaceAPIError::transport("offline"))); };
        auto failed = failing.open();
        QVERIFY(!failed->retryButton()->isHidden());
        const auto reads = std::ranges::count(failing.agents->operations, "listAgentConnections");
        // Both clicks come before the queue runs, so the second falls while the first read is
        // unanswered. The total of reads + 2 shows that the presses are not merged into one.
        failed->retryButton()->click();
        failed->retryButton()->click();
        failing.queue.runUntilIdle();
        QCOMPARE(std::ranges::count(failing.agents->operations, "listAgentConnections"), reads + 2);
    }
};

// Supplies main() with the application object that widgets and the clipboard need. The moc file
// has to be included after it because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(ConnectionsPaneTests)
#include "ConnectionsPaneTests.moc"
