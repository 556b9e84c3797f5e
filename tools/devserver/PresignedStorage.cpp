/*
 * Signs and checks the URLs for object transfers and keeps the objects as files in one folder.
 * signedPath and verify both go through mac, so a URL verifies only while both feed it the same
 * text. For an upload, the caller writes to the path from stagingPath and hands it to commit,
 * which moves it to objectPath, where size then finds it.
 */
#include "devserver/PresignedStorage.hpp"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <stdexcept>

#include "core/support/identity/Sha256.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede::devserver {
namespace {

bool syncPath(const std::filesystem::path& path, int flags) {
    const int descriptor = ::open(path.c_str(), flags);
    if (descriptor < 0) return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

}  // namespace

PresignedStorage::PresignedStorage(std::filesystem::path folder) : folder_(std::move(folder)), key_(32, '\0') {
    std::filesystem::create_directories(folder_);
    // Uploads cut off by a crash left their staging files; no upload is running yet.
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        // Object files have bare hex digests as names, with no extension, so this sweep passes
        // them by.
        if (entry.path().extension() == ".staging") std::filesystem::remove(entry.path());
    }
    // Each construction draws a new key, so URLs signed before a restart stop verifying.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key_.data()), static_cast<int>(key_.size())) != 1) {
        throw std::runtime_error("no random bytes for the storage key");
    }
}

std::string PresignedStorage::mac(const std::string& method, const std::string& objectKey,
                                  const std::string& expires) const {
    // The newlines keep the fields apart: without them, key "a1" with expiry "23" and key "a" with
    // expiry "123" would sign the same text.
    const std::string input = method + "\n" + objectKey + "\n" + expires;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()), reinterpret_cast<const unsigned char*>(input.data()),
         input.size(), digest, &length);
    return sha256::lowercaseHex(digest, length);
}

std::string PresignedStorage::signedPath(const std::string& method, const std::string& objectKey,
                                         std::int64_t expiresAt) const {
    const std::string expires = std::to_string(expiresAt);
    return "/storage/" + objectKey + "?expires=" + expires + "&signature=" + mac(method, objectKey, expires);
}

bool PresignedStorage::verify(const std::string& method, const std::string& objectKey, const std::string& expires,
                              const std::string& signature, std::int64_t now) const {
    // Eighteen digits always fit in 64 bits, so stoll below cannot throw.
    if (expires.empty() || expires.size() > 18 || expires.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const std::string expected = mac(method, objectKey, expires);
    // Sizes are compared first because CRYPTO_memcmp reads expected.size() bytes from both sides.
    if (signature.size() != expected.size() ||
        CRYPTO_memcmp(signature.data(), expected.data(), expected.size()) != 0) {
        return false;
    }
    // An expiry of 100 passes at 99 and fails at 100.
    return std::stoll(expires) > now;
}

std::filesystem::path PresignedStorage::objectPath(const std::string& objectKey) const {
    return folder_ / sha256::hexDigest(objectKey);
}

std::filesystem::path PresignedStorage::stagingPath(const std::string& objectKey) const {
    return folder_ / (sha256::hexDigest(objectKey) + "." + UUID::random().lowercaseString() + ".staging");
}

bool PresignedStorage::commit(const std::string& objectKey, const std::filesystem::path& staged) const {
    // Synced before the rename, or a crash could leave the object's name on incomplete data.
    if (!syncPath(staged, O_RDONLY)) return false;
    std::error_code error;
    std::filesystem::rename(staged, objectPath(objectKey), error);
    // Syncing the folder makes the rename itself durable; if only this fails, the result is false
    // although the object is already in place.
    return !error && syncPath(folder_, O_RDONLY | O_DIRECTORY);
}

std::optional<std::int64_t> PresignedStorage::size(const std::string& objectKey) const {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(objectPath(objectKey), error);
    // Any failure gives nullopt, not just a missing object.
    if (error) return std::nullopt;
    return static_cast<std::int64_t>(bytes);
}

void PresignedStorage::remove(const std::string& objectKey) const {
    std::error_code error;
    std::filesystem::remove(objectPath(objectKey), error);
}

}  // namespace dovede::devserver
