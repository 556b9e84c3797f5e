#pragma once

#include <string>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The body of the refresh request: the refresh token travels only here, never as a
// bearer token.
struct RefreshTokenBody {
    std::string refreshToken;

    friend bool operator==(const RefreshTokenBody&, const RefreshTokenBody&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(refreshToken).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::RefreshTokenBody);
