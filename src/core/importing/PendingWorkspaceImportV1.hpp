#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "core/importing/ImportAttemptID.hpp"
#include "core/importing/ImportLimits.hpp"
#include "core/importing/PendingWorkspaceImportRequestStatus.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

class BoundedWorkspaceImportRequest;

// The recovery receipt of one destination's import while its outcome is open: enough to
// reconcile with the server instead of sending the import twice. It holds digests of the
// source, never its content.
struct PendingWorkspaceImportV1 {
    static constexpr std::string_view contractVersionText = "dovede.pending-workspace-import.v1";
    // The most Unicode scalars a destination name may have.
    static constexpr std::size_t maximumProjectNameScalars = ImportLimits::maximumProjectNameScalars;

    std::string contractVersion{contractVersionText};
    std::int64_t destinationIndex = 0;
    ImportAttemptID attemptID;
    UUID clientImportID;
    std::string normalizedContentDigest;
    std::string sourceFingerprint;
    std::string destinationName;
    PendingWorkspaceImportRequestStatus requestStatus = PendingWorkspaceImportRequestStatus::submitting;
    Instant recordedAt;

    static constexpr auto members = std::tuple{
        &PendingWorkspaceImportV1::contractVersion, &PendingWorkspaceImportV1::destinationIndex,
        &PendingWorkspaceImportV1::attemptID, &PendingWorkspaceImportV1::clientImportID,
        &PendingWorkspaceImportV1::normalizedContentDigest, &PendingWorkspaceImportV1::sourceFingerprint,
        &PendingWorkspaceImportV1::destinationName, &PendingWorkspaceImportV1::requestStatus,
        &PendingWorkspaceImportV1::recordedAt};

    // The receipt of a request about to be sent or being reconciled: its ids and digest,
    // its intent's fingerprint and project name, nothing of its tasks. Checks nothing.
    static PendingWorkspaceImportV1 made(std::int64_t destinationIndex, ImportAttemptID attemptID,
                                         const BoundedWorkspaceImportRequest& request,
                                         PendingWorkspaceImportRequestStatus requestStatus, Instant recordedAt);

    // A copy whose request is being looked up; everything else unchanged.
    PendingWorkspaceImportV1 checkingResult() const {
        auto copy = *this;
        copy.requestStatus = PendingWorkspaceImportRequestStatus::checkingResult;
        return copy;
    }

    // Exactly 64 characters, each "0"-"9" or "a"-"f".
    static bool isPendingImportSHA256(std::string_view text);

    friend bool operator==(const PendingWorkspaceImportV1&, const PendingWorkspaceImportV1&) = default;
};

}  // namespace dovede
