#pragma once

#include <optional>
#include <string_view>

#include "core/models/auth/AuthGateScreen.hpp"
#include "core/models/auth/AuthSessionState.hpp"
#include "core/models/auth/SignInScreenKind.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede::AuthGatePresentation {

// The user-defaults key of the switch between the e-mailed-code and the password screen.
inline constexpr std::string_view clerkSignInEnabledDefaultsKey = "dovede.clerkSignInEnabled";
// Seconds between two foreground polls of shared state, counted from the end of one.
inline constexpr double foregroundPollIntervalSeconds = 30;
// How close to expiry an access token may be before the workspace's session is refreshed.
inline constexpr double sessionRefreshWindowSeconds = 60;

AuthGateScreen screen(const AuthSessionState& state);

// The e-mailed-code screen needs both the switch (absent reads as on) and an identity
// service this build can reach; without a key the code could never be sent.
SignInScreenKind signInScreen(std::optional<bool> clerkSignInEnabled, bool identityServiceConfigured);

// Whether the signed-in host must load the workspace: once per account, so a refreshed
// session of the account already loaded changes nothing.
bool needsWorkspaceLoad(const std::optional<UUID>& loadedAccountID, const AuthSessionState& state);

// The account whose foreground poll should run now: the signed-in one while the window is
// active, else none.
std::optional<UUID> pollingAccount(const AuthSessionState& state, bool windowActive);

}  // namespace dovede::AuthGatePresentation
