#pragma once

#include <expected>
#include <string>

#include "core/models/auth/AuthError.hpp"
#include "core/models/auth/AuthSession.hpp"
#include "core/models/auth/AuthUser.hpp"
#include "core/models/auth/ProviderToken.hpp"
#include "core/support/concurrency/Task.hpp"

namespace dovede {

// The session store's view of the account server. Every operation runs on the main thread
// and fails with an `AuthError`; e-mail, password and display name go out unchanged.
class BackendSessionClienting {
public:
    virtual ~BackendSessionClienting() = default;

    virtual Task<std::expected<AuthSession, AuthError>> signup(std::string email, std::string password) = 0;
    virtual Task<std::expected<AuthSession, AuthError>> login(std::string email, std::string password) = 0;
    virtual Task<std::expected<AuthSession, AuthError>> exchange(ProviderToken token) = 0;
    virtual Task<std::expected<AuthSession, AuthError>> refresh(std::string refreshToken) = 0;
    virtual Task<std::expected<AuthUser, AuthError>> me(std::string accessToken) = 0;
    virtual Task<std::expected<AuthUser, AuthError>> updateProfile(std::string displayName,
                                                                   std::string accessToken) = 0;
    virtual Task<std::expected<void, AuthError>> logout(std::string accessToken) = 0;
};

}  // namespace dovede
