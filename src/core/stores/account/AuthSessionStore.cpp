/*
 * Holds the user's session and tells observers when the state, the error, the working flag or the
 * notice changes. Startup, sign-in, refresh and logout wait on the server or the key store's token
 * and then change the state through setters that notify. While one of them waits, another may take
 * over, so each remembers a generation number and compares it afterwards; a mismatch means its
 * result no longer counts. Callers that need a token go through validSession, which joins them to
 * one shared refresh when the token is about to run out.
 */
#include "core/stores/account/AuthSessionStore.hpp"

#include <utility>

#include "core/services/auth/AuthAPIClient.hpp"
#include "core/services/auth/AuthProvider.hpp"
#include "core/services/auth/BackendSessionClienting.hpp"
#include "core/services/http/HTTPURL.hpp"
#include "core/services/auth/AccessTokenExpiry.hpp"
#include "core/stores/account/AuthRefreshTokenStoring.hpp"
#include "core/support/concurrency/MainQueue.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/concurrency/OneShotValue.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/platform/UserDefaultsStoring.hpp"

#ifndef DOVEDE_PRODUCTION_API_BASE_URL
// Applies only when the build defines no address, and then points to a server on the same machine.
#define DOVEDE_PRODUCTION_API_BASE_URL "http://127.0.0.1:8765"
#endif

namespace dovede {

using SessionResult = std::expected<AuthSession, AuthSessionFailure>;

// The refresh in flight: its task, and its one result shared by every caller that waits
// (a waiter whose own task is cancelled meanwhile is simply not resumed).
struct AuthSessionStore::RefreshFlight {
    // Created together with the flight, so callers can wait on it whether or not the task has
    // started.
    std::shared_ptr<OneShotValue<SessionResult>> outcome = std::make_shared<OneShotValue<SessionResult>>();
    Task<void> task;
};

std::string AuthSessionStore::productionAPIBaseURLString() { return DOVEDE_PRODUCTION_API_BASE_URL; }

AuthSessionStore::AuthSessionStore(std::shared_ptr<BackendSessionClienting> apiClient,
                                   std::shared_ptr<AuthRefreshTokenStoring> tokenStore,
                                   std::shared_ptr<AuthProvider> authProvider, Scheduler& scheduler,
                                   MainQueue& mainQueue, LogSink log)
    : apiClient_(std::move(apiClient)),
      tokenStore_(std::move(tokenStore)),
      authProvider_(std::move(authProvider)),
      scheduler_(scheduler),
      mainQueue_(mainQueue),
      log_(std::move(log)) {}

AuthSessionStore::~AuthSessionStore() {
    // The refresh uses this object's members after its waits, so it must not be resumed once they
    // are gone.
    if (activeRefresh_) activeRefresh_->task.cancel();
}

// Replaces a missing address or one of the local development addresses. Any other stored address
// is the user's and stays.
void AuthSessionStore::migrateLocalDefaultAPIBaseURLIfNeeded(UserDefaultsStoring& defaults) {
    const std::optional<std::string> stored = defaults.string(apiBaseURLDefaultsKey);
    bool replace = !stored.has_value();
    // The "replace ||" also guards the dereference: with nothing stored, replace is already true
    // and *stored is not evaluated.
    for (std::string_view local : localDevelopmentAPIBaseURLStrings) replace = replace || *stored == local;
    if (replace) defaults.setString(apiBaseURLDefaultsKey, productionAPIBaseURLString());
}

std::optional<AuthSession> AuthSessionStore::currentSession() const {
    if (const AuthSession* session = state_.session()) return *session;
    return std::nullopt;
}

// The returned handle is the subscription: the observer is removed when the last copy of the
// handle goes, so a caller that discards it is unsubscribed at once.
std::shared_ptr<void> AuthSessionStore::subscribe(Observer observer) {
    const std::uint64_t id = nextObserverID_++;
    observers_->emplace(id, std::move(observer));
    // Weak, so a handle that outlives the store finds the map gone and does nothing.
    std::weak_ptr<std::map<std::uint64_t, Observer>> registry = observers_;
    // The pointer is null on purpose; a shared_ptr built with a deleter runs it even then.
    return std::shared_ptr<void>(nullptr, [registry, id](void*) {
        if (auto observers = registry.lock()) observers->erase(id);
    });
}

void AuthSessionStore::notify() {
    // A copy: an observer may unsubscribe while it is told.
    const auto observers = *observers_;
    // Because the round runs over the copy, an observer removed by an earlier one is still called
    // this once.
    for (const auto& [id, observer] : observers) observer();
}

void AuthSessionStore::setState(AuthSessionState state) {
    // An equal value causes no notification, so callers may set a state without checking first.
    // The two setters below keep the same rule.
    if (state_ == state) return;
    state_ = std::move(state);
    notify();
}

void AuthSessionStore::setLastError(std::optional<std::string> error) {
    if (lastError_ == error) return;
    lastError_ = std::move(error);
    notify();
}

void AuthSessionStore::setIsWorking(bool working) {
    if (isWorking_ == working) return;
    isWorking_ = working;
    notify();
}

// Moves the oldest waiting notice into view, so observers go from one sentence to the next with a
// single notification.
void AuthSessionStore::dismissNotice() {
    if (!notice_) return;
    notice_.reset();
    if (!waitingNotices_.empty()) {
        notice_ = std::move(waitingNotices_.front());
        waitingNotices_.erase(waitingNotices_.begin());
    }
    notify();
}

void AuthSessionStore::addNotice(std::string sentence) {
    if (notice_) {
        // No notification here, since the visible notice has not changed.
        waitingNotices_.push_back(std::move(sentence));
        return;
    }
    notice_ = std::move(sentence);
    notify();
}

void AuthSessionStore::keepSessionInMemoryOnly() {
    // The exchange lets only the first call through, so repeated refreshes without a key store do
    // not repeat the notice.
    if (std::exchange(noticeGiven_, true)) return;
    if (log_) log_(LogRecord{LogLevel::info, "authentication", "Session kept in memory: no usable key store."});
    addNotice(std::string(sessionNotRememberedNotice));
}

std::string AuthSessionStore::sentence(const AuthError& error) { return error.errorDescription().value_or(""); }

// Makes every operation now waiting outdated by raising the generation, and returns the new number
// for the caller to compare after its own waits.
std::uint64_t AuthSessionStore::invalidatePendingSession() {
    ++sessionGeneration_;
    // The member is emptied before the waiters are answered, so a caller that asks again starts a
    // new refresh and does not join the dead one.
    if (std::shared_ptr<RefreshFlight> flight = std::exchange(activeRefresh_, nullptr)) {
        flight->task.cancel();
        // The cancelled task will not deliver a result, so without this its waiters would wait
        // forever.
        finishFlight(flight, std::unexpected(AuthSessionFailure::cancelled()));
    }
    // The overtaken operation sees a foreign generation and leaves the flag alone, so it has to be
    // lowered here.
    setIsWorking(false);
    return sessionGeneration_;
}

void AuthSessionStore::finishFlight(const std::shared_ptr<RefreshFlight>& flight, SessionResult result) {
    flight->outcome->give(std::move(result));
}

void AuthSessionStore::updateBaseURLString(const std::string& text) {
    const std::optional<HTTPURL> url = HTTPURL::parse(text);
    if (!url) return;
    auto* client = dynamic_cast<AuthAPIClient*>(apiClient_.get());
    if (!client) return;
    // Read before setBaseURL overwrites it, as the origin comparison below needs the old address.
    const std::optional<HTTPURL> previous = HTTPURL::parse(client->baseURL());
    // The first address only tells the client where its server is, so it must not cost the user
    // the saved token.
    const bool firstAddress = !std::exchange(baseURLApplied_, true);
    client->setBaseURL(text);
    if (!url->mayCarryCredentials()) setLastError(std::string(insecureServerAddressSentence));
    // Only the origin counts: a change of path on the same server keeps the session, while a
    // previous address that did not parse counts as a different origin.
    if (firstAddress || (previous && previous->origin() == url->origin())) return;
    // The session belongs to the server that issued it; another origin must not see it.
    const bool sessionAtStake = isSignedIn() || isWorking_ || (didBootstrap_ && state_.isCheckingSession());
    // With no session, sign-in or startup check to end, the state stays as it is, but the stored
    // token is still deleted.
    if (sessionAtStake) {
        invalidatePendingSession();
        setState(AuthSessionState::signedOut());
    }
    (void)tokenStore_->deleteRefreshToken();
}

Task<void> AuthSessionStore::bootstrap() {
    if (didBootstrap_) co_return;
    // Set before the first wait, so a second call made while the first is running returns at once.
    didBootstrap_ = true;
    const std::uint64_t generation = invalidatePendingSession();
    setState(AuthSessionState::checkingSession());

    // Only a refusal by the server (401) or an unreadable stored token ends the saved
    // session for good. Without a network, or with the key store locked, the user is signed
    // out for this run and the token is kept for the next start.
    std::expected<std::optional<std::string>, AuthError> loaded = tokenStore_->loadRefreshToken();
    if (!loaded && loaded.error().isKeyStoreUnavailable()) {
        // Nothing can have been remembered: simply signed out, no error to show.
        setState(AuthSessionState::signedOut());
        co_return;
    }
    if (!loaded) {
        // Only a stored value that cannot be read is deleted; for other key store errors the token
        // is kept.
        failBootstrap(loaded.error(), std::holds_alternative<AuthError::InvalidResponse>(loaded.error().value));
        co_return;
    }
    if (!*loaded) {
        setState(AuthSessionState::signedOut());
        co_return;
    }
    std::string token = std::move(**loaded);
    std::expected<AuthSession, AuthError> refreshed = co_await apiClient_->refresh(token);
    // A sign-in or logout came in during the wait and now owns the state, so even a successful
    // refresh is dropped.
    if (sessionGeneration_ != generation) co_return;
    if (!refreshed) {
        failBootstrap(refreshed.error(), refreshed.error().isExpiredSession());
        co_return;
    }
    // The answer carries its own refresh token, which is stored before the user is shown as signed
    // in, so the next start uses the newer one.
    if (auto saved = tokenStore_->saveRefreshToken(refreshed->tokens.refreshToken); !saved) {
        if (!saved.error().isKeyStoreUnavailable()) {
            // The token could not be written although a key store exists, so the user is signed
            // out for this run and the stored token is left in place.
            failBootstrap(saved.error(), false);
            co_return;
        }
        keepSessionInMemoryOnly();
    }
    setState(AuthSessionState::signedIn(std::move(*refreshed)));
    setLastError(std::nullopt);
}

void AuthSessionStore::failBootstrap(const AuthError& error, bool deleteToken) {
    if (log_) log_(LogRecord{LogLevel::error, "authentication", "Saved-session refresh failed: " + sentence(error)});
    if (deleteToken) (void)tokenStore_->deleteRefreshToken();
    setState(AuthSessionState::signedOut());
    // Set after the state change. An expired session gets the fixed message, and other errors show
    // their own sentence.
    setLastError(error.isExpiredSession() ? std::string(sessionExpiredMessage) : sentence(error));
}

// The common path of sign-up, login and provider sign-in, which differ only in the operation that
// produces the session.
Task<void> AuthSessionStore::authenticate(std::function<Task<std::expected<AuthSession, AuthError>>()> operation) {
    const std::uint64_t generation = invalidatePendingSession();
    setIsWorking(true);
    setLastError(std::nullopt);

    std::expected<AuthSession, AuthError> result = co_await operation();
    if (result) {
        if (sessionGeneration_ == generation) {
            auto saved = tokenStore_->saveRefreshToken(result->tokens.refreshToken);
            // A missing key store is tolerated, but any other save error makes the sign-in fail,
            // and the new session is not installed.
            if (!saved && !saved.error().isKeyStoreUnavailable()) {
                setLastError(sentence(saved.error()));
            } else {
                if (!saved) keepSessionInMemoryOnly();
                setState(AuthSessionState::signedIn(std::move(*result)));
                setLastError(std::nullopt);
            }
        }
    } else if (!std::holds_alternative<AuthError::ProviderCancelled>(result.error().value) &&
               sessionGeneration_ == generation) {
        // A provider sign-in that the user cancelled does not get here and shows no error.
        setLastError(sentence(result.error()));
    }
    // If a newer operation has taken over, the flag is its own, and lowering it would show that
    // work as finished.
    if (sessionGeneration_ == generation) setIsWorking(false);
}

Task<void> AuthSessionStore::signup(std::string email, std::string password) {
    std::function<Task<std::expected<AuthSession, AuthError>>()> operation = [client = apiClient_, email, password] {
        return client->signup(email, password);
    };
    co_await authenticate(std::move(operation));
}

Task<void> AuthSessionStore::login(std::string email, std::string password) {
    std::function<Task<std::expected<AuthSession, AuthError>>()> operation = [client = apiClient_, email, password] {
        return client->login(email, password);
    };
    co_await authenticate(std::move(operation));
}

namespace {

// Takes the client and the step by value, so both stay alive in the coroutine across its two
// waits.
Task<std::expected<AuthSession, AuthError>> exchangeProviderToken(
    std::shared_ptr<BackendSessionClienting> client, AuthSessionStore::ProviderStep step) {
    std::expected<ProviderToken, AuthError> token = co_await step();
    // The error is passed on unchanged, so authenticate can still tell a cancelled provider step
    // from a failure.
    if (!token) co_return std::unexpected(std::move(token.error()));
    // Tasks taking records are made before the co_await statement (see Task.hpp on GCC 12).
    Task<std::expected<AuthSession, AuthError>> exchanging = client->exchange(std::move(*token));
    co_return co_await std::move(exchanging);
}

}  // namespace

Task<void> AuthSessionStore::signInWithProvider(ProviderStep step) {
    std::function<Task<std::expected<AuthSession, AuthError>>()> operation = [client = apiClient_, step] {
        return exchangeProviderToken(client, step);
    };
    co_await authenticate(std::move(operation));
}

// Ends the session locally first and tells the server last, so the user is signed out even when
// the server cannot be reached.
Task<void> AuthSessionStore::logout() {
    std::optional<std::string> accessToken;
    // Copied now, because the state change below discards the session that holds it.
    if (const AuthSession* session = state_.session()) accessToken = session->tokens.accessToken;
    const std::uint64_t generation = invalidatePendingSession();
    setState(AuthSessionState::signedOut());
    setLastError(std::nullopt);
    (void)tokenStore_->deleteRefreshToken();
    if (authProvider_) {
        std::shared_ptr<AuthProvider> provider = authProvider_;
        co_await provider->signOut();
    }
    // Nobody was signed in, so there is no server session to end.
    if (!accessToken) co_return;
    std::shared_ptr<BackendSessionClienting> client = apiClient_;
    std::expected<void, AuthError> result = co_await client->logout(*accessToken);
    // A server that already regards the session as expired has nothing left to end, and an error
    // that arrives after a newer sign-in would be shown to the wrong session.
    if (!result && !result.error().isExpiredSession() && sessionGeneration_ == generation) {
        setLastError(sentence(result.error()));
    }
}

Task<SessionResult> AuthSessionStore::validSession(double refreshWindowSeconds) {
    const AuthSession* current = state_.session();
    if (!current) co_return std::unexpected(AuthSessionFailure{AuthError{AuthError::MissingRefreshToken{}}});
    // A copy, since the pointer leads into state_, which can be replaced while the refresh is
    // awaited.
    AuthSession session = *current;
    // The window is in seconds: with 60, a token that has 45 seconds left is refreshed before it
    // is handed out.
    if (!AccessTokenExpiry::expiresSoon(session.tokens.accessToken, refreshWindowSeconds, scheduler_.now())) {
        co_return session;
    }
    Task<SessionResult> refreshing = refreshCurrentSession(std::move(session));
    co_return co_await std::move(refreshing);
}

Task<std::expected<std::string, AuthSessionFailure>> AuthSessionStore::validAccessToken(double refreshWindowSeconds) {
    SessionResult session = co_await validSession(refreshWindowSeconds);
    if (!session) co_return std::unexpected(std::move(session.error()));
    co_return std::move(session->tokens.accessToken);
}

Task<SessionResult> AuthSessionStore::refreshCurrentSession(AuthSession session) {
    // Joining a running refresh and starting a new one happen without a suspension in
    // between, so two callers never start two refreshes.
    std::shared_ptr<RefreshFlight> flight = activeRefresh_;
    if (!flight) {
        flight = std::make_shared<RefreshFlight>();
        // Registered before the task starts, because the task clears this member at its end;
        // registering afterwards could leave a finished flight here for later callers to join.
        activeRefresh_ = flight;
        flight->task = runRefresh(flight, std::move(session), sessionGeneration_);
        flight->task.start();
    }
    auto waiting = awaitValue(flight->outcome, mainQueue_);
    co_return co_await waiting;
}

Task<void> AuthSessionStore::runRefresh(std::shared_ptr<RefreshFlight> owningFlight, AuthSession session,
                                        std::uint64_t generation) {
    // The flight owns this task; holding it strongly here would keep both alive for good.
    std::weak_ptr<RefreshFlight> weakFlight = owningFlight;
    owningFlight.reset();
    std::shared_ptr<BackendSessionClienting> client = apiClient_;

    // Follows the token last sent to the server, so that a rejection can be matched with the
    // stored token further down.
    std::string sent = session.tokens.refreshToken;
    std::optional<AuthSession> refreshed;
    std::optional<AuthError> error;
    std::expected<AuthSession, AuthError> first = co_await client->refresh(sent);
    if (first) {
        refreshed = std::move(*first);
    } else if (!first.error().isExpiredSession()) {
        // Failures other than a rejected token are not retried here, and they leave the session
        // signed in.
        error = first.error();
    } else if (sessionGeneration_ == generation) {
        // The key store can hold a newer token than the session carries: one retry with it.
        std::expected<std::optional<std::string>, AuthError> stored = tokenStore_->loadRefreshToken();
        if (!stored && !stored.error().isKeyStoreUnavailable()) {
            error = stored.error();
        } else if (!stored) {
            // Without a key store there can be no newer token, so the server's rejection stands.
            error = AuthError::server(401, std::string(sessionExpiredMessage));
        } else if (*stored && **stored != sent) {
            // For example, the session carries token A and the store holds B: A was rejected, so B
            // is tried. Had the store held A as well, the rejection would be final.
            sent = **stored;
            std::expected<AuthSession, AuthError> retried = co_await client->refresh(sent);
            if (retried) {
                refreshed = std::move(*retried);
            } else {
                error = retried.error();
            }
        } else {
            error = AuthError::server(401, std::string(sessionExpiredMessage));
        }
    }

    std::optional<SessionResult> outcome;
    if (sessionGeneration_ != generation) {
        // Comes before the other cases, so even a successful refresh is discarded, and its token
        // not saved, once the session it served has been replaced.
        outcome = std::unexpected(AuthSessionFailure::cancelled());
    } else if (refreshed) {
        // A session of another user must not slip in under the present one, so it is handled like
        // a rejected token and ends in a sign-out.
        if (refreshed->user.id != session.user.id) {
            error = AuthError::server(401, std::string(sessionExpiredMessage));
        } else if (auto saved = tokenStore_->saveRefreshToken(refreshed->tokens.refreshToken);
                   !saved && !saved.error().isKeyStoreUnavailable()) {
            error = saved.error();
        } else {
            if (!saved) keepSessionInMemoryOnly();
            // Passes a copy, because the same session is moved to the waiting callers two lines
            // below.
            setState(AuthSessionState::signedIn(*refreshed));
            setLastError(std::nullopt);
            outcome = std::move(*refreshed);
        }
    }
    if (!outcome && error) {
        if (error->isExpiredSession()) {
            auto stored = tokenStore_->loadRefreshToken();
            // Deletes the stored token only while it is still the rejected one, so a different
            // token saved meanwhile survives.
            if (stored && *stored && **stored == sent) (void)tokenStore_->deleteRefreshToken();
            // This flight ends with the rejection itself, not with the cancellation that the
            // invalidation gives every other operation of the old session.
            if (activeRefresh_ == weakFlight.lock()) activeRefresh_.reset();
            invalidatePendingSession();
            setState(AuthSessionState::signedOut());
            setLastError(std::string(sessionExpiredMessage));
        } else {
            // The user stays signed in with the old tokens, and the next caller that needs a fresh
            // one starts another refresh.
            setLastError(sentence(*error));
        }
        outcome = std::unexpected(AuthSessionFailure{*error});
    }

    std::shared_ptr<RefreshFlight> flight = weakFlight.lock();
    // Clears the member only if it still refers to this flight. After a rejection the generation
    // has already moved on and the member was released above.
    if (sessionGeneration_ == generation && activeRefresh_ == flight) activeRefresh_.reset();
    // Each path has set an outcome by now: a cancellation, the new session or an error.
    if (flight) finishFlight(flight, std::move(*outcome));
}

bool AuthSessionStore::endProfileUpdate(std::uint64_t generation, bool saved) {
    // Only the generation that raised the flag lowers it.
    if (sessionGeneration_ == generation) setIsWorking(false);
    return saved;
}

Task<bool> AuthSessionStore::updateProfileName(std::string displayName) {
    // Takes the running generation without raising it, because a profile change belongs to the
    // present session and must not cancel its refresh.
    const std::uint64_t generation = sessionGeneration_;
    const std::string name = text::trimmed(displayName);
    // Checked after trimming, so a name of spaces only is refused before the working flag is
    // raised or the server asked.
    if (name.empty()) {
        setLastError(std::string("Name is required"));
        co_return false;
    }
    setIsWorking(true);

    SessionResult session = co_await validSession(60);
    if (!session) {
        // A cancellation carries no error and is dropped without a message.
        if (sessionGeneration_ == generation && session.error().error) setLastError(sentence(*session.error().error));
        co_return endProfileUpdate(generation, false);
    }
    if (sessionGeneration_ != generation) co_return endProfileUpdate(generation, false);
    std::shared_ptr<BackendSessionClienting> client = apiClient_;
    std::expected<AuthUser, AuthError> user = co_await client->updateProfile(name, session->tokens.accessToken);
    if (!user) {
        if (sessionGeneration_ == generation) setLastError(sentence(user.error()));
        co_return endProfileUpdate(generation, false);
    }
    // Read again after the wait, since a refresh may have brought new tokens in the meantime.
    const AuthSession* current = state_.session();
    if (sessionGeneration_ != generation || !current || current->user.id != session->user.id) co_return endProfileUpdate(generation, false);
    // Joins the new user record to the current tokens, not to those the request was sent with, so
    // a refresh during the wait is not undone.
    setState(AuthSessionState::signedIn(AuthSession{std::move(*user), current->tokens}));
    setLastError(std::nullopt);
    co_return endProfileUpdate(generation, true);
}

}  // namespace dovede
