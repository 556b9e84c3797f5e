/*
 * Scripted replacements for what signing in depends on: the account server, the stored refresh
 * token and the provider's sign-out, with helpers that make a session and a token. The server fake
 * writes each call down as one line of text, then has the matching handler run on the background
 * executor and its result come back over the main queue. The token store answers at once and keeps
 * its last saved value through a failed save or delete.
 */
#pragma once

#include <deque>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/services/auth/AuthProvider.hpp"
#include "core/services/auth/BackendSessionClienting.hpp"
#include "core/stores/account/AuthRefreshTokenStoring.hpp"
#include "core/support/identity/Base64.hpp"
#include "core/support/concurrency/BackgroundExecutor.hpp"
#include "core/support/concurrency/MainQueue.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede::testing {

// An access token whose "exp" claim is `expiresAt` (Unix seconds).
inline std::string accessTokenExpiringAt(double expiresAt, const std::string& tag = "") {
    // to_string writes a double with six decimals, so 1700000000 becomes 1700000000.000000, still
    // a valid JSON number. The tag goes in unescaped and must hold no quote or backslash; it tells
    // apart tokens with the same expiry.
    const std::string payload = "{\"exp\":" + std::to_string(expiresAt) + ",\"tag\":\"" + tag + "\"}";
    return base64::encodeURL(R"({"alg":"HS256"})") + "." + base64::encodeURL(payload) + ".sig";
}

// Ann's session, as the account server hands it out: a fixed user and tokens.
inline AuthSession annSession() {
    AuthSession session;
    session.user.id = *UUID::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    session.user.email = "ann@example.com";
    // The access token is a bare word without an "exp" claim; a test about expiry puts one from
    // accessTokenExpiringAt here.
    session.tokens = {"access", "refresh"};
    return session;
}

// An account server whose answers the test scripts. Each call is recorded when it is made
// and answered when the background executor runs, so a test can hold answers back.
class FakeBackendSessionClient final : public BackendSessionClienting {
public:
    using SessionAnswer = std::function<std::expected<AuthSession, AuthError>(const std::string& argument)>;

    FakeBackendSessionClient(BackgroundExecutor& executor, MainQueue& queue) : executor_(executor), queue_(queue) {}

    std::vector<std::string> calls;
    SessionAnswer onSignup = [](const std::string&) { return std::unexpected(AuthError::transport("unscripted")); };
    // This and the next two copy onSignup's starting value, so onSignup has to be declared first;
    // replacing it later does not change them.
    SessionAnswer onLogin = onSignup;
    SessionAnswer onExchange = onSignup;
    SessionAnswer onRefresh = onSignup;
    std::function<std::expected<AuthUser, AuthError>(const std::string& name)> onUpdateProfile =
        [](const std::string&) { return std::unexpected(AuthError::transport("unscripted")); };
    // Unlike the other handlers, this one succeeds until a test replaces it.
    std::function<std::expected<void, AuthError>()> onLogout = [] { return std::expected<void, AuthError>{}; };

    // Matches on the start of the recorded line: after one login and two refreshes,
    // count("refresh:") is 2 and count("") is 3.
    std::size_t count(const std::string& prefix) const {
        std::size_t n = 0;
        for (const auto& call : calls) n += call.starts_with(prefix) ? 1 : 0;
        return n;
    }

    // The password shows up only in the recorded line; the handler is given the email.
    Task<std::expected<AuthSession, AuthError>> signup(std::string email, std::string password) override {
        return answerSession("signup:" + email + ":" + password, &FakeBackendSessionClient::onSignup, email);
    }
    Task<std::expected<AuthSession, AuthError>> login(std::string email, std::string password) override {
        return answerSession("login:" + email + ":" + password, &FakeBackendSessionClient::onLogin, email);
    }
    Task<std::expected<AuthSession, AuthError>> exchange(ProviderToken token) override {
        return answerSession("exchange:" + token.rawToken, &FakeBackendSessionClient::onExchange, token.rawToken);
    }
    Task<std::expected<AuthSession, AuthError>> refresh(std::string refreshToken) override {
        return answerSession("refresh:" + refreshToken, &FakeBackendSessionClient::onRefresh, refreshToken);
    }
    // Has no handler: it fails without going through the executor.
    Task<std::expected<AuthUser, AuthError>> me(std::string accessToken) override {
        calls.push_back("me:" + accessToken);
        co_return std::unexpected(AuthError::transport("unscripted"));
    }
    Task<std::expected<AuthUser, AuthError>> updateProfile(std::string displayName, std::string accessToken) override {
        calls.push_back("updateProfile:" + displayName + ":" + accessToken);
        auto work = [this, displayName] { return onUpdateProfile(displayName); };
        co_return co_await runInBackground(executor_, queue_, work);
    }
    Task<std::expected<void, AuthError>> logout(std::string accessToken) override {
        calls.push_back("logout:" + accessToken);
        auto work = [this] { return onLogout(); };
        co_return co_await runInBackground(executor_, queue_, work);
    }

private:
    // The handler is passed as a pointer to member and looked up when the work runs, so a test may
    // still replace it after the call was recorded.
    Task<std::expected<AuthSession, AuthError>> answerSession(std::string call, SessionAnswer FakeBackendSessionClient::*answer,
                                                              std::string argument) {
        calls.push_back(std::move(call));
        auto work = [this, answer, argument] { return (this->*answer)(argument); };
        co_return co_await runInBackground(executor_, queue_, work);
    }

    // Both are borrowed and have to outlive the fake and any call under way.
    BackgroundExecutor& executor_;
    MainQueue& queue_;
};

// The key store in memory, with failures a test can switch on.
class InMemoryRefreshTokenStore final : public AuthRefreshTokenStoring {
public:
    std::optional<std::string> token;
    // Each failure stays in force until the test clears it.
    std::optional<AuthError> loadFailure;
    std::optional<AuthError> saveFailure;
    std::optional<AuthError> deleteFailure;
    int deletes = 0;
    int saves = 0;

    std::expected<std::optional<std::string>, AuthError> loadRefreshToken() override {
        if (loadFailure) return std::unexpected(*loadFailure);
        return token;
    }
    std::expected<void, AuthError> saveRefreshToken(std::string value) override {
        // Attempts are counted, failed ones included; on failure the old token stays.
        ++saves;
        if (saveFailure) return std::unexpected(*saveFailure);
        token = std::move(value);
        return {};
    }
    std::expected<void, AuthError> deleteRefreshToken() override {
        ++deletes;
        if (deleteFailure) return std::unexpected(*deleteFailure);
        token.reset();
        return {};
    }
};

// Only counts sign-outs, and finishes without waiting for anything.
class RecordingAuthProvider final : public AuthProvider {
public:
    int signOuts = 0;
    Task<void> signOut() override {
        ++signOuts;
        co_return;
    }
};

}  // namespace dovede::testing
