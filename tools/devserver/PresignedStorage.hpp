#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace dovede::devserver {

// The attachment store behind presigned URLs, served by the development server itself.
// A URL names an object key, a method and an expiry and carries an HMAC-SHA256 over
// them with a key made at start, so it is good for that one transfer until it expires
// and cannot be turned into another (no other key, method or later expiry). Objects are
// files under "<data>/blobs/", named by the SHA-256 of their key so no key becomes a
// path; an upload lands in a temporary file that is synced and then renamed, so a
// crash leaves either the whole object or none.
class PresignedStorage {
public:
    explicit PresignedStorage(std::filesystem::path folder);

    // The path and query of a URL for `method` ("PUT" or "GET") on `objectKey`, good until
    // `expiresAt` (Unix seconds): "/storage/<key>?expires=…&signature=…".
    std::string signedPath(const std::string& method, const std::string& objectKey, std::int64_t expiresAt) const;
    // Whether the signature matches the method, key and expiry and the expiry has not passed.
    bool verify(const std::string& method, const std::string& objectKey, const std::string& expires,
                const std::string& signature, std::int64_t now) const;

    std::filesystem::path objectPath(const std::string& objectKey) const;
    // A fresh temporary file for one upload of the object, so two uploads never share one.
    std::filesystem::path stagingPath(const std::string& objectKey) const;
    // Syncs the staged file and renames it over the object; false when that fails.
    bool commit(const std::string& objectKey, const std::filesystem::path& staged) const;
    std::optional<std::int64_t> size(const std::string& objectKey) const;
    void remove(const std::string& objectKey) const;

private:
    std::string mac(const std::string& method, const std::string& objectKey, const std::string& expires) const;

    std::filesystem::path folder_;
    std::string key_;
};

}  // namespace dovede::devserver
