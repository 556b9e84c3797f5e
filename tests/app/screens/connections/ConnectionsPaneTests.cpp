#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "app/screens/connections/ConnectionsPane.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/models/connections/AgentConnectionsCopy.hpp"
#include "core/stores/account/AccountStore.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "support/AgentConnectionFixtures.hpp"
#include "support/FakeAgentConnectionsClient.hpp"
#include "support/SharingStoreHarness.hpp"

using namespace dovede;
using namespace dovede::testing;

namespace connections_pane_tests {

using Kind = AgentConnectionClientKind;
using Status = AgentConnectionStatus;
using Listing = std::expected<std::vector<AgentConnection>, SharedWorkspaceAPIError>;

const UUID paneWorkspace = numberedUUID(10);
const UUID paneProject = numberedUUID(11);

// A signed-in account whose open project "Launch" is shared, over scripted agent answers.
struct PaneHarness : SharingStoreHarness {
    std::shared_ptr<FakeAgentConnectionsClient> agents = std::make_shared<FakeAgentConnectionsClient>(queue);
    std::vector<AgentConnection> served;

    PaneHarness(bool shared = true) {
        client = agents;
        store->account().setSharedAPIClient(agents);
        if (shared) {
            store->setSharedProjectBindings({SharedWorkspaceProjectBinding(
                store->activeProjectID(), paneWorkspace, paneProject, "Team", "Launch", SharedWorkspaceRole::owner, 0,
                ProjectBoardMode::personal)});
        }
        agents->listing = [this] { return Listing(served); };
    }

    std::unique_ptr<app::ConnectionsPane> open() {
        auto pane = std::make_unique<app::ConnectionsPane>(app::ScreenStores::connections(*store));
        queue.runUntilIdle();
        return pane;
    }
};

void press(QWidget& widget, Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

}  // namespace connections_pane_tests

using namespace connections_pane_tests;

class ConnectionsPaneTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsTheOpenProjectsConnectionsLiveFirstAndSelectsTheFirst() {
        PaneHarness harness;
        harness.served = {agentConnection(1, Kind::codex, Status::disconnected, paneProject, 0, "Launch"),
                          agentConnection(2, Kind::claude, Status::connected, paneProject, 0, "Launch"),
                          agentConnection(3, Kind::claude, Status::connected, numberedUUID(77), 0, "Elsewhere")};
        auto pane = harness.open();
        QCOMPARE(pane->heading()->text(), QStringLiteral("Apps that report to \u201CLaunch\u201D"));
        QVERIFY(pane->stateMessage()->isHidden());
        QCOMPARE(pane->list()->count(), 2);
        QVERIFY(pane->list()->item(0)->text().startsWith("Claude"));
        QVERIFY(pane->list()->item(1)->text().startsWith("Codex"));
        QCOMPARE(pane->selection(), std::optional(numberedUUID(2)));
        QCOMPARE(pane->detailText()->textFormat(), Qt::PlainText);
        QVERIFY(pane->detailText()->text().contains("Launch"));
        QVERIFY(pane->disconnectButton()->isEnabled());

        // A disconnected connection can be looked at but not disconnected again.
        pane->list()->setCurrentRow(1);
        QCOMPARE(pane->selection(), std::optional(numberedUUID(1)));
        QVERIFY(!pane->disconnectButton()->isEnabled());
    }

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
            harness.agents->listing = [] { return Listing(std::unexpected(SharedWorkspaceAPIError::transport("offline"))); };
            auto pane = harness.open();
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
        harness.agents->disconnect = [&](UUID id) {
            disconnected.push_back(id);
            std::erase_if(harness.served, [&](const AgentConnection& c) { return c.id == id; });
            return std::expected<void, SharedWorkspaceAPIError>();
        };
        auto pane = harness.open();
        press(*pane, Qt::Key_Down);
        pane->disconnectButton()->click();
        QDialog* question = pane->disconnectQuestion();
        QVERIFY(question);
        QVERIFY(disconnected.empty());

        // Cancelling disconnects nothing.
        question->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!pane->disconnectQuestion());
        QVERIFY(disconnected.empty());

        pane->disconnectButton()->click();
        pane->disconnectQuestion()->findChild<QPushButton*>("confirmDisconnect")->click();
        harness.queue.runUntilIdle();
        QCOMPARE(disconnected, std::vector{numberedUUID(2)});
        QCOMPARE(pane->list()->count(), 2);
        QCOMPARE(pane->selection(), std::optional(numberedUUID(3)));
    }

    void aFailedDisconnectKeepsTheSelectionAndTellsWhy() {
        PaneHarness harness;
        harness.served = {agentConnection(1, Kind::claude, Status::connected, paneProject)};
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
};

QTEST_MAIN(ConnectionsPaneTests)
#include "ConnectionsPaneTests.moc"
