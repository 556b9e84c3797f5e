#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/platform/SingleInstance.hpp"
#include "app/screens/agents/AgentTaskBoardView.hpp"
#include "app/screens/agents/AgentTaskCardView.hpp"
#include "app/screens/agents/AgentLaneView.hpp"
#include "app/screens/connections/AgentConsentSheet.hpp"
#include "app/screens/connections/ConnectionsPane.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/shell/MainWindow.hpp"
#include "core/projections/shell/ConsentLinkPolicy.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "support/AgentAuthorizationBrowser.hpp"
#include "support/AgentReportProcess.hpp"
#include "support/SharedDeviceHarness.hpp"
#include "support/TestedPrograms.hpp"

using namespace dovede;

namespace agent_connection_app_end_to_end_tests {

using Json = nlohmann::json;

// Dee's window over her store, against the development server in this process: an
// outside app connects through the server's sign-in and the review in her window, then
// reports work that her Agents surface shows. Server and store share the store's virtual
// clock.
struct Journey : testing::SharedDeviceHarness {
    Journey()
        : SharedDeviceHarness([this](devserver::DevServerOptions& options) {
              options.accessTokenLifetimeSeconds = 24 * 60 * 60;
              options.clock = [this] { return static_cast<std::int64_t>(scheduler.now().unixSeconds()); };
          }) {}

    AuthSession dee = signUp("dee@example.com");
    testing::Device laptop = open(dee, folder / "dee-laptop");
    AppUpdateController updates{
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); }, {}};
    QuitDeferral quitDeferral{scheduler};
    std::vector<std::string> opened;
    std::unique_ptr<app::MainWindow> window;
    std::string mcpURL;

    // The window opens the review's return address as a browser would: it fetches it.
    void openWindow() {
        app::MainWindow::Services services{*laptop.store, updates, quitDeferral, [] {}};
        services.openURL = [this](const std::string& url) {
            opened.push_back(url);
            return server.caller.raw("GET", url, "").status == 200;
        };
        window = std::make_unique<app::MainWindow>(std::move(services));
        window->resize(1280, 820);
        window->show();
        pump();
    }

    // Lets the window and the store's started work run, without moving the clock: the
    // review's request must not expire under it.
    void pump() {
        queue.runUntilIdle();
        QCoreApplication::processEvents();
        queue.runUntilIdle();
    }

    // One call of the agent's reporting tool with its token file.
    Json agentCall(const std::string& tokenFile, const std::string& tool, Json arguments = Json::object()) {
        const auto finished =
            testing::runReporter(testing::agentReportProgram(), {"--url", mcpURL, "--token-file", tokenFile},
                                 Json{{"tool", tool}, {"arguments", std::move(arguments)}}.dump() + "\n");
        if (finished.answers.size() != 1) throw std::runtime_error(tool + " answered nothing: " + finished.errorText);
        return finished.answers[0];
    }

    app::ConnectionsPane* showConnections() {
        laptop->selection().setSelectedNavigation(NavigationSection::settings);
        pump();
        auto* settings = window->findChild<app::SettingsScreen*>();
        if (settings == nullptr) return nullptr;
        settings->openTab(DovedeSettingsTab::connections);
        pump();
        return window->findChild<app::ConnectionsPane*>();
    }
};

}  // namespace agent_connection_app_end_to_end_tests

using namespace agent_connection_app_end_to_end_tests;

class AgentConnectionAppEndToEndTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anAgentConnectsThroughTheWindowReportsAndIsDisconnected() {
        Journey j;
        QCOMPARE(j.run(j.laptop->connections().createProjectForAgents("Launch", ProjectBoardMode::personal,
                                                                       std::nullopt)),
                 AgentProjectCreation::created());
        const auto binding = j.laptop->connections().agentConnectionTargetProject();
        QVERIFY(binding);
        j.mcpURL = j.server.caller.baseURL + "/mcp/" + binding->serverProjectID.lowercaseString();
        j.openWindow();

        // The agent's app starts connecting; Dee signs in on the page it printed, and the
        // browser hands the link to a second launch, which passes it to the running window.
        const std::string tokenFile = (j.server.folder / "agent-token.json").string();
        testing::ReporterProcess agent(testing::agentReportProgram(),
                                       {"connect", "--url", j.mcpURL, "--token-file", tokenFile, "--client-name",
                                        "Nightly builder"});
        const std::string address = agent.lineStartingWith(j.server.caller.baseURL + "/authorize?");
        QVERIFY(!address.empty());
        const auto fields = testing::queryOf(address);
        const auto signedIn = testing::signInToAuthorize(j.server.caller.baseURL, {fields.begin(), fields.end()},
                                                         j.dee.user.email);
        const std::string link = signedIn.header("Location").value_or("");
        QVERIFY2(link.starts_with("dovede://connect/"), link.c_str());

        const QString name = "dovede-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        app::SingleInstance running(name);
        QVERIFY(running.listen());
        QObject::connect(&running, &app::SingleInstance::urlReceived, j.window.get(), &app::MainWindow::receiveURL);
        QVERIFY(app::SingleInstance(name).forwardToRunningInstance(QString::fromStdString(link)));
        QTRY_VERIFY(j.window->consentSheet() != nullptr);
        auto* sheet = qobject_cast<app::AgentConsentSheet*>(j.window->consentSheet());
        QVERIFY(sheet);
        QTRY_VERIFY((j.pump(), sheet->phase() == app::AgentConsentSheet::Phase::reviewing));
        QVERIFY(sheet->findChildren<QLabel*>().size() > 0);
        bool namesTheApp = false;
        for (auto* label : sheet->findChildren<QLabel*>()) namesTheApp = namesTheApp || label->text() == "Nightly builder";
        QVERIFY(namesTheApp);

        // Approve: the return address opens, and the agent's app gets its token.
        sheet->approveButton()->click();
        QTRY_VERIFY((j.pump(), !j.opened.empty()));
        QVERIFY(j.opened.front().starts_with("http://127.0.0.1:"));
        const auto connected = agent.finish();
        QVERIFY2(connected.exitCode == 0, connected.errorText.c_str());

        // Its first request makes it connected in the Connections pane.
        QVERIFY(j.agentCall(tokenFile, "list_agent_tasks")["ok"] == true);
        auto* pane = j.showConnections();
        QVERIFY(pane);
        QTRY_VERIFY((j.pump(), pane->list()->count() == 1));
        QCOMPARE(pane->detailStatus()->text(), QStringLiteral("Connected"));

        // The agent takes on a task and reports progress; the Agents surface shows it.
        const Json created = j.agentCall(tokenFile, "create_agent_task", {{"title", "Write the importer"}});
        QVERIFY2(created["ok"] == true, created.dump().c_str());
        const std::string taskID = created["result"].value("task_id", created.value("task_id", ""));
        QVERIFY2(!taskID.empty(), created.dump().c_str());
        const std::string attempt = UUID::random().lowercaseString();
        QVERIFY(j.agentCall(tokenFile, "start_attempt",
                            {{"task_id", taskID}, {"id", attempt}, {"reportWithinMinutes", 30}})["ok"] == true);
        QVERIFY(j.agentCall(tokenFile, "report_progress", {{"task_id", taskID}, {"summary", "Columns mapped"}})["ok"] ==
                true);
        j.catchUp(j.laptop);
        j.laptop->selection().setSelectedNavigation(NavigationSection::work);
        j.laptop->agents().showTaskSurface(TaskSurfaceKind::agents);
        j.pump();
        auto* board = j.window->findChild<app::AgentTaskBoardView*>();
        QVERIFY(board);
        QTRY_VERIFY((j.pump(), board->form() == "ready"));
        app::AgentTaskCardView* card = nullptr;
        for (int lane = 0; lane < 3 && card == nullptr; ++lane) card = board->lane(lane)->card(WorkItemID(taskID));
        QVERIFY(card);
        QVERIFY2(card->accessibleName().contains("Write the importer"), qPrintable(card->accessibleName()));

        // Disconnected from the pane: its access goes, and the pane says so.
        pane = j.showConnections();
        QVERIFY(pane);
        QTRY_VERIFY((j.pump(), pane->list()->count() == 1));
        pane->disconnectButton()->click();
        QVERIFY(pane->disconnectQuestion());
        pane->disconnectQuestion()->findChild<QPushButton*>("confirmDisconnect")->click();
        QTRY_VERIFY((j.pump(), pane->list()->count() == 0 || pane->detailStatus()->text() == "Disconnected"));
        const auto refused = testing::runReporter(testing::agentReportProgram(),
                                                  {"--url", j.mcpURL, "--token-file", tokenFile},
                                                  Json{{"tool", "list_agent_tasks"}, {"arguments", Json::object()}}.dump() + "\n");
        QVERIFY(refused.answers.empty() || refused.answers[0]["ok"] != true);
    }
};

QTEST_MAIN(AgentConnectionAppEndToEndTests)
#include "AgentConnectionAppEndToEndTests.moc"
