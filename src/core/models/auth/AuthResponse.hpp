#pragma once

#include <expected>
#include <optional>
#include <string>
#include <tuple>

#include "core/models/auth/AuthError.hpp"
#include "core/models/auth/AuthSession.hpp"
#include "core/models/auth/AuthUser.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The account server's answer to sign-up, log-in, token exchange, refresh and the
// current-user request. The sign-in operations need both tokens; `me` ignores them.
struct AuthResponse {
    AuthUser user;
    std::optional<std::string> accessToken;
    std::optional<std::string> refreshToken;

    static constexpr auto members = std::tuple{
        &AuthResponse::user, &AuthResponse::accessToken, &AuthResponse::refreshToken
    };

    // The session of the user and both tokens; absent when either token is missing (an
    // empty token counts as present).
    std::optional<AuthSession> session() const;
    // The same session, or `invalidResponse` when a token is missing.
    std::expected<AuthSession, AuthError> requireSession() const;

    friend bool operator==(const AuthResponse&, const AuthResponse&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AuthResponse);
