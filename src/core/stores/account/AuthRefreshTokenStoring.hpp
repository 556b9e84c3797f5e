#pragma once

#include <expected>
#include <optional>
#include <string>

#include "core/models/auth/AuthError.hpp"

namespace dovede {

// Where the account server's refresh token lives between launches: the system key store in
// the application (never a plain file), memory in tests. Synchronous; each call may fail
// with the key store's sentence as a `transport` error.
class AuthRefreshTokenStoring {
public:
    virtual ~AuthRefreshTokenStoring() = default;

    // The stored token, or nothing when none is stored; `invalidResponse` when the stored
    // value is not UTF-8 text.
    virtual std::expected<std::optional<std::string>, AuthError> loadRefreshToken() = 0;
    // Replaces any stored token.
    virtual std::expected<void, AuthError> saveRefreshToken(std::string token) = 0;
    // Removing a token that is not there succeeds.
    virtual std::expected<void, AuthError> deleteRefreshToken() = 0;
};

}  // namespace dovede
