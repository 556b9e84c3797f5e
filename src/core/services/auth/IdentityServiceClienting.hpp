#pragma once

#include <expected>
#include <optional>
#include <string>

#include "core/services/auth/IdentityServiceAttempt.hpp"
#include "core/services/auth/IdentityServiceError.hpp"
#include "core/support/concurrency/Task.hpp"

namespace dovede {

// The identity service's client, one per process, shared by every sign-in provider. Its
// operations run on the main thread; e-mail and code pass unchanged.
class IdentityServiceClienting {
public:
    using AttemptResult = std::expected<IdentityServiceAttempt, IdentityServiceError>;

    virtual ~IdentityServiceClienting() = default;

    virtual bool isConfigured() const = 0;
    // Readies the client for the deployment the publishable key names. Called once.
    virtual void configure(std::string publishableKey) = 0;

    // Signs out of every session of this client.
    virtual Task<std::expected<void, IdentityServiceError>> signOut() = 0;
    // Starts a sign-in for the address and has the service e-mail a code.
    virtual Task<AttemptResult> startEmailCodeSignIn(std::string email) = 0;
    // A sign-up with the address alone.
    virtual Task<AttemptResult> createSignUp(std::string email) = 0;
    virtual Task<AttemptResult> sendSignUpEmailCode(IdentityServiceAttempt signUp) = 0;
    virtual Task<AttemptResult> verifySignInCode(IdentityServiceAttempt signIn, std::string code) = 0;
    virtual Task<AttemptResult> verifySignUpCode(IdentityServiceAttempt signUp, std::string code) = 0;
    virtual Task<std::expected<void, IdentityServiceError>> setActiveSession(std::string sessionID) = 0;
    // The session's token: a cached one while it is good for 10 more seconds.
    virtual Task<std::expected<std::optional<std::string>, IdentityServiceError>> sessionToken(
        std::string sessionID) = 0;
};

}  // namespace dovede
