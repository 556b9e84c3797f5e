#include "core/importing/PendingWorkspaceImportV1.hpp"

#include "core/importing/plan/BoundedWorkspaceImportRequest.hpp"

namespace dovede {

PendingWorkspaceImportV1 PendingWorkspaceImportV1::made(std::int64_t destinationIndex, ImportAttemptID attemptID,
                                                        const BoundedWorkspaceImportRequest& request,
                                                        PendingWorkspaceImportRequestStatus requestStatus,
                                                        Instant recordedAt) {
    PendingWorkspaceImportV1 receipt;
    receipt.destinationIndex = destinationIndex;
    receipt.attemptID = attemptID;
    receipt.clientImportID = request.clientImportID();
    receipt.normalizedContentDigest = request.normalizedContentDigest();
    receipt.sourceFingerprint = request.intent().source.sourceFingerprint;
    receipt.destinationName = request.intent().destination.projectName;
    receipt.requestStatus = requestStatus;
    receipt.recordedAt = recordedAt;
    return receipt;
}

}  // namespace dovede
