#pragma once

#include <optional>
#include <string_view>

#include "core/support/time/Instant.hpp"

// When an access token (a JSON Web Token) runs out, read from its "exp" claim. The
// signature is not checked: the client only decides when to refresh; the servers decide
// what a token is worth.
namespace dovede::AccessTokenExpiry {

// The "exp" instant (integral or fractional seconds since 1970), or nothing when the
// token has fewer than two pieces or its payload is not base64url JSON with a numeric "exp".
std::optional<Instant> expiration(std::string_view accessToken);

// True when the expiry is unreadable or at or before `now` plus the window.
bool expiresSoon(std::string_view accessToken, double windowSeconds, Instant now);

}  // namespace dovede::AccessTokenExpiry
