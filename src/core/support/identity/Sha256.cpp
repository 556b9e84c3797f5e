/*
 * Computes SHA-256 through OpenSSL's one-shot EVP call and writes bytes as hexadecimal text. The
 * hex digest chains the two steps, so 32 digest bytes become 64 characters, and a failed digest
 * leaves by exception before any text is built.
 */
#include "core/support/identity/Sha256.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace dovede::sha256 {

Digest digest(std::string_view bytes) {
    Digest out{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != out.size()) {
        // Only reachable when libcrypto itself is broken; nothing sensible can continue.
        throw std::runtime_error("SHA-256 is unavailable");
    }
    return out;
}

std::string lowercaseHex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // The high half comes first: 0x3A gives "3", then "a".
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0F]);
    }
    return out;
}

std::string hexDigest(std::string_view bytes) {
    const Digest d = digest(bytes);
    return lowercaseHex(d.data(), d.size());
}

}  // namespace dovede::sha256
