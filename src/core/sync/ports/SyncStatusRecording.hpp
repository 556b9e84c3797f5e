#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/commands/RuleRefusalCode.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/sync/SyncRefreshErrorKind.hpp"
#include "core/models/sync/SyncRefreshSkipReason.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// What shared sync work records as it goes: how each attempt ended, the count of each
// project's cached events and the server's refusals per command. The sync status's own
// store answers it. Main thread only.
class SyncStatusRecording {
public:
    virtual ~SyncStatusRecording() = default;

    virtual void recordSyncSuccess() = 0;
    virtual void recordSyncSkip(SyncRefreshSkipReason reason) = 0;
    // The sentence goes to the last error and into the sync status with its kind.
    virtual void recordSharedFailure(std::string message, SyncRefreshErrorKind kind) = 0;
    virtual void noteSharedCachedEventCount(std::optional<std::int64_t> count, const ProjectID& projectID) = 0;
    virtual void noteSharedServerRefusal(WorkspaceCommandID commandID, std::optional<RuleRefusalCode> code) = 0;
};

}  // namespace dovede
