#pragma once

#include <memory>

#include "app/platform/KeychainBackend.hpp"
#include "core/stores/account/AuthRefreshTokenStoring.hpp"

namespace dovede {

// The refresh token in the desktop's key store: service "Dovede", account "refresh_token",
// the token's UTF-8 bytes. A key store that is missing, locked, or refuses (the person
// cancels its prompt, it denies this application, it fails the write) is unavailable: the
// call fails as `keyStoreUnavailable`, the session is simply not remembered, and after a
// refused write the store is left alone for the rest of the run, so its prompt does not
// come back at every token rotation. There is no plain-file fallback.
class KeychainRefreshTokenStore final : public AuthRefreshTokenStoring {
public:
    static constexpr const char* service = "Dovede";
    static constexpr const char* account = "refresh_token";

    // Over the desktop's key store.
    KeychainRefreshTokenStore();
    explicit KeychainRefreshTokenStore(std::shared_ptr<KeychainBackend> backend);

    std::expected<std::optional<std::string>, AuthError> loadRefreshToken() override;
    std::expected<void, AuthError> saveRefreshToken(std::string token) override;
    std::expected<void, AuthError> deleteRefreshToken() override;

private:
    std::shared_ptr<KeychainBackend> backend_;
    bool refused_ = false;
};

}  // namespace dovede
