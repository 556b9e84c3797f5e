#include "core/stores/WorkspaceStorePorts.hpp"

#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"

namespace dovede {

WorkspaceStorePorts& WorkspaceStorePorts::of(WorkspaceStore& store) { return *store.ports_; }

SharedRefreshStoring& sharedRefreshPort(WorkspaceStore& store) { return WorkspaceStorePorts::of(store); }
SharedEditStoring& sharedEditPort(WorkspaceStore& store) { return WorkspaceStorePorts::of(store); }

// --- The shared refresh

std::shared_ptr<SharedWorkspaceAPIClienting> WorkspaceStorePorts::sharedAPIClient() const {
    return store_.sharedAPIClient();
}
SharedAccountScope WorkspaceStorePorts::accountScope() const { return SharedAccountScope::capture(store_); }
Task<SessionLookup> WorkspaceStorePorts::currentSessionOrThrow() { return store_.currentSessionOrThrow(); }
Instant WorkspaceStorePorts::clockNow() const { return store_.clockNow(); }
Instant WorkspaceStorePorts::dataFolderTime() const { return store_.projects().dataFolderTime(); }
void WorkspaceStorePorts::setSharedWorkspaces(std::vector<SharedWorkspace> listing) {
    store_.setSharedWorkspaces(std::move(listing));
}
Task<std::vector<YondelCompanyInvitation>> WorkspaceStorePorts::companyInvitations(
    std::shared_ptr<SharedWorkspaceAPIClienting> client, std::string accessToken) {
    return store_.sharing().companyInvitations(std::move(client), std::move(accessToken));
}
void WorkspaceStorePorts::setPendingInvitations(std::vector<InboundInvitation> invitations) {
    store_.sharing().setPendingInvitations(std::move(invitations));
}
void WorkspaceStorePorts::setSharedNotifications(std::vector<SharedWorkspaceNotification> notifications) {
    store_.sharing().setSharedNotifications(std::move(notifications));
}
const std::vector<SharedWorkspaceProjectBinding>& WorkspaceStorePorts::sharedProjectBindings() const {
    return store_.sharedProjectBindings();
}
const WorkspaceProjectCatalog& WorkspaceStorePorts::projectCatalog() const { return store_.projectCatalog(); }
bool WorkspaceStorePorts::hasProjectRepository() const { return store_.projectRepository() != nullptr; }
std::expected<void, std::string> WorkspaceStorePorts::commitSharedBindings(
    std::vector<SharedWorkspaceProjectBinding> bindings, WorkspaceProjectCatalog catalog) {
    return store_.projects().commitSharedBindings(std::move(bindings), std::move(catalog));
}
std::expected<void, std::string> WorkspaceStorePorts::retireLocalOrigins(const std::vector<ProjectID>& projectIDs) {
    return store_.projects().retireLocalOrigins(projectIDs);
}
void WorkspaceStorePorts::applyTeardown(WorkspaceTeardownPlan plan) { store_.projects().applyTeardown(std::move(plan)); }
ProjectID WorkspaceStorePorts::activeProjectID() const { return store_.activeProjectID(); }
bool WorkspaceStorePorts::isActiveProjectShared() const { return store_.isActiveProjectShared(); }
void WorkspaceStorePorts::switchProject(ProjectID projectID) { store_.projects().switchProject(std::move(projectID)); }
void WorkspaceStorePorts::setLastError(std::optional<std::string> message) { store_.setLastError(std::move(message)); }

// --- The shared-edit session

MainQueue& WorkspaceStorePorts::mainQueue() const { return store_.runtime().mainQueue; }
Scheduler& WorkspaceStorePorts::scheduler() const { return store_.scheduler(); }
const std::unordered_map<WorkItemID, SharedEditDraft>& WorkspaceStorePorts::sharedEdits() const {
    return store_.sharedEdits();
}
void WorkspaceStorePorts::setSharedEdits(std::unordered_map<WorkItemID, SharedEditDraft> drafts) {
    store_.setSharedEdits(std::move(drafts));
}
bool WorkspaceStorePorts::isActiveProjectBound() const { return store_.activeSharedProjectBinding().has_value(); }
const WorkspaceSnapshot& WorkspaceStorePorts::snapshot() const { return store_.snapshot(); }
const std::vector<WorkspaceProject>& WorkspaceStorePorts::projects() const { return store_.projects().list(); }
std::optional<UUID> WorkspaceStorePorts::signedInUserID() const {
    const auto& session = store_.loadedSession();
    if (!session) return std::nullopt;
    return session->user.id;
}
const std::optional<WorkspaceRuntimePaths>& WorkspaceStorePorts::runtimePaths() const { return store_.runtimePaths(); }
std::optional<PersonID> WorkspaceStorePorts::resolveAssignedMemberPersonID(std::string_view name) const {
    return store_.resolveAssignedMemberPersonID(name);
}
bool WorkspaceStorePorts::refuseContextWorkItemMutation(const WorkItemID& itemID) {
    return store_.refuseContextWorkItemMutation(itemID);
}
bool WorkspaceStorePorts::refuseNonOwnerMutation(const WorkItemID& itemID) { return store_.refuseNonOwnerMutation(itemID); }
const std::optional<std::string>& WorkspaceStorePorts::lastError() const { return store_.lastError(); }
WorkspaceCommandID WorkspaceStorePorts::nextCommandID() const { return store_.nextCommandID(); }
Task<SharedWriteResult> WorkspaceStorePorts::submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind) {
    return store_.submitSharedWrite(std::move(command), kind);
}
SharedWorkspaceSyncing* WorkspaceStorePorts::sharedSyncClient() const { return store_.sharedSyncClient(); }

}  // namespace dovede
