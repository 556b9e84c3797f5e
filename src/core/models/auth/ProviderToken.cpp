/*
 * Describes a provider token for logs, with fixed text in the token's place.
 */
#include "core/models/auth/ProviderToken.hpp"

namespace dovede {

std::string ProviderToken::debugDescription() const {
    return "ProviderToken(provider: " + std::string(rawValue(provider)) + ", rawToken: <redacted>)";
}

}  // namespace dovede
