/*
 * Checks the decisions behind signing in: which screen a session state leads to, when a workspace
 * is loaded or polled for, when the buttons are enabled and which texts appear.
 * AuthGatePresentation routes the state and, for somebody signed out, picks the e-mail code or the
 * password screen; the rules of those two screens are tested after it. The functions take plain
 * values and share no state here, so each test stands on its own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/projections/signin/AuthGatePresentation.hpp"
#include "core/projections/signin/EmailCodeSignInPresentation.hpp"
#include "core/projections/signin/PasswordSignInPresentation.hpp"

namespace dovede {
namespace sign_in_presentation_tests {

// The e-mail is the same for each id, so only the id tells two accounts apart. The access token
// can be varied to imitate a refresh of the same account. The id is dereferenced after parsing and
// must be a valid UUID.
AuthSession sessionOf(const char* id, std::string accessToken = "access") {
    AuthUser user{*UUID::parse(id), "ann@example.com", std::nullopt, Instant::fromReferenceSeconds(0)};
    return AuthSession{user, AuthTokens{std::move(accessToken), "refresh"}};
}

constexpr const char* annID = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
constexpr const char* bobID = "0E984725-C51C-4BF4-9960-E1C80E27ABA0";

TEST(AuthGatePresentation, RoutesEachSessionStateToItsScreen) {
    EXPECT_EQ(AuthGatePresentation::screen(AuthSessionState::checkingSession()), AuthGateScreen::checkingSession);
    EXPECT_EQ(AuthGatePresentation::screen(AuthSessionState::signedOut()), AuthGateScreen::signIn);
    EXPECT_EQ(AuthGatePresentation::screen(AuthSessionState::signedIn(sessionOf(annID))), AuthGateScreen::workspace);
}

TEST(AuthGatePresentation, OffersTheCodeScreenOnlyWithTheSwitchOnAndAKey) {
    struct Case {
        std::optional<bool> flag;
        bool configured;
        SignInScreenKind expected;
    };
    // The flag has three states: absent counts as on, and only an explicit false turns the code
    // screen off. Without a key the password screen is chosen even when the flag is true.
    const Case cases[] = {
        {std::nullopt, true, SignInScreenKind::emailCode},
        {true, true, SignInScreenKind::emailCode},
        {false, true, SignInScreenKind::password},
        {std::nullopt, false, SignInScreenKind::password},
        {true, false, SignInScreenKind::password},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AuthGatePresentation::signInScreen(c.flag, c.configured), c.expected)
            << "flag " << (c.flag ? (*c.flag ? "on" : "off") : "absent") << ", key " << c.configured;
    }
}

TEST(AuthGatePresentation, LoadsTheWorkspaceOncePerAccount) {
    const auto ann = AuthSessionState::signedIn(sessionOf(annID));
    const auto annRefreshed = AuthSessionState::signedIn(sessionOf(annID, "refreshed"));
    const auto bob = AuthSessionState::signedIn(sessionOf(bobID));
    const auto annUUID = *UUID::parse(annID);

    // The first argument is the account whose workspace is already loaded, and nullopt means none
    // is. The comparison uses the user id alone: annRefreshed differs in its access token and
    // needs no load, while bob has another id and does.
    EXPECT_TRUE(AuthGatePresentation::needsWorkspaceLoad(std::nullopt, ann));
    EXPECT_FALSE(AuthGatePresentation::needsWorkspaceLoad(annUUID, ann));
    EXPECT_FALSE(AuthGatePresentation::needsWorkspaceLoad(annUUID, annRefreshed)) << "new tokens, same account";
    EXPECT_TRUE(AuthGatePresentation::needsWorkspaceLoad(annUUID, bob));
    // Nothing is loaded here either, but with nobody signed in there is no account to load for.
    EXPECT_FALSE(AuthGatePresentation::needsWorkspaceLoad(std::nullopt, AuthSessionState::signedOut()));
}

TEST(AuthGatePresentation, PollsOnlyForASignedInAccountInTheActiveWindow) {
    const auto ann = AuthSessionState::signedIn(sessionOf(annID));
    EXPECT_EQ(AuthGatePresentation::pollingAccount(ann, true), UUID::parse(annID));
    // An inactive window gives no account to poll although the session is still signed in; both
    // conditions are needed.
    EXPECT_EQ(AuthGatePresentation::pollingAccount(ann, false), std::nullopt);
    EXPECT_EQ(AuthGatePresentation::pollingAccount(AuthSessionState::signedOut(), true), std::nullopt);
    EXPECT_EQ(AuthGatePresentation::pollingAccount(AuthSessionState::checkingSession(), true), std::nullopt);
}

TEST(PasswordSignInPresentation, EnablesSubmitOnlyWhenEveryRuleHolds) {
    struct Case {
        const char* why;
        bool working;
        std::string email;
        std::string password;
        bool baseURLParses;
        bool expected;
    };
    // Each row expecting false breaks one rule while the others hold. The password is counted as
    // typed, so "  123456" has 2 + 6 = 8 characters and passes. Seven accented letters take
    // fourteen bytes in UTF-8, so counting bytes would let that row through. The address, by
    // contrast, may have blanks around it.
    const Case cases[] = {
        {"all rules hold", false, "ann@example.com", "12345678", true, true},
        {"seven characters", false, "ann@example.com", "1234567", true, false},
        {"eight with spaces counted", false, "ann@example.com", "  123456", true, true},
        {"eight characters, not bytes", false, "ann@example.com", "ééééééé", true, false},
        {"address without @", false, "ann.example.com", "12345678", true, false},
        {"@ only in surrounding text is fine", false, "  ann@example.com \n", "12345678", true, true},
        {"empty address", false, "", "12345678", true, false},
        {"base URL does not parse", false, "ann@example.com", "12345678", false, false},
        {"store working", true, "ann@example.com", "12345678", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PasswordSignInPresentation::canSubmit(c.working, c.email, c.password, c.baseURLParses), c.expected)
            << c.why;
    }
}

TEST(PasswordSignInPresentation, GivesEachModeItsTexts) {
    using namespace PasswordSignInPresentation;
    EXPECT_EQ(subtitle(AuthMode::login), "Log in to continue.");
    EXPECT_EQ(submitTitle(AuthMode::login), "Log In");
    EXPECT_EQ(modeSwitchText(AuthMode::login), "Need an account? Sign up");
    EXPECT_EQ(subtitle(AuthMode::signup), "Create an account to continue.");
    EXPECT_EQ(submitTitle(AuthMode::signup), "Create Account");
    EXPECT_EQ(modeSwitchText(AuthMode::signup), "Already have an account? Log in");
    // The two modes lead to each other, so switching twice returns to the first.
    EXPECT_EQ(otherMode(AuthMode::login), AuthMode::signup);
    EXPECT_EQ(otherMode(AuthMode::signup), AuthMode::login);
    // canSubmit accepts an address with blanks around it, so the blanks have to come off before
    // the address is sent.
    EXPECT_EQ(submittedEmail(" \tann@example.com\n"), "ann@example.com");
}

TEST(EmailCodeSignInPresentation, RepeatsTheAddressAsTypedInTheSecondStep) {
    using namespace EmailCodeSignInPresentation;
    // The first step's text does not use the address at all.
    EXPECT_EQ(subtitle(false, " ann@example.com "), "Sign in or create your account with your email.");
    // The address keeps its own blanks here: the sentence's space plus the typed one make two
    // before it, and one remains before the full stop. trimmed gives the form without them.
    EXPECT_EQ(subtitle(true, " ann@example.com "), "Enter the code we emailed to  ann@example.com .");
    EXPECT_EQ(trimmed(" ann@example.com\n"), "ann@example.com");
}

TEST(EmailCodeSignInPresentation, EnablesSendAndVerifyByTheirRules) {
    using namespace EmailCodeSignInPresentation;
    // The rules match the password screen's: blanks around the address are allowed, an address
    // without "@" is not, and a running request blocks the button whatever was typed.
    EXPECT_TRUE(canSendCode(false, " ann@example.com "));
    EXPECT_FALSE(canSendCode(false, "ann.example.com"));
    EXPECT_FALSE(canSendCode(true, "ann@example.com")) << "a send is running";
    EXPECT_TRUE(canVerify(false, "123456"));
    // The input is not empty, but a code made of blanks counts as no code.
    EXPECT_FALSE(canVerify(false, "   ")) << "only spaces";
    EXPECT_FALSE(canVerify(true, "123456"));
}

TEST(EmailCodeSignInPresentation, ShowsTheScreensOwnErrorBeforeTheStores) {
    using namespace EmailCodeSignInPresentation;
    // With both errors set the store's is hidden, not appended. With neither, the result is
    // nullopt, so a caller can tell "no error" from an empty text.
    EXPECT_EQ(errorLine(std::string("Sign-in failed."), std::string("Store")), "Sign-in failed.");
    EXPECT_EQ(errorLine(std::nullopt, std::string("Store")), "Store");
    EXPECT_EQ(errorLine(std::nullopt, std::nullopt), std::nullopt);
}

}  // namespace sign_in_presentation_tests
}  // namespace dovede
