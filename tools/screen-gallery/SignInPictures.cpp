// The signed-out window: checking a saved session, the password form, and the emailed
// code's two steps; and Ann's account for the scenes that show one.

#include "ScreenPictures.hpp"

#include <QApplication>

#include "GalleryPictures.hpp"
#include "GalleryScene.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/screens/signin/EmailCodeSignInScreen.hpp"
#include "app/screens/signin/PasswordSignInForm.hpp"
#include "app/screens/signin/SignInPrimaryButton.hpp"
#include "app/shell/AuthGate.hpp"
#include "app/shell/MainWindow.hpp"
#include "core/services/auth/AuthProvider.hpp"
#include "core/services/auth/BackendSessionClienting.hpp"
#include "core/services/auth/ClerkAuthProvider.hpp"
#include "core/services/auth/IdentityServiceClienting.hpp"
#include "core/stores/account/AuthRefreshTokenStoring.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "core/support/platform/InMemoryUserDefaults.hpp"

namespace dovede::gallery {

namespace {

// An account server that never answers within the picture: a saved session stays being
// checked, and nothing else is asked of it.
class SilentAccountServer final : public BackendSessionClienting {
public:
    // Both are kept as references, so the scheduler and queue must outlive the server.
    // SignInScreen takes them from its own runtime.
    SilentAccountServer(Scheduler& scheduler, MainQueue& queue) : scheduler_(scheduler), queue_(queue) {}
    Task<std::expected<AuthSession, AuthError>> signup(std::string, std::string) override { return never(); }
    Task<std::expected<AuthSession, AuthError>> login(std::string, std::string) override { return never(); }
    Task<std::expected<AuthSession, AuthError>> exchange(ProviderToken) override { return never(); }
    Task<std::expected<AuthSession, AuthError>> refresh(std::string) override { return never(); }
    Task<std::expected<AuthUser, AuthError>> me(std::string) override {
        // The wait hangs on the scheduler, and SignInScreen::settle only drains the queue and Qt's
        // events without advancing that scheduler itself. The error after it is what a caller
        // would get if the wait ever ran out.
        co_await sleep(scheduler_, queue_, 3600);
        co_return std::unexpected(AuthError::transport("No answer."));
    }
    // The result type is the same as that of `me`, which ignores its argument, so an empty one
    // will do.
    Task<std::expected<AuthUser, AuthError>> updateProfile(std::string, std::string) override { return me({}); }
    // Signing out is the one call that finishes at once and succeeds.
    Task<std::expected<void, AuthError>> logout(std::string) override { co_return std::expected<void, AuthError>{}; }

private:
    // The same wait as in `me`, written again because the session calls return a different type.
    Task<std::expected<AuthSession, AuthError>> never() {
        co_await sleep(scheduler_, queue_, 3600);
        co_return std::unexpected(AuthError::transport("No answer."));
    }
    Scheduler& scheduler_;
    MainQueue& queue_;
};

// An account server that signs Ann in again from her saved session at once and takes
// every profile name she saves.
class PictureAccountServer final : public BackendSessionClienting {
public:
    // Built afresh for each call, but with the same user id, email and tokens, so every answer
    // describes one and the same account.
    static AuthSession annSession() {
        AuthSession session;
        session.user.id = *UUID::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        session.user.email = "ann@example.com";
        session.user.profileDisplayName = "Ann Lee";
        session.tokens = {"access", "refresh"};
        return session;
    }
    Task<std::expected<AuthSession, AuthError>> signup(std::string, std::string) override { co_return annSession(); }
    Task<std::expected<AuthSession, AuthError>> login(std::string, std::string) override { co_return annSession(); }
    Task<std::expected<AuthSession, AuthError>> exchange(ProviderToken) override { co_return annSession(); }
    Task<std::expected<AuthSession, AuthError>> refresh(std::string) override { co_return annSession(); }
    Task<std::expected<AuthUser, AuthError>> me(std::string) override { co_return annSession().user; }
    // The new name goes back in the answer but is not kept. Saving "Ann Rivera" returns a user
    // with that name, while a later `me` or `refresh` would again return "Ann Lee".
    Task<std::expected<AuthUser, AuthError>> updateProfile(std::string name, std::string) override {
        AuthUser user = annSession().user;
        user.profileDisplayName = std::move(name);
        co_return user;
    }
    Task<std::expected<void, AuthError>> logout(std::string) override { co_return std::expected<void, AuthError>{}; }
};

// Holds the refresh token in memory only, so a picture run neither reads nor leaves a saved
// session on the machine. The token given at construction decides whether there is a session to
// resume.
class PictureTokenStore final : public AuthRefreshTokenStoring {
public:
    explicit PictureTokenStore(std::optional<std::string> token) : token_(std::move(token)) {}
    // Having no token is a successful result holding nullopt, not an error.
    std::expected<std::optional<std::string>, AuthError> loadRefreshToken() override { return token_; }
    std::expected<void, AuthError> saveRefreshToken(std::string token) override {
        token_ = std::move(token);
        return {};
    }
    std::expected<void, AuthError> deleteRefreshToken() override {
        token_.reset();
        return {};
    }

private:
    std::optional<std::string> token_;
};

// Fills the provider place in AuthSessionStore for scenes that need nothing from one; signing out
// completes without doing anything.
class NoProvider final : public AuthProvider {
public:
    Task<void> signOut() override { co_return; }
};

// The identity service accepting every address, so the code screen reaches its second step.
class AcceptingIdentityService final : public IdentityServiceClienting {
public:
    bool isConfigured() const override { return configured_; }
    // The key is ignored; the call only flips the flag that isConfigured reports, which starts out
    // false.
    void configure(std::string) override { configured_ = true; }
    Task<std::expected<void, IdentityServiceError>> signOut() override {
        co_return std::expected<void, IdentityServiceError>{};
    }
    Task<AttemptResult> startEmailCodeSignIn(std::string) override { co_return attempt(); }
    Task<AttemptResult> createSignUp(std::string) override { co_return attempt(); }
    Task<AttemptResult> sendSignUpEmailCode(IdentityServiceAttempt) override { co_return attempt(); }
    Task<AttemptResult> verifySignInCode(IdentityServiceAttempt, std::string) override { co_return attempt(); }
    Task<AttemptResult> verifySignUpCode(IdentityServiceAttempt, std::string) override { co_return attempt(); }
    Task<std::expected<void, IdentityServiceError>> setActiveSession(std::string) override {
        co_return std::expected<void, IdentityServiceError>{};
    }
    Task<std::expected<std::optional<std::string>, IdentityServiceError>> sessionToken(std::string) override {
        // Succeeds but carries no token, which differs from returning an error.
        co_return std::optional<std::string>{};
    }

private:
    // Every step gets this same attempt, so the status after a code is verified is the one
    // reported when it was sent. The scenes stop at the code entry and do not need it to move on.
    static AttemptResult attempt() { return IdentityServiceAttempt{"sia_picture", "needs_first_factor", std::nullopt}; }
    bool configured_ = false;
};

// The signed-out window, or the window checking a saved session, as the application
// builds it.
class SignInScreen {
public:
    // The two arguments choose the scene. A saved token with no identity service gives the session
    // check, no token and no service the password form, and no token with the service the emailed
    // code screen. The stores are built before the window because the window is handed references
    // to them.
    SignInScreen(std::optional<std::string> savedToken, bool identityService) {
        WorkspaceStore::Configuration configuration;
        // A fixed clock, so that what the store derives from the time does not change from one run
        // to the next.
        configuration.clock = [] { return pictureTime; };
        store_ = std::make_unique<WorkspaceStore>(runtime_.storeRuntime(), std::move(configuration));
        authStore_ = std::make_unique<AuthSessionStore>(
            std::make_shared<SilentAccountServer>(runtime_.scheduler, runtime_.queue),
            std::make_shared<PictureTokenStore>(std::move(savedToken)), std::make_shared<NoProvider>(),
            runtime_.scheduler, runtime_.queue);
        // Left empty when there is no identity service; the window is then expected to offer the
        // password form instead of the code screen.
        std::function<std::shared_ptr<ClerkAuthProvider>()> makeCodeProvider;
        if (identityService) {
            // The lambda holds its own share of the client, so each provider it makes works on the
            // same identity service and sees the same configured flag.
            makeCodeProvider = [client = identity_] { return std::make_shared<ClerkAuthProvider>(client, "pk_picture"); };
        }
        window_ = std::make_unique<app::MainWindow>(app::MainWindow::Services{
            *store_, runtime_.updates, runtime_.quitDeferral, [] {},
            app::MainWindow::Services::SignIn{*authStore_, runtime_.scheduler, defaults_, makeCodeProvider}});
        // Sized before it is shown, so the first layout already has the picture's dimensions.
        window_->resize(windowSize());
        window_->show();
        // Lets the window reach its first screen, so callers can take a picture or ask the gate
        // for its current screen straight after construction.
        settle();
    }

    app::MainWindow& window() { return *window_; }
    void settle() {
        // Queued work runs first, because it may change widgets; processing Qt's events afterwards
        // lets those changes be laid out and painted.
        runtime_.queue.runUntilIdle();
        QApplication::processEvents();
    }

private:
    // The order of these members matters. They are destroyed from the bottom up, so the window
    // goes before the stores it refers to, and the stores go before the runtime whose scheduler
    // and queue they use.
    SceneRuntime runtime_;
    InMemoryUserDefaults defaults_;
    std::shared_ptr<AcceptingIdentityService> identity_ = std::make_shared<AcceptingIdentityService>();
    std::unique_ptr<WorkspaceStore> store_;
    std::unique_ptr<AuthSessionStore> authStore_;
    std::unique_ptr<app::MainWindow> window_;
};

// The saved token gives the window a session to check, and the silent server leaves that check
// unanswered while the picture is taken.
bool saveCheckingSession(const QDir& folder) {
    SignInScreen checking("saved-refresh-token", false);
    return takePicture(folder, "signin-checking-session", checking.window());
}

bool savePasswordForm(const QDir& folder) {
    SignInScreen form(std::nullopt, false);
    // Relies on the constructor having settled with the password form in front, which follows from
    // passing neither a token nor an identity service.
    auto* screen = qobject_cast<app::PasswordSignInForm*>(form.window().gate()->currentScreen());
    // Taken before the fields are filled, as the same window serves for both pictures.
    bool written = takePicture(folder, "signin-password-empty", form.window());
    screen->emailField()->setText("ann@example.com");
    screen->passwordField()->setText("correct horse");
    form.settle();
    return takePicture(folder, "signin-password-filled", form.window()) && written;
}

bool saveCodeForm(const QDir& folder) {
    SignInScreen code(std::nullopt, true);
    auto* screen = qobject_cast<app::EmailCodeSignInScreen*>(code.window().gate()->currentScreen());
    screen->emailField()->setText("ann@example.com");
    code.settle();
    bool written = takePicture(folder, "signin-code-email", code.window());
    // The identity service answers without waiting, so a single settle is enough to bring up the
    // step where the code is entered.
    screen->sendCode();
    code.settle();
    return takePicture(folder, "signin-code-verify", code.window()) && written;
}

}  // namespace

// The stored token gives bootstrap a session to resume, but nothing is started here: the caller
// runs bootstrap and drains the queue, as saveSettings does. The scheduler and queue are passed by
// reference and must outlive the returned store.
std::unique_ptr<AuthSessionStore> signedInAnn(Scheduler& scheduler, MainQueue& queue) {
    return std::make_unique<AuthSessionStore>(std::make_shared<PictureAccountServer>(),
                                              std::make_shared<PictureTokenStore>("saved"), std::make_shared<NoProvider>(),
                                              scheduler, queue);
}


bool saveSignIn(const QDir& folder) {
    bool written = saveCheckingSession(folder);
    // Each call comes before `written` in the expression, so a failed scene does not stop the
    // later ones from being saved. Every scene builds its own window and stores, so none inherits
    // state from the one before.
    written = savePasswordForm(folder) && written;
    written = saveCodeForm(folder) && written;
    return written;
}

}  // namespace dovede::gallery
