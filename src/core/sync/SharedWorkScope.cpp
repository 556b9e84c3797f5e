/*
 * Pairs the account scope read at capture with the caller's binding, and later answers false once
 * the account scope differs or no shared project is open.
 */
#include "core/sync/SharedWorkScope.hpp"

#include "core/sync/ports/SharedSyncPorts.hpp"

namespace dovede {

SharedWorkScope SharedWorkScope::capture(const SharedSyncPorts& store, SharedWorkspaceProjectBinding binding) {
    return SharedWorkScope(store.account.accountScope(), std::move(binding));
}

bool SharedWorkScope::holds(const SharedSyncPorts& store) const {
    if (store.account.accountScope() != account) return false;
    const auto active = store.board.activeSharedProjectBinding();
    return active && active->isSameProject(binding);
}

}  // namespace dovede
