#pragma once

#include <variant>

#include "core/importing/PendingWorkspaceImportV1.hpp"
#include "core/importing/session/ImportedWorkspaceResult.hpp"

namespace dovede {

// Why a pending import cannot be recovered without the user.
struct ImportRecoveryRequirement {
    // The receipt could not be checked for want of a signed-in session.
    struct SignIn {
        PendingWorkspaceImportV1 receipt;
        friend bool operator==(const SignIn&, const SignIn&) = default;
    };
    // The request behind the receipt is gone; only the same source file can rebuild it.
    struct ReselectSource {
        PendingWorkspaceImportV1 receipt;
        friend bool operator==(const ReselectSource&, const ReselectSource&) = default;
    };
    // The server already holds an import of this content.
    struct ExistingImport {
        ImportedWorkspaceResult result;
        friend bool operator==(const ExistingImport&, const ExistingImport&) = default;
    };
    // Written under another contract version, as a newer application writes it.
    struct UnsupportedReceiptVersion {
        friend bool operator==(const UnsupportedReceiptVersion&, const UnsupportedReceiptVersion&) = default;
    };
    // The receipt file could not be read.
    struct CorruptReceipt {
        friend bool operator==(const CorruptReceipt&, const CorruptReceipt&) = default;
    };

    std::variant<SignIn, ReselectSource, ExistingImport, UnsupportedReceiptVersion, CorruptReceipt> value;

    static ImportRecoveryRequirement signIn(PendingWorkspaceImportV1 receipt) { return {SignIn{std::move(receipt)}}; }
    static ImportRecoveryRequirement reselectSource(PendingWorkspaceImportV1 receipt) {
        return {ReselectSource{std::move(receipt)}};
    }
    static ImportRecoveryRequirement existingImport(ImportedWorkspaceResult result) {
        return {ExistingImport{std::move(result)}};
    }
    static ImportRecoveryRequirement unsupportedReceiptVersion() { return {UnsupportedReceiptVersion{}}; }
    static ImportRecoveryRequirement corruptReceipt() { return {CorruptReceipt{}}; }

    friend bool operator==(const ImportRecoveryRequirement&, const ImportRecoveryRequirement&) = default;
};

}  // namespace dovede
