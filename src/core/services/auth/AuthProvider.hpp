#pragma once

#include "core/support/concurrency/Task.hpp"

namespace dovede {

// A hosted sign-in provider as far as the session store needs it: signing out of it on
// logout. Never fails.
class AuthProvider {
public:
    virtual ~AuthProvider() = default;

    virtual Task<void> signOut() = 0;
};

}  // namespace dovede
