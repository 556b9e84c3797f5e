/*
 * Answers the sign-in gate's questions from the session state passed in: which screen shows,
 * whether the workspace must load and which account is polled.
 */
#include "core/projections/signin/AuthGatePresentation.hpp"

namespace dovede::AuthGatePresentation {

AuthGateScreen screen(const AuthSessionState& state) {
    // Signed in is tested first, so it wins over a session check.
    if (state.isSignedIn()) return AuthGateScreen::workspace;
    if (state.isCheckingSession()) return AuthGateScreen::checkingSession;
    return AuthGateScreen::signIn;
}

SignInScreenKind signInScreen(std::optional<bool> clerkSignInEnabled, bool identityServiceConfigured) {
    return clerkSignInEnabled.value_or(true) && identityServiceConfigured ? SignInScreenKind::emailCode
                                                                          : SignInScreenKind::password;
}

bool needsWorkspaceLoad(const std::optional<UUID>& loadedAccountID, const AuthSessionState& state) {
    const AuthSession* session = state.session();
    // An absent loaded id differs from every account's id, so the first sign-in loads, and so does
    // a change of account.
    return session != nullptr && loadedAccountID != session->user.id;
}

std::optional<UUID> pollingAccount(const AuthSessionState& state, bool windowActive) {
    const AuthSession* session = state.session();
    if (session == nullptr || !windowActive) return std::nullopt;
    return session->user.id;
}

}  // namespace dovede::AuthGatePresentation
