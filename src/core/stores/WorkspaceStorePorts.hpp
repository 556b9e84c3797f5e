#pragma once

// Read only by the store's own sources: the adapter behind the narrow ports.

#include "core/sync/SharedEditStoring.hpp"
#include "core/sync/SharedRefreshStoring.hpp"
#include "core/sync/SharedSyncStoring.hpp"
#include "core/sync/SyncSessionStoring.hpp"

namespace dovede {

class WorkspaceStore;

// The store seen through each narrow port: every call goes straight to the store (or to
// the feature store that owns the answer). The store owns one and makes it first.
class WorkspaceStorePorts final : public SharedRefreshStoring,
                                  public SharedEditStoring,
                                  public SharedSyncStoring,
                                  public SyncSessionStoring {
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

    // --- The shared sync client
    std::weak_ptr<SharedSyncStoring> lifetimeHandle() override;
    TaskScope& tasks() override;
    SharedRefreshStoring& refreshPort() override { return *this; }
    Task<bool> refreshTeams() override;
    std::unique_ptr<SharedSyncStoring::Transaction> transaction() override;
    std::uint64_t accountScopeGeneration() const override;
    const std::optional<AuthSession>& loadedSession() const override;
    std::optional<UUID> activeAuthUserID() const override;
    Task<std::optional<AuthSession>> currentSession(std::optional<std::string> requiredMessage) override;
    std::optional<SharedWorkspaceProjectBinding> activeSharedProjectBinding() const override;
    void setSnapshot(WorkspaceSnapshot snapshot) override;
    const TaskResponsibilityState& sharedTaskResponsibilityState() const override;
    void setSharedTaskResponsibilityState(TaskResponsibilityState state) override;
    void setSharedTaskOwners(std::unordered_map<WorkItemID, UUID> owners) override;
    void changeSharedBoardInPlace(const std::function<void(WorkspaceSnapshot&)>& board,
                                  const std::function<void(TaskResponsibilityState&)>& responsibility) override;
    bool hasProjectLog() const override;
    std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> projectLogEvents() const override;
    bool hasSharedCacheStore() const override;
    SharedProjectEventCacheWriter& sharedEventCacheWriter() override;
    std::expected<std::vector<WorkspaceEvent>, std::string> localAttachmentEvents() const override;
    void garbageCollectLocalAttachmentBlobs(bool reportFailures) override;
    void setSharedProjectBindings(std::vector<SharedWorkspaceProjectBinding> bindings) override;
    std::expected<void, std::string> saveSharedCache() override;
    bool canDecideWorkspaceDeletion() const override;
    void handleWorkspaceDeleted(ProjectID projectID) override;
    void afterSnapshotChange() override;
    void registerUnblockingCompletionIfNeeded(const WorkItemID& itemID) override;
    void setAgentBoardAcquiredProjectID(std::optional<ProjectID> projectID) override;
    void setAgentReportsSyncedAt(std::optional<AgentReportsSync> synced) override;
    void setSharedWorkspaceWorking(bool working) override;
    void recordSyncSuccess() override;
    void recordSyncSkip(SyncRefreshSkipReason reason) override;
    void recordSharedFailure(std::string message, SyncRefreshErrorKind kind) override;
    void noteSharedCachedEventCount(std::optional<std::int64_t> count, const ProjectID& projectID) override;
    void noteSharedServerRefusal(WorkspaceCommandID commandID, std::optional<RuleRefusalCode> code) override;
    std::unordered_set<WorkItemID> contextOnlyWorkItemIDs() const override;
    std::optional<std::string> claimRefusal(const WorkItemID& itemID) const override;
    std::optional<EditWrite> sendSharedEditDraft() override;
    std::optional<EditWrite> sharedEditInFlight() const override;

    // --- The headless sync session
    std::expected<void, SyncSessionAttachFailure> attachSyncSession(const WorkspaceRuntimePaths& paths,
                                                                    const std::string& apiBaseURLString) override;
    const std::optional<UUID>& syncAuthorizationUserID() const override;
    void requireWorkspaceListing(UUID userID) override;
    void forgetWorkspaceListing() override;
    void dropAvailabilityAnswers() override;
    void setLoadedSession(std::optional<AuthSession> session) override;
    void setSessionProvider(SessionProvider provider) override;
    void setActiveProjectID(ProjectID projectID) override;
    std::optional<std::string> projectEventLogPath(const ProjectID& projectID) const override;
    const std::vector<SharedWorkspace>& sharedWorkspaces() const override;
    bool hasAcceptedWorkspaceListing() const override;
    void acceptWorkspaceListing() override;
    std::optional<SharedWorkspaceProjectBinding> sharedProjectBinding(const ProjectID& projectID) const override;
    std::unordered_map<WorkItemID, CountedResponsibility> countedSharedResponsibilities() const override;
    std::optional<CountedResponsibility> countedResponsibility(const WorkItemID& itemID) const override;
    std::unordered_map<WorkItemID, UUID> collectiveCreators() const override;
    std::unordered_map<WorkItemID, std::string> blockerOwnerNames() const override;
    std::unordered_map<WorkItemID, bool> collectiveEditPermissions() const override;
    std::optional<SharedWorkspaceMember> activeSharedMemberForCurrentAccount() const override;
    std::int64_t availableCollectiveTaskCount() const override;
    std::vector<WorkItem> clearableCompletedItems() const override;
    const WorkspaceSyncStatus& syncStatus() const override;
    void resetSyncStatus() override;
    std::optional<std::int64_t> sharedCachedEventCount(const ProjectID& projectID) const override;
    std::optional<std::optional<RuleRefusalCode>> takeSharedServerRefusal(const WorkspaceCommandID& commandID) override;
    std::optional<std::string> sharedResponsibilityRefusal(const WorkspaceCommand& command) const override;
    std::optional<std::string> ownerOnlyRefusal(const WorkspaceCommand& command) const override;
    Task<SharedRefreshOutcome> pollActiveSharedProjectDelta() override;

private:
    WorkspaceStore& store_;
};

}  // namespace dovede
