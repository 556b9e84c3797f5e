#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/services/auth/IdentityServiceClienting.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

class BackgroundExecutor;
class HTTPTransport;
class MainQueue;

// The identity service's frontend HTTP API, spoken as a native (non-browser) client: every
// request carries "_is_native=1", and the client token the service hands back in its
// "Authorization" answer header goes with every later request, to that origin only.
// Bodies are form-encoded; answers are JSON. Main thread only; transfers run on the
// background executor.
class ClerkFrontendAPIClient final : public IdentityServiceClienting {
public:
    // `frontendAPIURLOverride` replaces the address the publishable key names (tests point
    // it at a loopback fake).
    ClerkFrontendAPIClient(std::shared_ptr<HTTPTransport> transport, BackgroundExecutor& executor,
                           MainQueue& mainQueue, std::function<Instant()> clock,
                           std::optional<std::string> frontendAPIURLOverride = std::nullopt);

    // "https://" and the host a publishable key encodes ("pk_test_" or "pk_live_", then the
    // base64 of the host and a "$"); nothing for any other text.
    static std::optional<std::string> frontendAPIURL(std::string_view publishableKey);

    bool isConfigured() const override { return configured_; }
    void configure(std::string publishableKey) override;

    Task<std::expected<void, IdentityServiceError>> signOut() override;
    Task<AttemptResult> startEmailCodeSignIn(std::string email) override;
    Task<AttemptResult> createSignUp(std::string email) override;
    Task<AttemptResult> sendSignUpEmailCode(IdentityServiceAttempt signUp) override;
    Task<AttemptResult> verifySignInCode(IdentityServiceAttempt signIn, std::string code) override;
    Task<AttemptResult> verifySignUpCode(IdentityServiceAttempt signUp, std::string code) override;
    Task<std::expected<void, IdentityServiceError>> setActiveSession(std::string sessionID) override;
    Task<std::expected<std::optional<std::string>, IdentityServiceError>> sessionToken(std::string sessionID) override;

private:
    using Form = std::vector<std::pair<std::string, std::string>>;
    // The body of a 2xx answer.
    Task<std::expected<std::string, IdentityServiceError>> send(std::string method, std::string path, Form form);
    Task<AttemptResult> attempt(std::string path, Form form);

    std::shared_ptr<HTTPTransport> transport_;
    BackgroundExecutor& executor_;
    MainQueue& mainQueue_;
    std::function<Instant()> clock_;
    std::optional<std::string> override_;
    bool configured_ = false;
    std::optional<std::string> baseURL_;
    std::optional<std::string> clientToken_;
    std::map<std::string, std::string> tokenCache_;
};

}  // namespace dovede
