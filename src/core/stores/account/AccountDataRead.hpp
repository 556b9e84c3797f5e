#pragma once

#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/workspace/WorkspaceIDGenerating.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/storage/projects/WorkspaceProjectRepository.hpp"
#include "core/stores/WorkspaceProjectSession.hpp"
#include "core/support/time/WorkspaceClock.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"

namespace dovede {

// What binding a store to an account reads from the account's data folder: the catalog,
// the shared bindings that still hold, the active project's session and its history
// replayed. Gathered by `readAccountData` without touching any store, so that a large
// project can be read away from the main thread and handed over whole.
struct AccountDataRead {
    std::shared_ptr<WorkspaceProjectRepository> repository;
    WorkspaceProjectCatalog catalog;
    std::shared_ptr<SharedWorkspaceCacheStore> cacheStore;
    // The cache's bindings without those that point at an introduction project; the
    // cache file was rewritten when any went.
    std::vector<SharedWorkspaceProjectBinding> bindings;
    WorkspaceProjectSession activeSession;
    bool activeIsShared = false;
    // The active local project's history replayed; empty for a shared one, which is read
    // from its own cache later.
    WorkspaceSnapshot snapshot = WorkspaceSnapshot::empty();
};

// Reads the account's data folder; the sentence of the first failure. Safe on any thread:
// it touches only the files under `paths` and what it is given.
std::expected<AccountDataRead, std::string> readAccountData(const WorkspaceRuntimePaths& paths,
                                                            std::shared_ptr<const WorkspaceClock> clock,
                                                            std::shared_ptr<WorkspaceIDGenerating> ids);

}  // namespace dovede
