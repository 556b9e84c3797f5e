/*
 * Lets a sync client that implements only the plain refresh and reload still answer with an
 * outcome, given once the awaited operation has ended.
 */
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"

namespace dovede {

Task<SharedRefreshOutcome> SharedWorkspaceSyncing::refreshSharedWorkspaceStateWithOutcome() {
    co_await refreshSharedWorkspaceState();
    co_return SharedRefreshOutcome::refreshed();
}

Task<SharedRefreshOutcome> SharedWorkspaceSyncing::reloadActiveSharedProjectWithOutcome() {
    co_await reloadActiveSharedProject();
    co_return SharedRefreshOutcome::refreshed();
}

}  // namespace dovede
