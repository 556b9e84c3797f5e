#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/sync/SyncStatusPanelProjection.hpp"
#include "core/models/sync/WorkspaceSyncStatus.hpp"
#include "core/support/time/Instant.hpp"

// The sync status panel: how fresh the active project is, how it is kept, where its local
// and server histories stand and what the last refresh, error and skip were.
namespace dovede::SyncStatusPanelPresentation {

// What the panel reads, gathered from the store on each render.
struct Input {
    WorkspaceSyncStatus status;
    bool isWorking = false;
    // The active project's binding; none for a project kept on this computer.
    std::optional<SharedWorkspaceProjectBinding> binding;
    Instant now;
    std::optional<std::int64_t> serverLatestSequence;
    std::optional<std::int64_t> cachedEventCount;
    std::optional<std::string> localEventLogPath;
    std::optional<std::int64_t> localEventCount;
    std::optional<std::string> accountEmail;
    // The viewer's name among the shared project's people.
    std::optional<std::string> viewerName;
    std::string deviceNoun;
};

SyncStatusPanelProjection project(const Input& input);

}  // namespace dovede::SyncStatusPanelPresentation
