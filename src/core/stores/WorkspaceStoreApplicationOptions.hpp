#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "core/stores/WorkspaceStoreSystemPlace.hpp"
#include "core/support/files/PlatformFileError.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/support/time/WorkspaceClock.hpp"
#include "core/models/workspace/WorkspaceIDGenerating.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"

namespace dovede {

class AgentDoneWindowStoring;

class SharedWorkspaceAPIClienting;
class WorldModelIngestionClienting;

// What the workspace store's application initializer is given.
struct WorkspaceStoreApplicationOptions {
    bool separatesAgentTasks = true;
    std::shared_ptr<AgentDoneWindowStoring> agentDoneWindowStore;
    // The data folder's paths; the application data folder when none is given.
    std::function<std::expected<WorkspaceRuntimePaths, PlatformFileError>()> liveRuntimePaths;
    // The clock of the store, the repository and the dispatcher; the system clock
    // when none is given.
    std::shared_ptr<const WorkspaceClock> clock;
    // The identifier source of the repository and the dispatcher; random UUIDs when
    // none is given.
    std::shared_ptr<WorkspaceIDGenerating> idGenerator;
    WorkspaceStoreSystemPlace systemPlace;
    // How the workspace server client is made for a base address, once per store (none:
    // no server client on this build).
    std::function<std::shared_ptr<SharedWorkspaceAPIClienting>(const std::string& baseURL)> sharedAPIClientFactory;
    // How the world-model ingest's client is made for a base address (none: no export).
    std::function<std::shared_ptr<WorldModelIngestionClienting>(const std::string& baseURL)>
        worldModelIngestionClientFactory;
    // The shared workspace sync client; without one, shared writes do not land.
    std::shared_ptr<SharedWorkspaceSyncing> sharedSync;
    // The data folder is read on the background executor once the store is made, so that
    // a window can appear before a large project's log is read: the store starts empty,
    // bound to no data, and installs the folder (or its failure) when the read is in.
    bool readsDataFolderInBackground = false;
};

}  // namespace dovede
