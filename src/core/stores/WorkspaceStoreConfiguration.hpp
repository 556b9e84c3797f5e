#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/auth/AuthSession.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/shell/NavigationSection.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/shell/WorkspaceDisplayMode.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/storage/projects/WorkspaceDispatcher.hpp"
#include "core/storage/projects/WorkspaceProjectRepository.hpp"
#include "core/stores/WorkspaceStoreSystemPlace.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/files/PlatformFileError.hpp"
#include "core/support/time/WorkspaceClock.hpp"
#include "core/models/workspace/WorkspaceIDGenerating.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"

namespace dovede {

class AgentDoneWindowStoring;

class AttachmentBlobStoring;
class FeatureStore;
class SharedWorkspaceAPIClienting;
class WorldModelIngestionClienting;

// What the workspace store's designated initializer sets, by name.
struct WorkspaceStoreConfiguration {
    using Clock = std::function<Instant()>;
    using RuntimePathsResolver =
        std::function<std::expected<WorkspaceRuntimePaths, PlatformFileError>(const std::string& email)>;

    WorkspaceSnapshot snapshot;
    NavigationSection selectedNavigation = NavigationSection::work;
    // Agent-reported tasks are shown on their own agents surface.
    bool separatesAgentTasks = false;
    WorkspaceDisplayMode displayMode = WorkspaceDisplayMode::board;
    // The command pipeline of the active project; without one, the store's commands go
    // through a dispatcher over a history kept in memory, on `clock` and `idGenerator`.
    std::optional<WorkspaceDispatcher> dispatcher;
    // The attachment files of the configured project.
    std::shared_ptr<AttachmentBlobStoring> attachmentBlobStore;
    // How the attachment files of a project folder are opened; a local blob store over
    // the folder when none is given.
    std::function<std::shared_ptr<AttachmentBlobStoring>(const std::filesystem::path& folder)>
        attachmentBlobStoreOpener;
    // The identifier source of the store's commands and of the data folder's
    // repository and dispatchers; random UUIDs when none is given.
    std::shared_ptr<WorkspaceIDGenerating> idGenerator;
    std::shared_ptr<WorkspaceProjectRepository> projectRepository;
    WorkspaceProjectCatalog projectCatalog;
    std::optional<std::string> lastError;
    std::optional<AuthSession> loadedSession;
    std::vector<SharedWorkspaceProjectBinding> sharedProjectBindings;
    std::vector<SharedWorkspace> sharedWorkspaces;
    std::unordered_map<WorkItemID, UUID> sharedTaskOwners;
    std::shared_ptr<AgentDoneWindowStoring> agentDoneWindowStore;
    // How long a delete stays undoable, in seconds.
    double undoDeleteWindow = 30;
    // The store's clock; the system time when none is given.
    Clock clock;
    // The clock of the data folder's repository and dispatchers; the system clock when
    // none is given.
    std::shared_ptr<const WorkspaceClock> dataClock;
    // Where an account's data folder lies; the application data folder when none is
    // given.
    RuntimePathsResolver runtimePathsResolver;
    // How a server client is made for a base address (none: no server client on this
    // build).
    std::function<std::shared_ptr<SharedWorkspaceAPIClienting>(const std::string& baseURL)> sharedAPIClientFactory;
    // How the world-model ingest's client is made for a base address (none: the export
    // cannot be set up on this build).
    std::function<std::shared_ptr<WorldModelIngestionClienting>(const std::string& baseURL)>
        worldModelIngestionClientFactory;
    // The shared workspace sync client; without one, shared writes do not land and
    // shared refreshes do nothing.
    std::shared_ptr<SharedWorkspaceSyncing> sharedSync;
    WorkspaceStoreSystemPlace systemPlace;
    // Feature stores made outside the assembly (a test's probe of the kernel's moments),
    // listed after the assembled ones; the store keeps them alive.
    std::vector<std::shared_ptr<FeatureStore>> extraFeatureStores;
};

}  // namespace dovede
