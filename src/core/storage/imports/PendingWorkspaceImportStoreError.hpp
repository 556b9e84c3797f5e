/*
 * Describes a store failure as a variant with one alternative for each kind, built through the
 * static functions and turned into a sentence by errorDescription. Only the unsupported version
 * carries data, so callers can branch on the alternative and compare errors by value.
 */
#pragma once

#include <string>
#include <variant>

namespace dovede {

// The failures of the pending import receipt store, each with one sentence for the user.
struct PendingWorkspaceImportStoreError {
    // The contract version found; not shown.
    struct UnsupportedContractVersion {
        std::string version;
        friend bool operator==(const UnsupportedContractVersion&, const UnsupportedContractVersion&) = default;
    };
    struct CorruptFile {
        friend bool operator==(const CorruptFile&, const CorruptFile&) = default;
    };
    struct WriteFailed {
        friend bool operator==(const WriteFailed&, const WriteFailed&) = default;
    };
    struct RemoveFailed {
        friend bool operator==(const RemoveFailed&, const RemoveFailed&) = default;
    };

    using Value = std::variant<UnsupportedContractVersion, CorruptFile, WriteFailed, RemoveFailed>;
    // The order of the alternatives matters: errorDescription goes by their index.
    Value value;

    static PendingWorkspaceImportStoreError unsupportedContractVersion(std::string version) {
        return {UnsupportedContractVersion{std::move(version)}};
    }
    static PendingWorkspaceImportStoreError corruptFile() { return {CorruptFile{}}; }
    static PendingWorkspaceImportStoreError writeFailed() { return {WriteFailed{}}; }
    static PendingWorkspaceImportStoreError removeFailed() { return {RemoveFailed{}}; }

    std::string errorDescription() const {
        // Index 0 is the unsupported version, 1 the corrupt file, 2 the failed write, and the
        // default takes 3, the failed removal. An alternative added at the end would also get the
        // removal sentence until it has its own case.
        switch (value.index()) {
            case 0: return "A pending import was created by a newer Dovede version.";
            case 1: return "Pending import recovery data could not be read.";
            case 2: return "Pending import recovery data could not be saved.";
            default: return "Completed import recovery data could not be removed.";
        }
    }

    friend bool operator==(const PendingWorkspaceImportStoreError&, const PendingWorkspaceImportStoreError&) = default;
};

}  // namespace dovede
