#pragma once

// Read only by the store's own sources: the adapter behind the narrow ports.

#include "core/stores/SharedEditStoring.hpp"
#include "core/stores/SharedRefreshStoring.hpp"

namespace dovede {

class WorkspaceStore;

// The store seen through each narrow port: every call goes straight to the store (or to
// the feature store that owns the answer). The store owns one and makes it first.
class WorkspaceStorePorts final : public SharedRefreshStoring, public SharedEditStoring {
public:
    explicit WorkspaceStorePorts(WorkspaceStore& store) : store_(store) {}

    static WorkspaceStorePorts& of(WorkspaceStore& store);

    // --- The shared refresh
    std::shared_ptr<SharedWorkspaceAPIClienting> sharedAPIClient() const override;
    SharedAccountScope accountScope() const override;
    Task<SessionLookup> currentSessionOrThrow() override;
    Instant clockNow() const override;
    Instant dataFolderTime() const override;
    void setSharedWorkspaces(std::vector<SharedWorkspace> listing) override;
    Task<std::vector<YondelCompanyInvitation>> companyInvitations(std::shared_ptr<SharedWorkspaceAPIClienting> client,
                                                                  std::string accessToken) override;
    void setPendingInvitations(std::vector<InboundInvitation> invitations) override;
    void setSharedNotifications(std::vector<SharedWorkspaceNotification> notifications) override;
    const std::vector<SharedWorkspaceProjectBinding>& sharedProjectBindings() const override;
    const WorkspaceProjectCatalog& projectCatalog() const override;
    bool hasProjectRepository() const override;
    std::expected<void, std::string> commitSharedBindings(std::vector<SharedWorkspaceProjectBinding> bindings,
                                                          WorkspaceProjectCatalog catalog) override;
    std::expected<void, std::string> retireLocalOrigins(const std::vector<ProjectID>& projectIDs) override;
    void applyTeardown(WorkspaceTeardownPlan plan) override;
    ProjectID activeProjectID() const override;
    bool isActiveProjectShared() const override;
    void switchProject(ProjectID projectID) override;
    void setLastError(std::optional<std::string> message) override;

    // --- The shared-edit session
    MainQueue& mainQueue() const override;
    Scheduler& scheduler() const override;
    const std::unordered_map<WorkItemID, SharedEditDraft>& sharedEdits() const override;
    void setSharedEdits(std::unordered_map<WorkItemID, SharedEditDraft> drafts) override;
    bool isActiveProjectBound() const override;
    const WorkspaceSnapshot& snapshot() const override;
    const std::vector<WorkspaceProject>& projects() const override;
    std::optional<UUID> signedInUserID() const override;
    const std::optional<WorkspaceRuntimePaths>& runtimePaths() const override;
    std::optional<PersonID> resolveAssignedMemberPersonID(std::string_view name) const override;
    bool refuseContextWorkItemMutation(const WorkItemID& itemID) override;
    bool refuseNonOwnerMutation(const WorkItemID& itemID) override;
    const std::optional<std::string>& lastError() const override;
    WorkspaceCommandID nextCommandID() const override;
    Task<SharedWriteResult> submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind) override;
    SharedWorkspaceSyncing* sharedSyncClient() const override;

private:
    WorkspaceStore& store_;
};

}  // namespace dovede
