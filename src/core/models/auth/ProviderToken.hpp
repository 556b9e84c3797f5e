#pragma once

#include <string>

#include "core/models/auth/AuthProviderKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// An identity service's session token on its way to the account server's exchange.
struct ProviderToken {
    AuthProviderKind provider = AuthProviderKind::clerk;
    std::string rawToken;

    // For logs and debugging: names the provider but never shows the token.
    std::string debugDescription() const;

    friend bool operator==(const ProviderToken&, const ProviderToken&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(provider, rawToken).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::ProviderToken);
