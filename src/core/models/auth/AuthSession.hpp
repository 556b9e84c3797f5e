#pragma once

#include "core/models/auth/AuthTokens.hpp"
#include "core/models/auth/AuthUser.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// A signed-in session: the account's user and its tokens.
struct AuthSession {
    AuthUser user;
    AuthTokens tokens;

    friend bool operator==(const AuthSession&, const AuthSession&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(user, tokens).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AuthSession);
