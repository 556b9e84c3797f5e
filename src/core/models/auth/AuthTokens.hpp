#pragma once

#include <string>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The two tokens of a session: the bearer token sent to the servers and the token that
// obtains a new pair.
struct AuthTokens {
    std::string accessToken;
    std::string refreshToken;

    friend bool operator==(const AuthTokens&, const AuthTokens&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(accessToken, refreshToken).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AuthTokens);
