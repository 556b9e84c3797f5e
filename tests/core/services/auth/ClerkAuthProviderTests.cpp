/*
 * Drives the e-mail code sign-in provider against a scripted client that logs its calls, so the
 * tests can check the order of steps as well as the outcome. A start signs out, asks for a sign-in
 * and, for an unknown address, goes over to a sign-up. The provider keeps the resulting attempt
 * until a verified code leads to a session, which is activated and then traded for a token. The
 * log and the configured state belong to the client, which several providers may share. Answers
 * must be set before the call that is meant to receive them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "core/services/auth/ClerkAuthProvider.hpp"
#include "core/services/auth/IdentityServiceClienting.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "support/TaskRunning.hpp"

namespace dovede {
namespace clerk_auth_provider_tests {

using testing::runToEnd;
using AttemptResult = IdentityServiceClienting::AttemptResult;

// The identity-service client, scripted: each operation records its call and answers at once.
class FakeIdentityClient final : public IdentityServiceClienting {
public:
    // An entry is the operation's name followed by its arguments, joined by colons. Comparing the
    // whole vector therefore checks the order, the arguments and the absence of further calls at
    // once.
    std::vector<std::string> calls;
    int configurations = 0;
    // A default-constructed expected<void, ...> holds success, so signing out and activating
    // succeed unless a test assigns an error.
    std::expected<void, IdentityServiceError> signOutAnswer;
    AttemptResult signInAnswer = IdentityServiceAttempt{"sia_1", "needs_first_factor", {}};
    AttemptResult signUpAnswer = IdentityServiceAttempt{"sua_1", "missing_requirements", {}};
    AttemptResult sendCodeAnswer = IdentityServiceAttempt{"sua_1", "missing_requirements", {}};
    // Consumed from the front, one for each verification. When none are left, nextVerify reports a
    // completed attempt.
    std::deque<AttemptResult> verifyAnswers;
    std::expected<void, IdentityServiceError> activateAnswer;
    // The optional inside the expected separates two outcomes: the service failed, or it answered
    // without a token.
    std::expected<std::optional<std::string>, IdentityServiceError> tokenAnswer = std::optional<std::string>("jwt-1");

    // Follows from the counter, so the first configure call is visible to every provider that
    // holds this client.
    bool isConfigured() const override { return configurations > 0; }
    void configure(std::string key) override {
        ++configurations;
        calls.push_back("configure:" + key);
    }
    // The scripted answer is a member and is copied out, so one setting serves any number of calls
    // until a test changes it.
    Task<std::expected<void, IdentityServiceError>> signOut() override {
        calls.push_back("signOut");
        co_return signOutAnswer;
    }
    // The address is taken by value, so the coroutine owns a copy and does not depend on the
    // caller's string staying alive.
    Task<AttemptResult> startEmailCodeSignIn(std::string email) override {
        calls.push_back("startSignIn:" + email);
        co_return signInAnswer;
    }
    Task<AttemptResult> createSignUp(std::string email) override {
        calls.push_back("createSignUp:" + email);
        co_return signUpAnswer;
    }
    Task<AttemptResult> sendSignUpEmailCode(IdentityServiceAttempt signUp) override {
        calls.push_back("sendSignUpCode:" + signUp.id);
        co_return sendCodeAnswer;
    }
    Task<AttemptResult> verifySignInCode(IdentityServiceAttempt signIn, std::string code) override {
        calls.push_back("verifySignIn:" + signIn.id + ":" + code);
        co_return nextVerify();
    }
    Task<AttemptResult> verifySignUpCode(IdentityServiceAttempt signUp, std::string code) override {
        calls.push_back("verifySignUp:" + signUp.id + ":" + code);
        co_return nextVerify();
    }
    Task<std::expected<void, IdentityServiceError>> setActiveSession(std::string sessionID) override {
        calls.push_back("activate:" + sessionID);
        co_return activateAnswer;
    }
    Task<std::expected<std::optional<std::string>, IdentityServiceError>> sessionToken(std::string sessionID) override {
        calls.push_back("token:" + sessionID);
        co_return tokenAnswer;
    }

private:
    // Serves sign-in and sign-up alike, so scripted answers are used up in call order whichever
    // flow asks. The default carries session "sess_1", which is why tests that script nothing
    // expect "activate:sess_1". The front element is copied before pop_front destroys it.
    AttemptResult nextVerify() {
        if (verifyAnswers.empty()) return IdentityServiceAttempt{"x", "complete", "sess_1"};
        AttemptResult next = verifyAnswers.front();
        verifyAnswers.pop_front();
        return next;
    }
};

struct ProviderTest : ::testing::Test {
    ManualMainQueue queue;
    // Shared with the provider so that a test can change answers and read the log after the
    // provider has been built. It must stay above provider, whose initialiser uses it.
    std::shared_ptr<FakeIdentityClient> client = std::make_shared<FakeIdentityClient>();
    ClerkAuthProvider provider{client, "pk_test_key"};

    // Calling value() on the outer result makes a task that did not finish fail the test loudly.
    // What remains is the provider's own success or error.
    std::expected<void, AuthError> start(const std::string& email) {
        return runToEnd(provider.startEmailCodeSignIn(email), queue).value();
    }
    std::expected<ProviderToken, AuthError> verify(const std::string& code) {
        return runToEnd(provider.verifyEmailCode(code), queue).value();
    }
};

AuthError unavailable(std::string sentence) { return AuthError{AuthError::ProviderUnavailable{std::move(sentence)}}; }

TEST_F(ProviderTest, AKnownAddressSignsInWithTheCode) {
    ASSERT_TRUE(start("ann@example.com").has_value());
    EXPECT_EQ(provider.lastResolvedFlow(), ClerkAuthProvider::ResolvedFlow::signIn);
    auto token = verify("424242");
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(*token, (ProviderToken{AuthProviderKind::clerk, "jwt-1"}));
    // Configuring comes first because nothing has done it before this start. The token is
    // requested last, after the session has been activated.
    EXPECT_EQ(client->calls, (std::vector<std::string>{"configure:pk_test_key", "signOut", "startSignIn:ann@example.com",
                                                       "verifySignIn:sia_1:424242", "activate:sess_1", "token:sess_1"}));
    // The attempt is used up.
    EXPECT_EQ(verify("424242").error(), unavailable("Start the sign-in before entering a code."));
}

TEST_F(ProviderTest, AnUnknownAddressIsSignedUpWithTheAddressAlone) {
    // Configuring here, before the log is cleared, keeps that entry out of every round. Otherwise
    // the first round alone would log it, and one expected list could not fit all three.
    provider.configureIfNeeded();
    // Any of these three codes means that the address has no account and leads to a sign-up. Other
    // codes end the start with an error, as the next test shows.
    for (const std::string code : {"form_identifier_not_found", "identifier_not_found", "resource_not_found"}) {
        SCOPED_TRACE(code);
        client->calls.clear();
        client->signInAnswer = std::unexpected(IdentityServiceError::api(code, "Not found"));
        ASSERT_TRUE(start("new@example.com").has_value());
        EXPECT_EQ(provider.lastResolvedFlow(), ClerkAuthProvider::ResolvedFlow::signUp);
        auto token = verify("111111");
        ASSERT_TRUE(token.has_value());
        EXPECT_EQ(client->calls,
                  (std::vector<std::string>{"signOut", "startSignIn:new@example.com", "createSignUp:new@example.com",
                                            "sendSignUpCode:sua_1", "verifySignUp:sua_1:111111", "activate:sess_1",
                                            "token:sess_1"}));
    }
}

TEST_F(ProviderTest, FailuresShowTheServicesSentence) {
    struct Case {
        std::string name;
        IdentityServiceError error;
        std::string sentence;
    };
    // The long message wins unless it is blank, and whitespace such as " \n" counts as blank. Then
    // the short message is tried, and after that a fixed sentence. Texts from the service's API
    // errors are wrapped in U+2068 and U+2069, while the sentence of an "other" error is passed on
    // bare.
    const std::vector<Case> cases = {
        {"long message", IdentityServiceError::api("too_many", "Slow down", "Too many attempts. Try later."),
         "\u2068Too many attempts. Try later.\u2069"},
        {"short message", IdentityServiceError::api("blocked", "Blocked"), "\u2068Blocked\u2069"},
        {"a blank long message gives way to the short one", IdentityServiceError::api("blocked", "Blocked", " \n"),
         "\u2068Blocked\u2069"},
        {"blank messages say nothing", IdentityServiceError::api("odd", " ", ""), "Sign-in failed."},
        {"no message", IdentityServiceError::api("odd"), "Sign-in failed."},
        {"other", IdentityServiceError::other("The request timed out."), "The request timed out."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client->calls.clear();
        client->signInAnswer = std::unexpected(c.error);
        EXPECT_EQ(start("ann@example.com").error(), unavailable(c.sentence));
        // No sign-up for any other failure.
        EXPECT_EQ(client->calls.back(), "startSignIn:ann@example.com");
    }
    // None of the starts above succeeded, so no flow may be reported.
    EXPECT_EQ(provider.lastResolvedFlow(), std::nullopt);
}

TEST_F(ProviderTest, EveryStartSignsOutFirstAndGoesOnWhenThatFails) {
    // A failed sign-out must not block a new sign-in, so both starts below still succeed.
    client->signOutAnswer = std::unexpected(IdentityServiceError::other("offline"));
    ASSERT_TRUE(start("ann@example.com").has_value());
    ASSERT_TRUE(start("ann@example.com").has_value());
    // Signing out belongs to each start and is not done once per provider, hence two entries for
    // two starts.
    EXPECT_EQ(std::count(client->calls.begin(), client->calls.end(), std::string("signOut")), 2);
}

TEST_F(ProviderTest, AFailedVerificationKeepsTheAttemptForTheNextCode) {
    ASSERT_TRUE(start("ann@example.com").has_value());
    // These serve the first three codes in order: an API error, a demand for a second factor, and
    // a completed attempt that names no session. The fourth and fifth codes find the deque empty
    // and get the default completed attempt.
    client->verifyAnswers = {std::unexpected(IdentityServiceError::api("form_code_incorrect", "Incorrect code")),
                             IdentityServiceAttempt{"sia_1", "needs_second_factor", {}},
                             IdentityServiceAttempt{"sia_1", "complete", std::nullopt}};
    EXPECT_EQ(verify("000000").error(), unavailable("\u2068Incorrect code\u2069"));
    EXPECT_EQ(verify("111111").error(), unavailable("Additional verification is required to finish signing in."));
    EXPECT_EQ(verify("222222").error(), unavailable("Clerk did not return a session."));
    // From here the code itself is accepted and the failure comes later, from the missing token.
    // The attempt has to outlive that as well, so that the next code can succeed.
    client->tokenAnswer = std::optional<std::string>();
    EXPECT_EQ(verify("333333").error(), unavailable("Clerk did not return a session token."));
    client->tokenAnswer = std::optional<std::string>("jwt-2");
    EXPECT_TRUE(verify("444444").has_value());
    // Five codes sent to the same "sia_1" show that no failure forced a new start.
    EXPECT_EQ(std::count_if(client->calls.begin(), client->calls.end(), [](const auto& call) { return call.starts_with("verifySignIn:sia_1:"); }),
              5);
}

TEST_F(ProviderTest, AnIncompleteSignUpAsksForMore) {
    // The error has a code but no message, which is enough: the choice to sign up rests on the
    // code.
    client->signInAnswer = std::unexpected(IdentityServiceError::api("form_identifier_not_found"));
    ASSERT_TRUE(start("new@example.com").has_value());
    // This status is normal while a sign-up is being created, but after a verified code it means
    // the service wants more than an address. The sentence speaks of creating an account, unlike
    // the one for a sign-in that needs a second factor.
    client->verifyAnswers = {IdentityServiceAttempt{"sua_1", "missing_requirements", {}}};
    EXPECT_EQ(verify("111111").error(),
              unavailable("Additional information is required to finish creating your account."));
}

TEST_F(ProviderTest, TheSharedClientIsConfiguredOnceAndNeverJustToSignOut) {
    ClerkAuthProvider other(client, "pk_test_key");
    // With the client not yet configured there is no session to end, so the log must stay empty,
    // without even a configure entry.
    runToEnd(provider.signOut(), queue);
    EXPECT_TRUE(client->calls.empty());
    provider.configureIfNeeded();
    // This provider has not configured anything itself, but it finds the shared client ready and
    // leaves it alone. The count stays at 1 after three requests from two providers.
    other.configureIfNeeded();
    provider.configureIfNeeded();
    EXPECT_EQ(client->configurations, 1);
    // Now that the client is configured, signing out does reach the service, even through the
    // provider that did not configure it.
    runToEnd(other.signOut(), queue);
    EXPECT_EQ(client->calls.back(), "signOut");
}

TEST_F(ProviderTest, WithoutAKeyNothingIsAskedOfTheService) {
    ClerkAuthProvider keyless(client, "");
    auto started = runToEnd(keyless.startEmailCodeSignIn("ann@example.com"), queue).value();
    ASSERT_FALSE(started.has_value());
    EXPECT_TRUE(std::holds_alternative<AuthError::ProviderUnavailable>(started.error().value));
    // The missing key is noticed before the first step, so not even the sign-out that opens a
    // normal start is attempted.
    EXPECT_TRUE(client->calls.empty());
}

}  // namespace clerk_auth_provider_tests
}  // namespace dovede
