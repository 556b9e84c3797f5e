#pragma once

namespace dovede {

// The two ways the signed-out window offers to sign in.
enum class SignInScreenKind { emailCode, password };

}  // namespace dovede
