/*
 * Signs short claims into compact tokens and checks them again with the same secret key, so no
 * token has to be stored to be recognised. The key comes from a file in the data folder, which is
 * made on demand and then read back through the same checks as an old one. Signing and verifying
 * meet in one keyed hash over the first two parts of the token, taken as encoded text. Verifying
 * compares that hash before it decodes or parses anything. Times are passed in by the caller, and
 * the signer keeps nothing but the key.
 */
#include "devserver/AccessTokenSigner.hpp"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "core/support/identity/Base64.hpp"

namespace dovede::devserver {
namespace {

// In bytes: 256 bits, as long as the SHA-256 output the key is used with.
constexpr std::size_t keyLength = 32;

std::string errnoText() { return std::strerror(errno); }

// Checks the opened descriptor and not the path, so the file that passes is the very one read.
// O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
std::expected<std::string, std::string> readKey(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::unexpected("The signing key could not be opened: " + errnoText() + ".");
    struct stat info {};
    // No permission bit for group or others may be set: 0600 & 077 is 0 and passes, 0640 & 077 is
    // 040 and is refused.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 077) != 0) {
        ::close(fd);
        return std::unexpected(std::string("The signing key must be a file readable by its owner only."));
    }
    std::string key(keyLength, '\0');
    const ssize_t got = ::read(fd, key.data(), keyLength);
    ::close(fd);
    if (got != static_cast<ssize_t>(keyLength)) return std::unexpected(std::string("The signing key is damaged."));
    return key;
}

std::expected<void, std::string> createKey(const std::filesystem::path& path) {
    std::string key(keyLength, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), keyLength) != 1) {
        return std::unexpected(std::string("No random bytes for the signing key."));
    }
    // Written under a temporary name and linked into place, so a crash never leaves a short key.
    const std::filesystem::path temporary = path.string() + ".new";
    ::unlink(temporary.c_str());
    // O_EXCL needs the name to be free, hence the unlink just before, which clears what an
    // interrupted start left behind.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return std::unexpected("The signing key could not be created: " + errnoText() + ".");
    // The bytes are synced before the link gives them their final name, so that name cannot reach
    // the disk ahead of its content.
    const bool written = ::write(fd, key.data(), keyLength) == static_cast<ssize_t>(keyLength) && ::fsync(fd) == 0;
    ::close(fd);
    // Unlike a rename, link fails with EEXIST when the name is taken, so a key already in use is
    // not replaced.
    if (!written || ::link(temporary.c_str(), path.c_str()) != 0) {
        // Kept now because the unlink that follows may change errno.
        const int saved = errno;
        ::unlink(temporary.c_str());
        if (saved == EEXIST) return {};  // another start made it first
        return std::unexpected("The signing key could not be written: " + std::string(std::strerror(saved)) + ".");
    }
    ::unlink(temporary.c_str());
    // Syncing the folder makes the new name itself last through a crash. This is a best effort: a
    // failure here does not fail the start.
    const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

}  // namespace

std::expected<AccessTokenSigner, std::string> AccessTokenSigner::fromDataFolder(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / "signing-key";
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        if (auto created = createKey(path); !created) return std::unexpected(created.error());
    }
    // Read back even when just created: if another start won the race, its key is the one in the
    // file, and both processes must sign with the same one.
    auto key = readKey(path);
    if (!key) return std::unexpected(key.error());
    return AccessTokenSigner(std::move(*key));
}

// Returns the 32 raw bytes, not text. They may contain zero bytes, so the string is built with an
// explicit length.
std::string AccessTokenSigner::mac(const std::string& signingInput) const {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
         reinterpret_cast<const unsigned char*>(signingInput.data()), signingInput.size(), digest, &length);
    return std::string(reinterpret_cast<const char*>(digest), length);
}

// The hash covers the encoded text, so the order in which the JSON keys are written does not
// matter to verify. "iat" is written for information; verify does not read it.
std::string AccessTokenSigner::sign(const AccessTokenClaims& claims, std::int64_t issuedAt) const {
    static const std::string header = base64::encodeURL(R"({"alg":"HS256","typ":"JWT"})");
    const nlohmann::json payload = {
        {"sub", claims.userID}, {"sid", claims.sessionID}, {"iat", issuedAt}, {"exp", claims.expiresAt}};
    const std::string signingInput = header + "." + base64::encodeURL(payload.dump());
    return signingInput + "." + base64::encodeURL(mac(signingInput));
}

// Exactly two dots are required. For "a.b.c" they lie at 1 and 3, so the signed text is "a.b" and
// the signature "c"; "a.b" and "a.b.c.d" are refused.
std::optional<AccessTokenClaims> AccessTokenSigner::verify(const std::string& token, std::int64_t now) const {
    const auto firstDot = token.find('.');
    const auto secondDot = firstDot == std::string::npos ? std::string::npos : token.find('.', firstDot + 1);
    if (secondDot == std::string::npos || token.find('.', secondDot + 1) != std::string::npos) return std::nullopt;
    const std::string signingInput = token.substr(0, secondDot);
    // The signature's text is compared, not its decoded bytes: the last character of an
    // unpadded encoding carries spare bits, so several texts decode to the same bytes, and
    // a token must have exactly one valid spelling.
    const std::string_view signature = std::string_view(token).substr(secondDot + 1);
    const std::string expected = base64::encodeURL(mac(signingInput));
    // The lengths must match first, since CRYPTO_memcmp reads expected.size() bytes from both
    // sides. Its running time does not depend on where the texts differ.
    if (signature.size() != expected.size() ||
        CRYPTO_memcmp(signature.data(), expected.data(), expected.size()) != 0) {
        return std::nullopt;
    }
    const auto header = base64::decodeURL(std::string_view(token).substr(0, firstDot));
    const auto payload = base64::decodeURL(std::string_view(token).substr(firstDot + 1, secondDot - firstDot - 1));
    if (!header || !payload) return std::nullopt;
    const auto headerJSON = nlohmann::json::parse(*header, nullptr, false);
    const auto claims = nlohmann::json::parse(*payload, nullptr, false);
    if (!headerJSON.is_object() || headerJSON.value("alg", "") != "HS256" || !claims.is_object()) return std::nullopt;
    const auto sub = claims.find("sub");
    const auto sid = claims.find("sid");
    const auto exp = claims.find("exp");
    if (sub == claims.end() || !sub->is_string() || sid == claims.end() || !sid->is_string() || exp == claims.end() ||
        !exp->is_number_integer()) {
        return std::nullopt;
    }
    AccessTokenClaims out{sub->get<std::string>(), sid->get<std::string>(), exp->get<std::int64_t>()};
    // The expiry second itself is already too late: with "exp" 1000 the token holds at 999 and is
    // refused at 1000.
    if (out.expiresAt <= now) return std::nullopt;
    return out;
}

}  // namespace dovede::devserver
