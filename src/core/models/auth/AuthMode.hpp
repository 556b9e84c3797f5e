#pragma once

namespace dovede {

// The password form's two modes: signing in to an account or creating one.
enum class AuthMode { login, signup };

}  // namespace dovede
