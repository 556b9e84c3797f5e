#include "core/stores/SharedWorkScope.hpp"

#include "core/stores/SharedSyncStoring.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

SharedWorkScope SharedWorkScope::capture(const WorkspaceStore& store, SharedWorkspaceProjectBinding binding) {
    return SharedWorkScope(SharedAccountScope::capture(store), std::move(binding));
}

bool SharedWorkScope::holds(const WorkspaceStore& store) const {
    if (!account.holds(store)) return false;
    const auto active = store.activeSharedProjectBinding();
    return active && active->isSameProject(binding);
}

SharedWorkScope SharedWorkScope::capture(const SharedSyncStoring& store, SharedWorkspaceProjectBinding binding) {
    return SharedWorkScope(store.accountScope(), std::move(binding));
}

bool SharedWorkScope::holds(const SharedSyncStoring& store) const {
    if (store.accountScope() != account) return false;
    const auto active = store.activeSharedProjectBinding();
    return active && active->isSameProject(binding);
}

}  // namespace dovede
