#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace dovede {

// The failures of the shared workspace cache file, each with one sentence for the user;
// "detail" is the platform's description of the underlying failure.
struct SharedWorkspaceCacheError {
    struct UnsupportedSchemaVersion {
        std::int64_t version = 0;
        friend bool operator==(const UnsupportedSchemaVersion&, const UnsupportedSchemaVersion&) = default;
    };
    struct CorruptFile {
        std::string detail;
        friend bool operator==(const CorruptFile&, const CorruptFile&) = default;
    };
    struct WriteFailed {
        std::string detail;
        friend bool operator==(const WriteFailed&, const WriteFailed&) = default;
    };

    using Value = std::variant<UnsupportedSchemaVersion, CorruptFile, WriteFailed>;
    Value value;

    static SharedWorkspaceCacheError unsupportedSchemaVersion(std::int64_t version) {
        return {UnsupportedSchemaVersion{version}};
    }
    static SharedWorkspaceCacheError corruptFile(std::string detail) { return {CorruptFile{std::move(detail)}}; }
    static SharedWorkspaceCacheError writeFailed(std::string detail) { return {WriteFailed{std::move(detail)}}; }

    std::string errorDescription() const {
        if (const auto* e = std::get_if<UnsupportedSchemaVersion>(&value)) {
            return "Shared workspace cache uses an unsupported schema version: " + std::to_string(e->version) + ".";
        }
        if (const auto* e = std::get_if<CorruptFile>(&value)) return "Shared workspace cache could not be read. " + e->detail;
        return "Shared workspace cache could not be saved. " + std::get<WriteFailed>(value).detail;
    }

    friend bool operator==(const SharedWorkspaceCacheError&, const SharedWorkspaceCacheError&) = default;
};

}  // namespace dovede
