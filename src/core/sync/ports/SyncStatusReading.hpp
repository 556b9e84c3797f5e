#pragma once

#include <cstdint>
#include <optional>

#include "core/models/commands/RuleRefusalCode.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/sync/SharedRefreshOutcome.hpp"
#include "core/models/sync/WorkspaceSyncStatus.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// The sync status as the headless sync session reads it back, starts it over and polls
// the focused project. The sync status's own store answers it. Main thread only.
class SyncStatusReading {
public:
    virtual ~SyncStatusReading() = default;

    virtual const WorkspaceSyncStatus& syncStatus() const = 0;
    virtual void resetSyncStatus() = 0;
    virtual std::optional<std::int64_t> sharedCachedEventCount(const ProjectID& projectID) const = 0;
    virtual std::optional<std::optional<RuleRefusalCode>> takeSharedServerRefusal(const WorkspaceCommandID& commandID) = 0;
    virtual Task<SharedRefreshOutcome> pollActiveSharedProjectDelta() = 0;
};

}  // namespace dovede
