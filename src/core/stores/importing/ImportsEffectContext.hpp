#pragma once

// Read only by the import store's own sources.

#include <atomic>
#include <memory>

#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/storage/imports/PendingWorkspaceImportStoring.hpp"
#include "core/stores/importing/ImportsStore.hpp"
#include "core/sync/SharedAccountScope.hpp"

namespace dovede {

struct ImportsStore::EffectContext {
    SharedAccountScope scope;
    std::shared_ptr<PendingWorkspaceImportStoring> receipts;
    std::shared_ptr<SharedWorkspaceAPIClienting> client;
    // Set when the task is cancelled; the analysis polls it from the background.
    std::shared_ptr<std::atomic<bool>> cancelled;
};

struct ImportsStore::Running {
    std::shared_ptr<EffectContext> context;
    Task<void> task;
};

}  // namespace dovede
