// The kernel's side of the access rules: the signed-in user, the active binding and
// project, and the refusals its dispatch shows in `lastError`. The other answers of the
// rules are `access()`'s.
#include "core/projections/access/WorkspaceAccessPolicy.hpp"
#include "core/stores/WorkspaceStoreState.hpp"
#include "core/stores/access/AccessStore.hpp"

namespace dovede {

namespace kernelAccessRules = WorkspaceAccessPolicy;

// --- Viewer and shared project facts

std::optional<UUID> WorkspaceStore::activeAuthUserID() const {
    return kernelAccessRules::activeAuthUserID(state_->access->context());
}
std::optional<SharedWorkspaceProjectBinding> WorkspaceStore::activeSharedProjectBinding() const {
    return kernelAccessRules::activeSharedProjectBinding(state_->access->context());
}
std::optional<SharedWorkspaceProjectBinding> WorkspaceStore::sharedProjectBinding(const ProjectID& projectID) const {
    return kernelAccessRules::sharedProjectBinding(state_->access->context(), projectID);
}
bool WorkspaceStore::isActiveProjectShared() const { return activeSharedProjectBinding().has_value(); }

// --- Refusals

std::optional<std::string> WorkspaceStore::contextOnlyRefusal(const WorkItemID& itemID) const {
    return kernelAccessRules::contextWorkItemRefusal(state_->access->context(), itemID);
}

bool WorkspaceStore::refuseContextWorkItemMutation(const WorkItemID& itemID) {
    auto refusal = kernelAccessRules::contextWorkItemRefusal(state_->access->context(), itemID);
    if (!refusal) return false;
    setLastError(std::move(refusal));
    return true;
}

bool WorkspaceStore::refuseNonOwnerMutation(const WorkItemID& itemID) {
    auto refusal = kernelAccessRules::nonOwnerRefusal(state_->access->context(), itemID);
    if (!refusal) return false;
    setLastError(std::move(refusal));
    return true;
}

}  // namespace dovede
