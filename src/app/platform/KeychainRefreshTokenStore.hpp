#pragma once

#include "core/stores/AuthRefreshTokenStoring.hpp"

namespace dovede {

// The refresh token in the desktop's key store (Secret Service on Linux) through
// QtKeychain: service "Dovede", account "refresh_token", the token's UTF-8 bytes. Without a
// key store every call fails with a sentence and the session is simply not remembered;
// there is no plain-file fallback. Each call waits for the key store on the calling thread.
class KeychainRefreshTokenStore final : public AuthRefreshTokenStoring {
public:
    static constexpr const char* service = "Dovede";
    static constexpr const char* account = "refresh_token";

    std::expected<std::optional<std::string>, AuthError> loadRefreshToken() override;
    std::expected<void, AuthError> saveRefreshToken(std::string token) override;
    std::expected<void, AuthError> deleteRefreshToken() override;
};

}  // namespace dovede
