// The Vizaduze screen over real HTTP against the development server in this process: a
// shared project of three members shows the workspace's team pressure once the server's
// answer is in; an account that is no member of the project sees the failure and its
// local figures.
#include <QLabel>
#include <QtTest>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "app/screens/vizaduze/MomentumTabBar.hpp"
#include "app/screens/vizaduze/VizaduzeScreen.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/momentum/MomentumStore.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/SharingStoreHarness.hpp"

using namespace dovede;

namespace vizaduze_server_tests {

// One in-process server, with a client whose executor and queue come from the harness. signedIn()
// gives each account its own store and token, bind() points a store at a server project, and the
// test runs the queue itself, so a screen's load advances only when the test asks for it.
struct Wire : testing::SharingStoreHarness {
    testing::InProcessDevServer server{[](devserver::DevServerOptions& options) {
        // The sleeper returns at once, so a wait the server makes through it costs the test no
        // time.
        options.sleeper = [](std::chrono::milliseconds) {};
    }};
    // Must stay below `server`: members are initialised in the order they are declared, and this
    // one reads the server's address.
    SharedWorkspaceAPIClient client{server.server->baseURL(), std::make_shared<CurlHTTPTransport>(), executor, queue};

    struct Account {
        std::unique_ptr<WorkspaceStore> store;
        std::string token;
    };

    // Signs the email up on the server, then writes the token and user id it answered over the
    // harness's session, so that the store and direct client calls act as the same account. A
    // refused signup throws, because QVERIFY returns without a value and cannot be used in a
    // function that returns one.
    Account signedIn(const std::string& email) {
        const auto signedUp = server.caller.signup(email);
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        AuthSession account = session(email);
        account.tokens.accessToken = signedUp.body["access_token"];
        account.user.id = *UUID::parse(signedUp.body["user"]["id"].get<std::string>());
        auto made = makeStore();
        // The callback holds its own copy of the session, since the local one ends with this
        // function.
        made->loadWorkspace(account, server.server->baseURL(),
                            [account]() -> Task<std::expected<AuthSession, AuthError>> { co_return account; });
        queue.runUntilIdle();
        // Built on the harness's queue like `client`, so the same runUntilIdle() calls serve the
        // store's requests.
        servicesOf(*made).account.setSharedAPIClient(std::make_shared<SharedWorkspaceAPIClient>(
            server.server->baseURL(), std::make_shared<CurlHTTPTransport>(), executor, queue));
        return Account{std::move(made), account.tokens.accessToken};
    }

    // Ties the store's active project to the server's ids locally, without asking the server. The
    // role is written as member for whoever is bound, so only the server's answer can tell a real
    // member from an outsider.
    static void bind(WorkspaceStore& store, const UUID& workspace, const UUID& project) {
        store.setSharedProjectBindings({SharedWorkspaceProjectBinding(store.activeProjectID(), workspace, project, "Team",
                                                                      "Launch", SharedWorkspaceRole::member, 0,
                                                                      ProjectBoardMode::personal)});
    }
};

// A fresh random id for each call, so no two commands share one.
WorkspaceCommandID commandID() { return WorkspaceCommandID("command." + UUID::random().lowercaseString()); }

class VizaduzeServerTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSharedProjectShowsTheWorkspacesTeamPressureAndANonMemberItsFailure() {
        Wire wire;
        auto ann = wire.signedIn("ann@example.com");
        auto bo = wire.signedIn("bo@example.com");
        auto cy = wire.signedIn("cy@example.com");
        auto dee = wire.signedIn("dee@example.com");
        auto created = wire.run(
            wire.client.createWorkspace({"Launch", ProjectBoardMode::personal, UUID::random(), std::nullopt}, ann.token));
        QVERIFY(created.has_value());
        const UUID W = created->id;
        const UUID P = created->projects[0].id;
        // Ann's token makes each invite and the invited account's own token accepts it. Dee is
        // left out, which makes her the outsider below.
        for (auto* member : {&bo, &cy}) {
            const auto email = member == &bo ? "bo@example.com" : "cy@example.com";
            const auto invite = wire.run(wire.client.createInvite(W, email, ann.token));
            QVERIFY(invite.has_value());
            QVERIFY(wire.run(wire.client.acceptInvite(invite->id, member->token)).has_value());
        }
        std::int64_t sequence = 0;
        const auto task = wire.run(wire.client.appendCommand(
            W, P, sequence, WorkspaceCommand::CreateWorkItem{commandID(), "Launch plan", "", WorkStatus::inMotion, ""},
            ann.token));
        QVERIFY(task.has_value());

        // Ann opens the project's Vizaduze section: the server's answer of three members.
        Wire::bind(*ann.store, W, P);
        wire.queue.runUntilIdle();
        app::VizaduzeScreen screen(app::ScreenStores::vizaduze(*ann.store));
        screen.resize(1100, 900);
        // Stops once the load is over, or after 50 turns, so that a load that never ends fails the
        // checks below instead of hanging the test.
        for (int turn = 0; turn < 50 && ann.store->momentum().worldModelMomentumLoadState().isLoading(); ++turn) {
            wire.queue.runUntilIdle();
        }
        wire.queue.runUntilIdle();
        // Lets Qt deliver what the load posted to the widgets before their text is read.
        QCoreApplication::processEvents();
        QCOMPARE(QString::fromStdString(screen.statusLine()->line().text),
                 QStringLiteral("Workspace momentum signals loaded"));
        const auto* team = screen.tabBar()->button(MomentumTab::teamPressure);
        QVERIFY(team->badge().has_value());
        // Ann who created the workspace, plus Bo and Cy who accepted, makes 3; Dee has signed up
        // but is not counted.
        QCOMPARE(team->badge()->count, 3);
        QCOMPARE(team->toolTip(), QStringLiteral("3 people with a pressure reading \u2014 workspace signals."));
        screen.chooseTab(MomentumTab::teamPressure);
        auto* scope = screen.tabContent()->findChild<QLabel*>("teamPressureScope");
        QVERIFY(scope);
        QCOMPARE(scope->text(), QStringLiteral("Workspace signals"));

        // Dee, who is no member, is told nothing: the failure shows and the figures stay local.
        Wire::bind(*dee.store, W, P);
        // Dee's store now holds the same workspace and project ids as Ann's, under a binding that
        // also says member.
        wire.queue.runUntilIdle();
        app::VizaduzeScreen outside(app::ScreenStores::vizaduze(*dee.store));
        for (int turn = 0; turn < 50 && dee.store->momentum().worldModelMomentumLoadState().isLoading(); ++turn) {
            wire.queue.runUntilIdle();
        }
        QCoreApplication::processEvents();
        QCOMPARE(outside.statusLine()->line().tone, SignalTone::warning);
        QVERIFY(outside.statusLine()->line().symbol == "exclamationmark.triangle");
        outside.chooseTab(MomentumTab::teamPressure);
        // Passes when the tab has no scope label or when the label names local signals; a label
        // reading "Workspace signals", as Ann's does, fails.
        QVERIFY(!outside.tabContent()->findChild<QLabel*>("teamPressureScope") ||
                outside.tabContent()->findChild<QLabel*>("teamPressureScope")->text() ==
                    QStringLiteral("Visible local signals only"));
    }
};

}  // namespace vizaduze_server_tests

using vizaduze_server_tests::VizaduzeServerTests;

QTEST_MAIN(VizaduzeServerTests)
#include "VizaduzeServerTests.moc"
