#pragma once

#include <optional>
#include <string>

#include "core/models/auth/AuthError.hpp"

namespace dovede {

// Why the session store could not hand out a session: an `AuthError`, or a cancellation
// (a sign-in, a logout or a rejected refresh ended the session while the caller waited),
// which callers drop without showing anything.
struct AuthSessionFailure {
    std::optional<AuthError> error;

    static AuthSessionFailure cancelled() { return {}; }
    bool isCancelled() const { return !error.has_value(); }

    friend bool operator==(const AuthSessionFailure&, const AuthSessionFailure&) = default;
};

}  // namespace dovede
