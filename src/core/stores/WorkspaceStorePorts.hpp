/*
 * Lets the shared refresh, the shared-edit session, the shared sync client and the headless sync
 * session work against small interfaces instead of the whole store. One object implements these
 * interfaces over a single store reference and hands each collaborator a bundle of the ports it
 * needs. Where two interfaces declare the same function, one override answers both, so the
 * collaborators see the same state. The edit bundle exists from construction, while the other
 * three are filled on first request and so must not be asked for while the store is still being
 * built.
 */
#pragma once

// Read only by the store's own sources: the adapter behind the narrow ports.

#include <optional>

#include "core/models/sync/DecisionBasis.hpp"
#include "core/sync/ports/SharedEditStoring.hpp"
#include "core/sync/ports/SharedRefreshStoring.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/sync/ports/SyncSessionPorts.hpp"

namespace dovede {

// Named only: a reference member and reference parameters need no complete type, so this header
// does not pull in the store's own.
class WorkspaceStore;

// The store seen through the narrow ports whose answers are spread over the kernel, its
// services (the signed-in account, the data folder, the clock) and several feature stores:
// every call goes straight to the store (or to the service or feature store that owns the
// answer). A port that is one feature store's own (the sync status, the
// access rules, the shared-edit handoff, the inbox) is answered by that store and never passes here.
// The store owns one and makes it first.
class WorkspaceStorePorts final : public SharedRefreshStoring,
                                  public SharedEditStoring,
                                  public LastErrorStoring,
                                  public SharedWriteSubmitting,
                                  public SharedSyncAccountStoring,
                                  public SharedSyncBoardStoring,
                                  public SharedSyncFilesStoring,
                                  public SharedSyncBindingsStoring,
                                  public SharedBoardFollowUpStoring,
                                  public SyncSessionAccountStoring,
                                  public SyncSessionBoardStoring,
                                  public SyncSessionListingStoring {
public:
    // Binds the adapter to one store for good. The store is still under construction at this
    // moment, so its later members cannot be relied on yet.
    explicit WorkspaceStorePorts(WorkspaceStore& store);

    // Hands out a reference, so the caller owns nothing and must not keep it past the store's
    // life.
    static WorkspaceStorePorts& of(WorkspaceStore& store);

    // Each collaborator's ports; they live as long as the store.
    const SharedEditPorts& sharedEdit() const { return sharedEdit_; }
    // Not const, unlike sharedEdit(), because the first call fills the optional member behind it.
    // The same holds for the two accessors below.
    const SharedRefreshPorts& sharedRefresh();
    const SharedSyncPorts& sharedSync();
    const SyncSessionPorts& syncSession();

    // --- The shared refresh
    std::shared_ptr<SharedWorkspaceAPIClienting> sharedAPIClient() const override;
    // A value, so work can keep the scope it started under and compare it once an await is over.
    SharedAccountScope accountScope() const override;
    // A failed lookup comes back inside the result: currentSession() in the store reads it as a
    // session, no session, or an error that may be a cancellation.
    Task<SessionLookup> currentSessionOrThrow() override;
    Instant clockNow() const override;
    // Asked separately from clockNow(): the data folder and the store's clock are separate
    // services, so the two times need not agree.
    Instant dataFolderTime() const override;
    void setSharedWorkspaces(std::vector<SharedWorkspace> listing) override;
    const std::vector<SharedWorkspaceProjectBinding>& sharedProjectBindings() const override;
    const WorkspaceProjectCatalog& projectCatalog() const override;
    bool hasProjectRepository() const override;
    // Takes both halves by value in one call, and reports failure as text in the result, which the
    // caller has to check.
    std::expected<void, std::string> commitSharedBindings(std::vector<SharedWorkspaceProjectBinding> bindings,
                                                          WorkspaceProjectCatalog catalog) override;
    std::expected<void, std::string> retireLocalOrigins(const std::vector<ProjectID>& projectIDs) override;
    void applyTeardown(WorkspaceTeardownPlan plan) override;
    ProjectID activeProjectID() const override;
    bool isActiveProjectShared() const override;
    void switchProject(ProjectID projectID) override;
    Task<SharedRefreshOutcome> loadActiveSharedProjectInFull() override;
    // Passing nothing clears the message.
    void setLastError(std::optional<std::string> message) override;
    void clearLastErrorKeepingOwedWrites() override;

    // --- The shared-edit session
    MainQueue& mainQueue() const override;
    Scheduler& scheduler() const override;
    const std::unordered_map<WorkItemID, SharedEditDraft>& sharedEdits() const override;
    // Takes the whole map rather than a change to it, so an entry left out of the argument is not
    // carried over. Do not keep references into sharedEdits() across this call.
    void setSharedEdits(std::unordered_map<WorkItemID, SharedEditDraft> drafts) override;
    bool isActiveProjectBound() const override;
    const WorkspaceSnapshot& snapshot() const override;
    std::optional<DecisionBasis> decisionBasis(const WorkspaceCommand& command) const override;
    const std::vector<WorkspaceProject>& projects() const override;
    std::optional<UUID> signedInUserID() const override;
    const std::optional<WorkspaceRuntimePaths>& runtimePaths() const override;
    // The store trims and case-folds both names before comparing. A blank name finds nobody, and
    // of two members with the same name the first wins.
    std::optional<PersonID> resolveAssignedMemberPersonID(std::string_view name) const override;
    std::optional<std::string> notAMemberHolderNamed(const WorkItemID& itemID, std::string_view who) const override;
    const std::optional<std::string>& lastError() const override;
    // Drawn from the data folder's dispatcher, the source of the identifiers the store gives its
    // own commands.
    WorkspaceCommandID nextCommandID() const override;
    // Default arguments follow the type the call is made through, not the override that runs, so
    // this default has to stay equal to the interface's.
    Task<SharedWriteResult> submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind,
                                              std::optional<DecisionBasis> pressed = std::nullopt) override;
    // Borrowed and possibly null, since the store can be without a client. The pointer keeps
    // nothing alive across a co_await.
    SharedWorkspaceSyncing* sharedSyncClient() const override;

    // --- The shared sync client
    TaskScope& tasks() override;
    bool refuseContextWorkItemMutation(const WorkItemID& itemID) override;
    Task<bool> refreshTeams() override;
    // The caller owns the result and must hold it in a named local for as long as the changes
    // last; a discarded result is destroyed at once.
    std::unique_ptr<SharedSyncBoardStoring::Transaction> transaction() override;
    // Read it before an await and again after: 4 before and 5 after means the account's scope was
    // reset meanwhile, and the answer no longer applies.
    std::uint64_t accountScopeGeneration() const override;
    const std::optional<AuthSession>& loadedSession() const override;
    std::optional<UUID> activeAuthUserID() const override;
    // Without a message a missing session stays silent. With one, being signed out sets that text
    // and a failure sets a text built from it, but a cancelled lookup sets no error either way.
    Task<std::optional<AuthSession>> currentSession(std::optional<std::string> requiredMessage) override;
    std::optional<SharedWorkspaceProjectBinding> activeSharedProjectBinding() const override;
    void setSnapshot(WorkspaceSnapshot snapshot) override;
    const TaskResponsibilityState& sharedTaskResponsibilityState() const override;
    void setSharedTaskResponsibilityState(TaskResponsibilityState state) override;
    void setSharedTaskOwners(std::unordered_map<WorkItemID, UUID> owners) override;
    // Runs the board callback first, then the responsibility one, and neither may be empty. The
    // board counts as changed only if its event history grew or shrank: with 12 events before and
    // 12 after, no snapshot change is announced, so the callback must record what it alters.
    void changeSharedBoardInPlace(const std::function<void(WorkspaceSnapshot&)>& board,
                                  const std::function<void(TaskResponsibilityState&)>& responsibility) override;
    void setSharedWorkspaceWorking(bool working) override;
    bool hasProjectLog() const override;
    std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> projectLogEvents() const override;
    bool hasSharedCacheStore() const override;
    // The store makes the writer on the first call and returns the same one afterwards.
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
    std::int64_t availableCollectiveTaskCount() const override;
    std::vector<WorkItem> clearableCompletedItems() const override;
    const std::vector<SharedWorkspace>& sharedWorkspaces() const override;
    bool hasAcceptedWorkspaceListing() const override;
    void acceptWorkspaceListing() override;
    std::optional<SharedWorkspaceProjectBinding> sharedProjectBinding(const ProjectID& projectID) const override;

private:
    // A plain reference rather than a lifetime handle: the store owns this adapter and so outlives
    // it.
    WorkspaceStore& store_;
    // Declared after store_, so the reference is bound before this bundle is initialised.
    SharedEditPorts sharedEdit_;
    // Put together on first use: the store makes this before the stores they name.
    std::optional<SharedRefreshPorts> sharedRefresh_;
    std::optional<SharedSyncPorts> sharedSync_;
    std::optional<SyncSessionPorts> syncSession_;
};

}  // namespace dovede
