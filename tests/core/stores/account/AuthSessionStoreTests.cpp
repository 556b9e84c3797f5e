/*
 * Drives the account session store through sign-in, token refresh, logout, profile changes and
 * server moves, with its server, key store and clock replaced by in-memory fakes. No real thread
 * or timer takes part: a started task only gets past a server answer when a test runs the executor
 * and the main queue, so a test can stop between a request and its answer and put a logout, a
 * second caller or an address change there. The fake server's on... hooks script the answers and
 * its call list shows what was sent. The fake key store's token, save counter and failure fields
 * show what was remembered. Most checks therefore read three places together: the store's public
 * state, the server's calls and the stored token.
 */
#include <gtest/gtest.h>

#include "core/services/auth/AuthAPIClient.hpp"
#include "core/services/http/HTTPTransport.hpp"
#include "core/services/http/HTTPURL.hpp"
#include "core/services/auth/AccessTokenExpiry.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/support/platform/InMemoryUserDefaults.hpp"
#include "core/support/concurrency/ManualBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "support/FakeAuthServices.hpp"

namespace dovede {
namespace auth_session_store_tests {

using testing::FakeBackendSessionClient;
using testing::InMemoryRefreshTokenStore;
using testing::RecordingAuthProvider;
using testing::accessTokenExpiringAt;

constexpr const char* annID = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
constexpr const char* bobID = "0E984725-C51C-4BF4-9960-E1C80E27ABA0";
const std::string expired = "Your session has expired. Please sign in again.";

// Member order matters here. The fake server takes the executor and the queue, and the store takes
// all the fakes plus a log callback that writes to logs through this, so the store comes last: it
// is built after what it uses and destroyed before it.
struct SessionStoreTest : ::testing::Test {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    ManualBackgroundExecutor executor;
    std::shared_ptr<FakeBackendSessionClient> server = std::make_shared<FakeBackendSessionClient>(executor, queue);
    std::shared_ptr<InMemoryRefreshTokenStore> keys = std::make_shared<InMemoryRefreshTokenStore>();
    std::shared_ptr<RecordingAuthProvider> provider = std::make_shared<RecordingAuthProvider>();
    std::vector<LogRecord> logs;
    std::unique_ptr<AuthSessionStore> store = std::make_unique<AuthSessionStore>(
        server, keys, provider, scheduler, queue, [this](const LogRecord& record) { logs.push_back(record); });

    // Virtual time, which no test here moves forward. Two sessions built with the same arguments
    // therefore carry the same expiry, and tests rely on that when they rebuild a session just to
    // compare its access token.
    double now() const { return scheduler.now().unixSeconds(); }

    // A session of the user whose access token runs out `lifetime` seconds from now.
    AuthSession session(const char* userID, const std::string& refreshToken, double lifetime = 3600,
                        const std::string& tag = "") {
        // Any id other than annID gets Bob's address. The id is dereferenced unchecked, so it has
        // to be a well-formed UUID. The creation time is 2025-03-01T09:30:00Z.
        AuthUser user{*UUID::parse(userID), std::string(userID) == annID ? "ann@example.com" : "bob@example.com",
                      std::nullopt, Instant::fromUnixSeconds(std::int64_t{1740821400})};
        return AuthSession{user, AuthTokens{accessTokenExpiringAt(now() + lifetime, tag), refreshToken}};
    }

    // Runs the background work and the main queue until neither has anything left.
    void settle() {
        // Work on one side can post work to the other, so a single pass is not enough. The sum
        // runs both sides on each pass, and the loop ends only after a pass in which neither had
        // anything to do.
        while (executor.runAll() + queue.runUntilIdle() > 0) {
        }
    }

    // Starts a task without running the queues, so that several can be in flight together. The
    // returned optional stays empty until the task finishes, which lets a test tell "not finished"
    // from "finished with a failure". The caller's vector owns the task and has to outlive the
    // later settle(). Growing that vector may move tasks that have already started.
    template <typename T>
    std::shared_ptr<std::optional<T>> begin(Task<T> task, std::vector<Task<T>>& keep) {
        auto result = std::make_shared<std::optional<T>>();
        keep.push_back(std::move(task));
        keep.back().start([result](T value) { *result = std::move(value); });
        return result;
    }

    // For tasks without a value. The callback writes to a local by reference, which works because
    // settle() runs before this returns. A failed ASSERT_TRUE leaves only this helper, and the
    // calling test goes on.
    void run(Task<void> task) {
        bool done = false;
        task.start([&] { done = true; });
        settle();
        ASSERT_TRUE(done);
    }

    // Like run(), for a task that yields a value. ASSERT macros need a function returning void, so
    // an unfinished task is reported by throwing, which GoogleTest turns into a failure of the
    // test.
    template <typename T>
    T result(Task<T> task) {
        std::optional<T> value;
        task.start([&](T got) { value = std::move(got); });
        settle();
        if (!value) throw std::runtime_error("the task did not finish");
        return std::move(*value);
    }

    // Goes through a real login, so the key store is written and its save counter rises. Tests
    // that count saves read the counter after this call. It also replaces onLogin and empties the
    // call list, so later checks on the calls start with what the test itself causes.
    void signIn(const AuthSession& signedIn) {
        // Captured by value because the hook stays on the server after the argument is gone.
        server->onLogin = [signedIn](const std::string&) { return signedIn; };
        run(store->login("ann@example.com", "pw"));
        ASSERT_TRUE(store->isSignedIn());
        server->calls.clear();
    }
};

// The rule in the table: a saved token is removed when the server refuses it with 401 or when it
// loads as unreadable. A lost connection, a 503 or a failing key store says nothing about the
// token itself, so "r1" stays for a later start.
TEST_F(SessionStoreTest, BootstrapKeepsTheSavedTokenUnlessTheServerRefusesItOrItIsUnreadable) {
    struct Case {
        std::string name;
        std::optional<std::string> stored;
        std::optional<AuthError> loadFailure;
        std::optional<AuthError> refreshFailure;
        std::optional<AuthError> saveFailure;
        bool signedIn;
        // A missing token and a missing key store both lead to the sign-in form without an error;
        // the failures a person can act on come with a sentence.
        std::optional<std::string> lastError;
        std::optional<std::string> tokenAfter;
        std::size_t logLines;
        // Last on purpose: rows that leave it out get an empty optional, meaning no notice is
        // expected.
        std::optional<std::string> notice;
    };
    const AuthError noKeyStore = AuthError::keyStoreUnavailable("No key store is available on this computer.");
    const std::string notRemembered(AuthSessionStore::sessionNotRememberedNotice);
    // Two rows differ only in how the save fails. With the key store unavailable the session
    // starts anyway and a notice is given; with a transport error from the save the session does
    // not start and the error is shown. In both, the stored token is still the old "r1", since
    // "r2" was never written.
    const std::vector<Case> cases = {
        {"no token", {}, {}, {}, {}, false, {}, {}, 0},
        // No key store at all: the sign-in form, with nothing to say.
        {"no key store", "r1", noKeyStore, {}, {}, false, {}, "r1", 0},
        {"key store gone before the save", "r1", {}, {}, noKeyStore, true, {}, "r1", 0, notRemembered},
        {"refused", "r1", {}, AuthError::server(401, "Not authenticated"), {}, false, expired, {}, 1},
        {"offline", "r1", {}, AuthError::transport("Could not connect."), {}, false, "Could not connect.", "r1", 1},
        {"server down", "r1", {}, AuthError::server(503, "Down"), {}, false, "\u2068Down\u2069", "r1", 1},
        {"key store locked", "r1", AuthError::transport("Keychain read failed with status -1."), {}, {}, false,
         "Keychain read failed with status -1.", "r1", 1},
        {"unreadable token", "r1", AuthError{AuthError::InvalidResponse{}}, {}, {}, false,
         "The server returned an unexpected response.", {}, 1},
        {"save fails", "r1", {}, {}, AuthError::transport("Keychain save failed with status -5."), false,
         "Keychain save failed with status -5.", "r1", 1},
        {"restored", "r1", {}, {}, {}, true, {}, "r2", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A store bootstraps once, so each row needs a new one, with a new key store and server so
        // that tokens, failures and call counts don't carry over.
        keys = std::make_shared<InMemoryRefreshTokenStore>();
        server = std::make_shared<FakeBackendSessionClient>(executor, queue);
        logs.clear();
        store = std::make_unique<AuthSessionStore>(server, keys, provider, scheduler, queue,
                                                   [this](const LogRecord& record) { logs.push_back(record); });
        keys->token = c.stored;
        keys->loadFailure = c.loadFailure;
        const AuthSession restored = session(annID, "r2");
        server->onRefresh = [&](const std::string&) -> std::expected<AuthSession, AuthError> {
            if (c.refreshFailure) return std::unexpected(*c.refreshFailure);
            // Set only when the refresh answers, so the load before it succeeds and the key store
            // breaks between the load and the save.
            keys->saveFailure = c.saveFailure;
            return restored;
        };
        run(store->bootstrap());
        EXPECT_EQ(store->isSignedIn(), c.signedIn);
        EXPECT_EQ(store->state().isSignedOut(), !c.signedIn);
        EXPECT_EQ(store->lastError(), c.lastError);
        EXPECT_EQ(store->notice(), c.notice);
        EXPECT_EQ(keys->token, c.tokenAfter);
        // Only error records are counted, so the store may log at other levels without upsetting
        // the table.
        std::erase_if(logs, [](const LogRecord& record) { return record.level != LogLevel::error; });
        ASSERT_EQ(logs.size(), c.logLines);
        if (c.logLines == 1) {
            EXPECT_EQ(logs[0].level, LogLevel::error);
            EXPECT_EQ(logs[0].category, "authentication");
            EXPECT_TRUE(logs[0].message.starts_with("Saved-session refresh failed: "));
        }
        // The condition reads as (stored and no load failure) ? 1 : 0. "no token" and "key store
        // locked" expect 0 calls, "refused" expects 1: the refused token is still the stored one,
        // so there is no newer token to retry with.
        EXPECT_EQ(server->count("refresh:"), c.stored && !c.loadFailure ? 1u : 0u);
        // Bootstrap runs once per store.
        run(store->bootstrap());
        EXPECT_EQ(server->count("refresh:"), c.stored && !c.loadFailure ? 1u : 0u);
    }
}

// The refresh would succeed with "r2", so only the logout can keep that session out.
TEST_F(SessionStoreTest, ALogoutDuringBootstrapDropsTheLateSession) {
    keys->token = "r1";
    server->onRefresh = [this](const std::string&) { return session(annID, "r2"); };
    std::vector<Task<void>> tasks;
    tasks.push_back(store->bootstrap());
    // Started but not settled: the store is checking the session and the server's answer is still
    // waiting when the logout begins.
    tasks.back().start();
    EXPECT_TRUE(store->state().isCheckingSession());
    run(store->logout());
    settle();
    EXPECT_TRUE(store->state().isSignedOut());
    EXPECT_EQ(keys->token, std::nullopt);
    // An empty token alone could also mean saved and then deleted. Zero saves shows that the late
    // session never reached the key store.
    EXPECT_EQ(keys->saves, 0);
}

// With 30 seconds left and a window of 60, both callers find the token too close to its end. They
// start before anything is settled, so the second arrives while the first one's refresh is still
// open and joins it.
TEST_F(SessionStoreTest, ConcurrentCallersShareOneRefresh) {
    signIn(session(annID, "r1", 30));
    keys->token = "r1";
    const AuthSession fresh = session(annID, "r2", 3600, "fresh");
    server->onRefresh = [&](const std::string&) { return fresh; };

    std::vector<Task<std::expected<AuthSession, AuthSessionFailure>>> tasks;
    auto first = begin(store->validSession(60), tasks);
    auto second = begin(store->validSession(60), tasks);
    settle();
    EXPECT_EQ(server->count("refresh:"), 1u);
    // Two layers are checked: the outer optional says the task finished, the expected inside says
    // it finished with a session.
    ASSERT_TRUE(*first && (*first)->has_value());
    ASSERT_TRUE(*second && (*second)->has_value());
    EXPECT_EQ(**first, fresh);
    EXPECT_EQ(**second, fresh);
    EXPECT_EQ(store->currentSession(), fresh);
    EXPECT_EQ(keys->token, "r2");

    // Good for another hour: no server call.
    EXPECT_EQ(result(store->validAccessToken(60)).value(), fresh.tokens.accessToken);
    EXPECT_EQ(server->count("refresh:"), 1u);
}

// The window includes its edge: with 60 seconds left and a window of 60 the token counts as
// expiring, with 61 it does not. A token whose expiry cannot be read also counts as expiring, so
// it leads to a refresh instead of being used until the server refuses it.
TEST_F(SessionStoreTest, TokensAreRefreshedAtTheWindowsEdgeOrWhenTheirExpiryIsUnreadable) {
    const Instant now = scheduler.now();
    const std::string payloadOnly = base64::encodeURL("{\"sub\":\"x\"}");
    struct Case {
        std::string name;
        std::string token;
        bool expiresSoon;
    };
    // Adding 90.5 gives a double, which std::to_string writes with six decimals, so that row has a
    // fractional exp. The integer row needs wholeUnixSeconds() to get digits without a decimal
    // point. Both lie about 90 seconds ahead, outside the window of 60.
    const std::vector<Case> cases = {
        {"exactly at the window", accessTokenExpiringAt(now.unixSeconds() + 60), true},
        {"just after", accessTokenExpiringAt(now.unixSeconds() + 61), false},
        {"fractional exp", "h." + base64::encodeURL("{\"exp\":" + std::to_string(now.unixSeconds() + 90.5) + "}") + ".s",
         false},
        {"integer exp",
         "h." + base64::encodeURL("{\"exp\":" + std::to_string(now.wholeUnixSeconds() + 90) + "}") + ".s", false},
        {"no exp", "h." + payloadOnly + ".s", true},
        {"one piece", "justonepiece", true},
        {"not base64", "h.***.s", true},
        {"not json", "h." + base64::encodeURL("nope") + ".s", true},
        {"exp out of range", "h." + base64::encodeURL("{\"exp\":1e300}") + ".s", true},
        {"exp is text", "h." + base64::encodeURL("{\"exp\":\"soon\"}") + ".s", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AccessTokenExpiry::expiresSoon(c.token, 60, now), c.expiresSoon);
    }
    // A payload whose length is not a multiple of four still decodes.
    const std::string unpadded = base64::encodeURL("{\"exp\":10}");
    // Guards the example itself. The payload is 10 bytes, which makes 14 base64 characters without
    // padding, and 14 % 4 is 2. If the encoder padded its output, the checks below would no longer
    // cover the unpadded case.
    ASSERT_NE(unpadded.size() % 4, 0u);
    EXPECT_EQ(AccessTokenExpiry::expiration("h." + unpadded + ".s"), Instant::fromUnixSeconds(std::int64_t{10}));
    // The empty piece between the two dots is skipped, so the payload is still found.
    EXPECT_EQ(AccessTokenExpiry::expiration("h.." + unpadded), Instant::fromUnixSeconds(std::int64_t{10}));
}

// The session in memory holds "r1" while the key store already holds "r-newer". A refusal of "r1"
// alone therefore does not prove that the session is over, and the stored token is tried before
// signing out.
TEST_F(SessionStoreTest, ARejectedRefreshRetriesOnceWithANewerStoredToken) {
    signIn(session(annID, "r1", 10));
    keys->token = "r-newer";
    const AuthSession fresh = session(annID, "r3");
    server->onRefresh = [&](const std::string& token) -> std::expected<AuthSession, AuthError> {
        if (token == "r-newer") return fresh;
        return std::unexpected(AuthError::server(401, "Refused"));
    };
    auto got = result(store->validSession(60));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, fresh);
    // Comparing the whole list fixes the order and also shows that nothing else was sent. The key
    // store then holds "r3", the token from the successful answer.
    EXPECT_EQ(server->calls, (std::vector<std::string>{"refresh:r1", "refresh:r-newer"}));
    EXPECT_EQ(keys->token, "r3");
}

// The retry happens once at most: with "r2" stored, the calls are "r1", then "r2", then a
// sign-out. An answer that belongs to another user is treated like an expired session, even though
// the server accepted the token.
TEST_F(SessionStoreTest, ARejectedOrForeignRefreshSignsOut) {
    struct Case {
        std::string name;
        std::optional<std::string> stored;
        std::function<std::expected<AuthSession, AuthError>(const std::string&)> answer;
        std::vector<std::string> calls;
        std::optional<std::string> tokenAfter;
    };
    auto refused = [](const std::string&) -> std::expected<AuthSession, AuthError> {
        return std::unexpected(AuthError::server(401, "Refused"));
    };
    const std::vector<Case> cases = {
        {"same token stored", "r1", refused, {"refresh:r1"}, std::nullopt},
        {"newer token refused too", "r2", refused, {"refresh:r1", "refresh:r2"}, std::nullopt},
        {"another user's session", "r1", [this](const std::string&) { return session(bobID, "bob-r"); },
         {"refresh:r1"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        keys->token.reset();
        signIn(session(annID, "r1", 10));
        // Set after signIn(), whose login has just written "r1" to the key store; set earlier, it
        // would be overwritten.
        keys->token = c.stored;
        server->onRefresh = c.answer;
        // Read after the login's own save. In the foreign-session row an unchanged count shows
        // that Bob's token was never written, not even briefly.
        const int savesBefore = keys->saves;
        auto got = result(store->validSession(60));
        ASSERT_FALSE(got.has_value());
        ASSERT_TRUE(got.error().error.has_value());
        EXPECT_TRUE(got.error().error->isExpiredSession());
        EXPECT_EQ(server->calls, c.calls);
        EXPECT_TRUE(store->state().isSignedOut());
        EXPECT_EQ(store->lastError(), expired);
        EXPECT_EQ(keys->token, c.tokenAfter);
        EXPECT_EQ(keys->saves, savesBefore);
    }
}

// A failed connection does not prove that the session is over, so the caller gets the error while
// the session stays as it was. The failure is not remembered either: the second call asks the
// server again, which makes 2 refreshes.
TEST_F(SessionStoreTest, ANetworkFailureKeepsTheUserSignedInAndTheNextCallTriesAgain) {
    const AuthSession old = session(annID, "r1", 10);
    signIn(old);
    server->onRefresh = [](const std::string&) -> std::expected<AuthSession, AuthError> {
        return std::unexpected(AuthError::transport("The network connection was lost."));
    };
    auto got = result(store->validSession(60));
    ASSERT_FALSE(got.has_value());
    EXPECT_EQ(got.error().error, AuthError::transport("The network connection was lost."));
    EXPECT_EQ(store->currentSession(), old);
    EXPECT_EQ(store->lastError(), "The network connection was lost.");
    EXPECT_FALSE(result(store->validSession(60)).has_value());
    EXPECT_EQ(server->count("refresh:"), 2u);
}

// Both callers wait on the same refresh when the logout starts. They have to finish, since a
// waiter left hanging would stall its caller, and they finish as cancelled, which puts no error
// sentence in front of someone who chose to sign out.
TEST_F(SessionStoreTest, ALogoutDuringARefreshCancelsItsWaiters) {
    signIn(session(annID, "r1", 10));
    server->onRefresh = [this](const std::string&) { return session(annID, "r2"); };
    std::vector<Task<std::expected<AuthSession, AuthSessionFailure>>> tasks;
    auto first = begin(store->validSession(60), tasks);
    auto second = begin(store->validSession(60), tasks);
    const int savesBefore = keys->saves;
    run(store->logout());
    settle();
    for (const auto& waiter : {first, second}) {
        // The arrow on waiter reaches the optional (did the task finish), and the arrow on *waiter
        // reaches the expected inside it (did it get a session).
        ASSERT_TRUE(waiter->has_value());
        ASSERT_FALSE((*waiter)->has_value());
        EXPECT_TRUE((*waiter)->error().isCancelled());
    }
    EXPECT_TRUE(store->state().isSignedOut());
    EXPECT_EQ(store->lastError(), std::nullopt);
    EXPECT_EQ(keys->saves, savesBefore);
    EXPECT_EQ(keys->token, std::nullopt);
    EXPECT_EQ(provider->signOuts, 1);
}

TEST_F(SessionStoreTest, ValidSessionWhileSignedOutAsksForASignIn) {
    // Puts the store into its signed-out state without a bootstrap. With no session to end, this
    // logout sends nothing, which is why the call list can be empty at the end.
    run(store->logout());
    auto got = result(store->validSession(60));
    ASSERT_FALSE(got.has_value());
    EXPECT_EQ(got.error().error, AuthError{AuthError::MissingRefreshToken{}});
    EXPECT_EQ(server->calls, std::vector<std::string>{});
}

// Three ways an update can fail, around one that works: a blank name, no session, and a refusal by
// the server. The steps share one store, so their order matters: the refusal at the end needs the
// session and the name left by the success before it.
TEST_F(SessionStoreTest, ProfileNameUpdates) {
    // Blank: refused locally, nothing sent, the working flag untouched.
    EXPECT_FALSE(result(store->updateProfileName(" \n ")));
    EXPECT_EQ(store->lastError(), "Name is required");
    EXPECT_FALSE(store->isWorking());
    EXPECT_TRUE(server->calls.empty());

    // With nobody signed in, a valid name fails for want of a session, not because of the name.
    run(store->logout());
    EXPECT_FALSE(result(store->updateProfileName("Ann")));
    EXPECT_EQ(store->lastError(), "No saved session was found.");

    // The tokens a refresh brings in meanwhile are kept with the new user.
    signIn(session(annID, "r1", 10));
    const AuthSession refreshed = session(annID, "r2", 3600, "refreshed");
    server->onRefresh = [&](const std::string&) { return refreshed; };
    AuthUser renamed = refreshed.user;
    renamed.profileDisplayName = "Ann Lee";
    // The answer carries a user but no tokens, so the store has to join the new user to the tokens
    // it holds by then. With 10 seconds left on the old token, those are the refreshed ones.
    server->onUpdateProfile = [&](const std::string&) { return renamed; };
    EXPECT_TRUE(result(store->updateProfileName("  Ann Lee ")));
    // The name is sent trimmed, and the call carries the refreshed access token, so the refresh
    // came before the update.
    EXPECT_EQ(server->calls.back(), "updateProfile:Ann Lee:" + refreshed.tokens.accessToken);
    EXPECT_EQ(store->currentSession(), (AuthSession{renamed, refreshed.tokens}));
    EXPECT_FALSE(store->isWorking());
    EXPECT_EQ(store->lastError(), std::nullopt);

    server->onUpdateProfile = [](const std::string&) -> std::expected<AuthUser, AuthError> {
        return std::unexpected(AuthError::server(422, "Too long"));
    };
    EXPECT_FALSE(result(store->updateProfileName("A")));
    // Server text is set between U+2068 and U+2069, which keep its text direction from affecting
    // the sentence around it.
    EXPECT_EQ(store->lastError(), "\u2068Too long\u2069");
    EXPECT_EQ(store->currentSession()->user.profileDisplayName, "Ann Lee");
}

// Two sign-ins overlap, and the later one wins whatever the earlier one's answer says.
TEST_F(SessionStoreTest, OnlyTheLatestSignInLands) {
    const AuthSession first = session(annID, "first");
    const AuthSession second = session(bobID, "second");
    server->onLogin = [&](const std::string& email) { return email == "ann@example.com" ? first : second; };
    std::vector<Task<void>> tasks;
    tasks.push_back(store->login("ann@example.com", "pw"));
    tasks.back().start();
    tasks.push_back(store->login("bob@example.com", "pw"));
    tasks.back().start();
    EXPECT_TRUE(store->isWorking());
    // One request is answered while the other still waits. The store stays busy and signed out, so
    // the overtaken answer neither signs anyone in nor clears the working flag that now belongs to
    // the second sign-in.
    executor.runOne();
    queue.runUntilIdle();
    EXPECT_TRUE(store->isWorking());
    EXPECT_FALSE(store->isSignedIn());
    settle();
    EXPECT_FALSE(store->isWorking());
    EXPECT_EQ(store->currentSession(), second);
    EXPECT_EQ(keys->token, "second");
    // One save in total: the overtaken session was not written and then replaced, it was never
    // written.
    EXPECT_EQ(keys->saves, 1);
}

// Cancelling at the provider is a choice, so it leaves no sentence; a provider error and a failed
// save each show theirs. In all three the working flag is cleared and nobody is signed in.
TEST_F(SessionStoreTest, SignInFailures) {
    struct Case {
        std::string name;
        std::optional<AuthError> providerFailure;
        std::optional<AuthError> saveFailure;
        std::optional<std::string> lastError;
    };
    const std::vector<Case> cases = {
        {"provider cancelled", AuthError{AuthError::ProviderCancelled{}}, {}, std::nullopt},
        {"provider failed", AuthError{AuthError::ProviderUnavailable{"Clerk did not return a session."}}, {},
         "Clerk did not return a session."},
        {"key store refuses", {}, AuthError::transport("Keychain save failed with status -34018."),
         "Keychain save failed with status -34018."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(store->logout());
        keys->saveFailure = c.saveFailure;
        server->onExchange = [this](const std::string&) { return session(annID, "r1"); };
        const std::optional<AuthError> failure = c.providerFailure;
        // The outer lambda is not a coroutine; it only calls the inner one. The failure goes in as
        // a parameter because a coroutine copies its parameters into its own frame, while captures
        // stay in the lambda object, which here is a temporary that is gone before the task runs.
        AuthSessionStore::ProviderStep step = [failure]() -> Task<std::expected<ProviderToken, AuthError>> {
            return [](std::optional<AuthError> error) -> Task<std::expected<ProviderToken, AuthError>> {
                if (error) co_return std::unexpected(*error);
                co_return ProviderToken{AuthProviderKind::clerk, "clerk-token"};
            }(failure);
        };
        run(store->signInWithProvider(step));
        EXPECT_EQ(store->lastError(), c.lastError);
        EXPECT_FALSE(store->isWorking());
        EXPECT_TRUE(store->state().isSignedOut());
    }
    // The last row left the save failure in place. Without it the same store signs in, so the
    // earlier failures have left nothing behind that blocks a new attempt.
    keys->saveFailure.reset();
    run(store->signInWithProvider([]() -> Task<std::expected<ProviderToken, AuthError>> {
        return []() -> Task<std::expected<ProviderToken, AuthError>> {
            co_return ProviderToken{AuthProviderKind::clerk, "clerk-token"};
        }();
    }));
    EXPECT_TRUE(store->isSignedIn());
    EXPECT_EQ(server->calls.back(), "exchange:clerk-token");
}

// A notice from elsewhere (settings reset at start) is said on the same strip: shown at
// once, and one given while another is shown waits for that one to be put away.
TEST_F(SessionStoreTest, NoticesGivenFromElsewhereAreSaidOneAtATime) {
    // Loading, saving and deleting all fail in the same way, as on a computer with no key store at
    // all.
    keys->loadFailure = AuthError::keyStoreUnavailable("No key store is available on this computer.");
    keys->saveFailure = keys->loadFailure;
    keys->deleteFailure = keys->loadFailure;
    int notifications = 0;
    auto subscription = store->subscribe([&] { ++notifications; });
    store->addNotice("Your settings were reset.");
    EXPECT_EQ(store->notice(), std::string("Your settings were reset."));
    EXPECT_EQ(notifications, 1);

    // The failed load adds no notice of its own. The second notice comes from the sign-up, whose
    // session cannot be saved, and it waits behind the one already shown.
    run(store->bootstrap());
    server->onSignup = [this](const std::string&) { return session(annID, "r1", 30); };
    run(store->signup("ann@example.com", "pw"));
    EXPECT_EQ(store->notice(), std::string("Your settings were reset."));
    store->dismissNotice();
    EXPECT_EQ(store->notice(), std::string(AuthSessionStore::sessionNotRememberedNotice));
    // Dismissing the last notice leaves the strip empty, so the waiting notice was queued once and
    // not repeated.
    store->dismissNotice();
    EXPECT_EQ(store->notice(), std::nullopt);
}

// A computer without a usable key store still signs in: the session lives in memory for
// the run and the person is told once. A key store that is there and fails a write is
// another matter: its sentence is shown and the session does not start.
TEST_F(SessionStoreTest, WithoutAUsableKeyStoreTheSessionLivesInMemoryAndIsToldOnce) {
    keys->loadFailure = AuthError::keyStoreUnavailable("No key store is available on this computer.");
    keys->saveFailure = keys->loadFailure;
    keys->deleteFailure = keys->loadFailure;
    int notifications = 0;
    auto subscription = store->subscribe([&] { ++notifications; });

    run(store->bootstrap());
    EXPECT_TRUE(store->state().isSignedOut());
    EXPECT_EQ(store->lastError(), std::nullopt);
    EXPECT_EQ(store->notice(), std::nullopt);

    server->onSignup = [this](const std::string&) { return session(annID, "r1", 30); };
    run(store->signup("ann@example.com", "pw"));
    EXPECT_TRUE(store->isSignedIn());
    EXPECT_EQ(store->lastError(), std::nullopt);
    // Only that subscribers were told at all; how many times a sign-up notifies is left open.
    EXPECT_GT(notifications, 0);
    EXPECT_EQ(store->notice(), std::string(AuthSessionStore::sessionNotRememberedNotice));
    EXPECT_EQ(keys->token, std::nullopt);

    // The memory-only session refreshes like any other.
    server->onRefresh = [this](const std::string& token) -> std::expected<AuthSession, AuthError> {
        // Accepts "r1" only. The key store holds nothing, so the store can pass this only by using
        // the refresh token it keeps in memory.
        if (token != "r1") return std::unexpected(AuthError::server(401, "Not authenticated"));
        return session(annID, "r2");
    };
    store->dismissNotice();
    EXPECT_EQ(store->notice(), std::nullopt);
    // The sign-up token has 30 seconds left, inside the window of 60, so this refreshes. Saving
    // "r2" fails as well, but the session continues without an error.
    auto refreshed = result(store->validSession(60));
    ASSERT_TRUE(refreshed.has_value());
    EXPECT_EQ(store->currentSession()->tokens.refreshToken, "r2");
    EXPECT_EQ(store->lastError(), std::nullopt);

    // Told once a run: signing out and in again says nothing more.
    run(store->logout());
    // The key store's refusal to delete is not reported: the logout ends signed out with no
    // sentence.
    EXPECT_TRUE(store->state().isSignedOut());
    EXPECT_EQ(store->lastError(), std::nullopt);
    server->onLogin = [this](const std::string&) { return session(annID, "r3"); };
    run(store->login("ann@example.com", "pw"));
    EXPECT_TRUE(store->isSignedIn());
    EXPECT_EQ(store->notice(), std::nullopt);
    EXPECT_EQ(store->lastError(), std::nullopt);
}

// The kind of error decides, not the failed save as such. A transport error means the key store is
// there but did not take the token, so the sign-up ends signed out, with the error shown and no
// notice.
TEST_F(SessionStoreTest, AKeyStoreThatFailsARealWriteStillReportsItsSentence) {
    keys->saveFailure = AuthError::transport("Keychain save failed with status 7.");
    server->onSignup = [this](const std::string&) { return session(annID, "r1"); };
    run(store->signup("ann@example.com", "pw"));
    EXPECT_FALSE(store->isSignedIn());
    EXPECT_EQ(store->lastError(), "Keychain save failed with status 7.");
    EXPECT_EQ(store->notice(), std::nullopt);
}

// Whatever the server answers, the store ends signed out. A 401 means the session is already gone
// there, which is what a logout wants, so it stays silent; an unreachable server leaves its
// sentence.
TEST_F(SessionStoreTest, LogoutSignsOutLocallyFirst) {
    struct Case {
        std::string name;
        std::expected<void, AuthError> answer;
        std::optional<std::string> lastError;
    };
    const std::vector<Case> cases = {
        {"accepted", {}, std::nullopt},
        {"already expired", std::unexpected(AuthError::server(401, "Gone")), std::nullopt},
        {"unreachable", std::unexpected(AuthError::transport("Offline")), "Offline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn(session(annID, "r1"));
        server->onLogout = [&] { return c.answer; };
        run(store->logout());
        EXPECT_TRUE(store->state().isSignedOut());
        EXPECT_EQ(store->lastError(), c.lastError);
        // The session is rebuilt only for its access token, which matches because the virtual
        // clock has not moved since signIn().
        EXPECT_EQ(server->calls, std::vector<std::string>{"logout:" + session(annID, "r1").tokens.accessToken});
    }
    // Signed out already: no server call, but the key store and the provider are cleared.
    server->calls.clear();
    // A token with no session behind it: logging out has to remove it even though there is nothing
    // to tell the server.
    keys->token = "stray";
    run(store->logout());
    EXPECT_TRUE(server->calls.empty());
    EXPECT_EQ(keys->token, std::nullopt);
}

TEST_F(SessionStoreTest, StartUpMovesOnlyTheExactLocalDevelopmentAddresses) {
    const std::string production = AuthSessionStore::productionAPIBaseURLString();
    struct Case {
        std::optional<std::string> stored;
        std::string after;
    };
    const std::vector<Case> cases = {
        {std::nullopt, production},
        {"http://127.0.0.1:8000", production},
        {"http://localhost:8000", production},
        {"http://localhost:8000/", "http://localhost:8000/"},
        {"https://api.example.com", "https://api.example.com"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)"));
        InMemoryUserDefaults defaults;
        if (c.stored) defaults.setString("dovede.apiBaseURL", *c.stored);
        AuthSessionStore::migrateLocalDefaultAPIBaseURLIfNeeded(defaults);
        EXPECT_EQ(defaults.string("dovede.apiBaseURL"), c.after);
    }
    EXPECT_TRUE(HTTPURL::parse(production).has_value());
}

// Answers every request with a session of Ann and records where requests went.
struct ScriptedTransport final : HTTPTransport {
    std::vector<std::string> urls;
    std::expected<HTTPResponse, HTTPTransportError> send(const HTTPRequest& request) override {
        urls.push_back(request.url);
        // The two raw literals join into one JSON body. Its refresh token "r" is what later shows
        // up in the key store, and its access token "a" has no readable expiry, which is enough
        // for tests that only sign in or restore.
        return HTTPResponse{200, {}, R"({"user":{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","email":"ann@example.com",)"
                                     R"("created_at":"2025-03-01T09:30:00Z"},"access_token":"a","refresh_token":"r"})"};
    }
};

// The session belongs to an origin, not to a full address. The store is built without a provider
// or a log callback, and it shares the fixture's executor and queue, so run() and settle() drive
// it as well.
TEST_F(SessionStoreTest, MovingToAnotherServerLeavesTheOldSessionBehind) {
    auto transport = std::make_shared<ScriptedTransport>();
    auto client = std::make_shared<AuthAPIClient>("https://one.example.com", transport, executor, queue);
    AuthSessionStore pointed(client, keys, nullptr, scheduler, queue);
    pointed.updateBaseURLString("https://one.example.com");
    run(pointed.login("ann@example.com", "pw"));
    ASSERT_TRUE(pointed.isSignedIn());

    // An address that does not parse is ignored, and the client keeps its old one.
    pointed.updateBaseURLString("not a url");
    EXPECT_EQ(client->baseURL(), "https://one.example.com");
    // Another path on the same origin keeps the session.
    pointed.updateBaseURLString("https://one.example.com/v2");
    EXPECT_EQ(client->baseURL(), "https://one.example.com/v2");
    EXPECT_TRUE(pointed.isSignedIn());
    EXPECT_EQ(keys->token, "r");

    // Another origin does not inherit it: signed out here, nothing of it stored.
    pointed.updateBaseURLString("https://two.example.com");
    // Checked without settling: the sign-out and the removal of the token take effect within the
    // address change itself, so nothing can run in between with the old session on the new server.
    EXPECT_TRUE(pointed.state().isSignedOut());
    EXPECT_EQ(keys->token, std::nullopt);
    EXPECT_EQ(pointed.lastError(), std::nullopt);

    // Plain http to another machine is refused with a sentence, and nothing is sent.
    pointed.updateBaseURLString("http://api.example.com");
    EXPECT_EQ(pointed.lastError(), std::string(insecureServerAddressSentence));
    run(pointed.login("ann@example.com", "pw"));
    EXPECT_EQ(pointed.lastError(), std::string(insecureServerAddressSentence));
    EXPECT_FALSE(pointed.isSignedIn());
    // The first login is the only request of the whole test. The move sent no logout to either
    // server, and the refused address stopped the second login before the transport.
    EXPECT_EQ(transport->urls, std::vector<std::string>{"https://one.example.com/api/v1/auth/login"});
}

// The transport would answer the bootstrap with a valid session, so only the address change can
// keep it out.
TEST_F(SessionStoreTest, ASessionRestoredFromTheOldServerDoesNotLandAfterAMove) {
    auto transport = std::make_shared<ScriptedTransport>();
    auto client = std::make_shared<AuthAPIClient>("https://one.example.com", transport, executor, queue);
    AuthSessionStore pointed(client, keys, nullptr, scheduler, queue);
    // The first address is where the saved session came from: nothing is forgotten.
    keys->token = "r-old";
    pointed.updateBaseURLString("https://one.example.com");
    EXPECT_EQ(keys->token, "r-old");

    Task<void> bootstrap = pointed.bootstrap();
    bootstrap.start();
    // The restore is under way and unanswered when the address changes. The move deletes "r-old",
    // and zero saves shows that an answer arriving afterwards puts no token in its place.
    pointed.updateBaseURLString("https://two.example.com");
    settle();
    EXPECT_TRUE(pointed.state().isSignedOut());
    EXPECT_EQ(keys->token, std::nullopt);
    EXPECT_EQ(keys->saves, 0);
}

}  // namespace auth_session_store_tests
}  // namespace dovede
