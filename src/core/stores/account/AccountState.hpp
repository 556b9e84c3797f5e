#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/models/auth/AuthSession.hpp"
#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/sync/SharedEditDraft.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The signed-in account's own state as the account store keeps it: the session it acts as,
// the listing that authorises deciding a workspace's deletion, who holds each task of a
// collective board and the shared edits staged for it. Its collaborators (the session
// provider, the server and sync clients) are not state and live beside it.
struct AccountState {
    // Set by a load, refreshed by a session lookup; none when signed out.
    std::optional<AuthSession> loadedSession;
    // Raised by each account load, so that answers to requests made for an earlier account
    // are dropped.
    std::uint64_t availabilityRequestRevision = 0;
    // The user whose workspace listing authorises deciding a workspace's deletion, and
    // whether a listing has been accepted since.
    std::optional<UUID> syncAuthorizationUserID;
    bool hasAcceptedWorkspaceListing = false;
    // Claim and release state of the tasks of a collective board, and the owners it gives
    // (observed as `sharedTaskOwners`).
    TaskResponsibilityState sharedTaskResponsibilityState;
    std::unordered_map<WorkItemID, UUID> sharedTaskOwners;
    // Observed as `sharedEdits`.
    std::unordered_map<WorkItemID, SharedEditDraft> sharedEdits;

    friend bool operator==(const AccountState&, const AccountState&) = default;
};

}  // namespace dovede
