#pragma once

#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The body of the refresh request: the refresh token travels only here, never as a
// bearer token.
struct RefreshTokenBody {
    std::string refreshToken;

    static constexpr auto members = std::tuple{&RefreshTokenBody::refreshToken};

    friend bool operator==(const RefreshTokenBody&, const RefreshTokenBody&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::RefreshTokenBody);
