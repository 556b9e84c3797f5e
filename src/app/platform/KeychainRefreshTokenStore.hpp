#pragma once

#include "core/stores/AuthRefreshTokenStoring.hpp"

namespace dovede {

// The refresh token in the desktop's key store (Secret Service on Linux) through
// QtKeychain: service "Dovede", account "refresh_token", the token's UTF-8 bytes. Without a
// usable key store (none, locked or refusing) every call fails as `keyStoreUnavailable` and
// the session is simply not remembered; there is no plain-file fallback. A store that
// answers reads but fails a write reports the write's sentence. Each call waits for the key
// store on the calling thread.
class KeychainRefreshTokenStore final : public AuthRefreshTokenStoring {
public:
    static constexpr const char* service = "Dovede";
    static constexpr const char* account = "refresh_token";

    std::expected<std::optional<std::string>, AuthError> loadRefreshToken() override;
    std::expected<void, AuthError> saveRefreshToken(std::string token) override;
    std::expected<void, AuthError> deleteRefreshToken() override;
};

}  // namespace dovede
