#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/SharedProjectSyncProjection.hpp"
#include "core/models/SharedWorkspace.hpp"
#include "core/models/SharedWorkspaceProjectBinding.hpp"
#include "core/models/SyncCadenceProjection.hpp"
#include "core/models/SyncFreshnessPhase.hpp"
#include "core/models/SyncFreshnessProjection.hpp"
#include "core/models/UnboundSharedProjectProjection.hpp"
#include "core/models/WorkspaceSyncStatus.hpp"
#include "core/support/ProjectID.hpp"

namespace dovede {

// The read-only picture of shared sync: the bound projects and whether each can be opened,
// the server projects not bound yet, freshness, cadence and figures of the active project.
struct SyncSessionProjection {
    std::vector<SharedProjectSyncProjection> projects;
    std::optional<ProjectID> activeProjectID;
    SyncFreshnessProjection freshness;
    SyncCadenceProjection cadence;
    // Kept only on a collective active board.
    std::optional<std::int64_t> availableCount;
    std::vector<UnboundSharedProjectProjection> unboundProjects;
    std::optional<std::int64_t> cachedEventCount;
    std::optional<std::string> localEventLogPath;
    std::optional<std::int64_t> serverLatestSequence;
    std::optional<std::string> viewerPersonID;

    SyncSessionProjection() = default;
    SyncSessionProjection(const std::vector<SharedWorkspaceProjectBinding>& bindings,
                          const std::optional<SharedWorkspaceProjectBinding>& activeBinding,
                          const SyncFreshnessPhase& phase, const WorkspaceSyncStatus& status,
                          std::optional<std::int64_t> availableCount, std::optional<std::int64_t> cachedEventCount,
                          std::optional<std::string> localEventLogPath, std::optional<std::int64_t> serverLatestSequence,
                          std::optional<std::string> viewerPersonID, const std::vector<SharedWorkspace>& serverWorkspaces,
                          bool hasAcceptedWorkspaceListing);

    friend bool operator==(const SyncSessionProjection&, const SyncSessionProjection&) = default;
};

}  // namespace dovede
