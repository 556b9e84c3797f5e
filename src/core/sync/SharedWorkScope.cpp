#include "core/sync/SharedWorkScope.hpp"

#include "core/sync/SharedSyncStoring.hpp"

namespace dovede {

SharedWorkScope SharedWorkScope::capture(const SharedSyncStoring& store, SharedWorkspaceProjectBinding binding) {
    return SharedWorkScope(store.accountScope(), std::move(binding));
}

bool SharedWorkScope::holds(const SharedSyncStoring& store) const {
    if (store.accountScope() != account) return false;
    const auto active = store.activeSharedProjectBinding();
    return active && active->isSameProject(binding);
}

}  // namespace dovede
