#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "core/models/agents/AgentReportsSync.hpp"
#include "core/models/commands/RuleRefusalCode.hpp"
#include "core/models/sync/SyncRefreshBackoff.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/sharing/UnlistedWorkspaceMembers.hpp"
#include "core/models/sync/WorkspaceSyncStatus.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// What the shared sync feature keeps of the account's shared projects.
struct SharedSyncState {
    // How the last attempts to bring shared state up to date went; observed as
    // `syncStatus`.
    WorkspaceSyncStatus status;
    // The retry policy of a failed full refresh, read afresh before each retry.
    SyncRefreshBackoff backoff = SyncRefreshBackoff::standard();
    std::int64_t networkFailureCount = 0;
    // When the last full refresh with recovery began: the window's return to the front runs
    // another only once the cadence says one is due.
    std::optional<Instant> lastFullRefreshStartedAt;
    // The commands the server refused, with the rule code of a rule refusal and none for an
    // invalid command; a later refusal of the same command replaces its entry. Forgotten
    // when another project opens.
    std::unordered_map<WorkspaceCommandID, std::optional<RuleRefusalCode>> serverRefusals;
    // How many server events each project's cache file holds, as last recorded; observed as
    // `sharedCachedEventCounts`.
    std::unordered_map<ProjectID, std::int64_t> cachedEventCounts;
    // The project whose board (with its agent data) has been acquired from the server in
    // full, so that a delta poll may build on it; observed as
    // `agentBoardAcquiredProjectID`.
    std::optional<ProjectID> acquiredProjectID;
    // When the project's events (with the agents' reports) were last brought up to date;
    // observed as `agentReportsSyncedAt`.
    std::optional<AgentReportsSync> reportsSyncedAt;
    // The accounts server events named that the workspace listing does not list yet; told
    // as `sharedWorkspaces`, whose membership they complete.
    UnlistedWorkspaceMembers unlistedMembers;

    friend bool operator==(const SharedSyncState&, const SharedSyncState&) = default;
};

}  // namespace dovede
