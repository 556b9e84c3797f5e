#pragma once

namespace dovede {

// What the window shows for the account's state: a spinner while the saved session is
// restored, the sign-in screen while nobody is signed in, the workspace once someone is.
enum class AuthGateScreen { checkingSession, signIn, workspace };

}  // namespace dovede
