#pragma once

#include <unordered_map>

#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/sync/SharedEditDraft.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// What the shared board's store keeps: who holds each task of a collective board and the
// shared edits staged for it. The session, the listing and the clients are the signed-in
// account's (SignedInAccount) and live beside it.
struct SharedBoardState {
    // Claim and release state of the tasks of a collective board, and the owners it gives
    // (observed as `sharedTaskOwners`).
    TaskResponsibilityState sharedTaskResponsibilityState;
    std::unordered_map<WorkItemID, UUID> sharedTaskOwners;
    // Observed as `sharedEdits`.
    std::unordered_map<WorkItemID, SharedEditDraft> sharedEdits;

    friend bool operator==(const SharedBoardState&, const SharedBoardState&) = default;
};

}  // namespace dovede
