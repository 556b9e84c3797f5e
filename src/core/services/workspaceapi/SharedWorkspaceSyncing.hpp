#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "core/models/sync/DecisionBasis.hpp"
#include "core/models/sync/SharedEventsApplyFailure.hpp"
#include "core/models/sync/SharedRefreshOutcome.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/sync/SharedWriteResult.hpp"
#include "core/models/sync/SharedWriteKind.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/support/concurrency/Closure.hpp"
#include "core/support/concurrency/Task.hpp"

namespace dovede {

// What the workspace store asks of the shared workspace sync client: the ordered write
// queue of the active shared project, the refresh of everything shared, and painting or
// rebuilding the active shared board. Every call runs on the main thread.
class SharedWorkspaceSyncing {
public:
    virtual ~SharedWorkspaceSyncing() = default;

    // Queues one ordered write of the command to the active shared project and answers,
    // once it is settled, whether it landed. The write is queued before the first
    // suspension, so writes submitted one after another keep their order.
    virtual Task<bool> submitSharedCommand(WorkspaceCommand command, SharedWriteKind kind) = 0;
    // The same write, answering how it ended. A client that only knows whether the write
    // landed answers a miss without a sentence, and the store words it. `pressed`: what a
    // decision was made on, as the board showed it when its maker pressed (kept with it
    // while it waits); none, and a gesture's is read as the board shows it now.
    virtual Task<SharedWriteResult> submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind,
                                                      std::optional<DecisionBasis> pressed = std::nullopt) {
        (void)pressed;
        const bool landed = co_await submitSharedCommand(std::move(command), kind);
        co_return landed ? SharedWriteResult::landed() : SharedWriteResult::notLanded("");
    }
    // Takes (claims) or releases a task of the active collective board. A take or release
    // that the board or the task does not allow here is refused at once, its sentence in
    // the store's last error, and nothing is sent; only then is a command identifier made,
    // unless one is given. What passes is queued as a gesture write.
    virtual Task<SharedWriteResult> claimWorkItemWrite(WorkItemID itemID, std::optional<WorkspaceCommandID> commandID) = 0;
    virtual Task<SharedWriteResult> releaseWorkItemWrite(WorkItemID itemID,
                                                         std::optional<WorkspaceCommandID> commandID) = 0;
    // Shared writes queued and not yet ended, gestures still waiting for an edit included:
    // the shared edits count them as unsent work. A client without a queue has none.
    virtual int sharedWritesOutstanding() const { return 0; }
    // Returns once none of those writes remains, also those queued while it waits.
    virtual Task<void> drainSharedWrites() { co_return; }
    // Takes in server events above the bound project's cursor: caches them, reduces them
    // into the open board and raises the cursor to at least `latestSequence`. When the
    // board took the batch in, `takenIn` (if any) runs inside the apply's one transaction,
    // so that what it records is told in the same notification as the board; it does not
    // run when nothing was above the cursor or the apply failed.
    virtual Task<std::expected<void, SharedEventsApplyFailure>> applySharedEvents(
        std::vector<SharedWorkspaceEventEnvelope> envelopes, std::int64_t latestSequence,
        SharedWorkspaceProjectBinding binding, Closure takenIn) = 0;
    // Refreshes workspaces, invitations, notifications, teams and the active shared board.
    virtual Task<void> refreshSharedWorkspaceState() = 0;
    // Paints the active shared board from its local event cache, when it can be used.
    virtual void hydrateActiveSharedProjectFromCache() = 0;
    // Rebuilds the active shared board from the event cache and the server's events.
    virtual Task<void> reloadActiveSharedProject() = 0;
    // Restores, once, the shared edits and hand-backs kept on disk.
    virtual void restoreKeptSharedEdits() = 0;
    // Forgets the staged shared edits and keeps on disk only what is still owed.
    virtual void forgetSharedEdits() = 0;

    // The full refresh and the full reload, answering how they went, so that the store's
    // retry loop can retry a failure and leave a skip alone. A client whose refresh or
    // reload can fail or skip overrides these; the defaults run the plain operation and
    // answer `refreshed`.
    virtual Task<SharedRefreshOutcome> refreshSharedWorkspaceStateWithOutcome();
    virtual Task<SharedRefreshOutcome> reloadActiveSharedProjectWithOutcome();
};

}  // namespace dovede
