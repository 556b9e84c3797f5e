// The handle the shared sync client holds the store by, and the writer of its caches.
#include "core/stores/SharedProjectEventCacheWriter.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

std::weak_ptr<WorkspaceStore> WorkspaceStore::lifetimeHandle() {
    // Shares nothing: the empty deleter leaves the store to its owner, and the handle
    // expires when the store's members are destroyed.
    if (!lifetime_) lifetime_ = std::shared_ptr<WorkspaceStore>(this, [](WorkspaceStore*) {});
    return lifetime_;
}

SharedProjectEventCacheWriter& WorkspaceStore::sharedEventCacheWriter() {
    if (!sharedEventCacheWriter_) {
        sharedEventCacheWriter_ = std::make_unique<SharedProjectEventCacheWriter>(runtime_.backgroundExecutor);
    }
    return *sharedEventCacheWriter_;
}

}  // namespace dovede
