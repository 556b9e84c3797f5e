#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/stores/WorkspaceProjectSession.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"

namespace dovede {

class PendingWorkspaceImportStoring;
class SharedWorkspaceCacheStore;
class WorkspaceProjectRepository;

// The account's data folder as the account store holds it: its paths, the project
// repository and catalog, the shared-workspace cache and pending import receipt, and the
// active project's session (its dispatcher over the project's log). Nothing here is
// observed; the catalog is published through the kernel's project list. It holds open
// files, so it is compared by what it points at, never copied.
struct AccountDataFolder {
    // The account's folders; none before an account is loaded.
    std::optional<WorkspaceRuntimePaths> runtimePaths;
    // None before an account is loaded or when its data could not be read.
    std::shared_ptr<WorkspaceProjectRepository> projectRepository;
    WorkspaceProjectCatalog projectCatalog;
    // The account whose folder the store is bound to.
    std::optional<std::string> loadedWorkspaceAccountEmail;
    std::shared_ptr<SharedWorkspaceCacheStore> sharedCacheStore;
    std::shared_ptr<PendingWorkspaceImportStoring> pendingWorkspaceImportStore;
    // The active project's session: over the project's log file when one is open, else
    // over a history kept in memory.
    WorkspaceProjectSession project;
    // Set when the account's local data could not be read: every write is refused with
    // this sentence.
    std::optional<std::string> localDataUnavailableMessage;
};

}  // namespace dovede
