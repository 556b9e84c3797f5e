#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/auth/AuthSessionState.hpp"
#include "core/models/auth/ProviderToken.hpp"
#include "core/stores/account/AuthSessionFailure.hpp"
#include "core/support/platform/LogSink.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede {

class AuthProvider;
class AuthRefreshTokenStoring;
class BackendSessionClienting;
class MainQueue;
class Scheduler;
class UserDefaultsStoring;

// The one object that knows whether the user is signed in. Main thread only.
//
// Every operation that starts or ends a session first invalidates: it takes a new
// generation and cancels the refresh in flight. Every continuation after a suspension
// compares the generation it kept with the current one before it touches the state, the
// error, the working flag or the stored token, so a late answer never brings back a
// session the user has left.
class AuthSessionStore {
public:
    using ProviderStep = std::function<Task<std::expected<ProviderToken, AuthError>>()>;
    using Observer = std::function<void()>;

    static constexpr std::string_view apiBaseURLDefaultsKey = "dovede.apiBaseURL";
    static constexpr std::string_view sessionExpiredMessage = "Your session has expired. Please sign in again.";
    // Said once per run when a session can only be kept in memory.
    static constexpr std::string_view sessionNotRememberedNotice =
        "This computer has no key store available, so your session won't be remembered: you'll sign in again "
        "the next time you open Dovede.";
    // The two local development addresses that start-up replaces by the production one.
    static constexpr std::string_view localDevelopmentAPIBaseURLStrings[] = {"http://127.0.0.1:8000",
                                                                            "http://localhost:8000"};
    // The production account server, a build-time setting.
    static std::string productionAPIBaseURLString();

    AuthSessionStore(std::shared_ptr<BackendSessionClienting> apiClient,
                     std::shared_ptr<AuthRefreshTokenStoring> tokenStore, std::shared_ptr<AuthProvider> authProvider,
                     Scheduler& scheduler, MainQueue& mainQueue, LogSink log = {});
    ~AuthSessionStore();
    AuthSessionStore(const AuthSessionStore&) = delete;
    AuthSessionStore& operator=(const AuthSessionStore&) = delete;

    // Start-up: a missing base URL, or exactly one of the two local development ones,
    // becomes the production URL.
    static void migrateLocalDefaultAPIBaseURLIfNeeded(UserDefaultsStoring& defaults);

    const AuthSessionState& state() const { return state_; }
    const std::optional<std::string>& lastError() const { return lastError_; }
    // Plain information for the person, not an error: set the first time in this run that a
    // session could not be handed to the key store because there is no usable one.
    const std::optional<std::string>& notice() const { return notice_; }
    // Puts the current notice away and shows the next waiting one, if any.
    void dismissNotice();
    // Plain information from elsewhere in the application said the same way, once (the
    // settings reset at start-up): shown now, or after the notice already shown.
    void addNotice(std::string sentence);
    bool isWorking() const { return isWorking_; }
    std::optional<AuthSession> currentSession() const;
    bool isSignedIn() const { return state_.isSignedIn(); }

    // Hears every change of `state`, `lastError`, `notice` or `isWorking`. Keep the returned handle;
    // dropping it unsubscribes.
    [[nodiscard]] std::shared_ptr<void> subscribe(Observer observer);

    // Points the account client at a new address. Text that is not a URL changes nothing.
    // An address that may not carry credentials (neither https nor http to this computer)
    // is kept, so nothing goes to the old one, but every request is refused with a
    // sentence, shown here at once. Moving to another origin after the first address signs
    // out of the old session locally (answers still on their way are dropped) and forgets
    // its stored refresh token: tokens of one server are never sent to another.
    void updateBaseURLString(const std::string& text);

    Task<void> bootstrap();
    Task<void> signup(std::string email, std::string password);
    Task<void> login(std::string email, std::string password);
    Task<void> signInWithProvider(ProviderStep step);
    Task<void> logout();
    void clearLastError() { setLastError(std::nullopt); }

    // A session whose access token outlives now plus the window, refreshing first when it
    // does not; concurrent callers share one refresh.
    Task<std::expected<AuthSession, AuthSessionFailure>> validSession(double refreshWindowSeconds);
    Task<std::expected<std::string, AuthSessionFailure>> validAccessToken(double refreshWindowSeconds);
    // Saves the trimmed display name; failures go to `lastError`.
    Task<bool> updateProfileName(std::string displayName);

private:
    struct RefreshFlight;

    std::uint64_t invalidatePendingSession();
    void failBootstrap(const AuthError& error, bool deleteToken);
    bool endProfileUpdate(std::uint64_t generation, bool saved);
    Task<void> authenticate(std::function<Task<std::expected<AuthSession, AuthError>>()> operation);
    Task<std::expected<AuthSession, AuthSessionFailure>> refreshCurrentSession(AuthSession session);
    Task<void> runRefresh(std::shared_ptr<RefreshFlight> flight, AuthSession session, std::uint64_t generation);
    void finishFlight(const std::shared_ptr<RefreshFlight>& flight,
                      std::expected<AuthSession, AuthSessionFailure> result);

    void setState(AuthSessionState state);
    void setLastError(std::optional<std::string> error);
    void setIsWorking(bool working);
    // A key store that is not there (or locked, or refusing) never blocks a session: it
    // lives in memory for this run, and the person is told so once.
    void keepSessionInMemoryOnly();
    void notify();
    static std::string sentence(const AuthError& error);

    std::shared_ptr<BackendSessionClienting> apiClient_;
    std::shared_ptr<AuthRefreshTokenStoring> tokenStore_;
    std::shared_ptr<AuthProvider> authProvider_;
    Scheduler& scheduler_;
    MainQueue& mainQueue_;
    LogSink log_;

    AuthSessionState state_ = AuthSessionState::checkingSession();
    std::optional<std::string> lastError_;
    std::optional<std::string> notice_;
    std::vector<std::string> waitingNotices_;
    bool noticeGiven_ = false;
    bool isWorking_ = false;
    bool didBootstrap_ = false;
    // The first address is the one the saved session was made with; only later changes move.
    bool baseURLApplied_ = false;
    std::uint64_t sessionGeneration_ = 1;
    std::shared_ptr<RefreshFlight> activeRefresh_;
    std::shared_ptr<std::map<std::uint64_t, Observer>> observers_ = std::make_shared<std::map<std::uint64_t, Observer>>();
    std::uint64_t nextObserverID_ = 0;
    // Last: the refresh tasks capture `this`.
    TaskScope tasks_;
};

}  // namespace dovede
