#pragma once

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/sync/SharedWriteKind.hpp"
#include "core/models/sync/SharedWriteResult.hpp"
#include "core/support/concurrency/Task.hpp"

namespace dovede {

class SharedWorkspaceSyncing;

// How a command of the open shared project reaches the server: through the store's sync
// client, whose queue keeps the writes in order. Main thread only.
class SharedWriteSubmitting {
public:
    virtual ~SharedWriteSubmitting() = default;

    virtual Task<SharedWriteResult> submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind) = 0;
    // The store's sync client, when one is attached: its board writes count as outstanding.
    virtual SharedWorkspaceSyncing* sharedSyncClient() const = 0;
};

}  // namespace dovede
