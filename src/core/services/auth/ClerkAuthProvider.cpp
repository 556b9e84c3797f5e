/*
 * Turns an e-mail address, and then the code sent to it, into a provider token by driving the
 * identity service client. A start first signs the client out, then tries a sign-in and moves on
 * to a sign-up when the service does not know the address; the accepted attempt is kept in
 * pending_. Verifying reads that attempt, activates the session it created and fetches the
 * session's token, so a start has to succeed first. Errors from the service go through one mapping
 * and reach the caller as ProviderUnavailable sentences.
 */
#include "core/services/auth/ClerkAuthProvider.hpp"

#include <array>
#include <string_view>

#include "core/services/auth/IdentityServiceClienting.hpp"
#include "core/support/text/IsolatedText.hpp"

namespace dovede {
namespace {

// The codes by which the service reports an address it does not know.
constexpr std::array<std::string_view, 3> unknownAddressCodes = {"form_identifier_not_found", "identifier_not_found",
                                                                 "resource_not_found"};

// Only an API error carries a code. Anything else, such as a failed transfer, yields false and so
// is reported to the user instead of leading to a sign-up.
bool isUnknownAddress(const IdentityServiceError& error) {
    const auto* api = std::get_if<IdentityServiceError::API>(&error.value);
    if (!api) return false;
    for (std::string_view code : unknownAddressCodes) {
        if (api->code == code) return true;
    }
    return false;
}

AuthError unavailable(std::string sentence) { return AuthError{AuthError::ProviderUnavailable{std::move(sentence)}}; }

}  // namespace

std::string ClerkAuthProvider::buildPublishableKey() {
#ifdef DOVEDE_CLERK_PUBLISHABLE_KEY
    return DOVEDE_CLERK_PUBLISHABLE_KEY;
#else
    // The empty key makes both the start and the verification refuse before they touch the client.
    return {};
#endif
}

ClerkAuthProvider::ClerkAuthProvider(std::shared_ptr<IdentityServiceClienting> client, std::string publishableKey)
    : client_(std::move(client)), publishableKey_(std::move(publishableKey)) {}

AuthError ClerkAuthProvider::map(const IdentityServiceError& error) {
    if (const auto* api = std::get_if<IdentityServiceError::API>(&error.value)) {
        // The service's own words, quoted as every sentence of the app quotes a server's.
        for (const auto* message : {&api->longMessage, &api->shortMessage}) {
            // The longer message is tried first. An absent one is skipped, and one that quotes to
            // nothing falls through to the next, so a missing long message beside a short "Wrong
            // code" gives the quoted short one.
            if (!*message) continue;
            if (std::string quoted = IsolatedText::quotedReason(**message); !quoted.empty()) return unavailable(quoted);
        }
        return unavailable("Sign-in failed.");
    }
    // Relies on the error being either API or Other; with a third alternative in the variant,
    // std::get would throw here.
    return unavailable(std::get<IdentityServiceError::Other>(error.value).description);
}

void ClerkAuthProvider::configureIfNeeded() {
    // The client is shared by the whole process: whoever comes first configures it.
    if (client_->isConfigured()) return;
    client_->configure(publishableKey_);
}

Task<std::expected<void, AuthError>> ClerkAuthProvider::startEmailCodeSignIn(std::string email) {
    // Checked ahead of configureIfNeeded, so the shared client is never configured with an empty
    // key from here.
    if (publishableKey_.empty()) {
        co_return std::unexpected(unavailable("Sign-in with an e-mailed code is not available in this build."));
    }
    configureIfNeeded();
    // The local copy keeps the client alive while the coroutine is suspended in the calls below.
    std::shared_ptr<IdentityServiceClienting> client = client_;
    // A stale session of the client must not answer for this address; a failure to sign it
    // out does not stop the start.
    (void)co_await client->signOut();

    IdentityServiceClienting::AttemptResult signIn = co_await client->startEmailCodeSignIn(email);
    if (signIn) {
        // Written only once the service has accepted the start; the error returns leave both
        // members as they were.
        pending_ = Pending{ResolvedFlow::signIn, std::move(*signIn)};
        lastResolvedFlow_ = ResolvedFlow::signIn;
        co_return std::expected<void, AuthError>{};
    }
    // Just the unknown-address codes lead on to a sign-up. Every other error ends the start here.
    if (!isUnknownAddress(signIn.error())) co_return std::unexpected(map(signIn.error()));

    // A sign-up takes two calls: one creates it, the next has the code e-mailed. The attempt from
    // the second answer is the one kept.
    IdentityServiceClienting::AttemptResult created = co_await client->createSignUp(email);
    if (!created) co_return std::unexpected(map(created.error()));
    // Tasks taking records are made before the co_await statement (see Task.hpp on GCC 12).
    Task<IdentityServiceClienting::AttemptResult> sending = client->sendSignUpEmailCode(std::move(*created));
    IdentityServiceClienting::AttemptResult sent = co_await std::move(sending);
    if (!sent) co_return std::unexpected(map(sent.error()));
    pending_ = Pending{ResolvedFlow::signUp, std::move(*sent)};
    lastResolvedFlow_ = ResolvedFlow::signUp;
    co_return std::expected<void, AuthError>{};
}

Task<std::expected<ProviderToken, AuthError>> ClerkAuthProvider::verifyEmailCode(std::string code) {
    if (publishableKey_.empty()) {
        co_return std::unexpected(unavailable("Sign-in with an e-mailed code is not available in this build."));
    }
    configureIfNeeded();
    // Empty before the first successful start and again after a successful verification, so a code
    // cannot be redeemed twice without a new start.
    if (!pending_) co_return std::unexpected(unavailable("Start the sign-in before entering a code."));
    std::shared_ptr<IdentityServiceClienting> client = client_;
    // Every failure leaves the attempt in place, so the same attempt can take another code.
    const Pending pending = *pending_;
    // Read from the copy, because pending_ may be replaced by another start while this coroutine
    // is suspended. It selects both the verifying call and the wording for an unfinished attempt.
    const bool signIn = pending.flow == ResolvedFlow::signIn;
    Task<IdentityServiceClienting::AttemptResult> verifying =
        signIn ? client->verifySignInCode(pending.attempt, code) : client->verifySignUpCode(pending.attempt, code);
    IdentityServiceClienting::AttemptResult verified = co_await std::move(verifying);
    if (!verified) co_return std::unexpected(map(verified.error()));
    // An accepted code is not yet a session: the service may still ask for more, and a complete
    // attempt must also name the session it created.
    if (!verified->isComplete()) {
        co_return std::unexpected(unavailable(signIn ? "Additional verification is required to finish signing in."
                                                     : "Additional information is required to finish creating your account."));
    }
    if (!verified->createdSessionID) co_return std::unexpected(unavailable("Clerk did not return a session."));
    const std::string sessionID = *verified->createdSessionID;
    std::expected<void, IdentityServiceError> activated = co_await client->setActiveSession(sessionID);
    if (!activated) co_return std::unexpected(map(activated.error()));
    // Two layers to unwrap: the expected holds a failed request, the optional inside it a request
    // that succeeded without yielding a token.
    std::expected<std::optional<std::string>, IdentityServiceError> token = co_await client->sessionToken(sessionID);
    if (!token) co_return std::unexpected(map(token.error()));
    if (!*token) co_return std::unexpected(unavailable("Clerk did not return a session token."));
    // Cleared last, once the token is in hand. lastResolvedFlow_ stays, so the caller can still
    // ask whether this was a sign-in or a sign-up.
    pending_.reset();
    co_return ProviderToken{AuthProviderKind::clerk, std::move(**token)};
}

// The client's error is dropped because the interface returns nothing that could carry it. The
// pending attempt is not touched.
Task<void> ClerkAuthProvider::signOut() {
    // The client is never configured only to be signed out.
    if (!client_->isConfigured()) co_return;
    std::shared_ptr<IdentityServiceClienting> client = client_;
    (void)co_await client->signOut();
}

}  // namespace dovede
