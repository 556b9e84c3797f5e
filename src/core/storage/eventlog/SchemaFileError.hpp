#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace dovede {

// Why a versioned JSON file of the data folder could not be read or written: its
// "schemaVersion" is one this build does not read, it could not be read (and was not
// touched), or the new content could not be written (and it keeps the previous one). Each
// case gives one sentence for the user; `Wording` names the file in them, and the details
// are the underlying failure's own text.
template <typename Wording>
struct SchemaFileError {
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

    static SchemaFileError unsupportedSchemaVersion(std::int64_t version) { return {UnsupportedSchemaVersion{version}}; }
    static SchemaFileError corruptFile(std::string detail) { return {CorruptFile{std::move(detail)}}; }
    static SchemaFileError writeFailed(std::string detail) { return {WriteFailed{std::move(detail)}}; }

    std::string errorDescription() const {
        if (const auto* error = std::get_if<UnsupportedSchemaVersion>(&value)) {
            return std::string(Wording::unsupportedSchemaVersion) + std::to_string(error->version) + ".";
        }
        if (const auto* error = std::get_if<CorruptFile>(&value)) return std::string(Wording::corruptFile) + error->detail;
        return std::string(Wording::writeFailed) + std::get<WriteFailed>(value).detail;
    }

    friend bool operator==(const SchemaFileError&, const SchemaFileError&) = default;
};

}  // namespace dovede
