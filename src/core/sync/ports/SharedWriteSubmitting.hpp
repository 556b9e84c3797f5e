#pragma once

#include <optional>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/sync/DecisionBasis.hpp"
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

    // `pressed`: what a decision was made on, as the board showed it when it was pressed.
    virtual Task<SharedWriteResult> submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind,
                                                      std::optional<DecisionBasis> pressed = std::nullopt) = 0;
    // The store's sync client, when one is attached: its board writes count as outstanding.
    virtual SharedWorkspaceSyncing* sharedSyncClient() const = 0;
};

}  // namespace dovede
