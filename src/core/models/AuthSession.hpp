#pragma once

#include "core/models/AuthTokens.hpp"
#include "core/models/AuthUser.hpp"
#include "core/support/Hashing.hpp"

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
