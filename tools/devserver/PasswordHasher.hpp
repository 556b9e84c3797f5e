#pragma once

#include <string>
#include <string_view>

namespace dovede::devserver {

// Passwords at rest: PBKDF2-HMAC-SHA256 with a random 16-byte salt, stored as
// "pbkdf2_sha256$<iterations>$<salt>$<hash>" (base64), so the cost can change later
// without breaking stored accounts.
namespace PasswordHasher {

std::string hash(std::string_view password, int iterations);
// Constant-time comparison; false for a malformed stored value.
bool verify(std::string_view password, std::string_view stored);

}  // namespace PasswordHasher

}  // namespace dovede::devserver
