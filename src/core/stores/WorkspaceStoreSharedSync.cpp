// What the shared sync client reads of the store and records in it.
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

std::weak_ptr<WorkspaceStore> WorkspaceStore::lifetimeHandle() {
    // Shares nothing: the empty deleter leaves the store to its owner, and the handle
    // expires when the store's members are destroyed.
    if (!sharedSyncRecords_.lifetime) sharedSyncRecords_.lifetime = std::shared_ptr<WorkspaceStore>(this, [](WorkspaceStore*) {});
    return sharedSyncRecords_.lifetime;
}

void WorkspaceStore::noteSharedServerRefusal(WorkspaceCommandID commandID, std::optional<RuleRefusalCode> code) {
    sharedSyncRecords_.serverRefusals.insert_or_assign(std::move(commandID), code);
}

std::optional<std::optional<RuleRefusalCode>> WorkspaceStore::takeSharedServerRefusal(
    const WorkspaceCommandID& commandID) {
    const auto found = sharedSyncRecords_.serverRefusals.find(commandID);
    if (found == sharedSyncRecords_.serverRefusals.end()) return std::nullopt;
    std::optional<RuleRefusalCode> code = found->second;
    sharedSyncRecords_.serverRefusals.erase(found);
    return code;
}

std::optional<std::int64_t> WorkspaceStore::sharedCachedEventCount(const ProjectID& projectID) const {
    const auto found = sharedCachedEventCounts_.find(projectID);
    if (found == sharedCachedEventCounts_.end()) return std::nullopt;
    return found->second;
}

}  // namespace dovede
