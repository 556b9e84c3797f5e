/*
 * Drives the sign-in gate and its screens with typed keys and clicks on real Qt widgets, over a
 * faked account server, key store and identity service. A harness builds the stores and a gate
 * over them, and a second fixture puts the main window over the same stores with a refresh token
 * already saved. Work started by a click waits in a manual queue, so a test acts, runs the queue
 * until idle, then checks the screen, the server's recorded calls or the stores. Server answers,
 * settings and notices have to be in place before the step that uses them.
 */
#include <QApplication>
#include <QLabel>
#include <QKeySequence>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "app/shell/MainWindow.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/shell/AuthGate.hpp"
#include "app/screens/signin/EmailCodeSignInScreen.hpp"
#include "app/screens/signin/PasswordSignInForm.hpp"
#include "app/screens/signin/SignInPrimaryButton.hpp"
#include "app/shell/SignedInWorkspaceHost.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/projections/signin/AuthGatePresentation.hpp"
#include "core/services/auth/ClerkAuthProvider.hpp"
#include "core/services/auth/IdentityServiceClienting.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/platform/InMemoryUserDefaults.hpp"
#include "core/support/concurrency/ManualBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "app/platform/KeychainRefreshTokenStore.hpp"
#include "app/screens/signin/SessionNoticeBar.hpp"
#include "support/AuthStoresHarness.hpp"
#include "support/FakeKeychainBackend.hpp"
#include "core/stores/AccountDataFolder.hpp"

using namespace dovede;

namespace sign_in_screens_tests {

// The identity service answering every start with an attempt that waits for its code.
class FakeIdentityService final : public IdentityServiceClienting {
public:
    // Addresses in the order the service received them, which is after the screen and provider
    // have handled the typed text. An empty list proves that no attempt was started.
    std::vector<std::string> startedFor;
    // Starts off and is turned on by the first configure(), whatever key it is given; nothing here
    // turns it off again.
    bool configured = false;

    bool isConfigured() const override { return configured; }
    void configure(std::string) override { configured = true; }
    Task<std::expected<void, IdentityServiceError>> signOut() override { co_return std::expected<void, IdentityServiceError>{}; }
    // Records the address before answering, and succeeds for whatever address it gets. The attempt
    // has no session in it, so the sign-in stops at the point where a code has to be entered.
    Task<AttemptResult> startEmailCodeSignIn(std::string email) override {
        startedFor.push_back(email);
        co_return IdentityServiceAttempt{"sia_1", "needs_first_factor", std::nullopt};
    }
    Task<AttemptResult> createSignUp(std::string) override { co_return unscripted(); }
    Task<AttemptResult> sendSignUpEmailCode(IdentityServiceAttempt) override { co_return unscripted(); }
    Task<AttemptResult> verifySignInCode(IdentityServiceAttempt, std::string) override { co_return unscripted(); }
    Task<AttemptResult> verifySignUpCode(IdentityServiceAttempt, std::string) override { co_return unscripted(); }
    Task<std::expected<void, IdentityServiceError>> setActiveSession(std::string) override {
        co_return std::unexpected(IdentityServiceError{IdentityServiceError::Other{"unscripted"}});
    }
    Task<std::expected<std::optional<std::string>, IdentityServiceError>> sessionToken(std::string) override {
        co_return std::unexpected(IdentityServiceError{IdentityServiceError::Other{"unscripted"}});
    }

private:
    // Shared answer of the steps these tests don't script. It is an error rather than an empty
    // success, so a test that wanders past the start of a sign-in sees a failure instead of a
    // session that nobody set up.
    static AttemptResult unscripted() { return std::unexpected(IdentityServiceError{IdentityServiceError::Other{"unscripted"}}); }
};

// A gate over a fake account server and an in-memory key store, with a workspace store
// whose accounts live in a temporary folder.
struct Harness : testing::AuthStoresHarness {
    // Shared with the provider that the factory in the constructor makes, so a test can read
    // startedFor here after the provider has used the service.
    std::shared_ptr<FakeIdentityService> identity = std::make_shared<FakeIdentityService>();
    // Runs of the polling task handed to the gate. The gate's task writes here through the
    // captured harness, so the counter is declared before the gate and is destroyed after it.
    int ticks = 0;
    // Declared last, so it is destroyed first, while the identity service, the counter and the
    // stores of the base harness that it was built over still exist.
    std::unique_ptr<app::AuthGate> gate;

    // `windowActivity` empty: the gate's own judgement of its window.
    explicit Harness(bool identityService, BackgroundExecutor* workspaceWorker = nullptr,
                     std::shared_ptr<AuthRefreshTokenStoring> keyStore = nullptr,
                     std::function<bool()> windowActivity = [] { return true; }) {
        // The parameter hides the member of the same name, hence this->. It is set before
        // makeStores() so that the key store is already in place when the stores are built; the
        // parameter is empty after the move.
        this->keyStore = std::move(keyStore);
        makeStores({}, workspaceWorker);
        // Any address and password log in as ann unless a test puts another handler here. Tests
        // that want a refusal replace it after the constructor and before they submit the form.
        server->onLogin = [](const std::string&) { return testing::annSession(); };
        // Stays an empty function without an identity service, and the gate then shows the
        // password form. With one, the gate shows the e-mail code screen, as long as the setting
        // for it isn't switched off.
        std::function<std::shared_ptr<ClerkAuthProvider>()> makeCodeProvider;
        if (identityService) {
            makeCodeProvider = [this] { return std::make_shared<ClerkAuthProvider>(identity, "pk_test_key"); };
        }
        // A plain label stands where the workspace content would be, so these tests reach the
        // workspace screen without building the board. The label's text is what the login test
        // looks for in the host.
        gate = std::make_unique<app::AuthGate>(app::AuthGate::Dependencies{
            *store, *authStore, scheduler, defaults, [](QWidget* parent) { return new QLabel("workspace", parent); },
            makeCodeProvider,
            [this]() -> Task<void> {
                // One poll is one increment, and the task ends without waiting on anything, so
                // running the queue until idle leaves no poll half done.
                ++ticks;
                co_return;
            },
            std::move(windowActivity)});
        // A fixed size before the gate is shown gives the screens room to lay out the same way in
        // each test, which the clicks and the position comparisons rely on.
        gate->resize(1000, 700);
    }

    // Shows the gate, lets the saved session be checked and lays out the screen it routes
    // to, so clicks land inside the buttons.
    void startSignedOut() {
        // The order matters: the queue run is what replaces the spinner with the next screen, so
        // Qt's events are processed after it. Processed only before it, they would lay out the
        // spinner screen and leave the new one without its geometry.
        gate->show();
        queue.runUntilIdle();
        QCoreApplication::processEvents();
    }

    // Null when the gate is showing a screen of another type, so a non-null result also proves the
    // routing. Ask again after the gate has changed screens, because the earlier pointer belongs
    // to the screen that was replaced.
    template <typename Screen>
    Screen* screen() const {
        return qobject_cast<Screen*>(gate->currentScreen());
    }
};


// The main window over the harness's gate, with a saved session that signs ann in.
struct SavedSessionWindow {
    // The harness must outlive this object, whose window works on the harness's stores. The
    // harness still has a gate of its own, which these tests never show; the gate to look at here
    // is window.gate().
    explicit SavedSessionWindow(Harness& harness)
        : updates([](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); },
                  {}),
          quitDeferral(harness.scheduler),
          window(withSavedSession(harness, updates, quitDeferral)) {}

    // The order of these three members is a rule: the window is built from references to the two
    // above it. Members are initialised in this order and destroyed in reverse, so the controller
    // and the deferral exist for the window's whole life.
    AppUpdateController updates;
    QuitDeferral quitDeferral;
    app::MainWindow window;

private:
    // Static because it runs while the members are still being initialised, before there is a
    // window. Saving the token here, ahead of the window's construction, means the session check
    // finds it whenever it runs; the refresh handler then answers that token with ann's session.
    static app::MainWindow::Services withSavedSession(Harness& harness, AppUpdateController& updates,
                                                      QuitDeferral& quitDeferral) {
        harness.tokens->token = "refresh";
        harness.server->onRefresh = [](const std::string&) { return testing::annSession(); };
        return {*harness.store, updates, quitDeferral, [] {},
                app::MainWindow::Services::SignIn{*harness.authStore, harness.scheduler, harness.defaults, {}}};
    }
};

// Each slot builds its own harness on the stack, so no store, server record or widget passes from
// one test to the next and a single test can be run alone.
class SignInScreensTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Nothing has run the queue yet when the first checks are made, so the gate is still waiting
    // for the session check that its stores have to finish. Searching for labels and buttons among
    // the children proves that no text or action is offered during that wait.
    void showsTheSpinnerAloneUntilTheSavedSessionIsChecked() {
        Harness harness(false);
        QCOMPARE(harness.gate->screen(), AuthGateScreen::checkingSession);
        auto* checking = harness.gate->currentScreen();
        QCOMPARE(checking->objectName(), QString("checkingSessionScreen"));
        QVERIFY(checking->findChildren<QLabel*>().isEmpty());
        QVERIFY(checking->findChildren<QAbstractButton*>().isEmpty());
        harness.startSignedOut();
        QCOMPARE(harness.gate->screen(), AuthGateScreen::signIn);
        QVERIFY(harness.screen<app::PasswordSignInForm>() != nullptr);
    }

    // The two rows sit on either side of the limit: seven characters keep the button disabled,
    // eight enable it.
    void passwordOfEightCharactersEnablesLogIn_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("seven") << "1234567" << false;
        QTest::newRow("eight") << "12345678" << true;
    }
    // The address is typed with a space on each side and is the same in both rows, so only the
    // length of the password can make the difference. The button is also checked before typing,
    // when both fields are empty.
    void passwordOfEightCharactersEnablesLogIn() {
        QFETCH(QString, password);
        QFETCH(bool, enabled);
        Harness harness(false);
        harness.startSignedOut();
        auto* form = harness.screen<app::PasswordSignInForm>();
        QVERIFY(form != nullptr);
        QCOMPARE(form->submitButton()->text(), QString("Log In"));
        QVERIFY(!form->submitButton()->isEnabled());
        QTest::keyClicks(form->emailField(), " ann@example.com ");
        QTest::keyClicks(form->passwordField(), password);
        QCOMPARE(form->submitButton()->isEnabled(), enabled);
    }

    // The password is typed in two parts. After "1234567" Return reaches the server with nothing,
    // so the login count is 0; adding "8" makes eight characters and the same key now sends one
    // login.
    void returnSubmitsOnlyWhenEnabledAndTheGateOpensTheWorkspace() {
        Harness harness(false);
        harness.startSignedOut();
        auto* form = harness.screen<app::PasswordSignInForm>();
        QTest::keyClicks(form->emailField(), " ann@example.com ");
        QTest::keyClicks(form->passwordField(), "1234567");
        QTest::keyClick(form->passwordField(), Qt::Key_Return);
        harness.queue.runUntilIdle();
        QCOMPARE(harness.server->count("login"), std::size_t(0));

        QTest::keyClicks(form->passwordField(), "8");
        QTest::keyClick(form->passwordField(), Qt::Key_Return);
        harness.queue.runUntilIdle();
        QCOMPARE(harness.server->calls.back(), std::string("login:ann@example.com:12345678"));
        QCOMPARE(harness.gate->screen(), AuthGateScreen::workspace);
        auto* host = harness.gate->workspaceHost();
        QVERIFY(host != nullptr);
        QCOMPARE(qobject_cast<QLabel*>(host->content())->text(), QString("workspace"));
        QCOMPARE(host->preparedAccountID(), std::optional<UUID>(testing::annSession().user.id));
        // Entering the workspace polls at once, before the virtual clock has moved. Advancing it
        // by one interval then adds exactly one more poll, from 1 to 2.
        QCOMPARE(harness.ticks, 1);
        harness.scheduler.advance(AuthGatePresentation::foregroundPollIntervalSeconds, harness.queue);
        QCOMPARE(harness.ticks, 2);
    }

    // The window keeps the shared project fresh while it is on screen, whether it holds the
    // keyboard or not (a window behind another, a desktop that focuses nothing): only
    // minimised or hidden does it stop polling, and back on screen it polls at once.
    void theWindowPollsWhileOnScreenWithOrWithoutTheFocus() {
        // The harness's default answers that the window is active at all times, which would keep
        // the polls going through the minimised and hidden steps. The empty function makes the
        // gate judge its real window state.
        Harness harness(false, nullptr, nullptr, {});
        harness.startSignedOut();
        // Another window takes the keyboard and goes: none of the application's holds it.
        QWidget other;
        other.show();
        other.activateWindow();
        // Activation arrives as an event from the window system. Hiding the other window before it
        // has come could leave the gate with the keyboard, and the test would no longer cover an
        // unfocused window.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.hide();
        QCoreApplication::processEvents();
        auto* form = harness.screen<app::PasswordSignInForm>();
        // QTest sends the keys straight to the widget it is given, so the form can be filled in
        // although its window isn't active.
        QTest::keyClicks(form->emailField(), "ann@example.com");
        QTest::keyClicks(form->passwordField(), "12345678");
        QTest::keyClick(form->passwordField(), Qt::Key_Return);
        harness.queue.runUntilIdle();
        QCOMPARE(harness.gate->screen(), AuthGateScreen::workspace);
        // Guards the premise of the steps below: if the gate had the focus here, the first step
        // would say nothing about polling without it.
        QVERIFY(!harness.gate->isActiveWindow());
        const double interval = AuthGatePresentation::foregroundPollIntervalSeconds;
        struct Step {
            const char* name;
            std::function<void(QWidget&)> act;
            int ticksAfterAct;
            int ticksAfterInterval;
        };
        // The counts are running totals that start from the single poll at sign-in. An interval on
        // screen makes it 2, a minimised interval leaves it at 2, restoring polls at once for 3
        // and the interval gives 4; hiding holds it at 4, and showing again gives 5, then 6. A
        // step inserted or removed shifts the numbers after it.
        const std::vector<Step> steps = {
            {"on screen, unfocused", [](QWidget&) {}, 1, 2},
            {"minimised", [](QWidget& window) { window.showMinimized(); }, 2, 2},
            {"restored", [](QWidget& window) { window.showNormal(); }, 3, 4},
            {"hidden", [](QWidget& window) { window.hide(); }, 4, 4},
            {"shown again", [](QWidget& window) { window.show(); }, 5, 6},
        };
        for (const auto& step : steps) {
            // The window change is delivered by Qt's events and the poll it causes runs from the
            // queue, so both are drained before the first count. Only then does the clock move,
            // which keeps the immediate poll apart from the timed one.
            step.act(*harness.gate);
            QCoreApplication::processEvents();
            harness.queue.runUntilIdle();
            QVERIFY2(harness.ticks == step.ticksAfterAct, step.name);
            harness.scheduler.advance(interval, harness.queue);
            QVERIFY2(harness.ticks == step.ticksAfterInterval, step.name);
        }
    }

    // The account's files are read on a worker: meanwhile the content's place holds the
    // turning spinner alone, and the content comes back once the store holds the account.
    void theWorkspaceShowsTheSpinnerWhileTheAccountIsRead() {
        // Declared before the harness because the workspace store is given a pointer to it, so it
        // must be destroyed later. It holds the queued reading until runAll(), which lets the test
        // stop in the middle of loading.
        ManualBackgroundExecutor worker;
        Harness harness(false, &worker);
        harness.startSignedOut();
        auto* form = harness.screen<app::PasswordSignInForm>();
        QTest::keyClicks(form->emailField(), "ann@example.com");
        QTest::keyClicks(form->passwordField(), "12345678");
        QTest::keyClick(form->passwordField(), Qt::Key_Return);
        harness.queue.runUntilIdle();
        auto* host = harness.gate->workspaceHost();
        QVERIFY(host != nullptr);
        QVERIFY(host->isLoading());
        auto* spinner = host->findChild<QWidget*>("workspaceLoadingScreen");
        QVERIFY(spinner != nullptr);
        QVERIFY(!spinner->isHidden());
        QVERIFY(host->content()->isHidden());
        QVERIFY(!servicesOf(*harness.store).folder.loadedWorkspaceAccountEmail());

        // A count above zero proves that the reading really was handed to the worker. Its result
        // comes back through the main queue, so the host goes on showing the spinner until the
        // queue has run as well.
        QVERIFY(worker.runAll() > 0);
        harness.queue.runUntilIdle();
        QVERIFY(!host->isLoading());
        QVERIFY(spinner->isHidden());
        QVERIFY(!host->content()->isHidden());
        QCOMPARE(servicesOf(*harness.store).folder.loadedWorkspaceAccountEmail(), std::optional<std::string>("ann@example.com"));
    }

    // Only the address is typed here, and it has to survive the change of card; the title texts,
    // the button and the switch itself take the wording of the other mode.
    void modeSwitchChangesTheTextsAndKeepsWhatWasTyped() {
        Harness harness(false);
        harness.startSignedOut();
        auto* form = harness.screen<app::PasswordSignInForm>();
        QTest::keyClicks(form->emailField(), "ann@example.com");
        QTest::mouseClick(form->modeSwitch(), Qt::LeftButton);
        QCOMPARE(form->mode(), AuthMode::signup);
        QCOMPARE(form->subtitle()->text(), QString("Create an account to continue."));
        QCOMPARE(form->submitButton()->text(), QString("Create Account"));
        QCOMPARE(form->modeSwitch()->text(), QString("Already have an account? Log in"));
        QCOMPARE(form->emailField()->text(), QString("ann@example.com"));
    }

    // The switch hands the keyboard to the form: to the first field still empty.
    void modeSwitchPutsTheCaretInTheFirstEmptyField() {
        Harness harness(false);
        harness.startSignedOut();
        auto* form = harness.screen<app::PasswordSignInForm>();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // window has to be active before the focus can be compared.
        form->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form->window()));
        QTest::mouseClick(form->modeSwitch(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->emailField()));
        // Typed into whatever holds the focus rather than into the field by name, so the text
        // arriving in the address field proves where the caret is. With the address filled, the
        // next switch has to skip to the password.
        QTest::keyClicks(QApplication::focusWidget(), "ann@example.com");
        QCOMPARE(form->emailField()->text(), QString("ann@example.com"));
        QTest::mouseClick(form->modeSwitch(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->passwordField()));
    }

    // A refusal said on one card is no answer on the other: switching either way clears it.
    void modeSwitchClearsTheOtherCardsError() {
        Harness harness(false);
        harness.server->onSignup = [](const std::string&) -> std::expected<AuthSession, AuthError> {
            return std::unexpected(AuthError::transport("An account with this e-mail address already exists."));
        };
        harness.server->onLogin = [](const std::string&) -> std::expected<AuthSession, AuthError> {
            return std::unexpected(AuthError::transport("Wrong password."));
        };
        harness.startSignedOut();
        auto* form = harness.screen<app::PasswordSignInForm>();
        auto* error = form->findChild<QLabel*>("signInError");
        QVERIFY(error != nullptr);
        QTest::keyClicks(form->emailField(), "ann@example.com");
        QTest::keyClicks(form->passwordField(), "12345678");
        // The form opens on logging in, so the first turn clicks over to signing up, fails there
        // and switches back. The second turn then finds the form already on logging in and needs
        // no click. The fields are filled once, so this also relies on the switch keeping the
        // typed text.
        for (const AuthMode failing : {AuthMode::signup, AuthMode::login}) {
            if (form->mode() != failing) QTest::mouseClick(form->modeSwitch(), Qt::LeftButton);
            QTest::mouseClick(form->submitButton(), Qt::LeftButton);
            harness.queue.runUntilIdle();
            QVERIFY(harness.authStore->lastError().has_value());
            QVERIFY(!error->isHidden());
            QTest::mouseClick(form->modeSwitch(), Qt::LeftButton);
            QVERIFY(form->mode() != failing);
            QVERIFY2(error->isHidden(), qPrintable(error->text()));
            // The error must leave the store too, not just the label, since the store is where the
            // refusal is kept.
            QVERIFY(!harness.authStore->lastError().has_value());
        }
    }

    // Tab from the password reaches the ringed button, then the switch: each shows the ring.
    void tabFromThePasswordReachesTheButtonThenTheSwitch() {
        Harness harness(false);
        harness.startSignedOut();
        auto* form = harness.screen<app::PasswordSignInForm>();
        form->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form->window()));
        // Both fields are filled first because a disabled button takes no focus: with an empty
        // form, Tab would pass over the submit button and go on to the next widget.
        QTest::keyClicks(form->emailField(), "ann@example.com");
        QTest::keyClicks(form->passwordField(), "12345678");
        form->passwordField()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->submitButton()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->modeSwitch()));
    }

    // The ringed button takes Return and Enter as it takes Space: the switch under the
    // form, each key switching the mode once.
    void returnAndSpacePressTheRingedSwitch() {
        Harness harness(false);
        harness.startSignedOut();
        auto* form = harness.screen<app::PasswordSignInForm>();
        form->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form->window()));
        const QString login = "Need an account? Sign up";
        const QString signup = "Already have an account? Log in";
        QCOMPARE(form->modeSwitch()->text(), login);
        QString expected = login;
        // Return and the keypad's Enter are different keys in Qt, so each is tried. Three presses
        // take the text from login to signup, back to login and to signup again; a key that did
        // nothing or switched twice would break the alternation.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            // The focus is set again on each turn, because a switch moves the keyboard to the
            // first empty field of the form.
            form->modeSwitch()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(form->modeSwitch(), key);
            expected = expected == login ? signup : login;
            QVERIFY2(form->modeSwitch()->text() == expected, qPrintable(QKeySequence(key).toString()));
        }
    }

    // Every other button of the signed-out screens takes Return too: "Log in" with its
    // fields filled, the code screen's "Use a different email", the notice's "OK".
    void returnPressesEveryButtonOfTheSignedOutScreens() {
        {
            // Each block has a harness of its own, so the login count of 1 and the notice of the
            // last block owe nothing to the other blocks.
            Harness harness(false);
            harness.startSignedOut();
            auto* form = harness.screen<app::PasswordSignInForm>();
            QTest::keyClicks(form->emailField(), "ann@example.com");
            QTest::keyClicks(form->passwordField(), "12345678");
            form->submitButton()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(form->submitButton(), Qt::Key_Return);
            harness.queue.runUntilIdle();
            QCOMPARE(harness.server->count("login"), std::size_t(1));
        }
        {
            Harness harness(true);
            harness.startSignedOut();
            auto* screen = harness.screen<app::EmailCodeSignInScreen>();
            QTest::keyClicks(screen->emailField(), "ann@example.com");
            QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
            harness.queue.runUntilIdle();
            QVERIFY(screen->codeSent());
            screen->differentEmailButton()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(screen->differentEmailButton(), Qt::Key_Return);
            // Going back to the address step is the visible effect of the key, as this button
            // sends no request that could be counted.
            QVERIFY(!screen->codeSent());
        }
        {
            Harness harness(false);
            // Added before the gate is started, so the notice is waiting when the sign-in screen
            // comes up.
            harness.authStore->addNotice("Your settings could not be read.");
            harness.startSignedOut();
            auto* ok = harness.gate->noticeBar()->dismissButton();
            ok->setFocus(Qt::TabFocusReason);
            QTest::keyClick(ok, Qt::Key_Return);
            QVERIFY(harness.gate->noticeBar()->isHidden());
            QCOMPARE(harness.authStore->notice(), std::nullopt);
        }
    }

    // A key store that exists but refuses the token (its "new keyring" prompt cancelled):
    // signing up, and later logging in, still lands in the workspace with the session in
    // memory, and the window says so once in the run.
    void aRefusingKeyStoreStillSignsInAndSaysSoOnce() {
        // The test keeps its own hold on the backend that the key store writes to, so it can check
        // afterwards that no token was left in it.
        auto backend = testing::FakeKeychainBackend::refusingWrites();
        Harness harness(false, nullptr, std::make_shared<KeychainRefreshTokenStore>(backend));
        harness.server->onSignup = [](const std::string&) { return testing::annSession(); };
        harness.startSignedOut();
        auto* form = harness.screen<app::PasswordSignInForm>();
        QVERIFY(form != nullptr);
        QTest::mouseClick(form->modeSwitch(), Qt::LeftButton);
        QTest::keyClicks(form->emailField(), "ann@example.com");
        QTest::keyClicks(form->passwordField(), "12345678");
        QTest::keyClick(form->passwordField(), Qt::Key_Return);
        harness.queue.runUntilIdle();
        QCOMPARE(harness.server->count("signup"), std::size_t(1));
        QCOMPARE(harness.gate->screen(), AuthGateScreen::workspace);
        // The refused write must not count as a failed sign-in: the store has no error, and the
        // only trace is the notice in the workspace's bar.
        QCOMPARE(harness.authStore->lastError(), std::nullopt);
        QVERIFY(backend->items.empty());
        auto* host = harness.gate->workspaceHost();
        QVERIFY(host != nullptr);
        QVERIFY(!host->noticeBar()->isHidden());
        QCOMPARE(host->noticeBar()->text(), QString::fromUtf8(AuthSessionStore::sessionNotRememberedNotice.data()));
        QTest::mouseClick(host->noticeBar()->dismissButton(), Qt::LeftButton);
        QVERIFY(host->noticeBar()->isHidden());

        // Log out and log in again in the same run: signed in, and not told a second time.
        bool loggedOut = false;
        // The task is kept in a variable while the queue runs it, and the flag its callback writes
        // is declared before it. The flag is checked afterwards, so a logout that never finished
        // can't pass for one that did.
        auto logout = harness.authStore->logout();
        logout.start([&loggedOut] { loggedOut = true; });
        harness.queue.runUntilIdle();
        QVERIFY(loggedOut);
        QCOMPARE(harness.gate->screen(), AuthGateScreen::signIn);
        // Fetched again because the form used for signing up gave way to the workspace. This one
        // is on logging in, although the earlier one had been switched to signing up.
        form = harness.screen<app::PasswordSignInForm>();
        QVERIFY(form != nullptr);
        QCOMPARE(form->mode(), AuthMode::login);
        QTest::keyClicks(form->emailField(), "ann@example.com");
        QTest::keyClicks(form->passwordField(), "12345678");
        QTest::keyClick(form->passwordField(), Qt::Key_Return);
        harness.queue.runUntilIdle();
        QCOMPARE(harness.server->count("login"), std::size_t(1));
        QCOMPARE(harness.gate->screen(), AuthGateScreen::workspace);
        QCOMPARE(harness.authStore->lastError(), std::nullopt);
        QVERIFY(harness.authStore->currentSession().has_value());
        // The key store refuses this token as well, yet no new notice is raised. Both the store
        // and the bar of the current workspace host are checked, the host being asked for again
        // after the second sign-in.
        QCOMPARE(harness.authStore->notice(), std::nullopt);
        QVERIFY(harness.gate->workspaceHost()->noticeBar()->isHidden());
    }

    // A notice given at start (the settings reset) is said on the sign-in screen already,
    // not only once someone is signed in, and put away there for good.
    void aNoticeGivenAtStartIsSaidBeforeTheSignIn() {
        Harness harness(false);
        harness.authStore->addNotice("Your settings could not be read.");
        harness.startSignedOut();
        QCOMPARE(harness.gate->screen(), AuthGateScreen::signIn);
        // This is the gate's own bar, shown around the signed-out screens, and not the bar of the
        // workspace host, which doesn't exist for the user until someone has signed in.
        QVERIFY(!harness.gate->noticeBar()->isHidden());
        QCOMPARE(harness.gate->noticeBar()->text(), QString("Your settings could not be read."));
        QTest::mouseClick(harness.gate->noticeBar()->dismissButton(), Qt::LeftButton);
        QVERIFY(harness.gate->noticeBar()->isHidden());
        // Dismissing has to clear the notice in the store as well as hide the bar; left in the
        // store, it would still be there to show after signing in.
        QCOMPARE(harness.authStore->notice(), std::nullopt);
    }

    // The error line keeps its place while empty, so a sentence appearing under the fields
    // moves neither the card nor anything above it.
    void theErrorLineDoesNotMoveTheCard() {
        Harness harness(false);
        harness.server->onLogin = [](const std::string&) {
            return std::unexpected(AuthError::transport("Invalid email or password."));
        };
        harness.startSignedOut();
        auto* form = harness.screen<app::PasswordSignInForm>();
        QVERIFY(form != nullptr);
        QTest::keyClicks(form->emailField(), "ann@example.com");
        QTest::keyClicks(form->passwordField(), "12345678");
        QCoreApplication::processEvents();
        // Positions are mapped to the gate, not read relative to the parent. If the whole card
        // moved, the field would keep its place inside the card and a relative position would miss
        // it.
        const QPoint fieldBefore = form->emailField()->mapTo(harness.gate.get(), QPoint());
        const QPoint buttonBefore = form->submitButton()->mapTo(harness.gate.get(), QPoint());
        QTest::keyClick(form->passwordField(), Qt::Key_Return);
        harness.queue.runUntilIdle();
        // The layout is settled before each measurement, here and ahead of the first one, so that
        // a move still waiting in Qt's events can't go unnoticed.
        QCoreApplication::processEvents();
        auto* error = form->findChild<QLabel*>("signInError");
        QVERIFY(error != nullptr && error->isVisible());
        QCOMPARE(error->text(), QString("Invalid email or password."));
        QCOMPARE(form->emailField()->mapTo(harness.gate.get(), QPoint()), fieldBefore);
        QCOMPARE(form->submitButton()->mapTo(harness.gate.get(), QPoint()), buttonBefore);
    }

    void codeScreenRepeatsTheAddressAsTyped() {
        Harness harness(true);
        harness.startSignedOut();
        auto* screen = harness.screen<app::EmailCodeSignInScreen>();
        QVERIFY(screen != nullptr);
        QCOMPARE(screen->subtitle()->text(), QString("Sign in or create your account with your email."));
        QVERIFY(!screen->sendButton()->isEnabled());
        QTest::keyClicks(screen->emailField(), " ann@example.com ");
        // The button would be enabled by now, so the empty list below shows that Return itself
        // starts nothing, not that the address was refused.
        QTest::keyClick(screen->emailField(), Qt::Key_Return);
        harness.queue.runUntilIdle();
        QVERIFY2(harness.identity->startedFor.empty(), "Return starts nothing on this screen");
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        harness.queue.runUntilIdle();
        QCOMPARE(harness.identity->startedFor, std::vector<std::string>{"ann@example.com"});
        QVERIFY(screen->codeSent());
        QCOMPARE(screen->subtitle()->text(), QString("Enter the code we emailed to  ann@example.com ."));
        // No code has been typed yet, so there is nothing to verify even though the attempt was
        // started.
        QVERIFY(!screen->verifyButton()->isEnabled());
        QTest::mouseClick(screen->differentEmailButton(), Qt::LeftButton);
        QVERIFY(!screen->codeSent());
        QCOMPARE(screen->emailField()->text(), QString(" ann@example.com "));
    }

    void codeScreenNeedsTheSwitchOn() {
        Harness harness(true);
        // The harness has already built the gate by now, so the test also depends on the setting
        // being read when the gate routes to a screen, not when it is constructed.
        harness.defaults.setBool(AuthGatePresentation::clerkSignInEnabledDefaultsKey, false);
        harness.startSignedOut();
        QVERIFY(harness.screen<app::PasswordSignInForm>() != nullptr);
    }

    // Signing out takes away the workspace, whose button held the keyboard: the form that
    // replaces it has the caret in its first field, so what is typed next is the address.
    void theFormSignedOutToHasTheCaretInItsFirstField() {
        Harness harness(false);
        SavedSessionWindow saved(harness);
        app::MainWindow& window = saved.window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        harness.queue.runUntilIdle();
        QCOMPARE(window.gate()->screen(), AuthGateScreen::workspace);
        // A child of the workspace screen, so it goes when that screen is taken away and the focus
        // it holds is lost with it. The check that follows makes sure it really had the keyboard,
        // or the test would prove nothing.
        auto* holder = new QPushButton("Sign out", window.gate()->currentScreen());
        holder->show();
        holder->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(holder));

        window.action(MenuCommand::logOut)->trigger();
        harness.queue.runUntilIdle();
        // The queue run brings the form up; the events after it let Qt finish the change of screen
        // and focus before the focus is read.
        QCoreApplication::processEvents();
        auto* form = qobject_cast<app::PasswordSignInForm*>(window.gate()->currentScreen());
        QVERIFY(form != nullptr);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->emailField()));
        QTest::keyClicks(QApplication::focusWidget(), "ann@example.com");
        QCOMPARE(form->emailField()->text(), QString("ann@example.com"));
    }

    void logOutFollowsTheSessionAndRunsOnce() {
        Harness harness(false);
        SavedSessionWindow saved(harness);
        app::MainWindow& window = saved.window;
        QAction* logOut = window.action(MenuCommand::logOut);
        // The saved token alone isn't a session: until the queue has run the refresh, Log Out has
        // nothing to end and stays disabled.
        QVERIFY(!logOut->isEnabled());
        window.show();
        harness.queue.runUntilIdle();
        QCOMPARE(window.gate()->screen(), AuthGateScreen::workspace);
        QVERIFY(window.content() != nullptr);
        QVERIFY(logOut->isEnabled());

        // The second request arrives while the first still waits for the server.
        logOut->trigger();
        // Triggered again before the queue has run, so the first logout can't have finished. The
        // server must still record one request, and the action ends up disabled along with the
        // session.
        logOut->trigger();
        harness.queue.runUntilIdle();
        QCOMPARE(harness.server->count("logout"), std::size_t(1));
        QCOMPARE(window.gate()->screen(), AuthGateScreen::signIn);
        QVERIFY(!logOut->isEnabled());
    }
};

}  // namespace sign_in_screens_tests

using sign_in_screens_tests::SignInScreensTests;

// Supplies main() with the application object that the widgets need. The class is declared in a
// .cpp file with Q_OBJECT, so its generated moc code has to be included at the end, after the
// class definition.
QTEST_MAIN(SignInScreensTests)
#include "SignInScreensTests.moc"
