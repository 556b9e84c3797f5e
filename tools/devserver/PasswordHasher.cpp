/*
 * Turns a password into a storable string and checks a password against one. Both directions go
 * through derive: hash feeds it a fresh random salt, and verify feeds it the salt and iteration
 * count read back from the stored string. A malformed stored string makes verify return false,
 * while an OpenSSL failure throws.
 */
#include "devserver/PasswordHasher.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

#include "core/support/identity/Base64.hpp"

namespace dovede::devserver::PasswordHasher {
namespace {

constexpr int saltLength = 16;
constexpr int hashLength = 32;

// The output is sized beforehand because OpenSSL writes hashLength bytes straight into it. Lengths
// are passed explicitly, so a salt may contain zero bytes.
std::string derive(std::string_view password, std::string_view salt, int iterations) {
    std::string out(hashLength, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), hashLength, reinterpret_cast<unsigned char*>(out.data())) != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
    return out;
}

// Empty fields are kept, so "a$$b" gives three parts and an empty text gives one. The views point
// into text, which must outlive them.
std::vector<std::string_view> fields(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find('$', start);
        out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

}  // namespace

std::string hash(std::string_view password, int iterations) {
    std::string salt(saltLength, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), saltLength) != 1) {
        throw std::runtime_error("no random bytes for a salt");
    }
    return "pbkdf2_sha256$" + std::to_string(iterations) + "$" + base64::encode(salt) + "$" +
           base64::encode(derive(password, salt, iterations));
}

bool verify(std::string_view password, std::string_view stored) {
    const auto parts = fields(stored);
    if (parts.size() != 4 || parts[0] != "pbkdf2_sha256") return false;
    int iterations = 0;
    try {
        // std::stoi throws on text without a leading number and on overflow; both count as a
        // malformed value.
        iterations = std::stoi(std::string(parts[1]));
    } catch (...) {
        return false;
    }
    const auto salt = base64::decode(parts[2]);
    const auto expected = base64::decode(parts[3]);
    // The size check must come before the comparison, which reads hashLength bytes from expected
    // whatever its real length.
    if (iterations <= 0 || !salt || !expected || expected->size() != hashLength) return false;
    const std::string actual = derive(password, *salt, iterations);
    return CRYPTO_memcmp(actual.data(), expected->data(), hashLength) == 0;
}

}  // namespace dovede::devserver::PasswordHasher
