#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/importing/PendingWorkspaceImportV1.hpp"
#include "core/importing/plan/BoundedWorkspaceImportRequest.hpp"

namespace dovede {

// A receipt paired, in memory, with the request it was made from (absent after a relaunch,
// when only the receipt is known) and the number of reconciliation look-ups begun.
struct PendingWorkspaceImport {
    PendingWorkspaceImportV1 receipt;
    std::optional<BoundedWorkspaceImportRequest> request;
    // At least 0; 0 while the request is being submitted.
    std::int64_t reconciliationAttempt = 0;

    PendingWorkspaceImport(PendingWorkspaceImportV1 receipt, std::optional<BoundedWorkspaceImportRequest> request,
                           std::int64_t reconciliationAttempt)
        : receipt(std::move(receipt)), request(std::move(request)),
          reconciliationAttempt(std::max<std::int64_t>(reconciliationAttempt, 0)) {}

    // A submission about to be sent: the receipt made from the request, status submitting.
    // (The receipt is declared first, so it is made before the request is moved in.)
    PendingWorkspaceImport(std::int64_t destinationIndex, ImportAttemptID attemptID, BoundedWorkspaceImportRequest request,
                           Instant recordedAt, std::int64_t reconciliationAttempt)
        : receipt(PendingWorkspaceImportV1::made(destinationIndex, attemptID, request,
                                                 PendingWorkspaceImportRequestStatus::submitting, recordedAt)),
          request(std::move(request)), reconciliationAttempt(std::max<std::int64_t>(reconciliationAttempt, 0)) {}

    std::int64_t destinationIndex() const { return receipt.destinationIndex; }
    const ImportAttemptID& attemptID() const { return receipt.attemptID; }

    // The next look-up: the receipt checking its result, one attempt more.
    PendingWorkspaceImport nextReconciliationAttempt() const {
        return PendingWorkspaceImport(receipt.checkingResult(), request, reconciliationAttempt + 1);
    }

    friend bool operator==(const PendingWorkspaceImport&, const PendingWorkspaceImport&) = default;
};

}  // namespace dovede
