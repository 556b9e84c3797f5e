#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace dovede::devserver {

// What an access token asserts.
struct AccessTokenClaims {
    std::string userID;
    std::string sessionID;
    std::int64_t expiresAt = 0;  // Unix seconds ("exp")
};

// HS256 JSON Web Tokens with the server's own key.
class AccessTokenSigner {
public:
    explicit AccessTokenSigner(std::string key) : key_(std::move(key)) {}

    // The key kept in "<folder>/signing-key": 32 random bytes made at the first start, readable
    // by the owner only. Fails with a sentence when the file cannot be made or read, or
    // when it is readable by others.
    static std::expected<AccessTokenSigner, std::string> fromDataFolder(const std::filesystem::path& folder);

    std::string sign(const AccessTokenClaims& claims, std::int64_t issuedAt) const;
    // The claims of a well-formed token with a valid signature that has not expired at
    // `now`; nothing otherwise.
    std::optional<AccessTokenClaims> verify(const std::string& token, std::int64_t now) const;

private:
    std::string mac(const std::string& signingInput) const;

    std::string key_;
};

}  // namespace dovede::devserver
