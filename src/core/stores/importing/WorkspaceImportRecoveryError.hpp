/*
 * Names the reasons why a pending import cannot be resumed and gives each one its sentence.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace dovede {

// Why a pending import could not be resumed from the files chosen again.
enum class WorkspaceImportRecoveryError : std::uint8_t {
    noPendingRecovery,
    sourceFingerprintMismatch,
    // Differs from the fingerprint case: here the import rebuilt from the file does not match, not
    // the chosen file itself.
    normalizedDigestMismatch,
};

constexpr std::string_view sentence(WorkspaceImportRecoveryError error) {
    switch (error) {
        case WorkspaceImportRecoveryError::noPendingRecovery: return "There is no pending workspace import to recover.";
        case WorkspaceImportRecoveryError::sourceFingerprintMismatch:
            return "The selected CSV is not the file used for this pending import.";
        case WorkspaceImportRecoveryError::normalizedDigestMismatch:
            return "The rebuilt import no longer matches the pending import.";
    }
    // Reached only by a value outside the three enumerators.
    return "";
}

}  // namespace dovede
