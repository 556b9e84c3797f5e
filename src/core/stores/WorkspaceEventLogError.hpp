#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace dovede {

// Why a project's event log could not be read or written. Each case gives one sentence
// for the user (`errorDescription`); the details are the underlying failure's own text.
struct WorkspaceEventLogError {
    // The file's "schemaVersion" is not one this build reads.
    struct UnsupportedSchemaVersion {
        std::int64_t version = 0;
        friend bool operator==(const UnsupportedSchemaVersion&, const UnsupportedSchemaVersion&) = default;
    };
    // The file could not be read; it was not touched.
    struct CorruptFile {
        std::string detail;
        friend bool operator==(const CorruptFile&, const CorruptFile&) = default;
    };
    // The new history could not be written; the file keeps its previous content.
    struct WriteFailed {
        std::string detail;
        friend bool operator==(const WriteFailed&, const WriteFailed&) = default;
    };

    using Value = std::variant<UnsupportedSchemaVersion, CorruptFile, WriteFailed>;
    Value value;

    static WorkspaceEventLogError unsupportedSchemaVersion(std::int64_t version) {
        return {UnsupportedSchemaVersion{version}};
    }
    static WorkspaceEventLogError corruptFile(std::string detail) { return {CorruptFile{std::move(detail)}}; }
    static WorkspaceEventLogError writeFailed(std::string detail) { return {WriteFailed{std::move(detail)}}; }

    std::string errorDescription() const;

    friend bool operator==(const WorkspaceEventLogError&, const WorkspaceEventLogError&) = default;
};

}  // namespace dovede
