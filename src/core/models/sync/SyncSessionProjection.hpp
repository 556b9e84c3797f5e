/*
 * Declares a value that gathers the state of shared sync at one moment, so a reader needs no
 * access to the bindings or the server listing behind it. The long constructor derives the project
 * lists and the freshness from its arguments and takes the other figures largely as given. Nothing
 * here updates itself: a later change shows only in a newly built value.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/sync/SharedProjectSyncProjection.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/sync/SyncCadenceProjection.hpp"
#include "core/models/sync/SyncFreshnessPhase.hpp"
#include "core/models/sync/SyncFreshnessProjection.hpp"
#include "core/models/sharing/UnboundSharedProjectProjection.hpp"
#include "core/models/sync/WorkspaceSyncStatus.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// The read-only picture of shared sync: the bound projects and whether each can be opened,
// the server projects not bound yet, freshness, cadence and figures of the active project.
struct SyncSessionProjection {
    // In the order of the bindings passed in.
    std::vector<SharedProjectSyncProjection> projects;
    // The local ID of the active binding; empty when there is none.
    std::optional<ProjectID> activeProjectID;
    SyncFreshnessProjection freshness;
    SyncCadenceProjection cadence;
    // Kept only on a collective active board.
    std::optional<std::int64_t> availableCount;
    // At most one entry for each server workspace, for its first project.
    std::vector<UnboundSharedProjectProjection> unboundProjects;
    std::optional<std::int64_t> cachedEventCount;
    std::optional<std::string> localEventLogPath;
    std::optional<std::int64_t> serverLatestSequence;
    std::optional<std::string> viewerPersonID;

    // Gives empty lists, idle freshness and the standard cadence.
    SyncSessionProjection() = default;
    // `hasAcceptedWorkspaceListing` tells an empty server listing apart from one not yet received;
    // only with it set is each bound project checked against `serverWorkspaces`.
    SyncSessionProjection(const std::vector<SharedWorkspaceProjectBinding>& bindings,
                          const std::optional<SharedWorkspaceProjectBinding>& activeBinding,
                          const SyncFreshnessPhase& phase, const WorkspaceSyncStatus& status,
                          std::optional<std::int64_t> availableCount, std::optional<std::int64_t> cachedEventCount,
                          std::optional<std::string> localEventLogPath, std::optional<std::int64_t> serverLatestSequence,
                          std::optional<std::string> viewerPersonID, const std::vector<SharedWorkspace>& serverWorkspaces,
                          bool hasAcceptedWorkspaceListing);

    // The lists compare element by element, so the same projects in another order make two
    // pictures unequal.
    friend bool operator==(const SyncSessionProjection&, const SyncSessionProjection&) = default;
};

}  // namespace dovede
