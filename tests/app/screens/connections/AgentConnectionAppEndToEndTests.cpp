#include <QClipboard>
#include <QGuiApplication>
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

#include "app/kit/text/SelectableAddressText.hpp"
#include "app/platform/AnsweringOpener.hpp"
#include "app/platform/SingleInstance.hpp"
#include "app/screens/agents/AgentTaskBoardView.hpp"
#include "app/screens/agents/AgentTaskCardView.hpp"
#include "app/screens/agents/AgentLaneView.hpp"
#include "app/screens/connections/AgentConsentSheet.hpp"
#include "app/screens/connections/ConnectionsPane.hpp"
#include "app/screens/settings/SettingsScreen.hpp"
#include "app/shell/MainWindow.hpp"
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
    // Without one (`browser` false) nothing opens it and the window says so.
    void openWindow(bool browser = true) {
        app::MainWindow::Services services{*laptop.store, updates, quitDeferral, [] {}};
        services.opener = std::make_shared<app::AnsweringOpener>([this, browser](const QUrl& url) {
            opened.push_back(url.toEncoded().toStdString());
            return browser && server.caller.raw("GET", opened.back(), "").status == 200;
        });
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

    // Makes Dee's agents project, opens her window, starts the agent's `connect` and signs
    // Dee in on the page it printed: the `dovede://connect/…` link the server hands the
    // browser, or an empty text (with the failure recorded) when a step went wrong.
    std::string startConnecting(bool browser, std::unique_ptr<testing::ReporterProcess>& agent,
                                const std::string& tokenFile) {
        if (run(laptop->connections().createProjectForAgents("Launch", ProjectBoardMode::personal, std::nullopt)) !=
            AgentProjectCreation::created()) {
            return {};
        }
        const auto binding = laptop->connections().agentConnectionTargetProject();
        if (!binding) return {};
        mcpURL = server.caller.baseURL + "/mcp/" + binding->serverProjectID.lowercaseString();
        openWindow(browser);
        agent = std::make_unique<testing::ReporterProcess>(
            testing::agentReportProgram(),
            std::vector<std::string>{"connect", "--url", mcpURL, "--token-file", tokenFile, "--client-name",
                                     "Nightly builder"});
        const std::string address = agent->lineStartingWith(server.caller.baseURL + "/authorize?");
        if (address.empty()) return {};
        const auto fields = testing::queryOf(address);
        const auto signedIn =
            testing::signInToAuthorize(server.caller.baseURL, {fields.begin(), fields.end()}, dee.user.email);
        const std::string link = signedIn.header("Location").value_or("");
        return link.starts_with("dovede://connect/") ? link : std::string();
    }

    // Dee's Agents surface once her store has caught up with the server.
    app::AgentTaskBoardView* showAgentsBoard() {
        catchUp(laptop);
        laptop->selection().setSelectedNavigation(NavigationSection::work);
        laptop->agents().showTaskSurface(TaskSurfaceKind::agents);
        pump();
        return window->findChild<app::AgentTaskBoardView*>();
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
        // The agent's app starts connecting; Dee signs in on the page it printed, and the
        // browser hands the link to a second launch, which passes it to the running window.
        const std::string tokenFile = (j.server.folder / "agent-token.json").string();
        std::unique_ptr<testing::ReporterProcess> started;
        const std::string link = j.startConnecting(true, started, tokenFile);
        QVERIFY(!link.empty());
        testing::ReporterProcess& agent = *started;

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
        auto* board = j.showAgentsBoard();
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

    // A machine where no browser can be opened: after Approve the review shows the return
    // address, the person hands it over by hand (here: copies it and fetches it), the
    // agent gets its token, and its first report stands on the Agents board in the lane
    // its reported state puts it in.
    void withNoBrowserTheReturnAddressIsHandedOverAndTheFirstReportLands() {
        Journey j;
        const std::string tokenFile = (j.server.folder / "agent-token.json").string();
        std::unique_ptr<testing::ReporterProcess> started;
        const std::string link = j.startConnecting(false, started, tokenFile);
        QVERIFY(!link.empty());
        testing::ReporterProcess& agent = *started;
        j.window->receiveURL(QString::fromStdString(link));
        QTRY_VERIFY(j.window->consentSheet() != nullptr);
        auto* sheet = qobject_cast<app::AgentConsentSheet*>(j.window->consentSheet());
        QVERIFY(sheet);
        QTRY_VERIFY((j.pump(), sheet->phase() == app::AgentConsentSheet::Phase::reviewing));

        sheet->approveButton()->click();
        QTRY_VERIFY((j.pump(), sheet->phase() == app::AgentConsentSheet::Phase::decided));
        QCOMPARE(j.opened.size(), 1u);
        QVERIFY(sheet->returnAddress() && sheet->returnAddress()->isVisible());
        QVERIFY(sheet->returnButton()->isVisible());
        QCOMPARE(sheet->returnAddress()->address().toStdString(), j.opened.front());
        sheet->copyReturnButton()->click();
        const std::string copied = QGuiApplication::clipboard()->text().toStdString();
        QVERIFY(copied.starts_with("http://127.0.0.1:"));
        QCOMPARE(j.server.caller.raw("GET", copied, "").status, 200);
        const auto connected = agent.finish();
        QVERIFY2(connected.exitCode == 0, connected.errorText.c_str());

        const Json created = j.agentCall(tokenFile, "create_agent_task", {{"title", "Write the importer"}});
        QVERIFY2(created["ok"] == true, created.dump().c_str());
        const std::string taskID = created["result"].value("task_id", created.value("task_id", ""));
        QVERIFY(j.agentCall(tokenFile, "start_attempt",
                            {{"task_id", taskID}, {"id", UUID::random().lowercaseString()}, {"reportWithinMinutes", 30}})["ok"] ==
                true);
        auto* board = j.showAgentsBoard();
        QVERIFY(board);
        QTRY_VERIFY((j.pump(), board->form() == "ready"));
        // Started: In Progress, not Backlog.
        QVERIFY(board->lane(0)->card(WorkItemID(taskID)) == nullptr);
        auto* card = board->lane(1)->card(WorkItemID(taskID));
        QVERIFY(card);
        QVERIFY2(card->accessibleName().contains("Write the importer"), qPrintable(card->accessibleName()));
    }
};

QTEST_MAIN(AgentConnectionAppEndToEndTests)
#include "AgentConnectionAppEndToEndTests.moc"
