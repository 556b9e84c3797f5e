/*
 * Words the password screen for its two modes and decides when the form may be submitted.
 */
#include "core/projections/signin/PasswordSignInPresentation.hpp"

#include "core/support/text/Text.hpp"

namespace dovede::PasswordSignInPresentation {

std::string_view subtitle(AuthMode mode) {
    return mode == AuthMode::login ? "Log in to continue." : "Create an account to continue.";
}

std::string_view submitTitle(AuthMode mode) { return mode == AuthMode::login ? "Log In" : "Create Account"; }

std::string_view modeSwitchText(AuthMode mode) {
    return mode == AuthMode::login ? "Need an account? Sign up" : "Already have an account? Log in";
}

AuthMode otherMode(AuthMode mode) { return mode == AuthMode::login ? AuthMode::signup : AuthMode::login; }

bool canSubmit(bool isWorking, std::string_view email, std::string_view password, bool baseURLParses) {
    if (isWorking) return false;
    // Tests the output of submittedEmail, so the check sees the very text that is sent.
    if (submittedEmail(email).find('@') == std::string::npos) return false;
    // Counts characters as the user sees them, not bytes: seven "é" take fourteen bytes in UTF-8
    // yet fail. The password is not trimmed, so its spaces count.
    if (text::graphemeCount(password) < minimumPasswordLength) return false;
    return baseURLParses;
}

std::string submittedEmail(std::string_view email) { return text::trimmed(email); }

}  // namespace dovede::PasswordSignInPresentation
