/*
 * Covers the values that pass between the sign-in code and its server: users, responses, request
 * bodies, errors, provider tokens and the session state. A response is decoded first and only then
 * asked for a session, so a readable body without both tokens is a missing session and not a
 * decoding failure. The user helper supplies the same id and creation time throughout, which lets
 * decoded users be compared whole. Other tests fix the wording people see and the exact keys sent
 * to the server.
 */
#include <gtest/gtest.h>

#include "core/json/JsonCoding.hpp"
#include "core/models/auth/AuthError.hpp"
#include "core/models/auth/AuthRequestJson.hpp"
#include "core/models/auth/AuthResponseJson.hpp"
#include "core/models/auth/AuthSessionState.hpp"
#include "core/models/auth/AuthUserJson.hpp"
#include "core/models/auth/MessageResponseJson.hpp"
#include "core/models/auth/ProviderToken.hpp"
#include "core/models/auth/RefreshTokenBodyJson.hpp"

namespace dovede {
namespace auth_models_tests {

// Kept in upper case because the encoding test compares text with it, and encoding writes the id
// in upper case.
constexpr const char* userID = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

// The creation time 1740821400 is 2025-03-01T09:30:00Z, the same moment that the JSON bodies below
// spell out. The two must be changed together.
AuthUser user(std::string email, std::optional<std::string> profileName = std::nullopt) {
    return AuthUser{*UUID::parse(userID), std::move(email), std::move(profileName), Instant::fromUnixSeconds(std::int64_t{1740821400})};
}

TEST(AuthUser, DisplayNamePrefersTheTrimmedProfileNameThenTheAddress) {
    struct Case {
        std::optional<std::string> profileName;
        std::string email;
        std::string expected;
    };
    // A profile name of nothing but whitespace counts as missing. The address then gives its first
    // non-empty piece between at signs: "@host@other" skips the empty piece before the first sign
    // and yields "host". "@@" has no such piece, so the address is shown unchanged.
    const std::vector<Case> cases = {
        {"  Ann  ", "ann@example.com", "Ann"},
        {" \n\t ", "bob@example.com", "bob"},
        {std::nullopt, "ann@example.com", "ann"},
        {std::nullopt, "@host@other", "host"},
        {std::nullopt, "no-at-sign", "no-at-sign"},
        {std::nullopt, "@@", "@@"},
        {std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(user(c.email, c.profileName).displayName(), c.expected);
    }
}

TEST(AuthError, EveryCaseShowsItsSentence) {
    struct Case {
        AuthError error;
        std::optional<std::string> sentence;
    };
    // Rows follow the order of the alternatives in AuthError::Value, as the loop compares each
    // index with its row. Text from the server is wrapped in U+2068 and U+2069, which isolate its
    // writing direction from the sentence around it. A cancelled sign-in has no sentence, leaving
    // nothing to show.
    const std::vector<Case> cases = {
        {AuthError::server(409, "Taken"), "\u2068Taken\u2069"},
        {AuthError::transport("Offline"), "Offline"},
        {{AuthError::ProviderUnavailable{"Try later"}}, "Try later"},
        {{AuthError::LinkingRequiresStepUp{"Step up"}}, "Step up"},
        {{AuthError::InvalidBaseURL{}}, "The API URL is not valid."},
        {{AuthError::InvalidResponse{}}, "The server returned an unexpected response."},
        {{AuthError::MissingRefreshToken{}}, "No saved session was found."},
        {{AuthError::ProviderCancelled{}}, std::nullopt},
        {{AuthError::TokenRejected{}}, "Sign-in could not be completed. Please sign in again."},
        {AuthError::keyStoreUnavailable("No key store is available on this computer."),
         "No key store is available on this computer."},
    };
    // Fails as soon as an alternative is added without a row here, so a new error cannot go
    // without a decision about its sentence.
    ASSERT_EQ(cases.size(), std::variant_size_v<AuthError::Value>);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].error.value.index(), i);
        EXPECT_EQ(cases[i].error.errorDescription(), cases[i].sentence);
    }
    EXPECT_NE(AuthError::server(401, "a"), AuthError::server(401, "b"));
    // Both questions are answered from the case and the status number, never from the message: a
    // transport error reading "401" is not an expired session, and one that mentions the keychain
    // is not a missing key store.
    EXPECT_TRUE(AuthError::server(401, "anything").isExpiredSession());
    EXPECT_FALSE(AuthError::server(403, "x").isExpiredSession());
    EXPECT_FALSE(AuthError::transport("401").isExpiredSession());
    EXPECT_TRUE(AuthError::keyStoreUnavailable("none").isKeyStoreUnavailable());
    EXPECT_FALSE(AuthError::transport("Keychain save failed with status 7.").isKeyStoreUnavailable());
}

TEST(AuthResponse, ASessionNeedsBothTokens) {
    // The text ends after the comma with its object still open; each row of tokens supplies the
    // rest and the closing brace.
    const std::string body = std::string(R"({"user":{"id":")") + userID +
                             R"(","email":"ann@example.com","display_name":null,"created_at":"2025-03-01T09:30:00Z"},)";
    struct Case {
        std::string tokens;
        bool hasSession;
    };
    // Presence decides, not content: two empty strings still make a session, while a null or
    // absent token does not.
    const std::vector<Case> cases = {
        {R"("access_token":"a","refresh_token":"r"})", true},
        {R"("access_token":"","refresh_token":""})", true},
        {R"("access_token":"a","refresh_token":null})", false},
        {R"("access_token":"a"})", false},
        {R"("refresh_token":"r"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tokens);
        // Decoding must succeed in each row, including those without a session, because the
        // missing token is reported later by requireSession.
        auto response = json::decodeText<AuthResponse>(body + c.tokens, json::DateDecoding::lenient);
        ASSERT_TRUE(response.has_value()) << response.error().message();
        EXPECT_EQ(response->session().has_value(), c.hasSession);
        auto required = response->requireSession();
        EXPECT_EQ(required.has_value(), c.hasSession);
        if (!c.hasSession) {
            EXPECT_EQ(required.error().errorDescription(), "The server returned an unexpected response.");
        }
    }
    auto full = json::decodeText<AuthResponse>(body + R"("access_token":"a","refresh_token":"r"})",
                                               json::DateDecoding::lenient);
    EXPECT_EQ(full->requireSession().value(), (AuthSession{user("ann@example.com"), AuthTokens{"a", "r"}}));
}

TEST(AuthResponse, UnreadableBodiesFail) {
    // One reason to fail per body: no user, a date without a time that even lenient decoding
    // refuses, a number as the address, and an id that is not a UUID.
    const std::vector<std::string> bodies = {
        R"({"access_token":"a","refresh_token":"r"})",
        std::string(R"({"user":{"id":")") + userID + R"(","email":"a@b.c","created_at":"2025-03-01"}})",
        std::string(R"({"user":{"id":")") + userID + R"(","email":7,"created_at":"2025-03-01T09:30:00Z"}})",
        R"({"user":{"id":"not-a-uuid","email":"a@b.c","created_at":"2025-03-01T09:30:00Z"}})",
    };
    for (const auto& body : bodies) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(json::decodeText<AuthResponse>(body, json::DateDecoding::lenient).has_value());
    }
}

TEST(AuthUser, RoundTripsWithTheProfileNameOnlyWhenPresent) {
    // Without a profile name the key is left out entirely and not written as null. Comparing the
    // dumped text is what proves that.
    EXPECT_EQ(json::encode(user("ann@example.com")).dump(),
              std::string(R"({"created_at":"2025-03-01T09:30:00Z","email":"ann@example.com","id":")") + userID +
                  R"("})");
    const AuthUser named = user("ann@example.com", "Ann");
    EXPECT_EQ(json::encode(named)["display_name"], "Ann");
    EXPECT_EQ(json::decode<AuthUser>(json::encode(named), json::DateDecoding::lenient).value(), named);
}

TEST(AuthBodies, AreWrittenWithTheServersKeys) {
    // The password keeps its surrounding spaces. Trimming it, as is done for a profile name, would
    // send a different password.
    EXPECT_EQ(json::encode(AuthRequest{"ann@example.com", " secret "}).dump(),
              R"({"email":"ann@example.com","password":" secret "})");
    EXPECT_EQ(json::encode(RefreshTokenBody{"r1"}).dump(), R"({"refresh_token":"r1"})");
    EXPECT_EQ(json::decodeText<MessageResponse>(R"({"message":"Signed out","extra":1})").value(),
              MessageResponse{"Signed out"});
    EXPECT_FALSE(json::decodeText<MessageResponse>("{}").has_value());
}

TEST(ProviderToken, NeverShowsTheTokenAndKnowsOnlyItsProvider) {
    // The description may end up in logs, so it names the provider and puts a fixed marker in
    // place of the raw token.
    const ProviderToken token{AuthProviderKind::clerk, "sess_secret"};
    EXPECT_EQ(token.debugDescription(), "ProviderToken(provider: clerk, rawToken: <redacted>)");
    EXPECT_EQ(fromRawValue<AuthProviderKind>("clerk"), AuthProviderKind::clerk);
    EXPECT_EQ(fromRawValue<AuthProviderKind>("Clerk"), std::nullopt);
}

TEST(AuthSessionState, ComparesTheCaseAndTheSession) {
    const AuthSession session{user("ann@example.com"), AuthTokens{"a", "r"}};
    // A default-made state means that the session is still being checked, which keeps it distinct
    // from being signed out.
    EXPECT_EQ(AuthSessionState{}, AuthSessionState::checkingSession());
    EXPECT_EQ(AuthSessionState::signedIn(session), AuthSessionState::signedIn(session));
    AuthSession other = session;
    // Changing one token is enough to make two signed-in states differ, so a token refresh counts
    // as a change of state.
    other.tokens.accessToken = "b";
    EXPECT_NE(AuthSessionState::signedIn(session), AuthSessionState::signedIn(other));
    EXPECT_EQ(AuthSessionState::signedIn(session).session()->tokens.accessToken, "a");
    // The session is handed out as a pointer, and a state without one gives null, so callers must
    // test it before use.
    EXPECT_EQ(AuthSessionState::signedOut().session(), nullptr);
}

}  // namespace auth_models_tests
}  // namespace dovede
