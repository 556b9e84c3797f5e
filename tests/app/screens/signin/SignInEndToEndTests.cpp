#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/platform/JsonFileUserDefaults.hpp"
#include "app/shell/ApplicationLaunch.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/shell/AuthGate.hpp"
#include "app/screens/signin/PasswordSignInForm.hpp"
#include "app/screens/signin/SessionNoticeBar.hpp"
#include "app/shell/SignedInWorkspaceHost.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/services/auth/AuthAPIClient.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "devserver/DevServer.hpp"
#include "app/platform/BoundedKeychainBackend.hpp"
#include "app/platform/KeychainRefreshTokenStore.hpp"
#include "support/FakeAuthServices.hpp"
#include "support/FakeKeychainBackend.hpp"
#include "support/TaskRunning.hpp"

using namespace dovede;

namespace sign_in_end_to_end_tests {

// How long a wait on the loopback server may take before the test gives up. The waits end
// as soon as their condition holds; this only bounds a hang.
constexpr int ioTimeoutMilliseconds = 8000;

// One launch of the application exactly as main() wires it (the development server answers
// as the account server and as the workspace server), with the refresh token in the key
// store the test hands in (the desktop's key store is not there under the offscreen
// platform); the build has no identity service, so the password form is the sign-in screen.
// The account server's address comes from the settings file, as it does for anyone pointing
// the application at a development server.
struct Launch {
    app::ApplicationLaunch launch;

    explicit Launch(std::shared_ptr<AuthRefreshTokenStoring> keyStore)
        : launch(app::ApplicationLaunch::Options{std::move(keyStore), {}, false, [] {}, false}) {
        launch.start();
    }

    app::MainWindow* window() const { return &launch.window(); }
    AuthSessionStore* authStore() const { return &launch.authStore(); }
    app::AuthGate* gate() const { return launch.window().gate(); }
    app::PasswordSignInForm* form() const { return qobject_cast<app::PasswordSignInForm*>(gate()->currentScreen()); }
    bool showsSignInError() const {
        auto* error = form() ? form()->findChild<QLabel*>("signInError") : nullptr;
        return error && (error->isVisible() || !error->text().isEmpty());
    }
};

// A computer with no key store at all: every call fails as the platform store fails then.
std::shared_ptr<testing::InMemoryRefreshTokenStore> unavailableKeyStore() {
    auto store = std::make_shared<testing::InMemoryRefreshTokenStore>();
    store->loadFailure = AuthError::keyStoreUnavailable("No key store is available on this computer.");
    store->saveFailure = store->loadFailure;
    store->deleteFailure = store->loadFailure;
    return store;
}


class SignInEndToEndTests : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::unique_ptr<devserver::DevServer> server_;
    std::shared_ptr<testing::InMemoryRefreshTokenStore> keyStore_ = std::make_shared<testing::InMemoryRefreshTokenStore>();

    // The server asked directly, by a client of its own outside the application.
    bool serverRefusesAccessToken(const std::string& accessToken) {
        ManualMainQueue queue;
        InlineBackgroundExecutor executor;
        AuthAPIClient client(server_->baseURL(), std::make_shared<CurlHTTPTransport>(), executor, queue);
        auto answer = testing::runToEnd(client.me(accessToken), queue);
        return answer && !answer->has_value() && answer->error().isExpiredSession();
    }

    bool serverRefusesRefreshToken(const std::string& refreshToken) {
        ManualMainQueue queue;
        InlineBackgroundExecutor executor;
        AuthAPIClient client(server_->baseURL(), std::make_shared<CurlHTTPTransport>(), executor, queue);
        auto answer = testing::runToEnd(client.refresh(refreshToken), queue);
        return answer && !answer->has_value() && answer->error().isExpiredSession();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // The application's folders (data, settings, cache, runtime) all live in the
        // temporary folder, so nothing of the user's is read or written.
        const QString root = folder_.path();
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                 "XDG_RUNTIME_DIR"}) {
            const QString path = root + "/" + QString::fromLatin1(name).toLower();
            QVERIFY(QDir().mkpath(path));
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv(name, path.toUtf8());
        }

        devserver::DevServerOptions options;
        options.dataFolder = (root + "/server").toStdString();
        options.passwordIterations = 1000;
        auto opened = devserver::DevServer::open(options);
        QVERIFY2(opened.has_value(), opened ? "" : opened.error().c_str());
        server_ = std::move(*opened);
        server_->start();

        // The settings point the application at the development server.
        app::JsonFileUserDefaults defaults;
        defaults.setString(AuthSessionStore::apiBaseURLDefaultsKey, server_->baseURL());
    }

    void cleanupTestCase() {
        if (server_) server_->stop();
    }

    void signUpQuitComeBackSignedInAndLogOut() {
        std::string firstRefreshToken;
        std::optional<UUID> accountID;
        {
            // First launch: nothing in the key store, so the form shows; sign up with it.
            Launch launch(keyStore_);
            QTRY_COMPARE_WITH_TIMEOUT(launch.gate()->screen(), AuthGateScreen::signIn, ioTimeoutMilliseconds);
            auto* form = launch.form();
            QVERIFY(form != nullptr);
            // Laid out, so the click lands on the switch.
            QVERIFY(QTest::qWaitForWindowExposed(launch.window()));
            QTRY_VERIFY(form->modeSwitch()->isVisible() && !form->modeSwitch()->geometry().isEmpty());
            QTest::mouseClick(form->modeSwitch(), Qt::LeftButton);
            QCOMPARE(form->mode(), AuthMode::signup);
            QTest::keyClicks(form->emailField(), "ann@example.com");
            QTest::keyClicks(form->passwordField(), "correct horse");
            QTest::keyClick(form->passwordField(), Qt::Key_Return);

            QTRY_COMPARE_WITH_TIMEOUT(launch.gate()->screen(), AuthGateScreen::workspace, ioTimeoutMilliseconds);
            QVERIFY(launch.gate()->workspaceHost() != nullptr);
            QVERIFY(launch.window()->content() != nullptr);
            const auto session = launch.authStore()->currentSession();
            QVERIFY(session.has_value());
            QCOMPARE(session->user.email, std::string("ann@example.com"));
            QCOMPARE(launch.gate()->workspaceHost()->preparedAccountID(), std::optional<UUID>(session->user.id));
            QCOMPARE(keyStore_->token, std::optional<std::string>(session->tokens.refreshToken));
            QVERIFY(launch.window()->action(MenuCommand::logOut)->isEnabled());
            firstRefreshToken = session->tokens.refreshToken;
            accountID = session->user.id;
        }

        // Second launch over the same key store and server: signed in again without typing.
        Launch launch(keyStore_);
        QTRY_COMPARE_WITH_TIMEOUT(launch.gate()->screen(), AuthGateScreen::workspace, ioTimeoutMilliseconds);
        QVERIFY(launch.gate()->workspaceHost() != nullptr);
        const auto session = launch.authStore()->currentSession();
        QVERIFY(session.has_value());
        QCOMPARE(std::optional<UUID>(session->user.id), accountID);
        QCOMPARE(launch.gate()->workspaceHost()->preparedAccountID(), accountID);
        // The restore rotated the token: the key store holds the new one, the server no
        // longer takes the first.
        QVERIFY(keyStore_->token.has_value());
        QCOMPARE(*keyStore_->token, session->tokens.refreshToken);
        QVERIFY(*keyStore_->token != firstRefreshToken);

        // Log Out from the menu: the form is back and the key store is empty at once; the
        // server ends the session when the request reaches it.
        QAction* logOut = launch.window()->action(MenuCommand::logOut);
        QVERIFY(logOut->isEnabled());
        logOut->trigger();
        QCOMPARE(launch.gate()->screen(), AuthGateScreen::signIn);
        QVERIFY(launch.form() != nullptr);
        QVERIFY(!launch.authStore()->isSignedIn());
        QCOMPARE(keyStore_->token, std::optional<std::string>());
        QVERIFY(!logOut->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(serverRefusesAccessToken(session->tokens.accessToken), ioTimeoutMilliseconds);
        QVERIFY(serverRefusesRefreshToken(session->tokens.refreshToken));
        QVERIFY(serverRefusesRefreshToken(firstRefreshToken));
        QVERIFY(!launch.authStore()->lastError().has_value());
    }

    // A newcomer on a computer without a key store, or with one that refuses the token
    // (its prompt to make a keyring cancelled): signing up works, the board is there, a
    // task can be made; the next start asks to sign in again, with nothing alarming, and
    // logging in works the same way.
    void withoutAKeyStoreTheSessionLastsTheRunAndTheNextStartAsksAgain_data() {
        QTest::addColumn<bool>("refusing");
        QTest::addColumn<bool>("silent");
        QTest::newRow("no key store") << false << false;
        QTest::newRow("a key store that refuses") << true << false;
        QTest::newRow("a key store that never answers") << false << true;
    }
    void withoutAKeyStoreTheSessionLastsTheRunAndTheNextStartAsksAgain() {
        QFETCH(bool, refusing);
        QFETCH(bool, silent);
        const auto backend = testing::FakeKeychainBackend::refusingWrites();
        // A key store whose calls are never answered until the test ends, waited for on a
        // virtual clock: the sign-in goes on as without a key store once the bound passed.
        std::promise<void> releaseSilent;
        const std::shared_future<void> silentReleased = releaseSilent.get_future().share();
        struct Released {
            std::promise<void>& release;
            ~Released() { release.set_value(); }
        } releaseAtTheEnd{releaseSilent};
        std::vector<double> waited;
        const auto keyStore = [&]() -> std::shared_ptr<AuthRefreshTokenStoring> {
            if (refusing) return std::make_shared<KeychainRefreshTokenStore>(backend);
            if (silent) {
                auto never = std::make_shared<testing::FakeKeychainBackend>();
                never->hold = silentReleased;
                return std::make_shared<KeychainRefreshTokenStore>(std::make_shared<BoundedKeychainBackend>(
                    never, BoundedKeychainBackend::defaultBoundSeconds,
                    [&waited](const std::shared_future<void>& answered, double seconds) {
                        waited.push_back(seconds);
                        return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                    }));
            }
            return unavailableKeyStore();
        };
        const std::string email = refusing ? "refused@example.com" : silent ? "unanswered@example.com" : "newcomer@example.com";
        const auto toldOnce = [](Launch& launch) {
            auto* host = launch.gate()->workspaceHost();
            QVERIFY(host != nullptr);
            // Told once, as information, that the session will not be remembered.
            QTRY_VERIFY(host->noticeBar()->isVisible());
            QCOMPARE(host->noticeBar()->text(), QString::fromUtf8(AuthSessionStore::sessionNotRememberedNotice.data()));
            QTest::mouseClick(host->noticeBar()->dismissButton(), Qt::LeftButton);
            QVERIFY(!host->noticeBar()->isVisible());
        };
        {
            Launch launch(keyStore());
            QTRY_COMPARE_WITH_TIMEOUT(launch.gate()->screen(), AuthGateScreen::signIn, ioTimeoutMilliseconds);
            QVERIFY(!launch.authStore()->lastError().has_value());
            QVERIFY(!launch.showsSignInError());
            auto* form = launch.form();
            QVERIFY(form != nullptr);
            QVERIFY(QTest::qWaitForWindowExposed(launch.window()));
            QTRY_VERIFY(form->modeSwitch()->isVisible() && !form->modeSwitch()->geometry().isEmpty());
            QTest::mouseClick(form->modeSwitch(), Qt::LeftButton);
            QTest::keyClicks(form->emailField(), QString::fromStdString(email));
            QTest::keyClicks(form->passwordField(), "correct horse");
            QTest::keyClick(form->passwordField(), Qt::Key_Return);

            QTRY_COMPARE_WITH_TIMEOUT(launch.gate()->screen(), AuthGateScreen::workspace, ioTimeoutMilliseconds);
            QVERIFY(!launch.authStore()->lastError().has_value());
            // The whole launch and sign-in waited on the key store for one bound at most.
            if (silent) QCOMPARE(waited, std::vector<double>({BoundedKeychainBackend::defaultBoundSeconds}));
            toldOnce(launch);
            if (QTest::currentTestFailed()) return;

            // On the board: a new task from the menu's New Task.
            QTRY_VERIFY_WITH_TIMEOUT(launch.window()->findChild<QWidget*>("taskBoard") &&
                                         launch.window()->findChild<QWidget*>("taskBoard")->isVisible(),
                                     ioTimeoutMilliseconds);
            QAction* newTask = launch.window()->action(MenuCommand::newTask);
            QVERIFY(newTask->isEnabled());
            newTask->trigger();
            QWidget* title = nullptr;
            QTRY_VERIFY((title = launch.window()->findChild<QWidget*>("taskTitleField")) && title->isVisible());
            QTest::keyClicks(title, "Call the printer");
            auto* create = launch.window()->findChild<QPushButton*>("createTaskButton");
            QVERIFY(create && create->isEnabled());
            QTest::mouseClick(create, Qt::LeftButton);
            const auto hasTask = [&] {
                for (const auto& [id, item] : launch.launch.store().snapshot().workItems) {
                    if (item.title == "Call the printer") return true;
                }
                return false;
            };
            QTRY_VERIFY_WITH_TIMEOUT(hasTask(), ioTimeoutMilliseconds);
            QCOMPARE(launch.launch.store().lastError(), std::nullopt);
        }

        // Quit and start again: nothing was remembered, the form is there without an error.
        Launch launch(keyStore());
        QTRY_COMPARE_WITH_TIMEOUT(launch.gate()->screen(), AuthGateScreen::signIn, ioTimeoutMilliseconds);
        auto* form = launch.form();
        QVERIFY(form != nullptr);
        QVERIFY(!launch.authStore()->lastError().has_value());
        QVERIFY(!launch.authStore()->notice().has_value());
        QVERIFY(!launch.showsSignInError());
        QCOMPARE(form->mode(), AuthMode::login);
        QTest::keyClicks(form->emailField(), QString::fromStdString(email));
        QTest::keyClicks(form->passwordField(), "correct horse");
        QTest::keyClick(form->passwordField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(launch.gate()->screen(), AuthGateScreen::workspace, ioTimeoutMilliseconds);
        QVERIFY(!launch.authStore()->lastError().has_value());
        QCOMPARE(launch.authStore()->currentSession()->user.email, email);
        toldOnce(launch);
        if (QTest::currentTestFailed()) return;
        QVERIFY(backend->items.empty());
    }
};

}  // namespace sign_in_end_to_end_tests

using sign_in_end_to_end_tests::SignInEndToEndTests;

QTEST_MAIN(SignInEndToEndTests)
#include "SignInEndToEndTests.moc"
