#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "core/models/auth/AuthError.hpp"
#include "core/models/auth/ProviderToken.hpp"
#include "core/services/auth/AuthProvider.hpp"
#include "core/services/auth/IdentityServiceAttempt.hpp"

namespace dovede {

class IdentityServiceClienting;
struct IdentityServiceError;

// Signs in with a code the identity service e-mails, signing up an address the service
// does not know, and hands the service's session token on as a `ProviderToken`. It never
// talks to the account server. Main thread only.
class ClerkAuthProvider final : public AuthProvider {
public:
    enum class ResolvedFlow { signIn, signUp };

    // `client` is the process's one identity-service client; `publishableKey` the build's
    // setting (empty: this build has no identity service).
    ClerkAuthProvider(std::shared_ptr<IdentityServiceClienting> client, std::string publishableKey);

    // The key this build was configured with; empty when it has none.
    static std::string buildPublishableKey();

    void configureIfNeeded();
    Task<std::expected<void, AuthError>> startEmailCodeSignIn(std::string email);
    Task<std::expected<ProviderToken, AuthError>> verifyEmailCode(std::string code);
    Task<void> signOut() override;

    std::optional<ResolvedFlow> lastResolvedFlow() const { return lastResolvedFlow_; }

    static AuthError map(const IdentityServiceError& error);

private:
    struct Pending {
        ResolvedFlow flow;
        IdentityServiceAttempt attempt;
    };

    std::shared_ptr<IdentityServiceClienting> client_;
    std::string publishableKey_;
    std::optional<Pending> pending_;
    std::optional<ResolvedFlow> lastResolvedFlow_;
};

}  // namespace dovede
